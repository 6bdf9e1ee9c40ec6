// The command-file loader window: its presets (what each fills and what it queues), the files it
// sends, and the loads it refuses before anything is queued.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/fileloadform.h"
#include "mainwindow/ui/frmfileload.h"
#include "model/gatewaydata.h"
#include "support/fakelinkconsole.h"
#include "support/scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Each test builds its own console from this. The FakeLinkConsole base is constructed before the
// members, so its core already exists when the form is bound to it. The scripted prompt stands
// ready before the form and outlives it, because members are destroyed in reverse order.
struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    FileLoadForm form{core};

    // Passing false leaves the link down, which is how notConnected() gets a form with nothing to
    // send over.
    explicit Rig(bool up = true)
    {
        // One character per port, with '1' for present. It is set before the early return, so a
        // console without a link also has all 32 ports.
        GatewayData.PortFlags = QString(32, u'1');
        if (!up)
            return;
        netUp(QStringLiteral("192.0.2.1"));
    }
    // Gives an empty array when no client was made, so a "nothing was sent" check needs no special
    // case for a link that is down.
    QByteArray sent() const { return fakes.client() ? fakes.client()->written() : QByteArray(); }
};

} // namespace

// The slots read and change process-wide objects such as GatewayData and WriteCmds, so each one
// starts from a fresh Rig and sets what it depends on itself.
class TestFileLoadForm : public QObject {
    Q_OBJECT

private slots:
    // Each preset fills the template and the response (not the "Command" box); written with
    // "Command" ticked it queues its reads or writes for the present ports.
    void presets_data()
    {
        // The values in each row below must follow the order of these columns, and presets()
        // fetches them by these exact names and types.
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("portFlags");
        QTest::addColumn<QString>("response");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const QString all(32, u'1');
        // The settings tail that the BCCH preset puts behind the port and SIM digits of its
        // commands, the same for the first and the last one.
        const QString bcch = QStringLiteral(",,,,,59999,,0,0,0,0,00005923,127,00000000,0,00000000,0,00000000,0,0,");
        // A key ends in the card digit and the module digit. Eight cards of four modules give 32
        // commands, from 11 to 84.
        QTest::newRow("SID") << 0 << all << "A_SID" << 32 << "R_SID11" << "R_SID84";
        // With a module step of 2 just modules 1 and 3 of each card are asked, so 8 x 2 = 16
        // commands are made and the last is for 83, not 84.
        QTest::newRow("CDR: module steps 1, 3") << 1 << all << "OK#" << 16 << "C_CDR11,9#" << "C_CDR83,9#";
        QTest::newRow("MOD") << 2 << all << "A_MOD" << 32 << "R_MOD11" << "R_MOD84";
        // Flags count ports from 1, four to a card. The sixth flag is card (6 - 1) / 4 + 1 = 2 and
        // module (6 - 1) % 4 + 1 = 2, hence R_MOD22; the ports flagged 0 make no command.
        QTest::newRow("MOD, ports 1 and 6 present") << 2 << QStringLiteral("100001") + QString(26, u'0') << "A_MOD" << 2
                                                    << "R_MOD11" << "R_MOD22";
        // A third index runs over four SIMs per module: 8 x 4 x 4 = 128 commands, ending with card
        // 8, module 4, SIM 4.
        QTest::newRow("SIM") << 3 << all << "A_SIM" << 128 << "R_SIM111" << "R_SIM844";
        QTest::newRow("BCCH") << 4 << all << "OK" << 128 << "C_SIM111" + bcch << "C_SIM844" + bcch;
    }

    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QString, portFlags);
        QFETCH(QString, response);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        Rig rig;
        // Replaces the all-present flags the Rig constructor set. It has to come before the Write,
        // which leaves out absent ports.
        GatewayData.PortFlags = portFlags;
        rig.form.cmbSavedCMD_Click(preset);
        // A preset does not tick "Command" by itself. Without the tick made by hand below, the
        // Write would have no source to build commands from.
        QVERIFY(!rig.form.useCommand);
        QCOMPARE(rig.form.response, response);
        QCOMPARE(rig.form.starts, (std::array<QString, 3>{"1", "1", "1"}));

        rig.form.useCommand = true;
        QVERIFY(rig.form.cmdWrite_Click());
        QCOMPARE(int(WriteCmds.Count), count);
        QCOMPARE(WriteCmds.Items.first().Key, first);
        QCOMPARE(WriteCmds.Items.last().Key, last);
        // The number in the caption counts commands from 1 and is separate from the port digits in
        // the key.
        QCOMPARE(WriteCmds.Items.first().Caption, QStringLiteral("Command (1): ") + first);
        QCOMPARE(WriteCmds.Expect, response);
        // The whole batch is in the queue by now, yet just the first command, ended by CR, has
        // gone out. A longer text here would mean that commands are sent without waiting their
        // turn.
        QCOMPARE(rig.sent(), (first + u'\r').toLatin1());
        QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadFile));
        // The test leaves the time-out box alone, so this is the form's initial 3000 ms arriving
        // at the load's timer.
        QCOMPARE(rig.core.ucProgress.timer(3).interval(), 3000);
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")),
                 QStringLiteral("send data : Command (1): ") + first);
        QCOMPARE(rig.prompt.count(), 0);
    }

    // A file: every line that is not blank, as written (CR LF, CR and LF end lines alike), in
    // order; the time-out box sets the time each command may take.
    void commandFile()
    {
        Rig rig;
        // Six lines with mixed ends: R_CLK, an empty one, "  R_SYS" ended by a lone CR, R_ISD, one
        // of three blanks, and the C_BCH01 line. Four of them are not blank.
        QVERIFY(rig.home.write(QStringLiteral("cmds.txt"), "R_CLK\r\n\r\n  R_SYS\rR_ISD\n   \nC_BCH01,1,55\n"));
        rig.form.useFile = true;
        rig.form.path = rig.home.filePath(QStringLiteral("cmds.txt"));
        rig.form.timeOut = QStringLiteral("5000");
        QVERIFY(rig.form.cmdWrite_Click());
        QStringList keys;
        for (const CmdQueueItem &item : WriteCmds.Items)
            keys << item.Key;
        // Blank lines are dropped, but the two leading blanks of "  R_SYS" stay, since a kept line
        // is not trimmed.
        QCOMPARE(keys, (QStringList{"R_CLK", "  R_SYS", "R_ISD", "C_BCH01,1,55"}));
        // The caption numbers the commands kept, not the lines of the file: C_BCH01 is the sixth
        // line and the fourth command.
        QCOMPARE(WriteCmds.Items[3].Caption, QStringLiteral("CMD: 4"));
        QCOMPARE(rig.core.ucProgress.timer(3).interval(), 5000);

        // Template completed by file lines: one command per line while lines last.
        rig.form.useCommand = true;
        rig.form.command = QStringLiteral("X");
        // The range offers nine values, 1 to 9, but the file has six lines. The lines run out
        // first, so six commands are made.
        rig.form.ends = {QStringLiteral("9"), QString(), QString()};
        rig.form.data = QStringLiteral(" : ");
        rig.form.timeOut = QStringLiteral(" 250 ");
        // No reply arrives in this test to finish the first load, so its progress is ended by hand
        // before the second Write.
        rig.core.ucProgress.EndProgress(3);
        QVERIFY(rig.form.cmdWrite_Click());
        QCOMPARE(int(WriteCmds.Count), 6); // blank file lines too: each completes a command
        // Built from the command "X", the index 2, the data " : " with its outer blanks removed,
        // and the file's second line, which is empty.
        QCOMPARE(WriteCmds.Items[1].Key, QStringLiteral("X2:"));
        QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Wite from file Line: 0 ,Command: X1:R_CLK"));
        QCOMPARE(rig.core.ucProgress.timer(3).interval(), 250); // blanks around the number are no fault
    }

    // A row lists the boxes it expects in order. Rows with two texts are those where a specific
    // complaint is followed by the general "No data" box, as nothing was built; the other refusals
    // end after one box.
    void refusals_data()
    {
        QTest::addColumn<bool>("useFile");
        QTest::addColumn<bool>("useCommand");
        QTest::addColumn<QStringList>("ends");
        QTest::addColumn<QStringList>("startsAndSteps"); // start 0, start 1, step 0, step 1
        QTest::addColumn<QStringList>("texts");           // the boxes shown, in order
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("timeOut");
        const QString noData = QStringLiteral("No data to write!.");
        // Start and step 1 for the first two ranges, so that a row's End alone decides how many
        // commands it would make.
        const QStringList ones{"1", "1", "1", "1"};
        const QStringList eight{"8", "", ""};
        const QString timeOut = QStringLiteral("The Time out must be a whole number of milliseconds from 1 to 999999.");
        const QString noCommand
            = QStringLiteral("The Command is empty: with \"Command\" ticked every command begins with it.");
        // The time-out and the command, checked before anything is built.
        QTest::newRow("time-out abc") << false << true << eight << ones << QStringList{timeOut} << "R_MOD" << "abc";
        QTest::newRow("time-out with a fraction") << false << true << eight << ones << QStringList{timeOut} << "R_MOD"
                                                  << "1.5";
        QTest::newRow("time-out 0") << false << true << eight << ones << QStringList{timeOut} << "R_MOD" << "0";
        // One more than the largest accepted value, 999999.
        QTest::newRow("time-out past the box") << false << true << eight << ones << QStringList{timeOut} << "R_MOD"
                                               << "1000000";
        // The time-out is checked for a plain file load as well, although the template is not in
        // use.
        QTest::newRow("empty time-out, file") << true << false << eight << ones << QStringList{timeOut} << "R_MOD"
                                              << "";
        QTest::newRow("blank command") << false << true << eight << ones << QStringList{noCommand} << "  " << "3000";
        // Ticking "File" as well does not excuse an empty command, because file lines then merely
        // complete the template.
        QTest::newRow("blank command, file too") << true << true << eight << ones << QStringList{noCommand} << ""
                                                 << "3000";
        // The template's command goes out one byte a character.
        QTest::newRow("command beyond Latin-1")
            << false << true << eight << ones
            << QStringList{QStringLiteral("'Command' holds characters that cannot be sent to the gateway: "
                                          "\u0416 (U+0416).")}
            << QStringLiteral("R_\u0416") << "3000";
        // So do a range end's letters: "A8" makes "A1" to "A8".
        const QString cannot = QStringLiteral(" holds characters that cannot be sent to the gateway: ");
        QTest::newRow("first End beyond Latin-1")
            << false << true << QStringList{QStringLiteral("\u04168"), "", ""} << ones
            << QStringList{"'End' of index 1" + cannot + "\u0416 (U+0416)."} << "R_MOD" << "3000";
        QTest::newRow("third End beyond Latin-1, with a file")
            << true << true << QStringList{"8", "4", QStringLiteral("4\u0436")} << ones
            << QStringList{"'End' of index 3" + cannot + "\u0436 (U+0436)."} << "R_MOD" << "3000";
        // TAB lies within Latin-1 and is still refused: fitting into one byte is not enough. The
        // box names it "TAB" because the character itself would be invisible.
        QTest::newRow("a TAB in the second End")
            << false << true << QStringList{"8", QStringLiteral("\t4"), ""} << ones
            << QStringList{"'End' of index 2" + cannot + "TAB (U+0009)."} << "R_MOD" << "3000";
        QTest::newRow("a TAB in the command")
            << false << true << eight << ones << QStringList{"'Command'" + cannot + "TAB (U+0009)."}
            << QStringLiteral("R_MOD\t") << "3000";
        // Command, End and time-out are all valid here; what is missing is a ticked source.
        QTest::newRow("neither box") << false << false << eight << ones << QStringList{noData} << "R_MOD" << "3000";
        // Two boxes: the first names the missing path, the second follows because no command came
        // out of it.
        QTest::newRow("file with a blank path") << true << false << QStringList{"", "", ""} << ones
                                                << QStringList{"No file to write!.", noData} << "R_MOD" << "3000";
        // The second End is filled on purpose: a later range does not stand in for the first one.
        QTest::newRow("template without End 0")
            << false << true << QStringList{"", "4", ""} << ones
            << QStringList{"The first index needs its End: without it the template makes no command."} << "R_MOD"
            << "3000";
        // The third entry is the step of the first range. A step of 0 would never bring the index
        // from 1 to 8.
        QTest::newRow("step 0") << false << true << eight << QStringList{"1", "1", "0", "1"}
                                << QStringList{"The step of an index range can't be 0.", noData} << "R_MOD" << "3000";
        QTest::newRow("past 16 bits") << false << true << QStringList{"40000", "", ""} << ones
                                      << QStringList{"The index ranges must hold whole numbers from -32768 to 32767.", noData}
                                      << "R_MOD" << "3000";
        QTest::newRow("more than 301 commands") << false << true << QStringList{"400", "", ""} << ones
                                                << QStringList{"A template makes at most 301 commands at once; this one makes 400."}
                                                << "R_MOD" << "3000";
        // The smallest number refused; templateOf301Commands() covers the largest one accepted.
        QTest::newRow("302 commands") << false << true << QStringList{"302", "", ""} << ones
                                      << QStringList{"A template makes at most 301 commands at once; this one makes 302."}
                                      << "R_MOD" << "3000";
        // The first range starts at 0, so its first combination is card 0 with module 1. That one
        // is reported before any command is queued, although cards 1 and 2 would have been valid.
        QTest::newRow("port position below 1")
            << false << true << QStringList{"2", "4", ""} << QStringList{"0", "1", "1", "1"}
            << QStringList{"With \"Active ports only\" the first two indexes are a card (1 to 8) and a module (1 to 4); "
                           "card 0 and module 1 name no port."}
            << "R_MOD" << "3000";
    }

    void refusals()
    {
        QFETCH(bool, useFile);
        QFETCH(bool, useCommand);
        QFETCH(QStringList, ends);
        QFETCH(QStringList, startsAndSteps);
        QFETCH(QStringList, texts);
        QFETCH(QString, command);
        QFETCH(QString, timeOut);
        Rig rig;
        rig.form.useFile = useFile;
        rig.form.useCommand = useCommand;
        rig.form.command = command;
        rig.form.timeOut = timeOut;
        rig.form.ends = {ends.at(0), ends.at(1), ends.at(2)};
        // The row sets start and step of the first two ranges; the third range keeps the values
        // the form was built with.
        rig.form.starts[0] = startsAndSteps.at(0);
        rig.form.starts[1] = startsAndSteps.at(1);
        rig.form.steps[0] = startsAndSteps.at(2);
        rig.form.steps[1] = startsAndSteps.at(3);
        // One answer is scripted for each expected box, and the count is compared afterwards, so a
        // box too many or too few fails the row.
        for (int i = 0; i < texts.size(); ++i)
            rig.prompt.answer(Prompt::Ok);
        QVERIFY(!rig.form.cmdWrite_Click());
        QCOMPARE(rig.prompt.count(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(rig.prompt.at(i).text, texts.at(i));
        QCOMPARE(WriteCmds.Count, std::int16_t(0));
        QVERIFY(rig.sent().isEmpty());
        // A refusal must leave no trace: an active timer here would mean that a load had begun and
        // could time out later.
        QVERIFY(!rig.core.ucProgress.timer(3).isActive());
    }

    // The template's data goes into every command it makes, one byte a character, as the command
    // does: a character the link cannot carry is refused the same way.
    void dataBeyondLatin1()
    {
        Rig rig;
        rig.form.useCommand = true;
        rig.form.command = QStringLiteral("C_MOD");
        // The euro sign is U+20AC, above the U+00FF limit of Latin-1, so it has no single byte to
        // go out as.
        rig.form.data = QStringLiteral("1,\u20AC");
        rig.form.ends = {QStringLiteral("8"), QString(), QString()};
        rig.prompt.answer(Prompt::Ok);
        QVERIFY(!rig.form.cmdWrite_Click());
        QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("'D A T A' holds characters that cannot be sent to "
                                                                "the gateway: \u20AC (U+20AC).")});
        QCOMPARE(WriteCmds.Count, std::int16_t(0));
        QVERIFY(rig.sent().isEmpty());
    }

    // The largest template goes out whole.
    void templateOf301Commands()
    {
        Rig rig;
        rig.form.useCommand = true;
        rig.form.command = QStringLiteral("R_MOD");
        rig.form.ends = {QStringLiteral("301"), QString(), QString()};
        QVERIFY(rig.form.cmdWrite_Click());
        QCOMPARE(int(WriteCmds.Count), 301);
        // With the other two Ends empty the key is just the command and the first index, so the
        // numbers run from 1 to 301.
        QCOMPARE(WriteCmds.Items.last().Key, QStringLiteral("R_MOD301"));
        QCOMPARE(rig.prompt.count(), 0);
    }

    void notConnected()
    {
        Rig rig(false);
        // The MOD preset gives a complete template, which leaves the missing link as the reason
        // for the refusal.
        rig.form.cmbSavedCMD_Click(2);
        rig.form.useCommand = true;
        rig.prompt.answer(Prompt::Ok);
        QVERIFY(!rig.form.cmdWrite_Click());
        QCOMPARE(rig.prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
    }

    // The window: a preset fills the boxes; the template's boxes follow "Command", the path
    // follows "File"; a Write that starts hides the window and the boxes keep their values.
    void window()
    {
        Rig rig;
        // The window is driven through its own widgets and w.form(); rig.form plays no part in
        // this test.
        FrmFileload w(rig.core);
        QCOMPARE(w.windowTitle(), QStringLiteral("File Load"));
        QCOMPARE(w.presetList()->currentIndex(), -1);
        QCOMPARE(w.timeOutBox()->text(), QStringLiteral("3000"));
        QVERIFY(!w.commandText()->isEnabled());
        QCOMPARE(w.commandText()->palette().color(QPalette::Base), QColor(192, 224, 224));
        QVERIFY(!w.pathBox()->isEnabled());
        // Four characters are enough for the numbers a range needs and keep longer input out of
        // the box.
        QCOMPARE(w.endBox(0)->maxLength(), 4);

        w.commandBox()->click();
        QVERIFY(w.commandText()->isEnabled());
        QCOMPARE(w.commandText()->palette().color(QPalette::Base), QColor(Qt::white));
        w.presetList()->setCurrentIndex(3);
        // QComboBox emits activated() for a choice made by the user, not for setCurrentIndex(), so
        // the signal is raised by hand to make the preset load.
        emit w.presetList()->activated(3);
        QCOMPARE(w.commandText()->text(), QStringLiteral("R_SIM"));
        QCOMPARE(w.endBox(2)->text(), QStringLiteral("4"));
        QCOMPARE(w.responseBox()->text(), QStringLiteral("A_SIM"));

        // The window must be shown first: the checks on isVisible() below mean nothing for a
        // window that was never open.
        w.show();
        w.form().useCommand = true;
        // A time-out typed as letters: one box, nothing sent, and the window stays open.
        w.timeOutBox()->clear();
        // Typed as key events instead of setText(), so the text passes through whatever the box
        // does with typing.
        QTest::keyClicks(w.timeOutBox(), QStringLiteral("abc"));
        rig.prompt.answer(Prompt::Ok);
        QTest::mouseClick(w.writeButton(), Qt::LeftButton);
        // Polls with the event loop running, so the box may also appear after the click itself has
        // returned.
        QTRY_COMPARE(rig.prompt.count(), 1);
        QVERIFY(w.isVisible());
        QVERIFY(rig.sent().isEmpty());
        QCOMPARE(WriteCmds.Count, std::int16_t(0));

        w.timeOutBox()->clear();
        QTest::keyClicks(w.timeOutBox(), QStringLiteral("3000"));
        QTest::mouseClick(w.writeButton(), Qt::LeftButton);
        QTRY_VERIFY(!w.isVisible());
        // The SIM preset chosen earlier is still in the boxes after the refused Write: 8 x 4 x 4
        // commands are queued.
        QCOMPARE(int(WriteCmds.Count), 128);
        QCOMPARE(w.commandText()->text(), QStringLiteral("R_SIM"));
    }
};

// Creates a QApplication, which the widgets in window() need. The .moc include is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFileLoadForm)
#include "tst_fileloadform.moc"
