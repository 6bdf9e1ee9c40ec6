// GSM 7-bit default alphabet and extension table (3GPP TS 23.038, 6.2.1 and 6.2.1.1).

#include "model/gsmalphabet.h"

#include <array>

namespace halvane::gsm {

namespace {

// The basic table, indexed by septet. 0x1B is the escape to the extension table; decoding it alone
// never reaches this entry.
constexpr std::array<char16_t, 128> kBasic = {
    u'@',    u'\u00A3', u'$',     u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n',  u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',
    u'\u0394', u'_',     u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u' ',     u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',    u'!',     u'"',     u'#',     u'\u00A4', u'%',     u'&',     u'\'',
    u'(',    u')',     u'*',     u'+',     u',',     u'-',     u'.',     u'/',
    u'0',    u'1',     u'2',     u'3',     u'4',     u'5',     u'6',     u'7',
    u'8',    u'9',     u':',     u';',     u'<',     u'=',     u'>',     u'?',
    u'\u00A1', u'A',   u'B',     u'C',     u'D',     u'E',     u'F',     u'G',
    u'H',    u'I',     u'J',     u'K',     u'L',     u'M',     u'N',     u'O',
    u'P',    u'Q',     u'R',     u'S',     u'T',     u'U',     u'V',     u'W',
    u'X',    u'Y',     u'Z',     u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a',   u'b',     u'c',     u'd',     u'e',     u'f',     u'g',
    u'h',    u'i',     u'j',     u'k',     u'l',     u'm',     u'n',     u'o',
    u'p',    u'q',     u'r',     u's',     u't',     u'u',     u'v',     u'w',
    u'x',    u'y',     u'z',     u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

// One extension character: code is the septet that follows the escape, ch the UTF-16 unit it
// stands for.
struct Extension
{
    std::uint8_t code;
    char16_t ch;
};

// The extension table's characters (after the escape).
constexpr std::array<Extension, 10> kExtension = {{
    {0x0A, u'\f'},
    {0x14, u'^'},
    {0x28, u'{'},
    {0x29, u'}'},
    {0x2F, u'\\'},
    {0x3C, u'['},
    {0x3D, u'~'},
    {0x3E, u']'},
    {0x40, u'|'},
    {0x65, u'\u20AC'},
}};

// This value also has the kExtFlag bit set, so callers must test for kNone before they test the
// flag.
constexpr std::uint16_t kNone = 0xFFFF;
// Lies just above the 7-bit range, so it cannot collide with a basic code and masking with 0x7F
// removes it.
constexpr std::uint16_t kExtFlag = 0x100;

// Septet code of every character below U+0100: the basic code, kExtFlag | extension code, or kNone.
// The few characters above (Greek capitals, the euro sign) are looked up in the small tables.
struct Latin1Map
{
    std::array<std::uint16_t, 256> code{};
    constexpr Latin1Map()
    {
        for (auto &c : code)
            c = kNone;
        for (std::uint16_t i = 0; i < 128; ++i) {
            // The escape's entry in kBasic is only a placeholder blank; the real blank has code
            // 0x20.
            if (i == kEscape)
                continue;
            // The Greek capitals lie above 0xFF and would index past the end of code.
            if (kBasic[i] < 0x100)
                code[kBasic[i]] = i;
        }
        for (const Extension &e : kExtension) {
            if (e.ch < 0x100)
                code[e.ch] = kExtFlag | e.code;
        }
        code[0xE7] = 0x09; // small c with cedilla: the table's only C with cedilla
    }
};

constexpr Latin1Map kLatin1;

// Characters below U+0100 take one array access; the others go through two short searches.
std::uint16_t codeOf(char16_t c)
{
    if (c < 0x100)
        return kLatin1.code[c];
    // Every basic character above U+00FF sits in this range, from Delta at 0x10 to Xi at 0x1A. The
    // underscore at 0x11 is below U+0100 and so cannot match here.
    for (std::uint16_t i = 0x10; i <= 0x1A; ++i) {
        if (kBasic[i] == c)
            return i;
    }
    for (const Extension &e : kExtension) {
        if (e.ch == c)
            return kExtFlag | e.code;
    }
    return kNone;
}

char16_t extensionChar(std::uint8_t code)
{
    for (const Extension &e : kExtension) {
        if (e.code == code)
            return e.ch;
    }
    // Zero can mean "no such code" because no entry of the table maps to U+0000.
    return 0;
}

} // namespace

int septetsOf(char16_t c, std::uint8_t out[2])
{
    const std::uint16_t code = codeOf(c);
    if (code == kNone)
        return 0;
    if (code & kExtFlag) {
        out[0] = kEscape;
        // Drops the flag and leaves the code: the euro sign is held as 0x165 and gives 0x1B, 0x65.
        out[1] = static_cast<std::uint8_t>(code & 0x7F);
        return 2;
    }
    out[0] = static_cast<std::uint8_t>(code);
    return 1;
}

bool isGsm7(QStringView text)
{
    // An empty text counts 0 septets and so passes.
    return septetCount(text) >= 0;
}

int septetCount(QStringView text)
{
    int count = 0;
    // Counts by UTF-16 unit. A character outside the basic plane arrives as two surrogates, which
    // neither table holds, so the result is -1.
    for (QChar ch : text) {
        const std::uint16_t code = codeOf(ch.unicode());
        if (code == kNone)
            return -1;
        count += (code & kExtFlag) ? 2 : 1;
    }
    return count;
}

QByteArray toSeptets(QStringView text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        std::uint8_t s[2];
        const int n = septetsOf(ch.unicode(), s);
        // One character without a 7-bit form discards the septets gathered so far, so the caller
        // never gets a partial text.
        if (n == 0) {
            if (ok)
                *ok = false;
            return {};
        }
        out.append(static_cast<char>(s[0]));
        if (n == 2)
            out.append(static_cast<char>(s[1]));
    }
    if (ok)
        *ok = true;
    return out;
}

QString fromSeptets(const std::uint8_t *septets, int count)
{
    QString out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The mask keeps the index within the 128 entries of kBasic, whatever the input byte.
        const std::uint8_t s = septets[i] & 0x7F;
        if (s != kEscape) {
            out.append(QChar(kBasic[s]));
            continue;
        }
        if (i + 1 >= count)
            break; // a lone escape at the end stands for nothing
        // The increment consumes the second septet, so the loop does not read it again as a
        // character of its own.
        const std::uint8_t next = septets[++i] & 0x7F;
        if (next == kEscape) {
            out.append(QLatin1Char(' ')); // escape to a further table that does not exist
            continue;
        }
        const char16_t ext = extensionChar(next);
        // 0x1B 0x65 gives the euro sign; 0x1B 0x41 has no extension entry and falls back to the
        // basic "A".
        out.append(QChar(ext ? ext : kBasic[next]));
    }
    return out;
}

