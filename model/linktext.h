// What the gateway link carries, and the one box that refuses a field holding anything else.
//
// The link sends a text one byte a character (ISO 8859-1, text::beyondLatin1): a character without
// a byte there would reach the gateway as "?", so a password of "пароль12" would silently become
// "??????12". Every box whose text goes to the gateway is checked before anything is built or sent.
//
//     if (refuseUncarried(QStringLiteral("'Admin'"), admin))
//         return false;             // the box named the field and its characters; nothing sent
#pragma once

#include <QString>
#include <QStringView>

namespace halvane {

// The refusal of a field whose text holds characters the link cannot carry, naming the field as
// given (its caption quoted, or "'<column>' of row <n>") and those characters:
// "'Admin' holds characters that cannot be sent to the gateway: п (U+043F), ж (U+0436)."
// Empty when the whole text can travel.
QString uncarriedText(const QString &field, QStringView text);

// Shows that refusal (title "info", information icon) when text holds such characters. True when
// it refused: the caller sends nothing.
bool refuseUncarried(const QString &field, QStringView text);

// A caption quoted as the refusals name a field: "'Admin'".
QString quotedField(const QString &caption);

} // namespace halvane
