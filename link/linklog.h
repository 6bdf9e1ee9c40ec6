// The one logging category of the link, "halvane.link", under which every trap that drops a
// received line, a queued step or a send says so. A trap names the five-character code of what it
// dropped and where, never the line itself: lines carry passwords and whatever a faulty gateway
// sends, and neither belongs in a log. The exception's own text is not logged either, for the same
// reason.
//
//     } catch (...) {
//         logDropped("write step", item.Key);    // "halvane.link: write step dropped: C_SIM"
//     }
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringView>

namespace halvane {

Q_DECLARE_LOGGING_CATEGORY(lcLink)

// What a log may tell of a line: its first five characters, each outside printable ASCII shown as
// "?"; a line holding a password code is named by that code alone.
QString loggedCode(QStringView line);

// Logs, under "halvane.link", that `what` dropped the line or command `line` (by its code only).
void logDropped(const char *what, QStringView line);

} // namespace halvane
