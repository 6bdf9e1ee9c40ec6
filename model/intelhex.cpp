/*
 * Checks the lines of an Intel HEX file in one pass and words the refusal when one is bad.
 * checkIntelHex() stops at the first fault, which fault() packs with its line number, or with 0
 * when the file as a whole is at fault. Within a record the tests run from shape to digits to
 * meaning, since the later ones rely on what the earlier ones established. hexRefusalText() turns
 * the result into the box text.
 */
#include "model/intelhex.h"

#include "model/textrules.h"

namespace halvane {

namespace {

// The data length a record type requires, or -1 when any length will do.
int requiredLength(int type)
{
    switch (type) {
    case 0x01:
        return 0;
    case 0x02:
    case 0x04:
        return 2;
    case 0x03:
    case 0x05:
        return 4;
    default:
        return -1;
    }
}

HexCheck fault(int line, const QString &reason)
{
    HexCheck c;
    c.line = line;
    c.reason = reason;
    return c;
}

bool isBlank(const QString &s)
{
    return text::trimBlanks(s).isEmpty();
}

} // namespace

HexCheck checkIntelHex(const QStringList &lines)
{
    int records = 0;
    int endLine = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &s = lines.at(i);
        const int lineNo = int(i + 1);
        if (isBlank(s))
            continue;
        // A second end record is caught here as well, because any non-blank line after the first
        // one is refused.
        if (endLine != 0)
            return fault(lineNo, QStringLiteral("a record after the end record"));
        if (s.at(0) != u':')
            return fault(lineNo, QStringLiteral("the record does not start with \":\""));
        // Eleven characters are the colon and five bytes of two digits: count, two address bytes,
        // type and checksum. This also ensures that the loop below fills bytes[0] to bytes[3].
        if (s.size() < 11)
            return fault(lineNo, QStringLiteral("the record is too short"));
        if ((s.size() - 1) % 2 != 0)
            return fault(lineNo, QStringLiteral("the record has an odd number of hex digits"));

        int sum = 0;
        int bytes[5] = {};
        const qsizetype count = (s.size() - 1) / 2;
        for (qsizetype k = 0; k < count; ++k) {
            const int hi = text::hexDigitValue(s.at(1 + 2 * k).unicode());
            const int lo = text::hexDigitValue(s.at(2 + 2 * k).unicode());
            if (hi < 0 || lo < 0)
                return fault(lineNo, QStringLiteral("the record holds a character that is not a hex digit"));
            const int b = hi * 16 + lo;
            if (k < 4)
                bytes[k] = b;
            sum += b;
        }
        const int length = bytes[0];
        const int type = bytes[3];
        // The 5 covers the bytes around the data. ":00000001FF" has 5 bytes and a length of 0, so
        // it fits; its sum is 0x01 + 0xFF = 0x100, whose low byte is 0.
        if (count != qsizetype(length) + 5)
            return fault(lineNo, QStringLiteral("the byte count does not match the record's length"));
        if (type > 0x05)
            return fault(lineNo, QStringLiteral("unknown record type %1").arg(QString::number(type, 16).toUpper().rightJustified(2, u'0')));
        const int required = requiredLength(type);
        if (required >= 0 && length != required)
            return fault(lineNo, QStringLiteral("wrong byte count for its record type"));
        if ((sum & 0xFF) != 0)
            return fault(lineNo, QStringLiteral("bad checksum"));
        ++records;
        if (type == 0x01)
            endLine = lineNo;
    }
    if (records == 0)
        return fault(0, QStringLiteral("the file holds no records"));
    if (endLine == 0)
        return fault(0, QStringLiteral("the file has no end record"));
    HexCheck ok;
    ok.ok = true;
    ok.records = records;
    return ok;
}

QString hexRefusalText(const HexCheck &check)
{
    if (check.line > 0)
        return QStringLiteral("The firmware file is not a valid HEX file (line %1: %2).\r\nNothing was sent.")
            .arg(check.line)
            .arg(check.reason);
    return QStringLiteral("The firmware file is not a valid HEX file (%1).\r\nNothing was sent.").arg(check.reason);
}

} // namespace halvane
