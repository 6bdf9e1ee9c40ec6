#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmsplash.h"
#include "mainwindow/ui/startupprobe.h"

#include <QApplication>
#include <QPointer>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halvane"));
    QApplication::setApplicationVersion(QStringLiteral(HALVANE_VERSION));
    QApplication::setWindowIcon(halvane::consoleIcon());

    std::unique_ptr<halvane::FrmPRIGroups> window;
    auto splash = std::make_unique<halvane::FrmSplash>();
    // The splash's first tick loads the main window; the load closes the splash and shows the window.
    QObject::connect(splash.get(), &halvane::FrmSplash::loadMain, splash.get(), [&] {
        window = std::make_unique<halvane::FrmPRIGroups>();
        QObject::connect(window.get(), &halvane::FrmPRIGroups::exitConfirmed, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        // The splash has done its work: it goes, with its picture and its backing store.
        splash->close();
        splash.release()->deleteLater();
        halvane::startupprobe::watchFirstExpose(window.get(), "main");
        window->show();
        halvane::startupprobe::reportIdleMemoryAndQuit();
    });
    halvane::startupprobe::watchFirstExpose(splash.get(), "splash");
    splash->show();
    const int rc = app.exec();
    window.reset();
    splash.reset();
    return rc;
}
