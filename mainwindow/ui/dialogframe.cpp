#include "mainwindow/ui/dialogframe.h"

#include "mainwindow/ui/frmsplash.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace halvane {

void setConsoleDialog(QDialog *dialog, const char *name, const QString &title, bool modal)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(kFixedDialogFlags);
    dialog->setWindowIcon(consoleIcon());
    dialog->setModal(modal);
}

void centreOnScreen(QWidget *window, QWidget *parent)
{
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), window->size());
        r.moveCenter(screen->availableGeometry().center());
        window->move(r.topLeft());
    }
}

} // namespace halvane
