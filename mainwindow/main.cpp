// The program: the splash and the loader of the console's module (mainwindow/consoleloader.h), on
// Qt Widgets alone. The module loads on a worker thread while the splash is made and drawn; the
// splash's first tick after it is drawn opens the main window from it. Before all of it the
// console takes its home folder's lock (model/homelock.h): a second console on the same folder
// ends there, with one box.
#include "mainwindow/consoleloader.h"
#include "mainwindow/ui/frmsplash.h"
#include "mainwindow/ui/qtprompt.h"
#include "mainwindow/ui/startupprobe.h"
#include "model/homefolder.h"
#include "model/homelock.h"
#include "model/modulelibrary.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halvane"));
    QApplication::setApplicationVersion(QStringLiteral(HALVANE_VERSION));

    // One console per home folder, held until the program ends (after the main window has gone
    // and saved what it saves at exit). Taken before the module loads, so a console that finds
    // the folder in use has read and written nothing there.
    halvane::HomeLock homeLock(halvane::home::folder());
    {
        halvane::QtPrompt shown;
        // A probed start (the start-up benchmark, the tests) has nobody to answer the box: the
        // silent prompt answers it at once; its text is on the standard error all the same.
        halvane::Prompt &prompt = halvane::startupprobe::enabled() ? halvane::prompts() : shown;
        if (!halvane::claimHomeFolder(homeLock, prompt)) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(halvane::homeInUseMessage(homeLock.folder()).text.replace(QLatin1Char('\r'), QString())));
            return 1;
        }
    }

    halvane::ConsoleLoader loader(halvane::moduleFolders());
    loader.start();

    std::unique_ptr<QWidget> window;
    auto splash = std::make_unique<halvane::FrmSplash>();
    // The splash's first tick loads the main window; the load closes the splash and shows the window.
    QObject::connect(splash.get(), &halvane::FrmSplash::loadMain, splash.get(), [&] {
        const halvane::OpenConsole open = loader.entry();
        if (open)
            window.reset(open());
        // The splash has done its work: it goes, with its picture and its backing store.
        splash->close();
        splash.release()->deleteLater();
        if (!window) {
            const QString why = QStringLiteral("The console cannot start: its module %1 could not be loaded.\n\n%2")
                                    .arg(QLatin1String(halvane::kConsoleModule), loader.failure());
            std::fprintf(stderr, "%s\n", qPrintable(why));
            halvane::QtPrompt prompt;
            prompt.message({why, QString(), halvane::Prompt::Icon::Critical});
            QCoreApplication::exit(1);
            return;
        }
        halvane::startupprobe::watchFirstExpose(window.get(), "main");
        window->show();
        // The console's icon for every window without one of its own (the boxes, the file
        // dialogs), once the splash is gone: set now, it would be sent to the splash's window too.
        // Queued after the main window's own (asked for as it was shown), so it takes that icon.
        QMetaObject::invokeMethod(
            &app,
            [w = QPointer<QWidget>(window.get())] {
                if (w)
                    QApplication::setWindowIcon(w->windowIcon());
            },
            Qt::QueuedConnection);
        halvane::startupprobe::reportIdleMemoryAndQuit();
    });
    halvane::startupprobe::watchFirstExpose(splash.get(), "splash");
    splash->show();
    const int rc = app.exec();
    window.reset();
    splash.reset();
    return rc;
}
