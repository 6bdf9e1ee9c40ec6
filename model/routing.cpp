/*
 * Builds the command lines that write and read the gateway's routing tables, and holds the small
 * label and port-list rules around them. Each write builder that takes operator input checks it
 * first; the first bad value shows one box and yields an empty list, so a partly built write is
 * not returned. Once the checks pass, the commands are appended in sending order, each with its
 * caption. The three large tables share one block routine that fixes the number of lines whatever
 * the number of rows given. No state is kept between calls.
 */
#include "model/routing.h"

#include "model/gatewaydata.h"
#include "model/linktext.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <cmath>
#include <optional>

namespace halvane {

namespace {

// Fills with zeros on the left, giving the fixed-width numbers of the command codes: pad(7, 2) is
// "07" and pad(7, 3) is "007".
QString pad(int n, int width)
{
    QString s = QString::number(n);
    return PadString(s, width, QStringLiteral("0"), false);
}

// The answer is discarded because OK is the sole button. The builders return an empty list after
// this box, which is how a caller recognises a refusal.
void refuse(const QString &text)
{
    prompts().message({text, QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

// A text that is a number as a whole, blanks around it allowed (the number rule for the
// texts an operator types): its value taken as a whole number, half to even; nullopt otherwise.
std::optional<std::int32_t> wholeNumber(const QString &s)
{
    // The whole text is tested before it is converted, so a word or a number written with an
    // exponent ends here instead of being turned into some value.
    if (!text::isNumberText(s, text::Exponent::Refused))
        return std::nullopt;
    return text::toInt32(text::val(s.trimmed()));
}

QString number(double v)
{
    // Adding positive zero turns negative zero into plain zero and changes no other value. A
    // waiting time typed as "-0" passes the range check and would otherwise carry its sign into
    // the command.
    return text::numberText(v + 0.0); // never "-0"
}

// Shared by the two builders that take the prefix length, so both refuse it with the same words.
const QString kPrefixDigitsRange = QStringLiteral("'Maximum prefix length' value mast be between 1 and 10 .");

// A grid cell the page's help bounds to a number from 0 to `high`: empty, or digits up to it.
bool cellWithin(const QString &cell, std::int64_t high)
{
    // An empty cell passes because it is sent as an empty field, which is not the same as "0".
    return cell.isEmpty() || text::digitsWithin(cell, 0, high);
}

// A grid cell as the refusals name it: the column as headed and its row.
QString cellField(const char *column, int row)
{
    return quotedField(QLatin1String(column)) + QStringLiteral(" of row ") + QString::number(row);
}

// The refusal of a grid cell: the column as headed, its row and what the help label allows.
bool refuseCell(const char *column, int row, const char *allowed)
{
    refuse(cellField(column, row) + u' ' + QLatin1String(allowed));
    // The result is constant so that a check can show the box and report the refusal in one return
    // statement.
    return true;
}

// The checks of an access list, row by row: "- Max length of number is 14 digit ." and "- Value of
// 'Access to E1' must to be 0 or 1 (disable /enable) ." (an empty flag sends nothing). True when a
// row was refused (after its box).
bool accessRowsRefused(const QVector<AccessRow> &rows, const char *numberColumn)
{
    // Rows past the 512th are not checked because appendBlocks() does not send them. Within a row
    // the length is tested first, then the flag, then the characters, and the first failure ends
    // the walk, so the operator sees a single box.
    for (int r = 0; r < rows.size() && r < kTslTableRows; ++r) {
        const AccessRow &row = rows.at(r);
        if (row[0].size() > 14)
            return refuseCell(numberColumn, r + 1, "may hold at most 14 digits .");
        if (!row[1].isEmpty() && row[1] != u"0" && row[1] != u"1")
            return refuseCell("Enable/Disable (1/0)", r + 1, "must be 0 or 1 .");
        if (refuseUncarried(cellField(numberColumn, r + 1), row[0]))
            return true;
    }
    return false;
}

// Appends the blocks of a 512-row table: block b carries rows 8 (b - 1) + 1 to 8 b.
template <typename Row, typename RowText>
void appendBlocks(RoutingCommands &out, const QVector<Row> &rows, const QString &code, int blockDigits,
                  const QString &caption, RowText rowText)
{
    // The number of lines does not depend on the rows given. With 10 rows, block 1 carries rows 1
    // to 8, block 2 carries rows 9 and 10 followed by six empty ones, and blocks 3 to 64 are empty
    // throughout.
    for (int b = 1; b <= kTslBlocks; ++b) {
        QString line = code + pad(b, blockDigits);
        for (int k = 0; k < kTslRowsPerBlock; ++k) {
            const int row = (b - 1) * kTslRowsPerBlock + k;
            // A missing row still contributes its commas, which keeps the position of every later
            // field in the block. The row text begins with a comma, so none is needed after the
            // block number.
            line += rowText(row < rows.size() ? rows.at(row) : Row{});
        }
        out.append({line, caption + QString::number(b)});
    }
}

} // namespace

QString tslChannelCaption(const QString &bchannel)
{
    // The comparison is by value, so "031" is reserved as well. Other channels keep their text as
    // received: "05" gives "B-ch #05".
    const double v = text::val(bchannel);
    if (v == 31)
        return QStringLiteral("RESERVED1");
    if (v == 32)
        return QStringLiteral("RESERVED2");
    return QStringLiteral("B-ch #") + bchannel;
}

bool DropOnTslChannel(TslLabel &target, TslLabel &source)
{
    // The caption alone decides whether a label is empty; the tag is not looked at. A label
    // dropped on itself fails one of the two tests, so the move below cannot erase it.
    if (!target.caption.isEmpty() || source.caption.isEmpty())
        return false;
    target = source;
    source = TslLabel{};
    return true;
}

bool DropOnTslStock(TslLabel &target, TslLabel &source)
{
    // The same guard as for a port row: an occupied cell is never overwritten, and a drop without
    // a caption moves nothing.
    if (source.caption.isEmpty() || !target.caption.isEmpty())
        return false;
    target = source;
    source = TslLabel{};
    return true;
}

QString TslPosition(const QString &card, const QString &position)
{
    // Card 3, position 2 gives (3 - 1) * 4 + 2 = 10. This is the reverse of the card and module
    // digits in WriteTslPorts(). The range is not checked: card 0, position 0 gives "-4".
    return number((text::val(card) - 1) * 4 + text::val(position));
}

QVector<int> prefixGroupPorts(const QString &portList)
{
    QVector<int> ports;
    const QStringList pieces = portList.split(u',');
    // The count is taken before any piece is read, so a list of 51 pieces names no port at all
    // rather than its first 50.
    if (pieces.size() > 50)
        return ports; // too many pieces for the field list: nothing is set
    for (const QString &piece : pieces) {
        // The first dash splits the piece. "-5" therefore has an empty start and "1-2-3" has the
        // end "2-3"; neither is a number, and the walk stops there.
        const qsizetype dash = piece.indexOf(u'-');
        if (dash >= 0) {
            const auto from = wholeNumber(piece.left(dash));
            const auto to = wholeNumber(piece.mid(dash + 1));
            if (!from || !to)
                return ports;
            // The limit is tested at each step, so "30-40" adds 30, 31 and 32 and then ends the
            // whole walk. It also keeps a huge end value from running the loop on. A range such as
            // "5-3" does not enter the loop, and the walk goes on with the next piece.
            for (std::int32_t p = *from; p <= *to; ++p) {
                if (p < 1 || p > kTslPorts)
                    return ports;
                ports.append(int(p));
            }
            continue;
        }
        const auto port = wholeNumber(piece);
        if (!port || *port < 1 || *port > kTslPorts)
            return ports;
        // Ports are not made unique: "2,1-3" gives 2, 1, 2, 3.
        ports.append(int(*port));
    }
    return ports;
}

RoutingCommands WriteTslPorts(const TslPortsValues &v)
{
    // All checks come before the first append, and their order decides which box appears when
    // several values are wrong.
    const double wait = text::val(v.waitTime);
    if (wait < 0 || wait > 25) {
        refuse(QStringLiteral("'Waiting time for free port' value mast be between 0 and 25 ."));
        return {};
    }
    const double digits = text::val(v.prefixDigits);
    if (digits < 1 || digits > 10) {
        refuse(kPrefixDigitsRange);
        return {};
    }
    // A mode digit no option stands for would go out as 3: refused instead.
    if (v.modeOption < 0 || v.modeOption > 2) {
        refuse(QStringLiteral("Select the allocation mode (Static, Cyclic or Random) first."));
        return {};
    }
    // The texts that go out as typed, one byte a character.
    for (int n = 1; n <= kTslPorts; ++n) {
        if (refuseUncarried(quotedField(QStringLiteral("prefix grp")) + QStringLiteral(" of port ") + QString::number(n),
                            v.ports[std::size_t(n - 1)].prefix))
            return {};
    }
    // The second test is skipped when the first has refused, so a line with two bad cells still
    // raises one box.
    for (int u = 1; u <= kTslModificationLines; ++u) {
        if (refuseUncarried(cellField("Ignored Digits", u), v.ignoredDigits[std::size_t(u - 1)])
            || refuseUncarried(cellField("Added Digits", u), v.addedDigits[std::size_t(u - 1)]))
            return {};
    }
    // "By Prefixes" shifts Cyclic from 1 to 5 and Random from 2 to 6. Static stays 0 whether or
    // not the box is checked.
    int mode = v.modeOption;
    if (v.byPrefix && mode == 1)
        mode = 5;
    else if (v.byPrefix && mode == 2)
        mode = 6;

    RoutingCommands out;
    // One line each for allocation, waiting time, modification mode and reset, plus 32 ports and
    // 16 modification lines, makes 52.
    out.reserve(52);
    out.append({QStringLiteral("C_SEL%1,%2,%3").arg(mode).arg(number(digits)).arg(v.mnp),
                QStringLiteral("Allocation Mode & PRF digits")});
    // The value is rounded to whole tenths with halves going to the even side: 2.5 seconds gives
    // 25, while 0.25 seconds is 2.5 tenths and goes out as 2.
    out.append({QStringLiteral("C_WTP") + number(text::roundHalfEven(wait * 10)),
                QStringLiteral("Waiting time of free port")});
    for (int n = 1; n <= kTslPorts; ++n) {
        const TslPortRowValues &row = v.ports[std::size_t(n - 1)];
        // The values are const, so the tag is padded in a copy of its own.
        QString tag = row.bchTag;
        PadString(tag, 2, QStringLiteral("0"), false);
        // Port 7 is card 6 / 4 + 1 = 2 and module 6 % 4 + 1 = 3, so its line starts "C_PRT23,".
        // The prefix is appended after the arg() calls, so a percent sign typed in it is not taken
        // for a placeholder.
        out.append({QStringLiteral("C_PRT%1%2,%3,").arg((n - 1) / 4 + 1).arg((n - 1) % 4 + 1).arg(row.enabled) + tag
                        + u',' + row.prefix,
                    QStringLiteral("Port ") + QString::number(n)});
    }
    out.append({QStringLiteral("C_EDN00,") + QString::number(v.numModMode), QStringLiteral("Number Modification Mode")});
    for (int u = 1; u <= kTslModificationLines; ++u) {
        out.append({QStringLiteral("C_EDN") + pad(u, 2) + u',' + v.ignoredDigits[std::size_t(u - 1)] + u','
                        + v.addedDigits[std::size_t(u - 1)],
                    QStringLiteral("Number Modification Line: ") + QString::number(u)});
    }
    // The reset request has to stay behind the settings it follows; a line appended later would
    // reach the queue after it.
    out.append({QStringLiteral("C_RBT"), QStringLiteral("Reset request")});
    return out;
}

RoutingCommands WriteTslChannels(const TslChannelsValues &v)
{
    // "-Max number of cause is 255.": an empty cause sends nothing.
    for (int k = 0; k < kTslClearingCauses; ++k) {
        // Only the causes have a numeric limit here. The default and reserved numbers are tested
        // just for characters the link can carry.
        if (!cellWithin(v.causes[std::size_t(k)], 255)) {
            refuseCell("Cause", k + 1, "must be a number between 0 and 255 .");
            return {};
        }
    }
    // The numbers go out as typed, one byte a character.
    for (int n = 1; n <= kTslChannels; ++n) {
        if (refuseUncarried(quotedField(QStringLiteral("default number")) + QStringLiteral(" of B-ch ") + QString::number(n),
                            v.numbers[std::size_t(n - 1)]))
            return {};
    }
    for (int i = 0; i < 2; ++i) {
        if (refuseUncarried(quotedField(QStringLiteral("Reserved Port ") + QString::number(i + 1)),
                            v.outgoingNumbers[std::size_t(i)]))
            return {};
    }
    RoutingCommands out;
    out.reserve(34);
    // Channel 5 with check value 1 and number "123" becomes "C_BCH05,1,123".
    for (int n = 1; n <= kTslChannels; ++n) {
        out.append({QStringLiteral("C_BCH") + pad(n, 2) + u',' + QString::number(v.enabled[std::size_t(n - 1)]) + u','
                        + v.numbers[std::size_t(n - 1)],
                    QStringLiteral("B-CH ") + QString::number(n)});
    }
    // The two reserved numbers use the channel layout with channels 31 and 32. They have no check
    // box in the values, so the enabled field is always 1.
    out.append({QStringLiteral("C_BCH31,1,") + v.outgoingNumbers[0], QStringLiteral("Outgoing Num. 1")});
    out.append({QStringLiteral("C_BCH32,1,") + v.outgoingNumbers[1], QStringLiteral("Outgoing Num. 2")});
    QStringList causes;
    for (const QString &c : v.causes)
        causes << c;
    // The code is followed directly by the first cause. Empty causes keep their place between the
    // commas, so there are always 16 fields and 15 commas.
    out.append({QStringLiteral("C_CCC") + causes.join(u','), QStringLiteral("Call Clearing Causes")});
    out.append({QStringLiteral("C_RBT"), QStringLiteral("Reset request")});
    return out;
}

RoutingCommands WritePrefixTable(const QString &prefixDigits, const QVector<PrefixRow> &rows)
{
    // The header carries the "Maximum prefix length ( 1 -10)" of the first tab as typed; an empty
    // box (that tab not read) still sends an empty length.
    const QString length = text::trimBlanks(prefixDigits);
    if (!length.isEmpty() && !text::digitsWithin(length, 1, 10)) {
        refuse(kPrefixDigitsRange);
        return {};
    }
    // The help label: prefix groups and the MNP routing code are numbers from 0 to 255.
    struct Column {
        // Position of the cell in PrefixRow, where 0 is the prefix itself; that one is not in the
        // list below because it has no numeric limit.
        int index;
        const char *heading;
        const char *allowed;
    };
    static const Column bounded[] = {
        {1, "High Priority", "must be a prefix group between 0 and 255 ."},
        {2, "Low Priority", "must be a prefix group between 0 and 255 ."},
        {3, "MNP routing code", "must be a number between 0 and 255 ."},
    };
    // Checking stops at the 512th row, the last one the blocks carry. A bad cell further down
    // therefore does not block the write.
    for (int r = 0; r < rows.size() && r < kTslTableRows; ++r) {
        for (const Column &c : bounded) {
            if (!cellWithin(rows.at(r)[std::size_t(c.index)], 255)) {
                refuseCell(c.heading, r + 1, c.allowed);
                return {};
            }
        }
        // The prefix goes out as typed, one byte a character.
        if (refuseUncarried(cellField("Prefix", r + 1), rows.at(r)[0]))
            return {};
    }
    RoutingCommands out;
    out.reserve(1 + kTslBlocks);
    // The comma must stay even when the length is empty: without it the line would be "C_PRF00",
    // which is the erase command of ErasePrefixTable().
    out.append({QStringLiteral("C_PRF00,") + length, QStringLiteral("Prefixes digits for test")});
    // A row with prefix "30", priorities "1" and "2" and no MNP code adds ",30,1,2,", so block 1
    // would begin "C_PRF01,30,1,2,".
    appendBlocks(out, rows, QStringLiteral("C_PRF"), 2, QStringLiteral("Prefixes block: "), [](const PrefixRow &r) {
        return u',' + r[0] + u',' + r[1] + u',' + r[2] + u',' + r[3];
    });
    return out;
}

RoutingCommands ErasePrefixTable()
{
    // No reset request follows the erase, and no confirmation is asked here.
    return {{QStringLiteral("C_PRF00"), QStringLiteral("Erase Prefixes")}};
}

RoutingCommands WriteAccessToGsm(int modeIndex, int unlistedIndex, const QVector<AccessRow> &rows)
{
    // The heading passed in is what the box shows, so it has to name the number column of this
    // list and not that of the E1 list.
    if (accessRowsRefused(rows, "Incoming ISDN Call(CLIP)"))
        return {};
    RoutingCommands out;
    out.reserve(1 + kTslBlocks);
    // Both indices go out as given, without a range check; block number 000 marks the options
    // line, and the rows start at 001.
    out.append({QStringLiteral("C_IIL000,%1,%2").arg(modeIndex).arg(unlistedIndex),
                QStringLiteral("Access to GSM Mode/Unlisted")});
    // The flag is sent before the number although AccessRow holds them the other way round. Number
    // "123" with flag "1" becomes ",1,123".
    appendBlocks(out, rows, QStringLiteral("C_IIL"), 3, QStringLiteral("Access to GSM block: "),
                 [](const AccessRow &r) { return u',' + r[1] + u',' + r[0]; });
    return out;
}

RoutingCommands WriteAccessToE1(int accessModeIndex, int numberList, int unlistedIndex, int callback,
                                const QVector<AccessRow> &rows)
{
    if (accessRowsRefused(rows, "Incoming GSM Call(CLIP)"))
        return {};
    RoutingCommands out;
    out.reserve(1 + kTslBlocks);
    // The four options are positional, so the order of the arg() calls is the order of the fields
    // on the line.
    out.append({QStringLiteral("C_ICL000,%1,%2,%3,%4").arg(accessModeIndex).arg(numberList).arg(unlistedIndex).arg(callback),
                QStringLiteral("Access to E1 Options")});
    appendBlocks(out, rows, QStringLiteral("C_ICL"), 3, QStringLiteral("Access to E1 block: "),
                 [](const AccessRow &r) { return u',' + r[1] + u',' + r[0]; });
    return out;
}

QVector<RoutingRead> tslTabReads(int index)
{
    // An index outside 0 to 4 leaves the list empty, so such a tab requests nothing.
    QVector<RoutingRead> out;
    switch (index) {
    case 0:
        out.append({QStringLiteral("R_EDN"), QStringLiteral("Number Modification")});
        out.append({QStringLiteral("R_SEL"), QStringLiteral("Allocation Mode")});
        out.append({QStringLiteral("R_WTP"), QStringLiteral("Waiting time of free port")});
        // The command carries the card and module digits while the caption shows the row number:
        // card 3, module 2 is "R_PRT32" with the caption "Port 10".
        for (int c = 1; c <= kCards; ++c) {
            for (int m = 1; m <= kModulesPerCard; ++m)
                out.append({QStringLiteral("R_PRT%1%2").arg(c).arg(m), QStringLiteral("Port %1").arg((c - 1) * 4 + m)});
        }
        break;
    case 1:
        out.append({QStringLiteral("R_CCC"), QStringLiteral("Call clearing causes")});
        for (int n = 1; n <= kBChannels; ++n)
            out.append({QStringLiteral("R_BCH") + pad(n, 2), QStringLiteral("BCCH ") + QString::number(n)});
        break;
    case 2:
        out.append({QStringLiteral("R_PRF"), QStringLiteral("Prefix")});
        break;
    case 3:
        out.append({QStringLiteral("R_IIL"), QStringLiteral("Access to GSM")});
        break;
    case 4:
        out.append({QStringLiteral("R_ICL"), QStringLiteral("Access to E1")});
        out.append({QStringLiteral("R_DAC"), QStringLiteral("DELA")});
        out.append({QStringLiteral("R_DST"), QStringLiteral("DELA Mode")});
        break;
    default:
        break;
    }
    return out;
}

QVector<RoutingRead> accessToE1Refresh()
{
    // The same three requests as the fifth tab's first read, but with the access list last instead
    // of first and with other captions for two of them.
    return {{QStringLiteral("R_DAC"), QStringLiteral("ALL Direct extension line")},
            {QStringLiteral("R_DST"), QStringLiteral("Direct extension line")},
            {QStringLiteral("R_ICL"), QStringLiteral("Access to E1")}};
}

const QStringList &clearingCauseConditions()
{
    // Built on the first call and kept, so the returned reference stays valid. The order is that
    // of the grid rows, and so of the fields of "C_CCC": moving an entry would put its text beside
    // another situation's cause.
    static const QStringList conditions = {
        QStringLiteral("Disabled B-channel"),
        QStringLiteral("Disabled Port"),
        QStringLiteral("Reserved Port"),
        QStringLiteral("Port is not present"),
        QStringLiteral("No Free Ports"),
        QStringLiteral("Port is Temporarily Closed"),
        QStringLiteral("Port is in Download Mode"),
        QStringLiteral("Prefix Group is without Ports"),
        QStringLiteral("Prefix is not defined"),
        QStringLiteral("Gateway is in Testing Mode"),
        QStringLiteral("Gateway is in Setup Mode"),
        QStringLiteral("Incoming GSM call not allowed, or CLI not in list"),
        QStringLiteral("No free B-Channel"),
        QStringLiteral("Incoming ISDN call not allowed, or CLI not in list"),
        QStringLiteral("Ported Router Prefix"),
        QStringLiteral("Reserved"),
    };
    return conditions;
}

} // namespace halvane
