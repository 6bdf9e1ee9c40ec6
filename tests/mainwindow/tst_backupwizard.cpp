// The backup and restore wizard: the reads of each group, its pages, and backup and restore runs
// against the fake gateway over loopback TCP (the link's timers manual). A completed backup
// replaces the old file, owner-only; an aborted one leaves it byte for byte; a restore replays the
// file and adds the reset after port and B-channel lines, once the whole file is read and checked.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/ui/frmbackup.h"
#include "model/gatewaydata.h"
#include "support/fakegateway.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/shots.h"
#include "support/specialfiles.h"
#include "support/temphome.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QtTest>

using Groups = std::array<bool, halvane::BackupWizard::kGroups>;
Q_DECLARE_METATYPE(Groups)

using namespace halvane;
using namespace halvane::test;

namespace {

Groups only(std::initializer_list<int> g)
{
    Groups out{};
    for (int i : g)
        out[std::size_t(i)] = true;
    return out;
}

QString portKey(int port)
{
    return QString::number((port - 1) / 4 + 1) + QString::number((port - 1) % 4 + 1);
}

// Runs the event loop until done() holds, waking as soon as anything arrives (a read of many
// items makes as many round trips), and fires the timers that are due at once.
bool pump(ManualTimerFactory &timers, const std::function<bool()> &done, int ms = 5000)
{
    QTimer wake; // the longest a pass waits for an event
    wake.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) {
        fireDueNow(timers);
        if (done())
            return true;
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents();
    }
    fireDueNow(timers);
    return done();
}

// The gateway's answer to every read of a backup.
void answerEveryRead(FakeGateway &gw)
{
    for (int port = 1; port <= 32; ++port) {
        const QString k = portKey(port);
        gw.respond(QStringLiteral("R_MOD") + k, ("A_MOD" + k + ",1,,,60,0,51,4,16\r").toLatin1());
        for (int s = 1; s <= 4; ++s)
            gw.respond(QStringLiteral("R_SIM%1%2").arg(k).arg(s),
                       QStringLiteral("A_SIM%1%2,0123,1234,100\r").arg(k).arg(s).toLatin1());
        gw.respond(QStringLiteral("R_PRT") + k, ("A_PRT" + k + ",3," + QString::number(port).rightJustified(2, u'0')
                                                 + ",0\r").toLatin1());
    }
    for (int ch = 1; ch <= 32; ++ch) {
        const QString c = QString::number(ch).rightJustified(2, u'0');
        gw.respond(QStringLiteral("R_BCH") + c, ("A_BCH" + c + ",1,55" + c + "\r").toLatin1());
    }
    gw.respond(QStringLiteral("R_CCC"), "A_CCC1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r");
    gw.respond(QStringLiteral("R_WTP"), "A_WTP50\r");
    gw.respond(QStringLiteral("R_SEL"), "A_SEL5,4,1\r");
    gw.respond(QStringLiteral("R_EDN"), "A_EDN00,1\rA_EDN01,2,12\rA_EDN02,,\r");
    gw.respond(QStringLiteral("R_CLK"), "A_CLK05,02,07,3,14,05\r");
    gw.respond(QStringLiteral("R_ISD"), "A_ISD12,0,0,1,0,0\r");
}

struct Rig {
    ProgramState state;
    TempHome home;
    ManualTimerFactory timers;
    ScriptedPrompt prompt;
    FakeGateway gw;
    ConsoleCore core{TransportFactory::real()};
    BackupWizard wizard{core};

    bool connect()
    {
        if (!gw.listen())
            return false;
        core.objSpool.InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
        core.objSpool.FillBuffer();
        return pump(timers, [this] { return core.objSpool.isConnected() && gw.hasPeer(); });
    }
    ManualTimer &writeTimer() { return ManualTimer::of(core.ucProgress.timer(3)); }
    bool runToEnd()
    {
        return pump(timers, [this] { return !writeTimer().isActive() && !core.ucProgress.timer(3).isActive(); });
    }
    // The wizard opened, then Next on page 0 and on page 1 or 2: the run starts. The paths and
    // groups the test set stand for what the operator types on the pages after opening.
    void next(bool backup)
    {
        const QString backupPath = wizard.backupPath;
        const QString restorePath = wizard.restorePath;
        const bool custom = wizard.customData;
        const Groups groups = wizard.groups;
        wizard.Form_Load();
        wizard.backupSelected = backup;
        wizard.cmdNext_Click();
        wizard.backupPath = backupPath;
        wizard.restorePath = restorePath;
        wizard.customData = custom;
        wizard.groups = groups;
        wizard.cmdNext_Click();
    }
    QString path(const QString &name) const { return home.filePath(name); }
};

} // namespace

