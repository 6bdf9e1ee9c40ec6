/*
 * Turns a command file, a command with index ranges, or both, into items appended to a command
 * list. LoadCMDFile reads the file when the mode needs one and passes its lines to LoadCMDLines,
 * which picks loadFileLines or loadRanges by mode. Both count what they would append and compare
 * it with the room left before they touch the items, so a refused load leaves the queue's items as
 * they were. The list's Expect is set before those checks and changes even when the load is
 * refused. Problems are shown in a box and give a return of 0.
 */
#include "link/cmdfileloader.h"

#include "link/fieldsplit.h"
#include "model/gatewaydata.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include "link/linescan.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <vector>

namespace halvane {

namespace {

const QString kInfo = QStringLiteral("info");
const QString kCrLf = QStringLiteral("\r\n");

void box(const QString &text, const QString &title)
{
    prompts().message({text, title, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

// Blank: nothing but spaces (what trimBlanks removes), or nothing at all.
bool isBlank(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' '; });
}

// prefix followed by the decimal number n, made at its size at once.
QString numbered(QStringView prefix, qint64 n)
{
    // The longest qint64 takes 20 characters with its sign, so to_chars can't run out of room
    // here. It writes no terminator; end marks where the digits stop.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    // The size is exact, and the copy and the loop below fill each position, so no uninitialized
    // character is left.
    QString out(prefix.size() + (end - digits), Qt::Uninitialized);
    QChar *at = std::copy(prefix.begin(), prefix.end(), out.data());
    for (const char *d = digits; d != end; ++d)
        *at++ = QLatin1Char(*d);
    return out;
}

// The flag of a restore file (modes 1 and 4): the last line that names a port or B-channel
// ("PRT", "BCH") or the ISDN settings ("ISD") decides, ISDN winning within a line; nullopt when no
// line names any. Read from the end, so a file whose last lines decide is not searched whole.
std::optional<bool> resetFlagOf(const QStringList &lines)
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QStringView line = *it;
        if (linescan::holds(line, u"ISD", 1))
            return false;
        if (linescan::holds(line, u"PRT", 1) || linescan::holds(line, u"BCH", 2))
            return true;
    }
    return std::nullopt;
}

// Room left in a list (its counts are 16-bit).
qint64 roomIn(const CmdList &list)
{
    return qint64(std::numeric_limits<std::int16_t>::max()) - list.Items.size();
}

// Tells the operator how many items were wanted and how many still fit. With 32760 items in the
// list the room is 7.
void refuseTooMany(qint64 wanted, const CmdList &list)
{
    box(QStringLiteral("Too many commands to load: %1 would be queued, at most %2 can be.")
            .arg(wanted)
            .arg(roomIn(list)),
        kInfo);
}

// One parsed index range: the numbers to walk and the letters put around each of them.
struct Range {
    bool used = false;
    int start = 0;
    int end = 0;
    int step = 1;
    QString prefix;
    QString suffix;

