// The GSM 7-bit default alphabet with its extension table, and the packing of septets into octets.
//
// A character of the default table is one septet; a character of the extension table is two (the
// escape 0x1B, then its code). Every other character has no 7-bit form: a text holding one is sent
// as UCS-2. Everything here is pure and linear in its input.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace halvane::gsm {

inline constexpr std::uint8_t kEscape = 0x1B;

// The septets of one UTF-16 unit: 1 (basic table), 2 (escape and extension code) or 0 (not in the
// alphabet). "Ç" and "ç" both give 0x09, the one C with cedilla the table has.
int septetsOf(char16_t c, std::uint8_t out[2]);

// Whether every character of the text has a 7-bit form.
bool isGsm7(QStringView text);

// Septets the text takes (extension characters count two); -1 when a character has no 7-bit form.
int septetCount(QStringView text);

// The text as unpacked septets (one per byte, values 0-127); empty and *ok false when a character has
// no 7-bit form.
QByteArray toSeptets(QStringView text, bool *ok = nullptr);

// The text of unpacked septets: the escape followed by a code of the extension table gives that
// character, followed by any other code the basic character of that code; two escapes read as one
// blank; a lone escape at the end is dropped. Values above 127 are read without their top bit.
QString fromSeptets(const std::uint8_t *septets, int count);
QString fromSeptets(const QByteArray &septets);

// Appends the septets to `out`, packed from bit `bitOffset` of `out`'s first byte on (the bits before
// it are kept; a user-data header and its fill bits come first). `out` grows as needed.
void packSeptets(const QByteArray &septets, QByteArray &out, int bitOffset = 0);

// Packs the septets from bit 0: ceil(count * 7 / 8) octets.
QByteArray packSeptets(const QByteArray &septets);

// Reads `count` septets packed from bit `bitOffset` on. The caller makes sure the octets hold them:
// `octetCount` * 8 >= `bitOffset` + `count` * 7; septets that would lie beyond are not read.
QByteArray unpackSeptets(const std::uint8_t *octets, int octetCount, int count, int bitOffset = 0);

} // namespace halvane::gsm
