// The main window's start-up, page switching and shutdown: the settings files it writes (byte for
// byte), the values it keeps in memory, the pages' first state, the toolbar's keys with their
// opening reads, the exit question, the splash and the About box, and a picture of the window.
#include "controls/ui/hyperlink.h"
#include "controls/ui/uctoolbar.h"
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/ui/coolprogresswidget.h"
#include "link/ui/frmconnectionselect.h"
#include "mainwindow/groupeditor.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/startup.h"
#include "mainwindow/ui/frmabout.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmsplash.h"
#include "mainwindow/ui/groupeditorpage.h"
#include "mainwindow/ui/grouptreeview.h"
#include "mainwindow/ui/pages.h"
#include "mainwindow/ui/pages_debug.h"
#include "mainwindow/ui/pages_groups.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/portpage.h"
#include "mainwindow/simpage.h"
#include "mainwindow/ui/pages_system.h"
#include "mainwindow/ui/portframe.h"
#include "mainwindow/ui/simframe.h"
#include "mainwindow/toolbaractions.h"
#include "records/callrecords.h"
#include "mainwindow/ui/trayicon.h"
#include "model/gatewaydata.h"
#include "monitor/monitorform.h"
#include "monitor/ui/frmsimstatus.h"
#include "model/gatewaypaths.h"
#include "model/groups.h"
#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "settings/xmlbytes.h"
#include "support/faketransport.h"
#include "support/gatewaylogin.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"
#include "support/shownstate.h"
#include "support/temphome.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QAccessible>
#include <QToolButton>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;
using namespace xmlbytes;

namespace {

const QByteArray kDefaultFilter = "I_ALR*,25*|A_CDR*|C_CDR*";

// One console as the program starts it, with fake transports, manual timers and scripted boxes.
struct Console {
    ManualTimerFactory timers;
    FakeTransports fakes;
    std::unique_ptr<FrmPRIGroups> window;

    explicit Console(ConnectionDialogSeam *dialog = nullptr)
    {
        FrmPRIGroups::Options o;
        o.transports = fakes.factory();
        o.installPrompt = false;
        o.dialog = dialog;
        window = std::make_unique<FrmPRIGroups>(o);
    }
    FrmPRIGroups &w() { return *window; }
    ConsoleCore &core() { return window->core(); }
    // Shown and active (its shortcuts and focus work).
    bool showActive()
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // A TCP link to a fake gateway, opened straight through the link object.
    void linkUp()
    {
        core().objSpool.InitNET(QStringLiteral("192.0.2.1"), QStringLiteral("4001"));
        core().objSpool.FillBuffer();
        fakes.client()->makeConnected();
        fakes.client()->clearWritten();
    }
    QByteArray sent() const { return fakes.client() ? fakes.client()->written() : QByteArray(); }
};

QByteArray cdr(const QList<QPair<QByteArray, QByteArray>> &keys)
{
    QByteArray k;
    for (const auto &[name, value] : keys)
        k += key(name, value);
    return section("CDRConfig", k);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init() { ProgramState::reset(); }
    void cleanup() { ProgramState::reset(); }

    // ---- start-up ---------------------------------------------------------------------------------

    void firstStartWritesDefaults()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;

        // Setting.xml: only the call-record defaults, written back in their order.
        const QByteArray path = (home.path() + QStringLiteral("/Data")).toUtf8();
        QCOMPARE(home.read("Setting.xml"),
                 schema(cdr({{"DateFormat", "0"}, {"DownLimit", "0"}, {"Max", "1000"}, {"Format", "0"},
                             {"Path", path}, {"Mode", "0"}})));
        // Data.xml: the two debug histories named, both empty.
        QCOMPARE(home.read("Data.xml"),
                 schema(section("DBGFilter", key("index", "0")) + section("DBGClient", key("index", "0"))));
        // History.xml: opened and held, nothing in it.
        QCOMPARE(home.read("History.xml"), kSkeleton);
        QVERIFY(g_History);
        QVERIFY(QFileInfo(home.filePath("Data")).isDir());

        // In memory: the debug font defaults, the header default, the call-record values.
        QCOMPARE(DbgFontSetting.FontName, QStringLiteral("Courier New"));
        QCOMPARE(DbgFontSetting.FontSize, QStringLiteral("11"));
        QCOMPARE(DbgFontSetting.FontBold, QStringLiteral("1"));
        QCOMPARE(CdrHeader, std::int16_t(1));
        QCOMPARE(CdrPath, QString::fromUtf8(path));
        QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups.grp"));

        // The debug filter: the default in the box and in force.
        QCOMPARE(c.w().debugPage()->filterBox().text(), QString::fromLatin1(kDefaultFilter));
        QCOMPARE(c.core().debug.filter, QString::fromLatin1(kDefaultFilter));

        QCOMPARE(c.w().windowTitle(), QStringLiteral("Velmora Dododad Halvane Software ver 6.9"));
        QCOMPARE(prompt.count(), 0);
    }

