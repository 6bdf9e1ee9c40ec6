// The text rules of the console: reading numbers out of texts, writing numbers as texts, rounding,
// the two pattern tests and the serial file-name part.
//
// Numbers are read and written with the "." decimal point whatever the process locale says:
// std::from_chars / std::to_chars never look at the locale.

#include "model/textrules.h"

#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace halvane::text {

namespace {

constexpr bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Hex or octal digits after "&H" / "&O". The value is read unsigned ("&HFFFF" is 65535, never -1);
// more than 32 bits do not fit and read as 0, like any other text that is not a number.
double radixValue(const QChar *p, const QChar *end, unsigned base)
{
    std::uint64_t value = 0;
    bool any = false;
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (isBlank(c))
            continue;
        const int d = hexDigitValue(c);
        if (d < 0 || unsigned(d) >= base)
            break;
        const unsigned digit = unsigned(d);
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            return 0.0;
        any = true;
    }
    return any ? static_cast<double>(value) : 0.0;
}

} // namespace

double val(QStringView s)
{
    const QChar *p = s.begin();
    const QChar *const end = s.end();
    while (p != end && isBlank(p->unicode()))
        ++p;
    if (p == end)
        return 0.0;

    if (p->unicode() == u'&') {
        const QChar *q = p + 1;
        while (q != end && isBlank(q->unicode()))
            ++q;
        if (q == end)
            return 0.0;
        const char16_t kind = q->unicode();
        if (kind == u'h' || kind == u'H')
            return radixValue(q + 1, end, 16);
        if (kind == u'o' || kind == u'O')
            return radixValue(q + 1, end, 8);
        return 0.0;
    }

    // The number is copied, blanks left out, into a small buffer that std::from_chars reads.
    QVarLengthArray<char, 64> buf;
    if (p->unicode() == u'-' || p->unicode() == u'+') {
        if (p->unicode() == u'-')
            buf.append('-');
        ++p;
    }

    bool digits = false;       // any mantissa digit seen
    bool significant = false;  // a non-zero integer digit seen (leading zeros are left out)
    std::uint64_t whole = 0;   // the integer part while it has at most 15 digits
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (isBlank(c))
            continue;
        if (!isDigit(c))
            break;
        digits = true;
        if (c != u'0' || significant) {
            significant = true;
            buf.append(char(c));
            whole = whole * 10 + (c - u'0');
        }
    }
    // The common case, a plain whole number of up to 15 digits, is exact without from_chars.
    const qsizetype wholeDigits = buf.size() - (buf.isEmpty() || buf[0] != '-' ? 0 : 1);
    if (digits && wholeDigits <= 15) {
        const char16_t next = p == end ? u'\0' : p->unicode();
        if (next != u'.' && next != u'e' && next != u'E' && next != u'd' && next != u'D') {
            if (whole == 0)
                return 0.0;
            const double v = static_cast<double>(whole);
            return buf[0] == '-' ? -v : v;
        }
    }
    if (!significant && digits)
        buf.append('0');
    if (p != end && p->unicode() == u'.') {
        if (!digits)
            buf.append('0');
        buf.append('.');
        for (++p; p != end; ++p) {
            const char16_t c = p->unicode();
            if (isBlank(c))
                continue;
            if (!isDigit(c))
                break;
            digits = true;
            buf.append(char(c));
        }
    }
    if (!digits)
        return 0.0;

    // Exponent: "E" or "D", an optional sign, at least one digit; otherwise it is not part of
    // the number ("1E" reads as 1).
    if (p != end) {
        const char16_t c = p->unicode();
        if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
            const QChar *q = p + 1;
            while (q != end && isBlank(q->unicode()))
                ++q;
            char sign = 0;
            if (q != end && (q->unicode() == u'-' || q->unicode() == u'+')) {
                sign = char(q->unicode());
                ++q;
                while (q != end && isBlank(q->unicode()))
                    ++q;
            }
            if (q != end && isDigit(q->unicode())) {
                buf.append('e');
                if (sign == '-')
                    buf.append('-');
                for (; q != end; ++q) {
                    const char16_t d = q->unicode();
                    if (isBlank(d))
                        continue;
                    if (!isDigit(d))
                        break;
                    buf.append(char(d));
                }
            }
        }
    }

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), value,
                                           std::chars_format::general);
    Q_UNUSED(ptr);
    // Out of range: a value too large for a double does not read as a number (0); one too small
    // is 0 anyway. Negative zero reads as plain 0.
    if (ec != std::errc() || value == 0.0 || !std::isfinite(value))
        return 0.0;
    return value;
}