QString fromSeptets(const QByteArray &septets)
{
    return fromSeptets(reinterpret_cast<const std::uint8_t *>(septets.constData()),
                       static_cast<int>(septets.size()));
}

void packSeptets(const QByteArray &septets, QByteArray &out, int bitOffset)
{
    const qsizetype totalBits = bitOffset + septets.size() * 7;
    // Rounds up to whole octets: 8 septets from bit 0 are 56 bits, 7 octets; one septet from bit 7
    // ends at bit 14 and needs 2.
    const qsizetype octets = (totalBits + 7) / 8;
    // New octets must start as zero because the loop only ORs bits in. For the same reason, bits
    // already in out from bitOffset on have to be zero.
    if (out.size() < octets)
        out.append(octets - out.size(), '\0');
    // Fetched after the append, which may move the buffer.
    auto *bytes = reinterpret_cast<std::uint8_t *>(out.data());
    qsizetype bit = bitOffset;
    for (char c : septets) {
        const unsigned s = static_cast<std::uint8_t>(c) & 0x7F;
        const qsizetype index = bit / 8;
        const int shift = static_cast<int>(bit % 8);
        bytes[index] = static_cast<std::uint8_t>(bytes[index] | ((s << shift) & 0xFF));
        // With a shift of 0 or 1 the septet fits into one octet; beyond that its top shift - 1
        // bits spill into the next. Septets 0x68, 0x65 pack to 0xE8, 0x32: the second has shift 7,
        // leaves its lowest bit in the first octet and puts 0x65 >> 1 into the second.
        if (shift > 1)
            bytes[index + 1] = static_cast<std::uint8_t>(bytes[index + 1] | (s >> (8 - shift)));
        bit += 7;
    }
}

QByteArray packSeptets(const QByteArray &septets)
{
    QByteArray out;
    packSeptets(septets, out, 0);
    return out;
}

QByteArray unpackSeptets(const std::uint8_t *octets, int octetCount, int count, int bitOffset)
{
    QByteArray out;
    if (count <= 0 || bitOffset < 0)
        return out;
    out.reserve(count);
    qsizetype bit = bitOffset;
    const qsizetype limit = qsizetype(octetCount) * 8;
    // Stops at the last whole septet, so the result can be shorter than count: 7 octets asked for
    // 9 septets give 8.
    for (int i = 0; i < count && bit + 7 <= limit; ++i) {
        const qsizetype index = bit / 8;
        const int shift = static_cast<int>(bit % 8);
        unsigned v = octets[index] >> shift;
        // Reads the next octet only when the septet crosses into it, which the loop condition
        // guarantees is still within octetCount. For 0xE8, 0x32 at bit 7 this gives 1 | 0x64 =
        // 0x65.
        if (shift > 1)
            v |= unsigned(octets[index + 1]) << (8 - shift);
        // The mask removes bits that belong to the following septet: 0xE8 at shift 0 gives 0x68.
        out.append(static_cast<char>(v & 0x7F));
        bit += 7;
    }
    return out;
}

} // namespace halvane::gsm