    void startAgainstFilledHome()
    {
        TempHome home;
        const QByteArray setting =
            schema(section("DBGFont", key("FontName", "Mono") + key("FontSize", "9") + key("FontBold", "0")) +
                   cdr({{"DateFormat", "1"}, {"Header", "0"}, {"Max", "0"}, {"Format", "1"},
                        {"Path", "/srv/cdr"}, {"DownLimit", "15"}}) +
                   section("IPConfig", key("LastCon", "1")));
        QVERIFY(home.write("Setting.xml", setting));
        QVERIFY(home.write("Data.xml", schema(section("DBGFilter", key("ip0", "A_*|B_*") + key("ip1", "C_*")))));
        const QByteArray history = schema(section("Numbers", key("ip0", "5551234")));
        QVERIFY(home.write("History.xml", history));
        ScriptedPrompt prompt;
        Console c;

        // Max "0" rewritten in its place, the missing Mode added; everything else kept.
        QCOMPARE(home.read("Setting.xml"),
                 schema(section("DBGFont", key("FontName", "Mono") + key("FontSize", "9") + key("FontBold", "0")) +
                        cdr({{"DateFormat", "1"}, {"Header", "0"}, {"Max", "1000"}, {"Format", "1"},
                             {"Path", "/srv/cdr"}, {"DownLimit", "15"}, {"Mode", "0"}}) +
                        section("IPConfig", key("LastCon", "1"))));
        QCOMPARE(home.read("Data.xml"),
                 schema(section("DBGFilter", key("ip0", "A_*|B_*") + key("ip1", "C_*") + key("index", "2")) +
                        section("DBGClient", key("index", "0"))));
        QCOMPARE(home.read("History.xml"), history);

        QCOMPARE(DbgFontSetting.FontName, QStringLiteral("Mono"));
        QCOMPARE(DbgFontSetting.FontSize, QStringLiteral("9"));
        QCOMPARE(DbgFontSetting.FontBold, QStringLiteral("0"));
        const startup::CdrPageValues v = startup::cdrPageValues();
        QCOMPARE(v.dateFormatIndex, 1);
        QCOMPARE(v.downLimit, QStringLiteral("15"));
        QCOMPARE(v.recordLimit, QStringLiteral("1000"));
        QCOMPARE(v.path, QStringLiteral("/srv/cdr"));
        QCOMPARE(v.includeHeader, false);
        QCOMPARE(v.formatIndex, 1);
        QCOMPARE(v.headerEnabled, true);

        // The newest filter of the history is in the box and in force.
        QCOMPARE(c.w().debugPage()->filterBox().text(), QStringLiteral("A_*|B_*"));
        QCOMPARE(c.core().debug.filter, QStringLiteral("A_*|B_*"));
        QCOMPARE(prompt.count(), 0);
    }

    // The rules of the call-record keys, one stored value at a time.
    void cdrSettingRules_data()
    {
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");   // the value in the file afterwards
        QTest::addColumn<int>("dateIndex");
        QTest::addColumn<bool>("header");
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<bool>("headerEnabled");

        QTest::newRow("Header empty ticks") << "Header" << "" << "" << 0 << true << 0 << false;
        QTest::newRow("Header 0 unticks") << "Header" << "0" << "0" << 0 << false << 0 << false;
        QTest::newRow("Header 1") << "Header" << "1" << "1" << 0 << true << 0 << false;
        QTest::newRow("Format 1 enables header") << "Format" << "1" << "1" << 0 << true << 1 << true;
        QTest::newRow("Format 2") << "Format" << "2" << "2" << 0 << true << 2 << false;
        QTest::newRow("Format out of range") << "Format" << "7" << "7" << 0 << true << -1 << false;
        QTest::newRow("Max 0") << "Max" << "0" << "1000" << 0 << true << 0 << false;
        QTest::newRow("Max not a number") << "Max" << "lots" << "1000" << 0 << true << 0 << false;
        QTest::newRow("Max kept") << "Max" << "250" << "250" << 0 << true << 0 << false;
        QTest::newRow("DateFormat 1") << "DateFormat" << "1" << "1" << 1 << true << 0 << false;
        QTest::newRow("DateFormat no index") << "DateFormat" << "5" << "5" << -1 << true << 0 << false;
        QTest::newRow("DateFormat negative") << "DateFormat" << "-1" << "-1" << -1 << true << 0 << false;
    }

    void cdrSettingRules()
    {
        QFETCH(QString, keyName);
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QFETCH(int, dateIndex);
        QFETCH(bool, header);
        QFETCH(int, formatIndex);
        QFETCH(bool, headerEnabled);

        TempHome home;
        const QString file = home.filePath("Setting.xml");
        {
            SettingsFile s(file);
            s.save(QStringLiteral("CDRConfig"), keyName, stored);
        }
        SettingsFile settings(file);
        startup::loadSettings(settings);
        const startup::CdrPageValues v = startup::cdrPageValues();
        QCOMPARE(v.dateFormatIndex, dateIndex);
        QCOMPARE(v.includeHeader, header);
        QCOMPARE(v.formatIndex, formatIndex);
        QCOMPARE(v.headerEnabled, headerEnabled);
        QCOMPARE(SettingsFile(file).get(QStringLiteral("CDRConfig"), keyName), written);
        // The Header key is never written by start-up.
        if (keyName != QLatin1String("Header"))
            QVERIFY(!home.read("Setting.xml").contains("<NAME>Header</NAME>"));
    }

    // A settings file that cannot be opened skips its step; the other steps still run.
    void failingStepDoesNotStopStartUp()
    {
        TempHome home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Setting.xml"))); // a folder where the file should be
        ScriptedPrompt prompt;
        Console c;

        QCOMPARE(DbgFontSetting.FontName, QStringLiteral("Courier New"));
        QCOMPARE(CdrMax, QStringLiteral("1000"));
        QVERIFY(QFileInfo(home.filePath("Data")).isDir());
        QCOMPARE(home.read("Data.xml"),
                 schema(section("DBGFilter", key("index", "0")) + section("DBGClient", key("index", "0"))));
        QCOMPARE(c.w().hstPortKeys().size(), 32);
        QCOMPARE(c.w().currentPage(), int(PagePorts));
        QCOMPARE(prompt.count(), 0);
    }

