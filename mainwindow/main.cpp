#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmsplash.h"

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
        splash->close();
        window->show();
    });
    splash->show();
    const int rc = app.exec();
    window.reset();
    splash.reset();
    return rc;
}
