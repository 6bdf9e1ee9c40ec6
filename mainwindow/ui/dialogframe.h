// The frame and the place of the console's own dialogs.
#pragma once

#include <Qt>

class QDialog;
class QString;
class QWidget;

namespace halvane {

// A fixed dialog frame: a title and a close box, no minimise or maximise box.
inline constexpr Qt::WindowFlags kFixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The dialog named name under title, in the fixed frame with the console's icon, modal or not.
void setConsoleDialog(QDialog *dialog, const char *name, const QString &title, bool modal);

// Moves window to the middle of its parent's screen (the primary screen without a parent),
// wherever the main window stands, its frame inside the screen's available area (a window larger
// than the area stands at its top-left, the title bar on the screen); see controls/ui/screenfit.h.
void centreOnScreen(QWidget *window, QWidget *parent);

} // namespace halvane