    // A home folder that takes no file: one box after start-up names the folder and the reason,
    // start-up goes on, and settings then last for the session.
    // The ISDN, system, calls and routing pages are built when first used. One built late shows what it
    // would have shown had it been built at start: the start-up steps it missed (first entries,
    // the calls settings, the routing grids and rows), the rights of the login, and a settings
    // change made without it (an export that fell back to the data folder).
    void pagesBuiltLateShowWhatTheyWouldHaveShown()
    {
        const int lazy[] = {PageIsdn, PageSystem, PageCalls, PageRouting};
        QStringList faults;
        auto run = [&](bool buildAtStart) -> QStringList {
            ProgramState::reset();
            TempHome home;
            // Exports go to a folder that is not there (a CSV with its header).
            if (!home.write("Setting.xml", schema(cdr({{"Format", "1"}, {"Header", "1"}, {"Path", "/nonexistent/cdr"},
                                                       {"DownLimit", "15"}}))))
                faults << QStringLiteral("no settings file");
            Console c;
            if (buildAtStart) {
                for (int n : lazy)
                    c.w().page(n);
            } else {
                for (int n : lazy) {
                    if (c.w().pageBuilt(n))
                        faults << QStringLiteral("page %1 was built at start").arg(n);
                }
            }
            QString mask = QStringLiteral("6");
            c.w().connection().rights().applyLoginMask(mask);
            c.w().callRecords().SaveCDRFile();

            QStringList shown;
            for (int n : lazy) {
                c.w().ShowMenuFrame(n);
                if (!c.w().pageBuilt(n) || c.w().currentPage() != n)
                    faults << QStringLiteral("page %1 not shown").arg(n);
                QWidget *page = c.w().page(n);
                shown << QStringLiteral("page %1 enabled %2").arg(n).arg(page->isEnabled());
                shown << shownState(page).replaceInStrings(home.path(), QStringLiteral("<home>"));
            }
            return shown;
        };
        const QStringList atStart = run(true);
        const QStringList late = run(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The export moved the folder to the data folder, and the page follows it.
        QCOMPARE(atStart.filter(QStringLiteral("QLineEdit txtCDRPath <home>/Data ")).size(), 1);
        QCOMPARE(atStart.filter(QStringLiteral("QRadioButton optCDRFormat1 CSV [x]")).size(), 1);
        QCOMPARE(late, atStart);
    }

    // Page 0's SIM frame is built when it is first to be seen: not at start, where the first port
    // node puts the port frame in front before the window appears; on a page first shown with the
    // SIM frame chosen, before the page is drawn; at once for a SIM node shown on the page.
    void simFrameBuiltWhenFirstSeen()
    {
        TempHome home;
        Console c;
        QVERIFY(!c.w().findChild<SimFrame *>());
        c.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.w()));
        QVERIFY(c.w().portsPage()->portFrame()->isVisible());
        QVERIFY(!c.w().findChild<SimFrame *>());

        // A page that no node has been shown on yet shows the SIM frame.
        PortsPage fresh(c.w().groupTrees());
        QVERIFY(!fresh.findChild<SimFrame *>());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        auto *sim = fresh.findChild<SimFrame *>();
        QVERIFY(sim && sim->isVisible());
        QVERIFY(!fresh.portFrame()->isVisible());

