/*
 * Translates the ISDN settings both ways between the gateway's codes and the page's list entries,
 * and builds the write command from the page. showIsdnSetting() looks up each code of the record
 * with isdn::indexOfCode() and keeps the unknown ones; buildIsdnCommand() turns entries back into
 * codes through selectedCode() and returns either a line or one refusal. BuildIsdnCommand() wraps
 * it with the message box and, on request, splits the finished line back into the shared
 * GatewayData.IsdnSetting. The order of the fields is therefore fixed in two places, the builder
 * and that split, which have to change together.
 */
#include "model/isdncommand.h"

#include "model/prompt.h"
#include "model/textrules.h"

#include <optional>

namespace halvane {

namespace {

struct Table {
    QStringList texts;
    QStringList codes; // empty: the code is the entry's index
};

const Table &tableOf(IsdnList list)
{
    // The rows stand in the order of IsdnList, because the list's number is the index into this
    // array. Where a row has codes, texts and codes pair up by position, so an entry has to be
    // added to or removed from both. indexOfText() compares the texts exactly, so their spelling,
    // trailing blanks and the tab matter.
    static const std::array<Table, kIsdnListCount> tables = {{
        {{QStringLiteral("NT"), QStringLiteral("TE")}, {QStringLiteral("8"), QStringLiteral("4")}},
        {{QStringLiteral("MASTER"), QStringLiteral("SLAVE")}, {QStringLiteral("4"), QStringLiteral("1")}},
        {{QStringLiteral("In block"), QStringLiteral("Overlap")}, {QStringLiteral("2"), QStringLiteral("130")}},
        {{QStringLiteral("USA and Canada"), QStringLiteral("Germany"), QStringLiteral("Euro-ISND"),
          QStringLiteral("France"), QStringLiteral("Australia"), QStringLiteral("Japan"), QStringLiteral("Korea"),
          QStringLiteral("Hong Kong")},
         {QStringLiteral("1"), QStringLiteral("49"), QStringLiteral("1000"), QStringLiteral("33"),
          QStringLiteral("61"), QStringLiteral("81"), QStringLiteral("82"), QStringLiteral("852")}},
        {{QStringLiteral("AT&T 4ESS"), QStringLiteral("AT&T 5ESS"), QStringLiteral("EuroISDN"), QStringLiteral("VN6"),
          QStringLiteral("1TR6"), QStringLiteral("QSIG"), QStringLiteral("NorTelDMS100"),
          QStringLiteral("National ISDN"), QStringLiteral("NTT"), QStringLiteral("KDD"), QStringLiteral("Hong Kong"),
          QStringLiteral("Korea")},
         {QStringLiteral("24"), QStringLiteral("23"), QStringLiteral("11"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("16"), QStringLiteral("8"), QStringLiteral("20"), QStringLiteral("9"), QStringLiteral("10"),
          QStringLiteral("17"), QStringLiteral("25")}},
        {{QStringLiteral("Unknown"), QStringLiteral("International Number"), QStringLiteral("National Number"),
          QStringLiteral("Network Specific Number"), QStringLiteral("Subscriber Number"), QStringLiteral("Reseved"),
          QStringLiteral("Abbreviated Number"), QStringLiteral("Reserved for Extension")},
         {}},
        {{QStringLiteral("Unknown"), QStringLiteral("ISDN/telephony numbering plan\t"), QStringLiteral("Reserved "),
          QStringLiteral("Data numbering plan"), QStringLiteral("Telex numbering plan"),
          QStringLiteral("Land mobile numbering plan"), QStringLiteral("Private numbering plan"),
          QStringLiteral("Permanently Reserved"), QStringLiteral("Alphanumric Internet Address"),
          QStringLiteral("Reserved for extension")},
         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("15")}},
        {{QStringLiteral("CRC4"), QStringLiteral("CRC4 extended")}, {QStringLiteral("1"), QStringLiteral("2")}},
        {{QStringLiteral("Short"), QStringLiteral("Long")}, {}},
        {{QStringLiteral("Real Processing"), QStringLiteral("Imitation Processing")}, {}},
    }};
    return tables[std::size_t(list)];
}

// The whole number of a code (its leading number, half to even); nullopt when it has none that fits.
std::optional<int> wholeValue(const QString &code)
{
    const std::optional<std::int16_t> v = text::toInt16(text::val(code));
    if (!v)
        return std::nullopt;
    return int(*v);
}

const QString kTitle = QStringLiteral("Quintar message");

BuiltCommand refused(const QString &message, const QString &title = kTitle)
{
    // The empty line is what makes ok() false.
    return {QString(), message, title};
}

// The code a list sends: its entry's code, else its kept code; nullopt when nothing is selected.
std::optional<QString> selectedCode(const IsdnPageValues &page, IsdnList list)
{
    const IsdnChoice &c = page[list];
    // A table entry wins over a kept code. An index beyond the table gives an empty code and
    // counts as nothing selected, without falling back to the kept code.
    if (c.index >= 0) {
        const QString code = isdn::codeOf(list, c.index);
        if (!code.isEmpty())
            return code;
        return std::nullopt;
    }
    if (!c.kept.isEmpty())
        return c.kept;
    return std::nullopt;
}

} // namespace

namespace isdn {

const QStringList &entries(IsdnList list)
{
    return tableOf(list).texts;
}

QString codeOf(IsdnList list, int index)
{
    const Table &t = tableOf(list);
    if (index < 0 || index >= t.texts.size())
        return QString();
    // For the lists without codes the position is the code: entry 1 of Haul, "Long", gives "1".
    return t.codes.isEmpty() ? QString::number(index) : t.codes.at(index);
}

int indexOfText(IsdnList list, const QString &text)
{
    return int(tableOf(list).texts.indexOf(text));
}

int indexOfCode(IsdnList list, const QString &code)
{
    const Table &t = tableOf(list);
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a list is added.
    switch (list) {
    case IsdnList::NetworkAccess:
    case IsdnList::Synchronization:
    case IsdnList::Country:
    case IsdnList::IsdnVersion:
        return int(t.codes.indexOf(code));
    case IsdnList::IncomingCalls:
    case IsdnList::NumberingPlan: {
        const std::optional<int> v = wholeValue(code);
        if (!v)
            return -1;
        // The number is written out again before the lookup, so only its value counts and not how
        // the gateway wrote it. In NumberingPlan the value 6 finds entry 5, while 5 finds none and
        // gives -1.
        return int(t.codes.indexOf(QString::number(*v)));
    }
    case IsdnList::Framing: {
        const std::optional<int> v = wholeValue(code);
        // Framing codes count from 1: 1 selects entry 0 and 2 selects entry 1, while 0 and 3 are
        // outside the two entries and give -1.
        if (!v || *v < 1 || *v > t.texts.size())
            return -1;
        return *v - 1;
    }
    case IsdnList::TypeOfNumber:
    case IsdnList::Haul:
    case IsdnList::IncomingMode: {
        const std::optional<int> v = wholeValue(code);
        // Here the code is the position itself, so the table's size bounds it: Haul takes 0 and 1,
        // and a 2 gives -1 and is then kept by showIsdnSetting().
        if (!v || *v < 0 || *v >= t.texts.size())
            return -1;
        return *v;
    }
    }
    return -1;
}

} // namespace isdn

IsdnPageValues IsdnPageValues::startUp()
{
    IsdnPageValues v;
    for (IsdnChoice &c : v.lists)
        c.index = 0;
    return v;
}

bool IsdnPageValues::alertTimerEnabled() const
{
    // A kept code has index -1, so an unknown mode leaves the timer box disabled and its content
    // exempt from the range check in buildIsdnCommand().
    return (*this)[IsdnList::IncomingMode].index == 1;
}

void showIsdnSetting(const IsdnSettingRec &rec, IsdnPageValues &page)
{
    page.systemVersion = rec.SystemVersion;
    page.ismVersion = rec.IsmVersion;

    // Each list takes the entry of its code; a code no entry stands for is kept as it came. A list
    // the record says nothing about (an empty text) stays as it was.
    auto select = [&page](IsdnList list, const QString &code) {
        const int i = isdn::indexOfCode(list, code);
        // Both branches replace the whole choice, so a kept code from an earlier record cannot
        // linger beside a new entry, nor an old entry beside a new kept code. A Country of "972",
        // which the table lacks, becomes {-1, "972"}.
        if (i >= 0)
            page[list] = {i, QString()};
        else if (!code.isEmpty())
            page[list] = {-1, code};
    };

    select(IsdnList::IncomingMode, rec.IncomingMode);
    // Unlike the lists, the timer is replaced on each call, even when the record's text is empty.
    page.alertTimer = text::normalized(rec.AlertTimer);
    select(IsdnList::Framing, rec.Framing);
    select(IsdnList::Haul, rec.Haul);
    select(IsdnList::NetworkAccess, rec.NetworkAccess);
    select(IsdnList::Synchronization, rec.Synchronization);
    select(IsdnList::Country, rec.Country);
    select(IsdnList::IsdnVersion, rec.IsdnVersion);
    select(IsdnList::IncomingCalls, rec.IncomingCalls);
    // Only the length is tested here, so an empty text clears the box and a short text with other
    // characters gets in; buildIsdnCommand() tests for digits when the page is written.
    if (rec.LocalNumber.size() <= 9)
        page.localNumber = rec.LocalNumber;
    if (rec.SubAddress.size() <= 1)
        page.subAddress = rec.SubAddress;
    select(IsdnList::TypeOfNumber, rec.TypeOfNumber);
    select(IsdnList::NumberingPlan, rec.NumberingPlan);
}

BuiltCommand buildIsdnCommand(const IsdnPageValues &page)
{
    struct Required {
        IsdnList list;
        const char *message;
        const char *title;
    };
    // These five lists must have a selection. Their order is also the order of the first five
    // fields of the line, because the loop below appends each code to head as it goes; it decides
    // as well which message comes first when several are missing.
    static const Required required[] = {
        {IsdnList::NetworkAccess, "Error: Network Access", "Error"},
        {IsdnList::Synchronization, "Error: Synchronization", "Quintar message"},
        {IsdnList::IncomingCalls, "Error: Type of incoming calls.", "Quintar message"},
        {IsdnList::Country, "There is not such country, Please pick up from list", "Quintar message"},
        {IsdnList::IsdnVersion, "Please pick up ISDN version from list", "Quintar message"},
    };
    QStringList head;
    for (const Required &r : required) {
        const std::optional<QString> code = selectedCode(page, r.list);
        if (!code)
            return refused(QString::fromLatin1(r.message), QString::fromLatin1(r.title));
        head << *code;
    }

    if (page.localNumber.size() > 9 || !text::isEmptyOrDigits(page.localNumber))
        return refused(QStringLiteral("The local number have to be between 0 to 9 digits"));
    if (page.subAddress.size() > 1 || !text::isEmptyOrDigits(page.subAddress))
        return refused(QStringLiteral("The local sub adderss have to be 1 digits"));

    // The remaining lists may be unselected and still go out: four of them send "-1" and framing
    // sends an empty field, which keeps the later fields in their places.
    const QString typeOfNumber = selectedCode(page, IsdnList::TypeOfNumber).value_or(QStringLiteral("-1"));
    const QString numberingPlan = selectedCode(page, IsdnList::NumberingPlan).value_or(QStringLiteral("-1"));
    const QString framing = selectedCode(page, IsdnList::Framing).value_or(QString());
    const QString haul = selectedCode(page, IsdnList::Haul).value_or(QStringLiteral("-1"));
    const QString mode = selectedCode(page, IsdnList::IncomingMode).value_or(QStringLiteral("-1"));

    // "(0-250 x 0.1 Sec )" bounds the box while the operator can type in it ("Imitation
    // Processing"); greyed in the other mode it holds what the gateway reported and sends that back
    // as it came ("1234" as "1234"), checked only for what would break the line (below).
    if (page.alertTimerEnabled()) {
        if (!text::isEmptyOrDigits(page.alertTimer))
            return refused(QStringLiteral("Error: Timer 'Alerting' takes digits only (0-250 x 0.1 Sec )"));
        if (text::digitsAbove(page.alertTimer, 250))
            return refused(QStringLiteral("Error: Timer 'Alerting' takes values from 0 to 250 (x 0.1 Sec )."));
    }
    QString alert = page.alertTimer;
    // Padding comes after the range check and works on a copy, so the page keeps what was typed:
    // "25" goes out as "025".
    PadString(alert, 3, QStringLiteral("0"), false);

    // Fifteen fields, the five of head and ten more. BuildIsdnCommand() reads them back by
    // position, so the two constant zeros at 5 and 6 count too.
    const QStringList fields = QStringList(head)
                               << QStringLiteral("0") << QStringLiteral("0") << page.localNumber << page.subAddress
                               << typeOfNumber << numberingPlan << framing << haul << mode << alert;
    // A kept code came from a reply line; one that would cut or extend the line is not sent back.
    for (const QString &f : fields) {
        if (text::holdsFieldBreak(f))
            return refused(QStringLiteral("Error: an ISDN setting holds a comma or a line break; please read the "
                                          "settings again."));
    }
    return {QStringLiteral("C_ISD") + fields.join(u','), QString(), QString()};
}

QString BuildIsdnCommand(const IsdnPageValues &page, bool store)
{
    const BuiltCommand built = buildIsdnCommand(page);
    // A refusal returns before the store step, so GatewayData.IsdnSetting keeps its old values.
    if (!built.ok()) {
        prompts().message({built.message, built.title, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        return QString();
    }
    if (store) {
        // The fields after "C_ISD": access, synchronization, calls, country, version, 0, 0, local
        // number, sub-address, type of number, plan, framing, haul, mode, timer.
        const QStringList f = built.line.mid(5).split(u',');
        IsdnSettingRec &s = GatewayData.IsdnSetting;
        // Clearing the record first keeps members that the line does not carry from holding values
        // of an earlier reply.
        s = IsdnSettingRec{};
        s.NetworkAccess = f.at(0);
        s.Synchronization = f.at(1);
        s.IncomingCalls = f.at(2);
        s.Country = f.at(3);
        s.IsdnVersion = f.at(4);
        s.LocalNumber = f.at(7);
        s.SubAddress = f.at(8);
        s.TypeOfNumber = f.at(9);
        s.NumberingPlan = f.at(10);
        s.Framing = f.at(11);
        s.Haul = f.at(12);
        s.IncomingMode = f.at(13);
        // The record takes the timer as sent, padding included: "025" for a box showing "25".
        s.AlertTimer = f.at(14);
        // The line does not carry the versions, so they have to come from the page or the reset
        // above would lose them.
        s.IsmVersion = page.ismVersion;
        s.SystemVersion = page.systemVersion;
    }
    return built.line;
}

} // namespace halvane