    qint64 passes() const
    {
        // An unused range counts as one pass, so it neither zeroes the product of the three counts
        // nor stops the nested loops.
        if (!used)
            return 1;
        // From 1 to 10 by 4 gives 9 / 4 + 1 = 3 passes: 1, 5 and 9. An end on the wrong side of
        // the start gives 0, and then the whole load builds nothing.
        if (step > 0)
            return end >= start ? qint64(end - start) / step + 1 : 0;
        // Counting down from 5 to 1 by -2 gives 4 / 2 + 1 = 3 passes: 5, 3 and 1.
        return start >= end ? qint64(start - end) / -qint64(step) + 1 : 0;
    }
    QString indexText(int i) const { return prefix + QString::number(i) + suffix; }
};

// The used ranges of a request, or false after a box when one cannot be used.
bool parseRanges(const CmdFileRequest &r, std::array<Range, 3> &ranges)
{
    // The order matters: each later range looks at the used mark of the one before it, so a third
    // range is ignored when the second is blank.
    for (int k = 0; k < 3; ++k) {
        Range &range = ranges[std::size_t(k)];
        const QString end = text::trimBlanks(r.ends[std::size_t(k)]);
        // In mode 2 the first range counts as used even with a blank end; loadRanges stops later
        // on that blank end.
        if (k == 0)
            range.used = r.mode == CmdFileRequest::Ranges || !end.isEmpty();
        else
            range.used = !end.isEmpty() && ranges[std::size_t(k - 1)].used;
        if (!range.used)
            continue;
        const std::optional<std::int16_t> e = ParseRangeToken(end, range.prefix, range.suffix);
        const std::optional<std::int16_t> start = text::toInt16(text::val(r.starts[std::size_t(k)]));
        const std::optional<std::int16_t> step = text::toInt16(text::val(r.steps[std::size_t(k)]));
        if (!e || !start || !step) {
            box(QStringLiteral("The index ranges must hold whole numbers from -32768 to 32767."), kInfo);
            return false;
        }
        // passes() divides by the step, so 0 has to be refused before any count is made.
        if (*step == 0) {
            box(QStringLiteral("The step of an index range can't be 0."), kInfo);
            return false;
        }
        range.start = *start;
        range.end = *e;
        range.step = *step;
    }
    return true;
}

// Walks every combination of the used ranges, range 0 outermost; fn(indexes text, i0, i1) returns
// false to stop the walk.
template <typename Fn>
void forEachCombination(const std::array<Range, 3> &ranges, Fn fn)
{
    std::array<qint64, 3> n{};
    for (int k = 0; k < 3; ++k)
        n[std::size_t(k)] = ranges[std::size_t(k)].passes();
    for (qint64 a = 0; a < n[0]; ++a) {
        // The product is made in 64 bits, and a stays below the pass count, so the index lies
        // between start and end and fits an int.
        const int i0 = int(ranges[0].start + a * ranges[0].step);
        for (qint64 b = 0; b < n[1]; ++b) {
            const int i1 = int(ranges[1].start + b * ranges[1].step);
            for (qint64 c = 0; c < n[2]; ++c) {
                const int i2 = int(ranges[2].start + c * ranges[2].step);
                QString indexes = ranges[0].indexText(i0);
                // The loop of an unused range still runs once, but its index must not show up in
                // the text.
                if (ranges[1].used)
                    indexes += ranges[1].indexText(i1);
                if (ranges[2].used)
                    indexes += ranges[2].indexText(i2);
                if (!fn(indexes, i0, i1))
                    return;
            }
        }
    }
}

// Is the port of card i0 and module i1 present (its digit in PortFlags above 0)?
bool portPresent(int card, int module)
{
    // Positions count from 1 with four modules to a card: card 1, module 1 is position 1, and card
    // 2, module 3 is 2 * 4 + 3 - 4 = 7.
    const int position = card * 4 + module - 4; // PortPosition
    if (position < 1 || position > GatewayData.PortFlags.size())
        return false;
    return text::val(GatewayData.PortFlags.mid(position - 1, 1)) > 0;
}

int loadFileLines(const CmdFileRequest &r, const QStringList &lines, Flag &flag, CmdList &list)
{
    qint64 wanted = 0;
    for (const QString &line : lines) {
        if (!isBlank(line))
            ++wanted;
    }
    if (wanted > roomIn(list)) {
        refuseTooMany(wanted, list);
        return 0;
    }
    // The condition tests whether a value is present, not what it is: an ISD line yields false and
    // must still clear the flag. This comes after the room check, so a refused load leaves the
    // flag alone.
    if (const std::optional<bool> reset = resetFlagOf(lines))
        flag = *reset ? kTrue : kFalse;
    list.reserve(wanted);
    const bool prefixed = r.mode == CmdFileRequest::PrefixedFile;
    int appended = 0;
    for (const QString &line : lines) {
        if (isBlank(line))
            continue;
        // The caption number goes on from the items already queued: with 3 in the list the next is
        // "CMD: 4". The command is used untrimmed here, so a trailing space in it separates it
        // from the line.
        list.append(prefixed ? r.command + line : line, numbered(u"CMD: ", list.Items.size() + 1));
        ++appended;
    }
    return appended;
}

int loadRanges(const CmdFileRequest &r, const QStringList &lines, CmdList &list)
{
    std::array<Range, 3> ranges;
    if (!parseRanges(r, ranges))
        return 0;

    const QString command = text::trimBlanks(r.command);
    std::vector<QString> built;
    // The items go in when the load is whole (a refused one appends nothing); room is made once.
    auto appendBuilt = [&list, &built](auto caption) {
        list.reserve(qsizetype(built.size()));
        for (std::size_t i = 0; i < built.size(); ++i)
            list.append(built[i], caption(i) + built[i]);
        return int(built.size());
    };

    if (r.mode == CmdFileRequest::RangesAndFile) {
        const QString data = text::trimBlanks(r.data);
        // Without ranges one command comes from the first line (none from an empty file).
        const qint64 wanted =
                std::min(ranges[0].passes() * ranges[1].passes() * ranges[2].passes(), qint64(lines.size()));
        // The smaller count rules: 2 * 4 combinations with a file of 5 lines want 5 items.
        if (wanted > roomIn(list)) {
            refuseTooMany(wanted, list);
            return 0;
        }
        built.reserve(std::size_t(wanted));
        if (!ranges[0].used) {
            if (!lines.isEmpty())
                built.push_back(command + data + lines.first());
        } else {
            // Each combination takes the next line; at the end of the file nothing more is built.
            qsizetype next = 0;
            forEachCombination(ranges, [&](const QString &indexes, int, int) {
                if (next >= lines.size())
                    return false;
                // Blank lines are not skipped in this mode; each uses up a combination like any
                // other line.
                built.push_back(command + indexes + data + lines.at(next++));
                return true;
            });
        }
        return appendBuilt([](std::size_t i) { return QStringLiteral("Wite from file Line: %1 ,Command: ").arg(i); });
    }

    // Ranges only.
    if (text::trimBlanks(r.ends[0]).isEmpty())
        return 0; // no first range: nothing to build
    QString tailA;
    QString tailB;
    if (!text::trimBlanks(r.data).isEmpty()) {
        QStringList parts;
        try {
            parts = splitString(r.data, QStringLiteral("|"));
        } catch (const FieldOverflow &) {
            box(QStringLiteral("The data holds too many \"|\" separators."), kInfo);
            return 0;
        }
        tailA = parts.at(0);
        tailB = parts.at(1);
    }
    // A second tail that is blank or starts with "<" adds no command. Data "ON|OFF" gives two
    // items for each combination.
    const bool twoTails = !text::trimBlanks(tailB).isEmpty() && !tailB.startsWith(u'<');
    // Each count is at most 65536, so the product, even doubled, fits 64 bits. Two by four passes
    // with two tails want 16.
    const qint64 wanted = ranges[0].passes() * ranges[1].passes() * ranges[2].passes() * (twoTails ? 2 : 1);
    // Absent ports are only skipped during the walk, so the count checked here still includes
    // them.
    if (wanted > roomIn(list)) {
        refuseTooMany(wanted, list);
        return 0;
    }
    built.reserve(std::size_t(wanted));
    const bool testPorts = r.activeOnly && ranges[1].used;
    forEachCombination(ranges, [&](const QString &indexes, int i0, int i1) {
        // True goes on to the next combination; false would end the whole walk.
        if (testPorts && !portPresent(i0, i1))
            return true;
        built.push_back(command + indexes + tailA);
        if (twoTails)
            built.push_back(command + indexes + tailB);
        return true;
    });
    return appendBuilt([](std::size_t i) { return QStringLiteral("Command (%1): ").arg(i + 1); });
}

bool needsFile(int mode)
{
    return mode == CmdFileRequest::File || mode == CmdFileRequest::RangesAndFile
           || mode == CmdFileRequest::PrefixedFile;
}

} // namespace

