/*
 * Sets up a dialog's frame and picks the screen it is placed on.
 */
#include "mainwindow/ui/dialogframe.h"

#include "controls/ui/screenfit.h"
#include "mainwindow/ui/frmsplash.h"

#include <QDialog>
#include <QGuiApplication>

namespace halvane {

void setConsoleDialog(QDialog *dialog, const char *name, const QString &title, bool modal)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    // Changing the window flags hides a widget already on show, so call this before showing the
    // dialog.
    dialog->setWindowFlags(kFixedDialogFlags);
    dialog->setWindowIcon(consoleIcon());
    dialog->setModal(modal);
}

void centreOnScreen(QWidget *window, QWidget *parent)
{
    placeOnScreen(window, parent ? parent->screen() : QGuiApplication::primaryScreen());
}

} // namespace halvane