        c.w().portsPage()->ShowData(QStringLiteral("SIM"), {1, 1, 2});
        sim = c.w().findChild<SimFrame *>();
        QVERIFY(sim && sim->isVisible());
        QCOMPARE(sim->caption()->text(), QStringLiteral("Port 1, SIM 2 Setting"));
    }

    void unusableHomeIsToldOnce_data()
    {
        QTest::addColumn<QString>("homeBelow"); // the home folder, below the temporary one
        QTest::addColumn<QString>("blocker");   // a regular file there
        QTest::addColumn<QString>("failing");   // the folder the box names
        QTest::addColumn<bool>("settingsLost"); // the settings files cannot be written either
        QTest::newRow("below a regular file") << "blocker/home" << "blocker" << "blocker/home" << true;
        QTest::newRow("a regular file") << "blocker" << "blocker" << "blocker" << true;
        QTest::newRow("its data folder a regular file") << "home" << "home/Data" << "home/Data" << false;
    }

    void unusableHomeIsToldOnce()
    {
        QFETCH(QString, homeBelow);
        QFETCH(QString, blocker);
        QFETCH(QString, failing);
        QFETCH(bool, settingsLost);
        TempHome temp;
        QVERIFY(temp.write(blocker, "not a folder"));
        home::setOverride(temp.filePath(homeBelow));
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        Console c;
        QCOMPARE(prompt.count(), 0); // the box waits until the window is up
        QCoreApplication::processEvents();
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.at(0).text,
                 QStringLiteral("The console can't keep its files in the folder:\r\n%1\r\nNot a directory.\r\n\r\n%2")
                     .arg(temp.filePath(failing),
                          settingsLost ? QStringLiteral("Settings changed now are kept only until the console closes, "
                                                        "and port groups and call records can't be stored.")
                                       : QStringLiteral("Port groups and call records can't be stored.")));
        QCOMPARE(prompt.at(0).title, QStringLiteral("Home folder"));
        QCOMPARE(prompt.at(0).icon, Prompt::Icon::Warning);

        // Start-up went on, with the defaults in memory.
        QCOMPARE(CdrMax, QStringLiteral("1000"));
        QCOMPARE(c.w().hstPortKeys().size(), 32);
        // A setting saved now is read back later in the session, whether or not a file holds it.
        {
            SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));
            QCOMPARE(settings.save(QStringLiteral("IPConfig"), QStringLiteral("NetPort"), QStringLiteral("4002")),
                     !settingsLost);
        }
        SettingsFile again(home::resolve(QStringLiteral("Setting.xml")));
        QCOMPARE(again.get(QStringLiteral("IPConfig"), QStringLiteral("NetPort")), QStringLiteral("4002"));
        QCOMPARE(again.get(QStringLiteral("IPConfig"), QStringLiteral("LastCon"), QStringLiteral("0")),
                 QStringLiteral("0"));
        QCoreApplication::processEvents();
        QCOMPARE(prompt.count(), 1);
    }

    void initialState()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        FrmPRIGroups &w = c.w();

        QCOMPARE(w.currentPage(), int(PagePorts));
        QCOMPARE(w.toolbar()->getKetPressed(), QString());
        QVERIFY(!c.core().prgLoading.Visible());
        QVERIFY(w.loadingBar()->isHidden());

        // Every control the rights govern starts disabled; the system and groups pages never are.
        for (int i = 0; i < rights::kItems; ++i)
            QVERIFY2(!w.governedEnabled(rights::Item(i)), qPrintable(rights::caption(rights::Item(i))));
        for (int n : {0, 1, 3, 5, 6, 7})
            QVERIFY(!w.page(n)->isEnabled());
        QVERIFY(w.page(PageSystem)->isEnabled());
        QVERIFY(w.page(PageGroups)->isEnabled());
        QVERIFY(!w.toolbar()->buttonAction(QStringLiteral("sim"))->isEnabled());
        QVERIFY(w.toolbar()->buttonAction(QStringLiteral("connect"))->isEnabled());

        // Nothing connects at start; every link timer is stopped.
        QCOMPARE(c.fakes.madeCount(), 0);
        QVERIFY(!c.core().objSpool.isConnected());
        QVERIFY(!c.w().connection().bConnected());
        QCOMPARE(c.core().vars.g_Receiving, kFalse);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(c.w().connection().tmrEnableCmd(i).interval(), 1000);
            QVERIFY(!c.w().connection().tmrEnableCmd(i).isActive());
        }
        // The only timer running is the monitor's one-second total of call minutes, which runs
        // from the monitor window's load, hidden or not.
        const auto active = c.timers.activeTimers();
        QCOMPARE(active.size(), std::size_t(1));
        QCOMPARE(static_cast<TickTimer *>(active.front()), &w.monitor().totalCounterTimer());

        // The port keys as data, in port order.
        const QStringList keys = w.hstPortKeys();
        QCOMPARE(keys.size(), 32);
        QCOMPARE(keys.first(), QStringLiteral("11"));
        QCOMPARE(keys.at(4), QStringLiteral("21"));
        QCOMPARE(keys.last(), QStringLiteral("84"));
        QCOMPARE(w.clockText(), QStringLiteral("--:--:--"));
        QCOMPARE(w.esnText(), QString());
    }

    // What the gateway sends reaches the window's labels as plain text, never as markup.
    void gatewayTextShowsAsPlainText()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.core().objSpool.AnalyzeCmd(QStringLiteral("A_ESN<b>7</b>"));
        clearGatewaySerialPaths();
        QCOMPARE(c.w().esnText(), QStringLiteral("<b>7</b>"));
        QVERIFY(c.w().portsPage()->simFrame()); // built when first seen or asked for
        for (const char *name : {"lblESN", "lblClock", "lblDate", "lblSimCaption", "lblModCaption",
                                 "lblModuleType"}) {
            const auto *label = c.w().findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label, name);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // Both trees start as the default tree of the 32 slots (no module reported yet), the first
    // port is selected and shown, and the port lists of pages 0 and 4 hold the 32 ports.
    void defaultTreesAtStart()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        FrmPRIGroups &w = c.w();
        GroupTrees &trees = w.groupTrees();

        for (int i = 0; i < 2; ++i) {
            const QStringList top = trees.tree(i).children();
            QCOMPARE(top.size(), 32);
            QCOMPARE(trees.tree(i).count(), 32);
            QCOMPARE(top.first(), QStringLiteral("ERR11"));
            QCOMPARE(top.at(4), QStringLiteral("ERR21"));
            QCOMPARE(trees.tree(i).textOf(QStringLiteral("ERR84")), QStringLiteral("Port 32"));
        }
        auto *view0 = w.portsPage()->treePanel()->tree();
        auto *view1 = w.groupsPage()->editor()->tree();
        QCOMPARE(view0->topLevelItemCount(), 32);
        QCOMPARE(view1->topLevelItemCount(), 32);
        QCOMPARE(trees.tree(0).selectedKey(), QStringLiteral("ERR11"));
        QCOMPARE(view0->currentItem(), view0->itemFor(QStringLiteral("ERR11")));
        QCOMPARE(w.portsPage()->frames().port().state().caption, QStringLiteral("Port 1: Port not found"));
        QVERIFY(!w.portsPage()->frames().simFrameShown());

        // The lists: the 32 ports, committed; no file is written until the operator saves.
        QCOMPARE(GroupList.Count, std::int16_t(32));
        QCOMPARE(SavedGroupList.Count, std::int16_t(32));
        QVERIFY(!home.exists(QStringLiteral("Data/groups.grp")));

        for (QComboBox *chooser : {w.portsPage()->treePanel()->portChooser(), w.groupsPage()->editor()->portChooser()}) {
            QCOMPARE(chooser->count(), 32);
            QCOMPARE(chooser->itemText(0), QStringLiteral("Port 1"));
            QCOMPARE(chooser->itemText(31), QStringLiteral("Port 32"));
        }
        QVERIFY(!c.core().prgLoading.Visible());
        QCOMPARE(prompt.count(), 0);
    }

    // The window's port-number members.
    void portNumbers()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        std::int16_t x = 0;
        std::int16_t y = 0;
        QCOMPARE(c.w().getNumPort(x, y, QStringLiteral("MOD84")), std::int16_t(32));
        QCOMPARE(x, std::int16_t(8));
        QCOMPARE(y, std::int16_t(4));
        x = 3;
        y = 2;
        QCOMPARE(c.w().getNumPort(x, y, QString()), std::int16_t(10));
        QCOMPARE(c.w().getTextPort(QStringLiteral("SIM113")), QStringLiteral("Port 1"));
        QCOMPARE(c.w().getTextPort(QStringLiteral("MOD21")), QStringLiteral("Port 5"));
    }

    void fixedLists()
    {
        const QStringList mcu = startup::btlMcuEntries();
        QCOMPARE(mcu.size(), 17);
        QCOMPARE(mcu.at(0), QStringLiteral("MASTER"));
        QCOMPARE(mcu.at(1), QStringLiteral("CARD: 1 ,MCU: 1"));
        QCOMPARE(mcu.at(16), QStringLiteral("CARD: 8 ,MCU: 2"));
        const QStringList rssi = startup::bcchRssiEntries();
        QCOMPARE(rssi.size(), 32);
        QCOMPARE(rssi.first(), QStringLiteral("-111 db"));
        QCOMPARE(rssi.last(), QStringLiteral("-80 db"));
        const QStringList names = startup::portNames();
        QCOMPARE(names.size(), 32);
        QCOMPARE(names.at(5), QStringLiteral("Port 6"));
    }

    // The login's rights reach the window's controls, both ways.
    // Each right, granted alone, enables the page its caption names and no other: the pages are
    // found by their own titles, not through the window's table of rights.
    void eachRightEnablesItsOwnPage_data()
    {
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("page");    // the title of the page it enables, or empty
        QTest::addColumn<QString>("control"); // the single control it enables, or empty
        QTest::newRow("SIM / Port") << 2 << "SIM / Port" << "Ports and SIMs" << "";
        QTest::newRow("ISDN") << 3 << "ISDN" << "ISDN settings" << "";
        QTest::newRow("CDR") << 4 << "CDR" << "Call report" << "";
        QTest::newRow("Handset") << 5 << "Handset" << "Handset test" << "";
        QTest::newRow("BCCH / Prefixes") << 6 << "BCCH / Prefixes" << "B-Ch / Port" << "";
        QTest::newRow("Debug") << 7 << "Debug" << "Debug" << "";
        QTest::newRow("Monitor") << 8 << "Monitor" << "" << "monitor button";
        QTest::newRow("Backup / Restore") << 9 << "Backup / Restore" << "" << "backup link";
        QTest::newRow("System setting") << 10 << "System setting" << "" << "system settings";
    }

    void eachRightEnablesItsOwnPage()
    {
        QFETCH(int, bit);
        QFETCH(QString, right);
        QFETCH(QString, page);
        QFETCH(QString, control);
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        FrmPRIGroups &w = c.w();
        QCOMPARE(rights::caption(rights::Item(bit - 2)), right);

        GatewayData.FeatureMask = QString::number(1 << bit);
        w.ApplyFeatureMask();

        QStringList enabled;
        for (int n = 0; n < PageCount; ++n) {
            if (w.page(n)->isEnabled())
                enabled << w.page(n)->title();
        }
        enabled.sort();
        QStringList expected{QStringLiteral("Groups"), QStringLiteral("System")}; // never governed
        if (!page.isEmpty())
            expected << page;
        expected.sort();
        QCOMPARE(enabled, expected);
        QAction *monitor = w.toolbar()->buttonAction(QStringLiteral("sim"));
        QVERIFY(monitor);
        QCOMPARE(monitor->isEnabled(), control == u"monitor button");
        QCOMPARE(w.systemPage()->systemSettingsEnabled(), control == u"system settings");
        QCOMPARE(w.backupWizardLink()->isEnabled(), control == u"backup link");
        QCOMPARE(w.portsPage()->backupButton()->isEnabledTo(w.portsPage()), control == u"backup link");
        QCOMPARE(prompt.count(), 0);
    }

    void rightsFollowTheMask()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        FrmPRIGroups &w = c.w();

        GatewayData.FeatureMask = QStringLiteral("1");
        w.ApplyFeatureMask();
        QCOMPARE(GatewayData.FeatureMask, QStringLiteral("65535"));
        for (int n : {0, 1, 3, 5, 6, 7})
            QVERIFY(w.page(n)->isEnabled());
        QVERIFY(w.governedEnabled(rights::Monitor));
        QVERIFY(w.monitor().rightsEnabled());
        QVERIFY(w.governedEnabled(rights::SystemSetting));
        QVERIFY(w.governedEnabled(rights::BackupRestore));
        // Both openers of the wizard follow the right.
        QPushButton *backup = w.portsPage()->backupButton();
        QVERIFY(backup);
        QCOMPARE(backup->text(), QStringLiteral("Backup \\ Restore"));
        QVERIFY(backup->isEnabled());
        QCOMPARE(w.backupWizardLink()->Caption(), QStringLiteral("Open Backup \\ Restore Wizard"));
        QVERIFY(w.backupWizardLink()->isEnabled());

        GatewayData.FeatureMask = QStringLiteral("6"); // "SIM / Port" only
        w.ApplyFeatureMask();
        QVERIFY(w.page(PagePorts)->isEnabled());
        for (int n : {1, 3, 5, 6, 7})
            QVERIFY(!w.page(n)->isEnabled());
        QVERIFY(!w.governedEnabled(rights::Monitor));
        QVERIFY(!w.governedEnabled(rights::SystemSetting));
        QVERIFY(!w.governedEnabled(rights::BackupRestore));
        QVERIFY(!backup->isEnabled());
        QCOMPARE(prompt.count(), 0);
    }

    // ---- page switching -----------------------------------------------------------------------------

    void pageKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page"); // -1: the page does not change
        QTest::newRow("main") << "main" << 0;
        QTest::newRow("isdn") << "isdn" << 1;
        QTest::newRow("ISDN upper case") << "ISDN" << 1;
        QTest::newRow("system") << "system" << 2;
        QTest::newRow("call") << "call" << 3;
        QTest::newRow("groups") << "groups" << 4;
        QTest::newRow("dbg") << "dbg" << 5;
        QTest::newRow("hst") << "hst" << 6;
        QTest::newRow("tsl") << "tsl" << 7;
        QTest::newRow("sim") << "sim" << -1;
        QTest::newRow("stc") << "stc" << -1;
        QTest::newRow("unknown") << "nothing" << -1;
    }

    // With the link down: only the page changes; nothing is sent, no box, no loading bar.
    void pageKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, page);
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.w().ShowMenuFrame(PageGroups);

        c.w().ucToolBar_BtnClick(key);
        QCOMPARE(c.w().currentPage(), page < 0 ? int(PageGroups) : page);
        QCOMPARE(pageOfKey(key), page);
        for (int i = 0; i < PageCount; ++i)
            QCOMPARE(c.w().page(i)->isVisibleTo(c.w().centralWidget()), i == c.w().currentPage());
        QVERIFY(!c.core().prgLoading.Visible());
        QCOMPARE(ReadCmds.Count, std::int16_t(0));
        QCOMPARE(prompt.count(), 0);
    }

    void toolbarClickSwitchesPage()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.w().toolbar()->click(QStringLiteral("dbg"));
        QCOMPARE(c.w().currentPage(), int(PageDebug));
        QCOMPARE(c.w().toolbar()->getKetPressed(), QStringLiteral("dbg"));
    }

    // The toolbar from the keyboard: Tab reaches it (one stop, the button focused last), the arrow
    // keys, Home and End move along the enabled buttons, Enter or Space presses one.
    void toolbarByKeyboard()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        QVERIFY(c.showActive());
        ucToolBar &bar = *c.w().toolbar();
        const auto focusedKey = [&] {
            QWidget *f = QApplication::focusWidget();
            return f && bar.isAncestorOf(f) ? f->property("toolbarKey").toString() : QString();
        };

        // Tab from the page reaches the toolbar, at its first button.
        c.w().portsPage()->treePanel()->tree()->setFocus();
        for (int i = 0; i < 40 && focusedKey().isEmpty(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedKey(), QStringLiteral("connect"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(focusedKey(), QStringLiteral("main"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(focusedKey(), QStringLiteral("system"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(c.w().currentPage(), int(PageSystem));
        QCOMPARE(bar.getKetPressed(), QStringLiteral("system"));

        // The Monitor is disabled before a login: the keys pass over it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(focusedKey(), QStringLiteral("exit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(focusedKey(), QStringLiteral("dbg"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(c.w().currentPage(), int(PageDebug));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(focusedKey(), QStringLiteral("connect"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // round to the last one
        QCOMPARE(focusedKey(), QStringLiteral("exit"));

        // The toolbar stays one stop of the Tab chain, the button focused last.
        QCOMPARE(bar.buttonWidget(QStringLiteral("exit"))->focusPolicy(), Qt::TabFocus);
        QCOMPARE(bar.buttonWidget(QStringLiteral("connect"))->focusPolicy(), Qt::NoFocus);
        QCOMPARE(prompt.count(), 0);
    }

    // The connection key says what it does now.
    void connectKeyDescribesItself()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        QAction *connectKey = c.w().toolbar()->buttonAction(QStringLiteral("connect"));
        QCOMPARE(connectKey->toolTip(), QStringLiteral("connect to gateway"));
        c.w().setToolbarButtonCaption(QStringLiteral("connect"), QStringLiteral("Disconnect"));
        QCOMPARE(connectKey->text(), QStringLiteral("Disconnect"));
        QCOMPARE(connectKey->toolTip(), QStringLiteral("disconnect from the gateway"));
        QToolButton *button = c.w().toolbar()->buttonWidget(QStringLiteral("connect"));
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                 QStringLiteral("disconnect from the gateway"));
        c.w().setToolbarButtonCaption(QStringLiteral("connect"), QStringLiteral("Connect"));
        QCOMPARE(connectKey->toolTip(), QStringLiteral("connect to gateway"));
    }

    // With the link up the toolbar's pages read what they lack, and the loading bar shows over the
    // middle of the window.
    void pageReads_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("barText");
        QTest::newRow("isdn") << "isdn" << QByteArray("R_ISD\r") << 1 << "Loading ISDN";
        QTest::newRow("system") << "system" << QByteArray("R_CLK\r") << 2 << "Loading System time";
        QTest::newRow("sim") << "sim" << QByteArray("R_SYS\r") << 3 << "Loading System status";
    }

    void pageReads()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, firstLine);
        QFETCH(int, items);
        QFETCH(QString, barText);
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.w()));
        c.linkUp();

        c.w().ucToolBar_BtnClick(key);
        QCOMPARE(c.sent(), firstLine);
        QCOMPARE(ReadCmds.Count, std::int16_t(items));
        QCOMPARE(ReadCmds.Items[0].Tries, std::int16_t(2));
        QVERIFY(c.core().prgLoading.Visible());
        QVERIFY(c.w().loadingBar()->isVisible());
        QCOMPARE(c.core().prgLoading.Text(), barText);
        QCOMPARE(c.core().prgLoading.storedInterval(), items * 500 / 100); // 500 ms per item, in 100 steps
        const QWidget *client = c.w().centralWidget();
        const QRect bar = c.w().loadingBar()->geometry();
        QCOMPARE(bar.left(), (client->width() - bar.width()) / 2);
        QCOMPARE(bar.top(), (client->height() - bar.height()) / 2);

        // FormEnableProgress(True) hides the bar; the window stays enabled.
        c.w().FormEnableProgress(true);
        QVERIFY(!c.w().loadingBar()->isVisible());
        QVERIFY(c.w().isEnabled());
        QCOMPARE(prompt.count(), 0);
    }

    void pagesWithDataDoNotRead()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.linkUp();
        GatewayData.IsdnSetting.Reserved7 = QStringLiteral("0");
        c.w().ucToolBar_BtnClick(QStringLiteral("isdn"));
        QCOMPARE(c.w().currentPage(), int(PageIsdn));
        QCOMPARE(c.sent(), QByteArray());
        QVERIFY(!c.core().prgLoading.Visible());
    }

    // The monitor's three opening reads run once per connection.
    void monitorReadsOncePerConnection()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.linkUp();
        QVERIFY(!c.w().monitorWindow()->isVisible());
        c.w().ucToolBar_BtnClick(QStringLiteral("sim"));
        QCOMPARE(c.sent(), QByteArray("R_SYS\r"));
        QVERIFY(c.w().monitorWindow()->isVisible());
        c.fakes.client()->clearWritten();
        c.w().ucToolBar_BtnClick(QStringLiteral("sim"));
        QCOMPARE(c.sent(), QByteArray());

        ResetGatewayData(); // a new connection unloads the monitor window
        QVERIFY(!c.w().monitorWindow()->isVisible());
        QVERIFY(!c.w().monitor().isLoaded());
        c.w().ucToolBar_BtnClick(QStringLiteral("sim"));
        QCOMPARE(c.sent(), QByteArray("R_SYS\r"));
        QVERIFY(c.w().monitorWindow()->isVisible());
    }

    // The toolbar's "connect" runs the connection: the dialog, the link, the login; when the link is
    // up the page chosen last reads again; pressed again it disconnects.
    void connectKeyRunsTheConnection()
    {
        TempHome home;
        ScriptedPrompt prompt;
        ScriptedDialog dialog;
        dialog.always(netChoice(QStringLiteral("192.0.2.1"), 4001, QStringLiteral("1234"), QString()));
        Console c(&dialog);
        QAction *connectButton = c.w().toolbar()->buttonAction(QStringLiteral("connect"));

        c.w().toolbar()->click(QStringLiteral("isdn"));
        QCOMPARE(c.w().currentPage(), int(PageIsdn));
        c.w().toolbar()->click(QStringLiteral("connect"));
        QCoreApplication::processEvents(); // the key's window opens after the click
        QCOMPARE(dialog.shown, 1);
        QVERIFY(c.fakes.client());
        QCOMPARE(connectButton->text(), QStringLiteral("Disconnect"));

        c.fakes.client()->makeConnected();
        c.timers.advance(1100); // the wait's tick finds the link up; the rest of the wait runs at once
        QCoreApplication::processEvents();
        // The login goes out alone: the page reads only once the login run is through.
        QCOMPARE(c.sent(), QByteArray("C_CPW1234\r"));
        QVERIFY(!c.w().governedEnabled(rights::Isdn));
        QVERIFY(!c.core().debug.plainText().contains(QStringLiteral("1234")));
        const QByteArray replies[] = {"A_CPW65535\r", "A_ESN42\r", "A_CLK05,02,07,3,09,30\r",
                                      "A_PPR" + QByteArray(32, '1') + "\r"};
        for (const QByteArray &reply : replies) {
            QVERIFY(!c.sent().contains("R_ISD"));
            c.fakes.client()->clearWritten();
            c.fakes.client()->deliver(reply);
            c.timers.advance(1); // the answered item's step runs at once
            QCoreApplication::processEvents();
        }
        QCOMPARE(c.sent(), QByteArray("R_ISD\r"));
        QVERIFY(c.w().governedEnabled(rights::Isdn));

        c.w().toolbar()->click(QStringLiteral("connect"));
        QCoreApplication::processEvents(); // the key's window opens after the click
        QCOMPARE(dialog.shown, 1);
        QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
        QVERIFY(!c.core().objSpool.isConnected());
        QCOMPARE(c.w().clockText(), QStringLiteral("--:--:--"));
        QCOMPARE(prompt.count(), 0);
    }

    // A refused login reads no page: the gateway would refuse the read as well.
    void refusedLoginReadsNoPage()
    {
        TempHome home;
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok); // the refused-login box
        ScriptedDialog dialog;
        dialog.always(netChoice(QStringLiteral("192.0.2.1"), 4001, QStringLiteral("wrong"), QString()));
        Console c(&dialog);
        c.w().toolbar()->click(QStringLiteral("isdn"));
        c.w().toolbar()->click(QStringLiteral("connect"));
        QCoreApplication::processEvents(); // the key's window opens after the click
        c.fakes.client()->makeConnected();
        c.timers.advance(1100);
        const QByteArray replies[] = {"A_CPW0\r", "A_ESN42\r", "A_CLK05,02,07,3,09,30\r",
                                      "A_PPR" + QByteArray(32, '1') + "\r"};
        for (const QByteArray &reply : replies) {
            c.fakes.client()->deliver(reply);
            c.timers.advance(1);
            QCoreApplication::processEvents();
        }
        QVERIFY(!c.core().ucProgress.timer(3).isActive()); // the login run is over
        QVERIFY(!c.sent().contains("R_ISD"));
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.at(0).text, RightsState::refusedLoginText());
    }

    // The window's own connection dialog comes up modal; Cancel opens nothing.
    void connectShowsTheDialog()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.w()));
        QString seenTitle;
        bool seenModal = false;
        // Rejects the dialog once it is up (polling); gives up after about two seconds.
        std::function<void(int)> answer = [&](int triesLeft) {
            QTimer::singleShot(10, this, [&, triesLeft] {
                if (auto *d = qobject_cast<FrmConnectionSelect *>(QApplication::activeModalWidget())) {
                    seenTitle = d->windowTitle();
                    seenModal = d->isModal() || d->windowModality() != Qt::NonModal;
                    d->reject();
                } else if (triesLeft > 0) {
                    answer(triesLeft - 1);
                }
            });
        };
        answer(200);
        c.w().toolbar()->click(QStringLiteral("connect"));
        QCoreApplication::processEvents(); // the key's window opens after the click
        QVERIFY(seenModal);
        QVERIFY(!seenTitle.isEmpty());
        QCOMPARE(c.fakes.madeCount(), 0);
        QCOMPARE(c.w().toolbar()->buttonAction(QStringLiteral("connect"))->text(), QStringLiteral("Connect"));
        QCOMPARE(c.w().windowTitle(), FrmPRIGroups::loadedCaption());
        QCOMPARE(prompt.count(), 0);
    }

    // A button that opens a modal window opens it after its click has returned, so the click (or
    // an assistive tool pressing the button) is never held up while the window is open.
    void modalWindowsOpenAfterTheClick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Connect") << "connect";
        QTest::newRow("Exit") << "exit";
        QTest::newRow("About") << "About";
        QTest::newRow("Move To Group") << "Move To Group";
    }

    void modalWindowsOpenAfterTheClick()
    {
        QFETCH(QString, button);
        TempHome home;
        ScriptedPrompt prompt;
        ScriptedDialog dialog;
        Console c(&dialog);
        c.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.w()));

        QStringList order;
        const auto opened = [&order] { order << QStringLiteral("opened"); };
        dialog.whileOpen = opened;
        if (button == u"exit")
            prompt.answer(Prompt::No, [&](const ScriptedPrompt::Request &) { opened(); });
        // A real dialog is closed as soon as it is up.
        std::function<void(int)> closeModal = [&](int triesLeft) {
            QTimer::singleShot(5, &c.w(), [&, triesLeft] {
                if (QWidget *m = QApplication::activeModalWidget()) {
                    opened();
                    m->close();
                } else if (triesLeft > 0) {
                    closeModal(triesLeft - 1);
                }
            });
        };

        if (button == u"connect" || button == u"exit") {
            c.w().toolbar()->click(button);
        } else if (button == u"About") {
            closeModal(400);
            c.w().aboutButton()->click();
        } else {
            closeModal(400);
            c.w().groupsPage()->editor()->button(button)->click();
        }
        order << QStringLiteral("clicked");
        QTRY_COMPARE(order, (QStringList{"clicked", "opened"}));
        QVERIFY(prompt.allAnswered());
    }

    // ---- shutdown ----------------------------------------------------------------------------------

    void exitQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << QStringLiteral("close box");
        QTest::newRow("key exit") << QStringLiteral("exit");
        QTest::newRow("quit key") << QStringLiteral("Ctrl+Q");
    }

    void exitQuestion()
    {
        QFETCH(QString, how);
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        QVERIFY(c.showActive());
        QSignalSpy ended(&c.w(), &FrmPRIGroups::exitConfirmed);
        const QByteArray settingBefore = home.read("Setting.xml");
        auto closeIt = [&] {
            const int asked = prompt.count();
            if (how == u"exit") {
                c.w().ucToolBar_BtnClick(QStringLiteral("exit"));
            } else if (how == u"Ctrl+Q") {
                // The question comes once the key press has returned.
                QTest::keyClick(&c.w(), Qt::Key_Q, Qt::ControlModifier);
                QTRY_COMPARE(prompt.count(), asked + 1);
            } else {
                c.w().close();
            }
        };

        prompt.answer(Prompt::No);
        closeIt();
        QCOMPARE(prompt.count(), 1);
        const auto &box = prompt.at(0);
        QCOMPARE(box.text, QStringLiteral("Do you really want to exit the software?"));
        QCOMPARE(box.title, QStringLiteral("Exit"));
        QCOMPARE(box.icon, Prompt::Icon::Warning);
        QCOMPARE(box.buttons, Prompt::YesNo);
        QCOMPARE(box.defaultButton, Prompt::NoButton); // the box's first button, Yes
        QVERIFY(c.w().isVisible());
        QCOMPARE(ended.count(), 0);
        QVERIFY(g_History);

        prompt.answer(Prompt::Yes);
        closeIt();
        QCOMPARE(prompt.count(), 2);
        QVERIFY(!c.w().isVisible());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!g_History);
        QCOMPARE(home.read("Setting.xml"), settingBefore); // nothing saved at exit
        QVERIFY(prompt.allAnswered());
    }

    // ---- splash, About box, tray ------------------------------------------------------------------------

    // The first tick after the splash is on the screen loads the main window, once.
    void splashLoadsOnFirstTickAfterItIsDrawn()
    {
        ManualTimerFactory timers;
        FrmSplash splash;
        QCOMPARE(splash.versionText(), QStringLiteral(" version: 6.9"));
        QCOMPARE(splash.timer().interval(), 10);
        QVERIFY(splash.timer().isActive());
        int loads = 0;
        QObject::connect(&splash, &FrmSplash::loadMain, [&] { ++loads; });
        ManualTimer::of(splash.timer()).fire();
        QCOMPARE(loads, 0);  // not drawn yet
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        splash.repaint();
        ManualTimer::of(splash.timer()).fire();
        QCOMPARE(loads, 1);
        QVERIFY(!splash.timer().isActive());
        ManualTimer::of(splash.timer()).fire();
        QCOMPARE(loads, 1);
    }

    // A splash the platform never draws still loads the main window, after half a second.
    void splashNeverDrawnStillLoads()
    {
        ManualTimerFactory timers;
        FrmSplash splash;
        int loads = 0;
        QObject::connect(&splash, &FrmSplash::loadMain, [&] { ++loads; });
        for (int i = 1; i < FrmSplash::kMaxWaitTicks; ++i)
            ManualTimer::of(splash.timer()).fire();
        QCOMPARE(loads, 0);
        ManualTimer::of(splash.timer()).fire();
        QCOMPARE(loads, 1);
        QVERIFY(!splash.timer().isActive());
    }

    void aboutText()
    {
        QCOMPARE(startup::aboutText(QString()),
                 QStringLiteral("Velmora Dododad\r\nHalvane software managment\r\nVersion: 6 beta 9\r\n"
                                "Hardware Version: V3.x  \r\n"));
        QVERIFY(startup::aboutText(QStringLiteral("3.2.7")).endsWith(QStringLiteral("V3.x  3.2.7\r\n")));

        FrmAbout box;
        box.setAboutText(startup::aboutText(QStringLiteral("3.2.7")));
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.closeButton()->text(), QStringLiteral("&Close"));
        QVERIFY(box.textBox()->isReadOnly());
        QCOMPARE(box.textBox()->toPlainText(),
                 QStringLiteral("Velmora Dododad\nHalvane software managment\nVersion: 6 beta 9\n"
                                "Hardware Version: V3.x  3.2.7"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Centred on the screen with its frame, also over a main window that was moved aside (not
        // yet shown, it is taken to have the frame of the box on the screen).
        QWidget moved;
        moved.setGeometry(10, 10, 200, 100);
        FrmAbout over(&moved);
        const QRect inner = box.geometry();
        const QRect outer = box.frameGeometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        QRect expected(QPoint(0, 0), over.size().grownBy(frame));
        expected.moveCenter(over.screen()->availableGeometry().center());
        QCOMPARE(over.pos(), expected.topLeft());
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    }

    void trayWithoutNotificationArea()
    {
        if (TrayIcon::available())
            QSKIP("this desktop has a notification area");
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.w()));
        c.w().cmbTrayIcon_Click();
        QVERIFY(!c.w().tray()->isShown());
        QVERIFY(c.w().isVisible());
        QVERIFY(!c.w().isMinimized());
    }

    // ---- the picture ------------------------------------------------------------------------------------

    // Grabs the window; with HALVANE_SHOTS_DIR set, the pictures are kept there for a look.
    void screenshot()
    {
        TempHome home;
        ScriptedPrompt prompt;
        Console c;
        c.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.w()));
        const QImage plain = c.w().grab().toImage();
        QVERIFY(!plain.isNull());
        QCOMPARE(plain.size() / plain.devicePixelRatio(), c.w().size());

        // Logged in as "Admin", a clock and a serial shown, a read running.
        GatewayData.FeatureMask = QStringLiteral("1");
        c.w().ApplyFeatureMask();
        c.w().connection().setClock({QStringLiteral("14"), QStringLiteral("07"), QStringLiteral("33"),
                                     QStringLiteral("24-05-17")},
                                    QStringLiteral("17-05-24"));
        c.w().setEsnLabel(QStringLiteral("HV-0042-7781"));
        c.linkUp();
        c.core().ucProgress.StartProgress(QStringLiteral("connected"));
        c.w().toolbar()->click(QStringLiteral("system"));
        QCOMPARE(c.w().currentPage(), int(PageSystem));
        QCoreApplication::processEvents(); // the strip lays out its new texts
        const QImage busy = c.w().grab().toImage();
        QVERIFY(!busy.isNull());

        const QString dir = qEnvironmentVariable("HALVANE_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(plain.save(dir + QStringLiteral("/main-start.png")));
            QVERIFY(busy.save(dir + QStringLiteral("/main-reading.png")));
            FrmAbout about;
            about.setAboutText(startup::aboutText(QStringLiteral("3.2.7")));
            about.show();
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            QVERIFY(about.grab().save(dir + QStringLiteral("/about.png")));
            ManualTimerFactory timers;
            FrmSplash splash;
            splash.show();
            QVERIFY(QTest::qWaitForWindowExposed(&splash));
            QVERIFY(splash.grab().save(dir + QStringLiteral("/splash.png")));
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
