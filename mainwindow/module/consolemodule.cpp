// The module halvane_console: the console's windows and everything behind them, loaded by the
// program once its splash is up (mainwindow/consoleloader.h). It exports its entry point alone.
#include "mainwindow/consoleloader.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmsplash.h"

#include <QApplication>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) QWidget *halvane_open_console_v1()
{
    // Every window without an icon of its own (the boxes, the file dialogs) shows the console's.
    QApplication::setWindowIcon(halvane::consoleIcon());
    auto *window = new halvane::FrmPRIGroups;
    QObject::connect(window, &halvane::FrmPRIGroups::exitConfirmed, qApp, &QApplication::quit,
                     Qt::QueuedConnection);
    return window;
}

// The entry point's type is the loader's.
static_assert(std::is_same_v<decltype(&halvane_open_console_v1), halvane::OpenConsole>);
