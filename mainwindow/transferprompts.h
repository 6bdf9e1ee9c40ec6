// What the command-file loader, the backup wizard, the firmware loader and the pages that save
// files share: their information boxes, the test before a transfer starts and the choice of a
// file (the question before one is replaced is model/chosenfile.h).
#pragma once

#include <QString>

namespace halvane {

class ConsoleCore;

namespace transferprompts {

// An information box with OK alone.
void info(const QString &text, const QString &title = QStringLiteral("info"));

// "No data to write!." (title "no data").
void noData();

// Whether another transfer runs now (its queue would be replaced half-way); a box says so.
bool refusedWhileBusy(ConsoleCore &core);

// Whether a transfer may start now: without a line "not connected" is shown, and while another
// transfer runs a box says so; either refuses.
bool mayStart(ConsoleCore &core);

// The open (or, with save, the save) dialog over path; the chosen file replaces path. True when a
// file was chosen.
bool chooseFile(QString &path, const QString &title, const QString &filter, bool save);

} // namespace transferprompts
} // namespace halvane
