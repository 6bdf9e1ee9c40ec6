// The console's module: the program loads it on a worker thread while the splash is drawn and opens
// the main window from its entry point; a module that is missing, will not load or lacks the entry
// point gives no entry and says why, and is not looked for again.
#include "mainwindow/consoleloader.h"
#include "mainwindow/startup.h"
#include "model/modulelibrary.h"
#include "support/mappedfiles.h"
#include "support/temphome.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace halvane;
using namespace halvane::test;

class TestConsoleLoader : public QObject {
    Q_OBJECT

private slots:
    // From the build tree, as the program finds it: the libraries behind the console come with the
    // module, and its entry point opens the main window, which takes the console's icon as it is
    // shown.
    void opensTheMainWindow()
    {
        TempHome home;
        QVERIFY(home.isValid());
        ConsoleLoader loader(moduleFolders());
        loader.start();
        loader.start();
        const OpenConsole open = loader.entry();
        QVERIFY2(open, qPrintable(loader.failure()));
        QVERIFY(loader.failure().isEmpty());
        QVERIFY(!mappedFile(QStringLiteral("libhalvane_console")).isEmpty());
        QVERIFY(loader.entry() == open);

        std::unique_ptr<QWidget> window(open());
        QVERIFY(qobject_cast<QMainWindow *>(window.get()));
        QCOMPARE(window->objectName(), QStringLiteral("FrmPRIGroups"));
        QCOMPARE(window->windowTitle(), startup::mainCaption());
        // Its icon comes once it is shown (the pictures reach the display after its map).
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(window->windowIcon().availableSizes().size(), 7);
        QVERIFY(home.exists(QStringLiteral("Setting.xml")));
    }

    void noModuleNoEntry_data()
    {
        addBrokenModuleRows(); // what the folder holds as the module
    }

    void noModuleNoEntry()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString module = dir.filePath(QStringLiteral("libhalvane_console.so"));
        QVERIFY(placeBrokenModule(module, kind));

        ConsoleLoader loader({dir.path()});
        QVERIFY(!loader.entry()); // loaded here, without start()
        QVERIFY2(loader.failure().contains(dir.path()), qPrintable(loader.failure()));

        // The answer stands for the session: a module put there now is not looked for.
        QFile::remove(module);
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/halvane/libhalvane_console.so");
        QVERIFY(QFile::link(built, module));
        QVERIFY(!loader.entry());
    }
};

QTEST_MAIN(TestConsoleLoader)
#include "tst_consoleloader.moc"