QString numberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    if (v == 0.0)
        return QStringLiteral("0");

    // 15 significant digits, correctly rounded: "d.ddddddddddddddde+XX".
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const char *p = buf;
    const char *const end = res.ptr;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[16];
    int n = 0;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.')
            digits[n++] = *p;
    }
    int exponent = 0;
    if (p != end) {
        ++p; // 'e'
        const bool expNegative = *p == '-';
        ++p; // sign
        for (; p != end; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (expNegative)
            exponent = -exponent;
    }
    while (n > 1 && digits[n - 1] == '0')
        --n;

    QString out;
    out.reserve(24);
    if (negative)
        out += QLatin1Char('-');
    if (exponent >= 15 || exponent < -4) {
        out += QLatin1Char(digits[0]);
        if (n > 1) {
            out += QLatin1Char('.');
            out += QLatin1StringView(digits + 1, n - 1);
        }
        out += QLatin1Char('E');
        out += QLatin1Char(exponent < 0 ? '-' : '+');
        const int e = std::abs(exponent);
        if (e < 10)
            out += QLatin1Char('0');
        out += QString::number(e);
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        for (int i = 0; i < whole; ++i)
            out += QLatin1Char(i < n ? digits[i] : '0');
        if (n > whole) {
            out += QLatin1Char('.');
            out += QLatin1StringView(digits + whole, n - whole);
        }
    } else {
        out += QLatin1StringView("0.");
        for (int i = -1; i > exponent; --i)
            out += QLatin1Char('0');
        out += QLatin1StringView(digits, n);
    }
    return out;
}

QString normalized(QStringView s)
{
    // A plain whole number of up to 15 digits without a leading zero is its own number text (the
    // common case, spared the conversion).
    if (!s.isEmpty() && s.size() <= 15 && (s.front() != u'0' || s.size() == 1)
        && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return s.toString();
    return numberText(val(s));
}

double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double f = std::floor(v);
    const double diff = v - f; // exact for every finite double
    double r;
    if (diff < 0.5)
        r = f;
    else if (diff > 0.5)
        r = f + 1.0;
    else
        r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    return r == 0.0 ? 0.0 : r; // no negative zero
}

std::int64_t divideHalfEven(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q % 2) != 0))
        ++q;
    return q;
}

