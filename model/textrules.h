// The text rules the whole console leans on: numbers in texts, rounding, patterns, flags and the
// reduction of the gateway serial to a file-name part. Everything here is pure and locale-free.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace halvane {

// Flags are 16-bit integers holding -1 (true) or 0 (false) and are tested for non-zero.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
constexpr Flag toFlag(bool b) { return b ? kTrue : kFalse; }
constexpr bool isSet(Flag f) { return f != 0; }

namespace text {

// The value of a hex digit ("0".."9", "A".."F", "a".."f"); -1 for any other character.
constexpr int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Numeric value of a text: its leading number after leading blanks, blanks inside the number
// skipped, "." as decimal point whatever the locale, an optional exponent ("1E3"), and the
// "&H" / "&O" radix prefixes; 0 for an empty text or one that does not begin with a number.
double val(QStringView s);

// The number text of a value: decimal, no leading blank, no trailing zeros ("007" -> 7 -> "7",
// 0.5 -> "0.5", 1e20 -> "1E+20").
QString numberText(double v);

// The number text of a text's numeric value: "007" -> "7", "" -> "0", " 12abc" -> "12".
QString normalized(QStringView s);

// The text without blanks (spaces) at either end; other white space stays (Trim: blanks only).
QString trimBlanks(QStringView s);

// Rounds to the nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2).
double roundHalfEven(double v);

// num / den (den > 0) to the nearest whole number, an exact half to the even neighbour.
std::int64_t divideHalfEven(std::int64_t num, std::int64_t den);

// A value taken as a 16-bit whole number (half to even); nullopt when it does not fit.
std::optional<std::int16_t> toInt16(double v);
// A value taken as a 32-bit whole number (half to even); nullopt when it does not fit.
std::optional<std::int32_t> toInt32(double v);

// Pattern test where "*" stands for any run of characters (also none) and every other character
// must match exactly, letter case included.
bool matchesStar(QStringView textToTest, QStringView pattern);

// The full pattern syntax of the debug filter: "*" any run, "?" any one character, "#" one digit,
// "[list]" one character of the list, "[!list]" one character not in it; a list may hold ranges
// "a-z". Case-sensitive. A malformed pattern (an unclosed "[") matches nothing.
bool matchesLike(QStringView textToTest, QStringView pattern);

// The gateway serial reduced to a file-name part: every character other than an ASCII letter,
// digit, "-" or "_" becomes "_". An empty serial is unknown: nullopt, never a name of its own.
std::optional<QString> serialFilePart(QStringView serial);

// A text from outside as a box shows it, to the eye and to assistive technology: every control
// character but the tab and the line breaks (CR, LF), DEL and the C1 controls among them, becomes
// U+FFFD, so a NUL in a received message is seen and never ends what a screen reader reads.
QString markControlCharacters(QStringView s);

// How many leading bytes of a text file are its UTF-8 byte-order mark: 3 when the bytes begin with
// EF BB BF (as spreadsheet programs write "CSV UTF-8"), else 0. Every reader of a text file skips
// that many bytes first, so one leading mark is ignored and nothing else changes meaning.
qsizetype byteOrderMarkSize(QByteArrayView head);

// Whether a number text may close with an exponent ("1.5E3", "2e-4").
enum class Exponent { Refused, Allowed };

// True when a text is a number as a whole, white space around it allowed (the number rule
// for the texts an operator types or a table holds): an optional sign, digits with an optional "."
// fraction (at least one digit in all: "5." and ".5" both count) and, where allowed, an exponent
// "E" or "e" with an optional sign and at least one digit. An empty text is not a number.
bool isNumberText(QStringView s, Exponent exponent);

// True when a text cannot travel as one field of a command line: it holds a comma, a CR or an LF.
bool holdsFieldBreak(QStringView s);

// The one-byte character set the gateway link and the groups file use: a text goes out (or is
// stored) one byte a character, ISO 8859-1, so a character above U+00FF has no byte there and
// would turn into "?". The characters of s that have none, each once, in the order they first
// stand (a character outside the BMP as its whole surrogate pair); empty when every one has a byte.
QString beyondLatin1(QStringView s);
// What a command line cannot carry in a field the operator types: the characters beyondLatin1
// names and the control characters (U+0000 to U+001F and DEL, U+007F), which would cut, pad or
// end the line and come back in the gateway's echo (a backup then holds them, and a restore
// refuses that file). Each once, in the order they first stand; empty when the text can travel.
QString notCarriedByLink(QStringView s);
// Characters named for a box: each as itself and its code point, "€ (U+20AC), 漢 (U+6F22)"; a
// control character, which shows as nothing, by its short name instead, "TAB (U+0009)"; past the
// eighth, " and <n> more".
QString characterNames(QStringView chars);

// True when a text is one or more ASCII digits and nothing else (no blank, sign or point).
bool isDigits(QStringView s);
// True for an empty text or one that isDigits: a numeric field left empty keeps the gateway's value.
bool isEmptyOrDigits(QStringView s);
// True when a text of ASCII digits (isEmptyOrDigits) names a value above high; leading zeros count
// for nothing, and a text of any length is read without overflow, whatever the top (reading stops
// once the value passes it, before the next digit could overflow it).
bool digitsAbove(QStringView digits, std::int64_t high);
// True when a text isDigits and names a value from low to high (0 <= low <= high), read as
// digitsAbove reads it: the check of a field that takes a whole number of a range.
bool digitsWithin(QStringView digits, std::int64_t low, std::int64_t high);

} // namespace text
} // namespace halvane
