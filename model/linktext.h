// What the gateway link carries, and the one box that refuses a field holding anything else.
//
// The link sends a text one byte a character (ISO 8859-1, text::beyondLatin1): a character without
// a byte there would reach the gateway as "?", so a password of "пароль12" would silently become
// "??????12". A control character (a TAB pasted into a box, text::notCarriedByLink) has a byte but
// would cut or pad the command line and come back in the gateway's echo. Every box the operator
// types whose text goes into a command line is checked before anything is built or sent: the
// pages' free texts, the connection's password, unit ID, phone number and modem commands, the
// debug console's line and the loader's command, data and range ends. A box that takes digits
// only refuses both kinds already with its own message.
//
//     if (refuseUncarried(QStringLiteral("'Admin'"), admin))
//         return false;             // the box named the field and its characters; nothing sent
#pragma once

#include <QString>
#include <QStringView>

namespace halvane {

// The refusal of a field whose text holds characters the link cannot carry (beyond Latin-1, or a
// control character), naming the field as given (its caption quoted, or "'<column>' of row <n>")
// and those characters: "'Admin' holds characters that cannot be sent to the gateway: п (U+043F),
// ж (U+0436)." or "'Predial' holds characters that cannot be sent to the gateway: TAB (U+0009)."
// Empty when the whole text can travel.
QString uncarriedText(const QString &field, QStringView text);

// Shows that refusal (title "info", information icon) when text holds such characters. True when
// it refused: the caller sends nothing.
bool refuseUncarried(const QString &field, QStringView text);

// A caption quoted as the refusals name a field: "'Admin'".
QString quotedField(const QString &caption);

} // namespace halvane
