// The module halvane_console: the console's windows and everything behind them, loaded by the
// program while its splash is up (mainwindow/consoleloader.h). It exports its two entry points
// alone.
#include "mainwindow/consoleloader.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmsplash.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>

#include <type_traits>

// On the loader's worker thread, once the module is loaded: what can be done before the main
// window is made and off the main thread.
extern "C" __attribute__((visibility("default"))) void halvane_prepare_console_v1()
{
    halvane::prepareConsoleIcon();
    // The image plugins: the first picture read by its content loads every one of them to ask
    // whether it knows the data, and the style's own icons are read as the window is built.
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QImageReader::imageFormat(&nothing);
}

extern "C" __attribute__((visibility("default"))) QWidget *halvane_open_console_v1()
{
    auto *window = new halvane::FrmPRIGroups;
    QObject::connect(window, &halvane::FrmPRIGroups::exitConfirmed, qApp, &QApplication::quit,
                     Qt::QueuedConnection);
    return window;
}

// The entry points' types are the loader's.
static_assert(std::is_same_v<decltype(&halvane_open_console_v1), halvane::OpenConsole>);
static_assert(std::is_same_v<decltype(&halvane_prepare_console_v1), halvane::PrepareConsole>);