QStringList splitCommandLines(QByteArrayView bytes, CommandFileFlaw *flaw)
{
    QStringList lines;
    qsizetype from = 0;
    const qsizetype n = bytes.size();
    CommandFileFlaw found;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') {
            // The cast keeps bytes from 0x80 up from being negative, and so below 0x20, where char
            // is signed. A tab counts as a control byte too. The current line is not in the list
            // yet, hence the + 1.
            if ((uchar(c) < 0x20 || c == 0x7F) && found.kind == CommandFileFlaw::None)
                found = {CommandFileFlaw::ControlByte, lines.size() + 1, c};
            continue;
        }
        lines << QString::fromLatin1(bytes.sliced(from, i - from));
        // The LF of a CR LF pair is stepped over, or it would end a second, empty line.
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        from = i + 1;
    }
    // When the bytes end with a line end, from equals n and no extra line is added.
    if (from < n) {
        lines << QString::fromLatin1(bytes.sliced(from));
        if (found.kind == CommandFileFlaw::None)
            found = {CommandFileFlaw::NoLineEnd, lines.size(), 0};
    }
    if (flaw)
        *flaw = found;
    return lines;
}

CommandFileText readCommandFile(const QString &path)
{
    CommandFileText out;
    if (text::trimBlanks(path).isEmpty())
        return out;
    const QFileInfo info(path);
    if (!info.exists()) {
        out.error = QStringLiteral("Can't find the file:") + kCrLf + path;
        return out;
    }
    // A folder, a FIFO, a socket or a device is no command file (opening a FIFO would wait for a
    // writer for ever).
    if (!info.isFile()) {
        out.error = QStringLiteral("Can't read the file:") + kCrLf + path;
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("Can't read the file:") + kCrLf + path + kCrLf + file.errorString();
        return out;
    }
    // Read one byte past the limit, so a file that grows (or a device that never ends) is caught.
    const QByteArray bytes = file.read(kMaxCommandFileBytes + 1);
    if (bytes.size() > kMaxCommandFileBytes) {
        out.error = QStringLiteral("The file is too large to load (more than %1 MB):").arg(kMaxCommandFileBytes >> 20)
                    + kCrLf + path;
        return out;
    }
    // A read that fails midway can still return the bytes it got, so without this check a partial
    // file would pass for a whole one.
    if (file.error() != QFileDevice::NoError) {
        out.error = QStringLiteral("Can't read the file:") + kCrLf + path + kCrLf + file.errorString();
        return out;
    }
    out.ok = true;
    // A flaw does not make the read fail: ok stays true and the caller decides.
    out.lines = splitCommandLines(QByteArrayView(bytes).sliced(text::byteOrderMarkSize(bytes)), &out.flaw);
    return out;
}