class TestBackupWizard : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<Groups>("groups");
        QTest::addColumn<QString>("portFlags");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("some"); // "<position>=<key>|<caption>"
        const QString all(32, u'1');
        const QString none(32, u'0');
        QTest::newRow("ports, present only") << only({BackupWizard::Port}) << QStringLiteral("1001") + QString(28, u'0')
                                             << 2
                                             << QStringList{"1=R_MOD11|Command (1): R_MOD11", "2=R_MOD14|Command (2): R_MOD14"};
        QTest::newRow("SIMs, all present") << only({BackupWizard::Sim}) << all << 128
                                           << QStringList{"1=R_SIM111|Command (1): R_SIM111",
                                                          "128=R_SIM844|Command (128): R_SIM844"};
        QTest::newRow("B-channels: ports, tables, channels with two digits")
            << only({BackupWizard::BChannel}) << none << 68
            << QStringList{"1=R_PRT11|Command (1): R_PRT11", "32=R_PRT84|Command (32): R_PRT84",
                           "33=R_CCC|CMD: R_CCC (Call Clearing Causes)33", "34=R_WTP|CMD: R_WTP34",
                           "35=R_SEL|CMD: R_SEL35", "36=R_EDN|CMD: R_EDN36", "37=R_BCH01|Command (1): R_BCH01",
                           "45=R_BCH09|Command (9): R_BCH09", "68=R_BCH32|Command (32): R_BCH32"};
        QTest::newRow("all data, no port present: channels, clock, ISDN last")
            << Groups{true, true, true, true, true, true} << none << 70
            << QStringList{"1=R_PRT11|Command (1): R_PRT11", "69=R_CLK|CMD: R_CLK (CLOCK)69",
                           "70=R_ISD|CMD: R_ISD (ISDN)70"};
        QTest::newRow("e-mail notification adds nothing") << only({BackupWizard::Email}) << all << 0 << QStringList{};
    }

    void reads()
    {
        QFETCH(Groups, groups);
        QFETCH(QString, portFlags);
        QFETCH(int, count);
        QFETCH(QStringList, some);
        ProgramState state;
        GatewayData.PortFlags = portFlags;
        const QVector<QueueEntry> reads = BackupWizard::backupReads(groups);
        QCOMPARE(reads.size(), count);
        for (const QString &s : some) {
            const int at = s.section(u'=', 0, 0).toInt() - 1;
            const QString rest = s.section(u'=', 1);
            QCOMPARE(reads.at(at).key, rest.section(u'|', 0, 0));
            QCOMPARE(reads.at(at).caption, rest.section(u'|', 1));
        }
    }

    void pages()
    {
        Rig rig;
        rig.wizard.Form_Load();
        QCOMPARE(rig.wizard.page(), 0);
        QVERIFY(!rig.wizard.backEnabled());
        QVERIFY(!rig.wizard.groupsEnabled());

        // Not connected: page 0 stays.
        rig.prompt.answer(Prompt::Ok);
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 0);
        QCOMPARE(rig.prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));

        QVERIFY(rig.connect());
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 1);
        QVERIFY(rig.wizard.backEnabled());
        // An empty path: "Path not found !".
        rig.prompt.answer(Prompt::Ok);
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 1);
        QCOMPARE(rig.prompt.at(1).text, QStringLiteral("Path not found !"));
        QCOMPARE(rig.wizard.statusText(), QStringLiteral("Backup data ..."));

        rig.wizard.cmdBack_Click();
        QCOMPARE(rig.wizard.page(), 0);
        rig.wizard.backupSelected = false;
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 2);

        // Browse: the dialog's name goes into the box; Cancel keeps the one chosen before.
        rig.prompt.answerPath(rig.path(QStringLiteral("a.bak")));
        rig.wizard.txtBrowseRES_Click();
        QCOMPARE(rig.wizard.restorePath, rig.path(QStringLiteral("a.bak")));
        QCOMPARE(rig.prompt.at(2).filter, QStringLiteral("Halvane backup file (*.bak *.txt)"));
        rig.prompt.cancelDialog();
        rig.wizard.txtBrowseRES_Click();
        QCOMPARE(rig.wizard.restorePath, rig.path(QStringLiteral("a.bak")));

        // "Custom" with only "Email notification": nothing to read, no file.
        rig.wizard.cmdBack_Click();
        rig.wizard.backupSelected = true;
        rig.wizard.cmdNext_Click();
        rig.wizard.customData = true;
        rig.wizard.groups = only({BackupWizard::Email});
        rig.wizard.backupPath = rig.path(QStringLiteral("b.bak"));
        rig.prompt.answer(Prompt::Ok);
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 3);
        QVERIFY(!rig.wizard.backEnabled());
        QVERIFY(!rig.wizard.nextEnabled());
        QCOMPARE(rig.prompt.at(rig.prompt.count() - 1).text, QStringLiteral("No data to write!."));
        QCOMPARE(rig.prompt.at(rig.prompt.count() - 1).title, QStringLiteral("no data"));
        QVERIFY(!QFile::exists(rig.wizard.backupPath));
        QCOMPARE(QDir(rig.home.path()).entryList(QDir::Files).filter(QStringLiteral("b.bak")), QStringList());
        QVERIFY(rig.gw.lines().isEmpty());
        QVERIFY(rig.prompt.allAnswered());
    }

    // A full backup: every reply becomes the command that restores it, in arrival order; the file
    // replaces the old one when the run completes, owner-only.
    void backupAndRestore()
    {
        Rig rig;
        QVERIFY(rig.connect());
        GatewayData.PortFlags = QStringLiteral("1") + QString(31, u'0'); // port 1 alone
        answerEveryRead(rig.gw);
        const QString file = rig.path(QStringLiteral("gw.bak"));
        QVERIFY(rig.home.write(QStringLiteral("gw.bak"), "OLD\r\n"));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

        rig.wizard.backupPath = file;
        rig.next(true);
        QCOMPARE(rig.wizard.page(), 3);
        QVERIFY(rig.wizard.isOpen());
        QCOMPARE(rig.home.read(QStringLiteral("gw.bak")), QByteArray("OLD\r\n")); // not replaced yet
        QVERIFY(rig.runToEnd());
        QVERIFY(!rig.wizard.isOpen());
        QCOMPARE(rig.prompt.count(), 0);
        QCOMPARE(rig.wizard.statusText(), QStringLiteral("End"));
        QCOMPARE(rig.wizard.countText(), QStringLiteral("100 %"));

        const QStringList lines = QString::fromLatin1(rig.home.read(QStringLiteral("gw.bak"))).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 1 + 4 + 32 + 4 + 2 + 32 + 1 + 1 + 1); // last: the empty text after the last CR LF
        QCOMPARE(lines.at(0), QStringLiteral("C_MOD11,,,,60,0,51,4,16,"));
        QCOMPARE(lines.at(1), QStringLiteral("C_SIM111,0123,1234,100"));
        QCOMPARE(lines.at(5), QStringLiteral("C_PRT11,1,01,0"));   // enable 3 written as 1
        QCOMPARE(lines.at(37), QStringLiteral("C_CCC1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"));
        QCOMPARE(lines.at(38), QStringLiteral("C_WTP50"));
        QCOMPARE(lines.at(39), QStringLiteral("C_SEL5,4,1"));
        QCOMPARE(lines.mid(40, 3), (QStringList{"C_EDN00,1", "C_EDN01,2,12", "C_EDN02,,"})); // kept whole
        QCOMPARE(lines.at(43), QStringLiteral("C_BCH01,1,5501"));
        QCOMPARE(lines.at(74), QStringLiteral("C_BCH32,1,5532"));
        QCOMPARE(lines.at(75), QStringLiteral("C_CLK05,02,07,3,14,05"));
        QCOMPARE(lines.at(76), QStringLiteral("C_ISD0,0,1,0,0"));
        QCOMPARE(lines.at(77), QString());
        QCOMPARE(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        // Nothing but the backup is left in the folder.
        QCOMPARE(QDir(rig.home.path()).entryList({QStringLiteral("gw.bak*")}, QDir::Files), QStringList{"gw.bak"});

        // Restore: the file's lines as they are, blank lines skipped; the last routing-table line is
        // the ISDN one, so no reset follows.
        rig.gw.clearResponders();
        rig.gw.clearReceived();
        GatewayData.sim(1, 1, 1).PhoneNumber.clear();
        rig.gw.respond(QStringLiteral("C_*"), "OK\r");
        rig.wizard.restorePath = file;
        rig.next(false);
        QVERIFY(rig.runToEnd());
        const QStringList sent = rig.gw.lines();
        QCOMPARE(sent, lines.mid(0, lines.size() - 1));
        QCOMPARE(rig.prompt.count(), 0);
        // The settings the run wrote are forgotten at its end: the pages read them from the gateway.
        QCOMPARE(GatewayData.sim(1, 1, 1).PhoneNumber, QString());

        // A file whose last routing-table line is a B-channel line gets the reset after it.
        QVERIFY(rig.home.write(QStringLiteral("bch.txt"), "C_ISD0,0,1,0,0\n\n  \nC_BCH01,1,5501\n"));
        rig.gw.clearReceived();
        rig.wizard.restorePath = rig.path(QStringLiteral("bch.txt"));
        rig.next(false);
        QVERIFY(rig.runToEnd());
        QCOMPARE(rig.gw.lines(), (QStringList{"C_ISD0,0,1,0,0", "C_BCH01,1,5501", "C_RBT"}));
        QCOMPARE(WriteCmds.Items.last().Caption, QStringLiteral("Reset request"));
    }

    // Abort in the middle: the name stays as it was, byte for byte, and no temporary file is left;
    // the end says the old file was kept only when there was one.
    void abortedBackupLeavesTheNameAsItWas_data()
    {
        QTest::addColumn<bool>("hadFile");
        QTest::addColumn<QString>("status");
        QTest::newRow("name held a file") << true
                                          << "The backup did not complete; the previous backup file was kept.";
        QTest::newRow("name held none") << false << "The backup did not complete; no backup file was written.";
    }
    void abortedBackupLeavesTheNameAsItWas()
    {
        QFETCH(bool, hadFile);
        QFETCH(QString, status);
        Rig rig;
        QVERIFY(rig.connect());
        GatewayData.PortFlags = QString(32, u'1');
        rig.gw.respond(QStringLiteral("R_MOD11"), "A_MOD11,1,,,60\r");
        const QByteArray old("C_MOD11,,,,70,\r\nC_CLK01,01,01,1,00,00\r\n");
        if (hadFile)
            QVERIFY(rig.home.write(QStringLiteral("gw.bak"), old));

        FrmBackup window(rig.wizard);
        window.show();
        rig.wizard.backupPath = rig.path(QStringLiteral("gw.bak"));
        rig.wizard.customData = true;
        rig.wizard.groups = only({BackupWizard::Port});
        rig.next(true);
        // R_MOD11 is answered; R_MOD12 is not: after its time the failure box, and Abort.
        QVERIFY(pump(rig.timers, [&] { return WriteCmds.Index == 1; }));
        rig.prompt.answer(Prompt::Abort).answer(Prompt::Ok);
        rig.timers.advance(3000);
        QVERIFY(rig.runToEnd());
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("Command (2): R_MOD12"));
        QVERIFY(!rig.wizard.isOpen());
        QCOMPARE(window.statusLabel()->text(), status);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the wrapped text laid out
        QVERIFY(keepShot(window, QStringLiteral("backup-cut-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')
                                     + QStringLiteral(".png")));
        if (hadFile)
            QCOMPARE(rig.home.read(QStringLiteral("gw.bak")), old);
        else
            QVERIFY(!QFileInfo::exists(rig.wizard.backupPath));
        QCOMPARE(QDir(rig.home.path()).entryList({QStringLiteral("gw.bak*")}, QDir::Files),
                 hadFile ? QStringList{"gw.bak"} : QStringList());
        QCOMPARE(rig.wizard.statusText(), status);
        QVERIFY(rig.prompt.allAnswered());
    }

    // When a restore run ends, completed or cut, the settings the console held of the gateway are
    // forgotten at once (the pages read them again), and restoreEnded says so once the run's end
    // box is closed, telling whether the gateway's reset request went out. What the login read
    // stays.
    void restoreEndForgetsTheSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("answered"); // the lines the gateway acknowledges
        QTest::addColumn<int>("cutWith");          // the failure box's answer; NoButton: no box
        QTest::addColumn<bool>("reset");
        const QByteArray port("C_MOD11,,,,60,0,51,5,16,10,1,50,40,0,20,\r\n");
        const QByteArray isdn("C_ISD0,0,1,0,0\r\n");
        const QByteArray channel("C_BCH01,1,5501\r\n");
        QTest::newRow("completed") << port + isdn
                                   << QStringList{"C_MOD11,,,,60,0,51,5,16,10,1,50,40,0,20,", "C_ISD0,0,1,0,0"}
                                   << int(Prompt::NoButton) << false;
        QTest::newRow("completed with the reset")
            << channel << QStringList{"C_BCH01,1,5501", "C_RBT"} << int(Prompt::NoButton) << true;
        QTest::newRow("cut before the reset") << isdn + channel << QStringList{"C_ISD0,0,1,0,0"} << int(Prompt::Abort)
                                              << false;
        QTest::newRow("cut at the reset") << channel << QStringList{"C_BCH01,1,5501"} << int(Prompt::Cancel) << true;
        QTest::newRow("the file's own reset line") << "C_RBT\r\n" + isdn << QStringList{"C_RBT", "C_ISD0,0,1,0,0"}
                                                   << int(Prompt::NoButton) << true;
    }
    void restoreEndForgetsTheSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, answered);
        QFETCH(int, cutWith);
        QFETCH(bool, reset);
        Rig rig;
        QVERIFY(rig.connect());
        for (const QString &line : answered)
            rig.gw.respond(line, "OK\r");
        GatewayData.GatewayESN = QStringLiteral("GW-0077");
        GatewayData.PortFlags = QString(32, u'1');
        PortInfoRec &port = GatewayData.port(1, 1);
        port.Type = QStringLiteral("CDM");
        port.CdmaNumber = QStringLiteral("0771");
        port.Make = QStringLiteral("0");
        port.MinDigits = QStringLiteral("6");
        GatewayData.sim(1, 1, 1).CallerId = QStringLiteral("1");
        GatewayData.IsdnSetting.Reserved7 = QStringLiteral("1");
        GatewayData.IsdnSetting.SystemVersion = QStringLiteral("V 6.2");
        GatewayData.prt(1, 1).Enabled = QStringLiteral("1");
        GatewayData.bch(1).Enabled = QStringLiteral("1");
        QVERIFY(rig.home.write(QStringLiteral("gw.bak"), file));
        QSignalSpy ended(&rig.wizard, &BackupWizard::restoreEnded);

        rig.wizard.restorePath = rig.path(QStringLiteral("gw.bak"));
        rig.next(false);
        QCOMPARE(rig.wizard.page(), 3);
        if (cutWith != Prompt::NoButton) {
            // The end box of the cut run: nothing is announced while it is open.
            rig.prompt.answer(Prompt::Button(cutWith)).answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) {
                QVERIFY(GatewayData.port(1, 1).Make.isEmpty()); // forgotten when the run ended
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                QCOMPARE(ended.count(), 0);
            });
            // The first line left unanswered runs out of time.
            QVERIFY(pump(rig.timers, [&] { return WriteCmds.Index == answered.size(); }));
            rig.timers.advance(3000);
        }
        QVERIFY(rig.runToEnd());
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toBool(), reset);
        QVERIFY(rig.prompt.allAnswered());
        if (cutWith != Prompt::NoButton)
            QCOMPARE(rig.prompt.last().text.left(29), QStringLiteral("Error: can't write data to : "));

        // Forgotten: each page reads its settings again.
        QCOMPARE(GatewayData.port(1, 1).Make, QString());
        QCOMPARE(GatewayData.port(1, 1).MinDigits, QString());
        QCOMPARE(GatewayData.sim(1, 1, 1).CallerId, QString());
        QCOMPARE(GatewayData.IsdnSetting.Reserved7, QString());
        QCOMPARE(GatewayData.prt(1, 1).Enabled, QString());
        QCOMPARE(GatewayData.bch(1).Enabled, QString());
        // Kept: what the login read, the module's kind and number, the version.
        QCOMPARE(GatewayData.GatewayESN, QStringLiteral("GW-0077"));
        QCOMPARE(GatewayData.PortFlags, QString(32, u'1'));
        QCOMPARE(GatewayData.port(1, 1).Type, QStringLiteral("CDM"));
        QCOMPARE(GatewayData.port(1, 1).CdmaNumber, QStringLiteral("0771"));
        QCOMPARE(GatewayData.IsdnSetting.SystemVersion, QStringLiteral("V 6.2"));

        // A backup run that follows announces nothing.
        rig.gw.respond(QStringLiteral("R_CLK"), "A_CLK05,02,07,3,14,05\r");
        rig.wizard.backupPath = rig.path(QStringLiteral("new.bak"));
        rig.wizard.customData = true;
        rig.wizard.groups = only({BackupWizard::System});
        rig.next(true);
        QVERIFY(rig.runToEnd());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(ended.count(), 1);
    }

    // A backup's boxes open over the wizard that started it, though the operator went on in the
    // main window: the failure box and the end box of an aborted run, and the box telling that
    // the file could not be saved (shown once the write step that ended the run has returned).
    void boxesOverTheWizard_data()
    {
        QTest::addColumn<bool>("answered"); // every read answered (the file then cannot be saved)
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("aborted") << false << QStringList{"Command (2): R_MOD12", "Error"};
        QTest::newRow("not saved") << true << QStringList{"info"};
    }
    void boxesOverTheWizard()
    {
        QFETCH(bool, answered);
        QFETCH(QStringList, titles);
        Rig rig;
        QVERIFY(rig.connect());
        // Ports 1 and 2 alone when every read is answered.
        GatewayData.PortFlags = answered ? QStringLiteral("11") + QString(30, u'0') : QString(32, u'1');
        rig.gw.respond(QStringLiteral("R_MOD11"), "A_MOD11,1,,,60\r");
        if (answered)
            rig.gw.respond(QStringLiteral("R_MOD12"), "A_MOD12,1,,,60\r");
        rig.wizard.backupPath = rig.path(QStringLiteral("gw.bak"));
        rig.wizard.customData = true;
        rig.wizard.groups = only({BackupWizard::Port});
        rig.prompt.setActiveWindow(QStringLiteral("wizard"));
        rig.next(true);
        rig.prompt.setActiveWindow(QStringLiteral("main"));
        QVERIFY(pump(rig.timers, [&] { return WriteCmds.Index == 1; }));
        if (answered) // the file's place taken by a folder: the new file cannot replace it
            QVERIFY(QDir(rig.home.path()).mkpath(QStringLiteral("gw.bak/taken")));
        for (int i = 0; i < titles.size(); ++i)
            rig.prompt.answer(i == 0 && !answered ? Prompt::Abort : Prompt::Ok);
        if (!answered)
            rig.timers.advance(3000); // R_MOD12's time runs out
        QVERIFY(rig.runToEnd());
        QVERIFY(pump(rig.timers, [&] { return rig.prompt.allAnswered(); }));
        QStringList seen;
        for (const ScriptedPrompt::Request &r : rig.prompt.requests())
            seen << r.title + QStringLiteral(" over ") + r.window;
        QStringList expected;
        for (const QString &t : titles)
            expected << t + QStringLiteral(" over wizard");
        QCOMPARE(seen, expected);
        if (answered)
            QVERIFY(rig.prompt.at(0).text.startsWith(QStringLiteral("Can't save the backup file:")));
    }

    // The file is made when Next leaves the path page: one that cannot be made is told there, the
    // page stays with Back and Next, nothing is queued, and a mended path goes on.
    void fileThatCannotBeCreated()
    {
        Rig rig;
        QVERIFY(rig.connect());
        rig.wizard.backupPath = rig.path(QStringLiteral("no/such/folder/gw.bak"));
        rig.prompt.answer(Prompt::Ok);
        QSignalSpy refused(&rig.wizard, &BackupWizard::backupPathRefused);
        rig.next(true);
        QVERIFY(rig.prompt.at(0).text.startsWith(QStringLiteral("Can't create the backup file:")));
        QCOMPARE(rig.wizard.page(), 1);
        QVERIFY(rig.wizard.backEnabled());
        QVERIFY(rig.wizard.nextEnabled());
        QCOMPARE(refused.count(), 1);
        QVERIFY(!rig.core.ucProgress.timer(3).isActive());
        QCOMPARE(WriteCmds.Count, std::int16_t(0));
        QTest::qWait(20);
        QVERIFY(rig.gw.lines().isEmpty());

        // A name held by a FIFO is no backup file either: refused, and left as it is.
        rig.wizard.backupPath = rig.path(QStringLiteral("gw.fifo"));
        QVERIFY(makeSpecialFile(SpecialFile::Fifo, rig.wizard.backupPath));
        rig.prompt.answer(Prompt::Ok);
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.prompt.count(), 2);
        QVERIFY(rig.prompt.at(1).text.startsWith(QStringLiteral("Can't create the backup file:\r\n") + rig.wizard.backupPath
                                                 + QStringLiteral("\r\nIt is not a regular file")));
        QCOMPARE(rig.wizard.page(), 1);
        QCOMPARE(refused.count(), 2);
        QCOMPARE(fileTypeOf(rig.wizard.backupPath), FileType::Fifo);

        rig.gw.respond(QStringLiteral("R_CLK"), "A_CLK05,02,07,3,14,05\r");
        rig.wizard.customData = true;
        rig.wizard.groups = only({BackupWizard::System});
        rig.wizard.backupPath = rig.path(QStringLiteral("gw.bak"));
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 3);
        QVERIFY(rig.runToEnd());
        QCOMPARE(rig.home.read(QStringLiteral("gw.bak")), QByteArray("C_CLK05,02,07,3,14,05\r\n"));
        QCOMPARE(rig.prompt.count(), 2);

        // A restore file that cannot be read says so and keeps the restore page.
        rig.wizard.restorePath = rig.path(QStringLiteral("missing.bak"));
        rig.prompt.answer(Prompt::Ok);
        QSignalSpy restoreRefused(&rig.wizard, &BackupWizard::restorePathRefused);
        rig.next(false);
        QCOMPARE(rig.prompt.count(), 3);
        QCOMPARE(rig.prompt.at(2).text, QStringLiteral("Can't find the file:\r\n") + rig.wizard.restorePath);
        QCOMPARE(rig.prompt.at(2).title, QStringLiteral("no file"));
        QCOMPARE(rig.wizard.page(), 2);
        QCOMPARE(restoreRefused.count(), 1);
        QVERIFY(rig.prompt.allAnswered());
    }

    void restoreReadsTheWholeFileFirst_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // the reason the box gives, or empty
        QTest::addColumn<QStringList>("sent");

        const QByteArray clock("C_CLK05,02,07,3,14,05\r\n");
        const QByteArray isdn("C_ISD0,0,1,0,0\r\n");
        QTest::newRow("control byte") << clock + "C_SIM111,01\x01" "23\r\n" + isdn
                                      << "Line 2 holds a control character (0x01)." << QStringList{};
        QTest::newRow("random bytes") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                                      << "Line 2 holds a control character (0x1a)." << QStringList{};
        QTest::newRow("cut in its last line") << clock + "C_ISD0,0,1" << "Line 2 has no line end: the file was cut short."
                                              << QStringList{};
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + clock + isdn << QString()
                                         << QStringList{"C_CLK05,02,07,3,14,05", "C_ISD0,0,1,0,0"};
        QTest::newRow("8-bit text") << QByteArray("C_SIM111,0123,Gr\xFCn\r\n") + isdn << QString()
                                    << QStringList{QString::fromLatin1("C_SIM111,0123,Gr\xFCn"), "C_ISD0,0,1,0,0"};
        QTest::newRow("a line the gateway does not know") << "X_NEW1,2\r\n" + isdn << QString()
                                                          << QStringList{"X_NEW1,2", "C_ISD0,0,1,0,0"};
    }

    // A restore file is read and checked whole when Next leaves the restore page: one that holds
    // a control byte or ends inside a line (a cut backup) is refused with one box naming the line,
    // nothing is sent and the page stays with its path to mend. Every other line goes as it is.
    void restoreReadsTheWholeFileFirst()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QFETCH(QStringList, sent);

        Rig rig;
        QVERIFY(rig.connect());
        rig.gw.respond(QStringLiteral("*"), "OK\r");
        QVERIFY(rig.home.write(QStringLiteral("gw.bak"), bytes));
        rig.wizard.restorePath = rig.path(QStringLiteral("gw.bak"));
        QSignalSpy refused(&rig.wizard, &BackupWizard::restorePathRefused);
        if (!refusal.isEmpty())
            rig.prompt.answer(Prompt::Ok);
        rig.next(false);

        if (refusal.isEmpty()) {
            QCOMPARE(rig.wizard.page(), 3);
            QVERIFY(rig.runToEnd());
            QCOMPARE(rig.gw.lines(), sent);
            QCOMPARE(rig.prompt.count(), 0);
            return;
        }
        QCOMPARE(rig.prompt.count(), 1);
        QCOMPARE(rig.prompt.at(0).text, QStringLiteral("The file is not a complete backup:\r\n") + rig.wizard.restorePath
                                            + QStringLiteral("\r\n") + refusal + QStringLiteral("\r\nNothing was sent."));
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("info"));
        QCOMPARE(rig.wizard.page(), 2);
        QVERIFY(rig.wizard.backEnabled());
        QVERIFY(rig.wizard.nextEnabled());
        QCOMPARE(refused.count(), 1);
        QCOMPARE(WriteCmds.Count, std::int16_t(0));
        QVERIFY(!rig.core.ucProgress.timer(3).isActive());
        QTest::qWait(20);
        QVERIFY(rig.gw.lines().isEmpty());

        // The path mended: the restore goes on from the same page.
        QVERIFY(rig.home.write(QStringLiteral("whole.bak"), "C_ISD0,0,1,0,0\r\n"));
        rig.wizard.restorePath = rig.path(QStringLiteral("whole.bak"));
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 3);
        QVERIFY(rig.runToEnd());
        QCOMPARE(rig.gw.lines(), QStringList{"C_ISD0,0,1,0,0"});
    }

    // On the window, the path that could not be made, or the restore file that was refused, takes
    // the focus with its text selected, ready to mend.
    void pathToMendIsSelected()
    {
        Rig rig;
        QVERIFY(rig.connect());
        FrmBackup window(rig.wizard);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 1);
        const QString path = rig.path(QStringLiteral("no/such/folder/gw.bak"));
        QTest::keyClicks(window.backupPathBox(), path);
        rig.prompt.answer(Prompt::Ok);
        QTest::mouseClick(window.nextButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.prompt.count(), 1);
        QVERIFY(rig.prompt.at(0).text.startsWith(QStringLiteral("Can't create the backup file:")));
        QCOMPARE(rig.wizard.page(), 1);
        QCOMPARE(QApplication::focusWidget(), window.backupPathBox());
        QCOMPARE(window.backupPathBox()->selectedText(), path);

        // A cut backup on the restore page.
        rig.wizard.cmdBack_Click();
        rig.wizard.backupSelected = false;
        rig.wizard.cmdNext_Click();
        QCOMPARE(rig.wizard.page(), 2);
        QVERIFY(rig.home.write(QStringLiteral("cut.bak"), "C_CLK05,02,07,3,14,05\r\nC_ISD0,0"));
        const QString cut = rig.path(QStringLiteral("cut.bak"));
        QTest::keyClicks(window.restorePathBox(), cut);
        rig.prompt.answer(Prompt::Ok);
        QTest::mouseClick(window.nextButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.prompt.count(), 2);
        QVERIFY(rig.prompt.at(1).text.startsWith(QStringLiteral("The file is not a complete backup:")));
        QCOMPARE(rig.wizard.page(), 2);
        QCOMPARE(QApplication::focusWidget(), window.restorePathBox());
        QCOMPARE(window.restorePathBox()->selectedText(), cut);
    }

    // Every opening starts as the first one, whatever the last one left.
    void openingStartsAfresh()
    {
        Rig rig;
        rig.wizard.backupSelected = false;
        rig.wizard.customData = true;
        rig.wizard.groups = only({BackupWizard::Port, BackupWizard::Isdn});
        rig.wizard.backupPath = rig.path(QStringLiteral("no/such/folder/gw.bak"));
        rig.wizard.restorePath = rig.path(QStringLiteral("old.bak"));
        rig.wizard.Form_Load();
        QCOMPARE(rig.wizard.page(), 0);
        QVERIFY(rig.wizard.backupSelected);
        QVERIFY(!rig.wizard.customData);
        QVERIFY(!rig.wizard.groupsEnabled());
        QCOMPARE(rig.wizard.groups, Groups{});
        QCOMPARE(rig.wizard.backupPath, QString());
        QCOMPARE(rig.wizard.restorePath, QString());
        QCOMPARE(rig.wizard.statusText(), QStringLiteral("End"));
    }
};

QTEST_MAIN(TestBackupWizard)
#include "tst_backupwizard.moc"