std::optional<std::int16_t> toInt16(double v)
{
    const double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> toInt32(double v)
{
    const double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

bool matchesStar(QStringView text, QStringView pattern)
{
    // Greedy matching that remembers only the last "*": O(text * pattern) at worst.
    qsizetype t = 0, p = 0;
    qsizetype starP = -1, starT = 0;
    const qsizetype tn = text.size(), pn = pattern.size();
    while (t < tn) {
        if (p < pn && pattern[p] == u'*') {
            starP = ++p;
            starT = t;
        } else if (p < pn && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pn && pattern[p] == u'*')
        ++p;
    return p == pn;
}

namespace {

// A bracket list of the full pattern syntax, "[" at open, "]" at close.
// Returns false when the list holds a descending range ("[z-a]"), which makes the pattern invalid.
bool listIsValid(QStringView pattern, qsizetype open, qsizetype close)
{
    qsizetype j = open + 1;
    if (j < close && pattern[j] == u'!' && close - j > 1)
        ++j;
    while (j < close) {
        if (j + 2 < close && pattern[j + 1] == u'-') {
            if (pattern[j + 2].unicode() < pattern[j].unicode())
                return false;
            j += 3;
        } else {
            ++j;
        }
    }
    return true;
}

bool listMatches(QStringView pattern, qsizetype open, qsizetype close, char16_t c)
{
    qsizetype j = open + 1;
    bool negate = false;
    // A lone "!" ("[!]") is the character itself, not an empty negated list.
    if (j < close && pattern[j] == u'!' && close - j > 1) {
        negate = true;
        ++j;
    }
    bool found = false;
    while (j < close && !found) {
        if (j + 2 < close && pattern[j + 1] == u'-') {
            found = c >= pattern[j].unicode() && c <= pattern[j + 2].unicode();
            j += 3;
        } else {
            found = c == pattern[j].unicode();
            ++j;
        }
    }
    return found != negate;
}

// Length of the one-character token at p (literal, "?", "#" or a bracket list).
qsizetype tokenLength(QStringView pattern, qsizetype p)
{
    if (pattern[p] != u'[')
        return 1;
    return pattern.indexOf(u']', p + 1) - p + 1;
}

bool tokenMatches(QStringView pattern, qsizetype p, qsizetype length, char16_t c)
{
    const char16_t pc = pattern[p].unicode();
    if (length > 1)
        return listMatches(pattern, p, p + length - 1, c);
    if (pc == u'?')
        return true;
    if (pc == u'#')
        return isDigit(c);
    return pc == c;
}

} // namespace

bool matchesLike(QStringView text, QStringView pattern)
{
    const qsizetype pn = pattern.size();
    // An unclosed "[" or a descending range makes the whole pattern invalid: nothing matches.
    for (qsizetype i = 0; i < pn; ++i) {
        if (pattern[i] == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0 || !listIsValid(pattern, i, close))
                return false;
            i = close;
        }
    }

    // Every token other than "*" stands for exactly one character ("[]" for none), so the greedy
    // matching of the last "*" is exact and stays polynomial.
    const qsizetype tn = text.size();
    qsizetype t = 0, p = 0;
    qsizetype starP = -1, starT = 0;
    while (t < tn) {
        if (p < pn && pattern[p] == u'*') {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p + 1 < pn && pattern[p] == u'[' && pattern[p + 1] == u']') {
            p += 2; // "[]" matches the empty text
            continue;
        }
        if (p < pn) {
            const qsizetype len = tokenLength(pattern, p);
            if (tokenMatches(pattern, p, len, text[t].unicode())) {
                p += len;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pn) {
        if (pattern[p] == u'*')
            ++p;
        else if (p + 1 < pn && pattern[p] == u'[' && pattern[p + 1] == u']')
            p += 2;
        else
            break;
    }
    return p == pn;
}

std::optional<QString> serialFilePart(QStringView serial)
{
    if (serial.isEmpty())
        return std::nullopt;
    QString out;
    out.reserve(serial.size());
    for (qsizetype i = 0; i < serial.size(); ++i) {
        const char16_t c = serial[i].unicode();
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c)
                          || c == u'-' || c == u'_';
        out += keep ? QChar(c) : QChar(u'_');
        // A character outside the basic plane is one character: one "_" for its pair.
        if (QChar::isHighSurrogate(c) && i + 1 < serial.size() && serial[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

qsizetype byteOrderMarkSize(QByteArrayView head)
{
    return head.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)) ? 3 : 0;
}

QString trimBlanks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from).toString();
}

QString markControlCharacters(QStringView s)
{
    QString out = s.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        if (control && u != u'\t' && u != u'\r' && u != u'\n')
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

bool holdsFieldBreak(QStringView s)
{
    for (QChar c : s) {
        if (c == u',' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

bool isNumberText(QStringView s, Exponent exponent)
{
    const QStringView t = s.trimmed();
    qsizetype i = 0;
    auto digitsFromHere = [&] {
        const qsizetype from = i;
        while (i < t.size() && isDigit(t.at(i).unicode())) // ASCII only, as val reads them
            ++i;
        return i > from;
    };
    auto signHere = [&] {
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
    };
    signHere();
    bool digits = digitsFromHere();
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        digits = digitsFromHere() || digits;
    }
    if (!digits)
        return false;
    if (exponent == Exponent::Allowed && i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        signHere();
        if (!digitsFromHere())
            return false;
    }
    return i == t.size();
}

bool isDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!isDigit(c.unicode()))
            return false;
    }
    return true;
}

bool isEmptyOrDigits(QStringView s)
{
    return s.isEmpty() || isDigits(s);
}

bool digitsAbove(QStringView digits, std::int64_t high)
{
    std::int64_t value = 0;
    for (const QChar c : digits) {
        const int digit = c.unicode() - u'0';
        // value * 10 + digit passes high exactly when the digit alone does or value passes
        // (high - digit) / 10: the test comes before the product, which never overflows.
        if (digit > high || value > (high - digit) / 10)
            return true;
        value = value * 10 + digit;
    }
    return false;
}

namespace {

// Calls f(character, code point) for each character of s in order: a surrogate pair is one
// character outside the BMP, a lone surrogate one of its own.
template <typename F>
void forEachCharacter(QStringView s, F f)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool pair = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        f(s.mid(i, pair ? 2 : 1), pair ? QChar::surrogateToUcs4(s.at(i), s.at(i + 1)) : char32_t(s.at(i).unicode()));
        if (pair)
            ++i;
    }
}

// The characters of s whose code point `refused` holds, each once, in the order they first stand.
template <typename Refused>
QString refusedCharacters(QStringView s, Refused refused)
{
    QString out;
    QSet<char32_t> seen;
    forEachCharacter(s, [&](QStringView c, char32_t code) {
        if (refused(code) && !seen.contains(code)) {
            seen.insert(code);
            out += c;
        }
    });
    return out;
}

} // namespace

QString beyondLatin1(QStringView s)
{
    return refusedCharacters(s, [](char32_t code) { return code > 0xFF; });
}

QString notCarriedByLink(QStringView s)
{
    return refusedCharacters(s, [](char32_t code) { return code > 0xFF || code < 0x20 || code == 0x7F; });
}

namespace {

// The short names of the control characters, U+0000 to U+001F; the tab as its key is labelled.
const char *const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                                       "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                       "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// How a box shows one character: itself, or the short name of a control character.
QString shownCharacter(QStringView c, char32_t code)
{
    if (code < 0x20)
        return QLatin1String(kControlNames[code]);
    if (code == 0x7F)
        return QStringLiteral("DEL");
    return c.toString();
}

} // namespace

QString characterNames(QStringView chars)
{
    constexpr qsizetype kNamed = 8;
    QStringList names;
    int more = 0;
    forEachCharacter(chars, [&](QStringView c, char32_t code) {
        if (names.size() == kNamed) {
            ++more;
            return;
        }
        names << shownCharacter(c, code) + QStringLiteral(" (U+")
                     + QString::number(code, 16).toUpper().rightJustified(4, u'0') + u')';
    });
    QString out = names.join(QStringLiteral(", "));
    if (more > 0)
        out += QStringLiteral(" and ") + QString::number(more) + QStringLiteral(" more");
    return out;
}

bool digitsWithin(QStringView digits, std::int64_t low, std::int64_t high)
{
    return isDigits(digits) && !digitsAbove(digits, high) && (low <= 0 || digitsAbove(digits, low - 1));
}

} // namespace halvane::text