std::optional<std::int16_t> ParseRangeToken(const QString &token, QString &prefix, QString &suffix)
{
    prefix.clear();
    suffix.clear();
    auto isDigitAt = [&token](qsizetype i) {
        return i >= 0 && i < token.size() && token.at(i) >= u'0' && token.at(i) <= u'9';
    };
    QString number;
    if (isDigitAt(0)) {
        // Only the first and last characters are looked at, so one letter at most is taken off:
        // "AB12" gives prefix "A" and leaves "B12" as the number text.
        if (isDigitAt(token.size() - 1)) {
            number = token;
        } else {
            suffix = token.right(1);
            number = token.left(token.size() - 1);
        }
    } else {
        prefix = token.left(1);
        number = token.mid(1);
    }
    return text::toInt16(text::val(number));
}

int LoadCMDLines(const CmdFileRequest &request, const QStringList &lines, Flag &flag, CmdList &list)
{
    list.Expect = request.response;
    switch (request.mode) {
    case CmdFileRequest::File:
    case CmdFileRequest::PrefixedFile:
        return loadFileLines(request, lines, flag, list);
    case CmdFileRequest::Ranges:
    case CmdFileRequest::RangesAndFile:
        return loadRanges(request, lines, list);
    default:
        return 0;
    }
}

int LoadCMDFile(const CmdFileRequest &request, Flag &flag, CmdList &list)
{
    // Set here as well because the early returns below never reach LoadCMDLines.
    list.Expect = request.response;
    QStringList lines;
    if (needsFile(request.mode)) {
        // Checked before reading because readCommandFile gives no error text for a blank path.
        if (text::trimBlanks(request.path).isEmpty()) {
            box(QStringLiteral("No file to write!."), QStringLiteral("no file"));
            return 0;
        }
        const CommandFileText file = readCommandFile(request.path);
        if (!file.ok) {
            box(file.error, QStringLiteral("no file"));
            return 0;
        }
        lines = file.lines;
    }
    return LoadCMDLines(request, lines, flag, list);
}

} // namespace halvane
