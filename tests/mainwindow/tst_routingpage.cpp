// The routing-tables page without its widgets: the rows and grids it lays out, the fill from the
// gateway record, the "By Prefixes" and callback rules, "Set", drag and drop, the reset at a new
// connection, the refusals before a write (link down, table not read), the CSV import and
// export through the file dialogs, and each tab read and written over the fake gateway.

#include "controls/rozorude.h"
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/routingform.h"
#include "model/gatewaydata.h"
#include "support/fakegateway.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace halvane;
using namespace halvane::test;

namespace {

// The main window as the parser and the read queue see it: the loading bar, and the routing page.
class PageView : public MainWindowView {
public:
    // The argument tells whether the form is enabled, so the bar shows on false and hides on true.
    void FormEnableProgress(bool value) override
    {
        // The bar is null until Rig fills it in. The form pointer has no such check, so it must be
        // set before the core gets this view.
        if (bar)
            bar->setVisible(!value);
    }
    void ShowTslSettings() override
    {
        // Counted before the call is passed on, so that finishRead() can see that a read has
        // reached the page.
        ++shown;
        form->ShowTslSettings();
    }
    void setTslPort(int port, bool enabled, const QString &tag, const QString &caption, const QString &prefix) override
    {
        form->setTslPort(port, enabled, tag, caption, prefix);
    }
    void setTslChannel(int index, bool enabled, const QString &number) override
    {
        form->setTslChannel(index, enabled, number);
    }
    void setTslAllocation(bool byPrefix, bool staticEnabled, int mode) override
    {
        form->setTslAllocation(byPrefix, staticEnabled, mode);
    }
    RoutingView *routingView() override { return form; }

    // Neither pointer is owned. They refer to Rig's form and to the core's loading bar, which
    // outlive this view.
    RoutingForm *form = nullptr;
    CoolProgressBar *bar = nullptr;
    int shown = 0;
};

// Spins the event loop until done() holds (at most ms), firing the manual timers due at once on
// every pass. It wakes on every event instead of sleeping between passes, so a write of 65 lines
// with a round trip each runs in milliseconds.
bool pump(ManualTimerFactory &timers, const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // a real timer: the loop never waits longer than a millisecond
    wake.start(1);
    for (;;) {
        // Timers fire before the condition is tested, so a change made by a timer is seen in the
        // same pass.
        fireDueNow(timers);
        // The condition is tested before the clock, so one that comes true on the last pass still
        // counts as success.
        if (done())
            return true;
        // A caller may pass a condition that cannot hold. The call then simply runs the loop for
        // ms milliseconds and returns false.
        if (clock.elapsed() > ms)
            return false;
        // This call blocks until some event arrives. Without the one-millisecond timer above, a
        // silent link would hang it and the time limit would not be checked.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// A console with the routing page laid out, manual timers and scripted boxes; connect() links it
// to the fake gateway, which acknowledges every write command.
struct Rig {
    // The order of the members matters. The form takes a reference to the core, so the core must
    // be built first, and the view, which points into both, is destroyed before them.
    TempHome home;
    ManualTimerFactory timers;
    ScriptedPrompt prompt;
    ConsoleCore core;
    RoutingForm form{core};
    PageView view;
    FakeGateway gw;

    Rig()
    {
        // The read queue and the gateway record are globals shared by all the tests in the
        // process, so each rig starts by emptying what an earlier one may have left.
        resetQueueState();
        ResetGatewayData();
        view.form = &form;
        view.bar = &core.prgLoading;
        // The view is handed over only after its two pointers are set, since the core may call it
        // from then on.
        core.setMainView(&view);
        // The grids get their sizes and headings here, before the tab is laid out and before a
        // test writes a cell.
        form.InitTslGrids();
        form.LayoutTslTab();
    }
    ~Rig()
    {
        // The link goes down first, while the view and the form still exist, and then the view is
        // detached. The globals are reset last. Members are destroyed only after this body, so the
        // form can still react to the reset.
        core.objSpool.Disconnect();
        core.setMainView(nullptr);
        resetQueueState();
        ResetGatewayData();
    }

    bool connect()
    {
        // The gateway has to listen first, because the port the core connects to is asked from it
        // below.
        if (!gw.listen())
            return false;
        // The pattern takes in every command that starts with "C_". Replies to the "R_" reads are
        // left to each test, which registers them before its first read.
        gw.respond(QStringLiteral("C_*"), QByteArrayLiteral("OK\r"));
        core.objSpool.InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
        core.objSpool.FillBuffer();
        // The connection is made through the event loop, so the call waits for it, for 5000 ms at
        // most.
        return pump(timers, [this] { return core.objSpool.isConnected(); });
    }
    // Runs a started read to its end (every item answered, the bar run out).
    bool finishRead()
    {
        // Kept so that the loop below can tell a new call of ShowTslSettings() from those of
        // earlier reads in the same test.
        const int before = view.shown;
        // Two things must hold: the index has reached the last item, and that item's reply has
        // been accepted. The index alone would end the wait while the last reply is still on its
        // way.
        if (!pump(timers, [] { return ReadCmds.Index >= ReadCmds.last() && isSet(ReadOK); }))
            return false;
        // The page is filled when the loading bar runs out, not when the last reply comes. The
        // bar's timer is therefore fired by hand, with a cap of 1000 ticks so that a bar that does
        // not stop fails the test instead of hanging it.
        ManualTimer &loading = ManualTimer::of(core.prgLoading.timer(3));
        for (int tick = 0; tick < 1000 && loading.isActive() && view.shown == before; ++tick)
            loading.fire();
        // The result depends on the bar's timer alone. Whether the page was shown is left to the
        // caller, which can check the view's counter.
        return !loading.isActive();
    }
    // Runs a started write to its end; the lines the gateway received since `from`.
    QStringList finishWrite(int from = 0)
    {
        // The timer of the progress control runs as long as the write does. A timeout is not
        // reported here; it shows up in the caller as a wrong number of lines.
        pump(timers, [this] { return !core.ucProgress.timer(3).isActive(); });
        // Tests pass the number of lines received before the write, so the read commands sent
        // earlier are left out of the result.
        return gw.lines().mid(from);
    }
    // The interval is the time allowed for the current command. It must be read after the write
    // has started and before finishWrite() runs it to the end.
    int writeInterval() { return ManualTimer::of(core.ucProgress.timer(3)).interval(); }
};

// Packs a port row into one string so that a test can compare it at once: enabled, channel
// caption, channel tag, prefix, stock caption. An enabled port on channel 7 with an empty stock
// cell gives "1|B-ch #7|7|kept|" when its prefix box holds "kept".
QString row(const RoutingForm::PortRow &r)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(r.enabled).arg(r.bch.caption, r.bch.tag, r.prefix, r.stock.caption);
}

} // namespace

// QtTest runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name. Every test builds its own Rig, so none relies
// on the state another one left.
class TestRoutingPage : public QObject {
    Q_OBJECT

private slots:
    void layoutAndGrids();
    void showFromGatewayRecord_data();
    void showFromGatewayRecord();
    void rules();
    void setAndDrag();
    void resetBlanksTheTables();
    void refusals();
    void builderRefusals_data();
    void builderRefusals();
    void csvFiles();
    void portsTabOverTheLink();
    void channelsTabOverTheLink();
    void prefixTabOverTheLink();
    void accessListsOverTheLink();
};

void TestRoutingPage::layoutAndGrids()
{
    Rig rig;
    RoutingForm &f = rig.form;
    // Tabs count from 1, while port and channel rows count from 0. Row 0 is therefore "Port #1"
    // and row 31 is "Port #32".
    QCOMPARE(f.tabIndex(), 1);
    QCOMPARE(f.portRow(0).caption, QStringLiteral("Port #1"));
    QCOMPARE(f.portRow(31).caption, QStringLiteral("Port #32"));
    // Until data comes, every port label is a copy of the first: "B-Ch #1" with no channel.
    QCOMPARE(row(f.portRow(17)), QStringLiteral("0|B-Ch #1|||"));
    // The prefix boxes alternate light and darker.
    QCOMPARE(f.portRow(0).prefixTag, QStringLiteral("1"));
    QCOMPARE(f.portRow(1).prefixTag, QStringLiteral("2"));
    QCOMPARE(f.portRow(2).prefixTag, QStringLiteral("1"));
    // The colour is one number built from three parts of 0 to 255, with the first in the lowest
    // byte: 234 + 59648 + 15859712 = 15919594.
    QCOMPARE(f.portRow(1).prefixColour, 234u + 256u * 233u + 65536u * 242u);
    QCOMPARE(f.channelRow(29).caption, QStringLiteral("B-Ch #30"));
    QVERIFY(f.channelRow(29).visible);
    // There are 32 channel rows but only 30 are shown. The last two still exist and take values,
    // as the all-boxes test in rules() relies on.
    QVERIFY(!f.channelRow(30).visible && !f.channelRow(31).visible);
    QCOMPARE(f.prefixGroupIndex(), 0);

    // The expected form of one grid. Both counts include the fixed parts, row 0 with the headings
    // and column 0 with the row numbers, so 513 rows hold 512 entries.
    struct Shape {
        RozoRude *grid;
        int cols, rows, editLength;
        bool edit;
        QStringList headings;
    };
    const Shape shapes[] = {
        {&f.ucTslNumModif(), 3, 17, 6, true, {"#", "Ignored Digits", "Added Digits"}},
        {&f.ucTslClearCause(), 3, 17, 3, false, {"#", "The calling B-ch not got the PORT", "Cause"}},
        {&f.ucTslPrefixes(), 5, 513, 10, true, {"#", "Prefix", "High Priority", "Low Priority", "MNP routing code"}},
        {&f.ucTslAccessE1(0), 3, 513, 14, true, {"#", "Incoming GSM Call(CLIP)", "Enable/Disable (1/0)"}},
        {&f.ucTslAccessE1(1), 3, 513, 14, true, {"#", "Incoming ISDN Call(CLIP)", "Enable/Disable (1/0)"}},
    };
    for (const Shape &s : shapes) {
        QCOMPARE(s.grid->Cols(), s.cols);
        QCOMPARE(s.grid->Rows(), s.rows);
        QCOMPARE(s.grid->EditTextLenght(), s.editLength);
        QCOMPARE(s.grid->EditEnable(), s.edit);
        // Rows are sent to the gateway by position, eight to a block in the large tables, so
        // sorting by a click on a heading would change which block an entry goes into.
        QVERIFY(!s.grid->headerSortOn());
        for (int c = 0; c < s.cols; ++c)
            QCOMPARE(s.grid->TextMatrix(0, c), s.headings.at(c));
        QCOMPARE(s.grid->TextMatrix(s.rows - 1, 0), QString::number(s.rows - 1));
        // A comma separates the fields of a command and a carriage return ends it, so a cell
        // holding one of them would break the line it is sent in.
        QCOMPARE(s.grid->refusedCharacters(), QStringLiteral(",\r\n"));
    }
    QCOMPARE(f.ucTslClearCause().TextMatrix(12, 1), QStringLiteral("Incoming GSM call not allowed, or CLI not in list"));
    QCOMPARE(f.ucTslPrefixes().colWidth(4), 1500);

    // Entering a cell sets its editor: causes only in column 2, lengths by column.
    RozoRude &causes = f.ucTslClearCause();
    // The grid starts with editing off, as the table above expects. Pressing a cell in the cause
    // column turns it on, and pressing one in the description column turns it off again.
    causes.pressCell(3, 2);
    QVERIFY(causes.EditEnable());
    causes.pressCell(3, 1);
    QVERIFY(!causes.EditEnable());
    f.ucTslPrefixes().pressCell(5, 3);
    QCOMPARE(f.ucTslPrefixes().EditTextLenght(), 3);
    f.ucTslPrefixes().pressCell(5, 1);
    QCOMPARE(f.ucTslPrefixes().EditTextLenght(), 10);
    // The flag column takes a single character, while the same grid starts with the length of 14
    // meant for numbers.
    f.ucTslAccessE1(1).pressCell(5, 2);
    QCOMPARE(f.ucTslAccessE1(1).EditTextLenght(), 1);
}

void TestRoutingPage::showFromGatewayRecord_data()
{
    QTest::addColumn<QString>("allocMode");
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("byPrefix");

    // Each row starts from a mode other than the expected one, so a fill that did nothing would
    // fail. The last row is the exception, because there the option must stay as it was.
    QTest::newRow("empty is Static") << "" << 2 << 0 << false;
    QTest::newRow("1 Cyclic") << "1" << 0 << 1 << false;
    QTest::newRow("5 by prefixes, Cyclic") << "5" << 0 << 1 << true;
    QTest::newRow("6 by prefixes, Random") << "6" << 0 << 2 << true;
    // An unknown mode leaves the chosen option alone, here 2, but "By Prefixes" is still expected
    // to be off.
    QTest::newRow("3 leaves the options") << "3" << 2 << 2 << false;
}

void TestRoutingPage::showFromGatewayRecord()
{
    QFETCH(QString, allocMode);
    QFETCH(int, modeBefore);
    QFETCH(int, mode);
    QFETCH(bool, byPrefix);

    Rig rig;
    RoutingForm &f = rig.form;
    f.optTSLMode_Click(modeBefore);
    GatewayData.AllocMode = allocMode;
    // A port is found by card and module: (card - 1) * 4 + module. Card 1, module 3 is port 3, in
    // row 2, and card 8, module 3 is port 31, in row 30. The three fields are enabled, channel and
    // prefix.
    GatewayData.prt(1, 3) = {QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("2")};
    GatewayData.prt(8, 3) = {QStringLiteral("0"), QStringLiteral("31"), QStringLiteral("0")};
    GatewayData.bch(3) = {QStringLiteral("1"), QStringLiteral("5550103")};
    // The arguments are the target row, the kind of label dragged and its source row. Here the
    // channel label of row 9 is parked in stock cell 4, so that the fill has something to clear.
    f.lblTSLStock_DragDrop(4, RoutingForm::LabelColumn::Channel, 9);
    QCOMPARE(f.portRow(4).stock.caption, QStringLiteral("B-Ch #1"));
    // The fill does not touch the prefix boxes. The record holds prefix "2" for this port, yet
    // "kept" must still be there afterwards.
    f.setPortPrefix(2, QStringLiteral("kept"));

    f.ShowTslSettings();
    QCOMPARE(row(f.portRow(2)), QStringLiteral("1|B-ch #7|7|kept|"));
    // Channel 31 is shown under a name of its own, "RESERVED1", while the tag keeps the number
    // that goes back to the gateway.
    QCOMPARE(row(f.portRow(30)), QStringLiteral("0|RESERVED1|31||"));
    QCOMPARE(f.portRow(4).stock.caption, QString()); // the stock is emptied
    QCOMPARE(f.channelRow(2).number, QStringLiteral("5550103"));
    QCOMPARE(f.channelRow(2).enabled, 1);
    QCOMPARE(f.modeOption(), mode);
    QCOMPARE(f.byPrefix(), byPrefix);
    // Static and "By Prefixes" exclude each other, so the option is enabled exactly when the other
    // is off.
    QCOMPARE(f.staticEnabled(), !byPrefix);
}

void TestRoutingPage::rules()
{
    Rig rig;
    RoutingForm &f = rig.form;
    // "By Prefixes" replaces Static by Cyclic, disables Static and offers MNP; clearing it keeps
    // the MNP tick.
    f.optTSLMode_Click(0);
    f.setMnp(1);
    f.setByPrefix(true);
    QCOMPARE(f.modeOption(), 1);
    QVERIFY(!f.staticEnabled());
    QVERIFY(f.mnpEnabled());
    f.optTSLMode_Click(0); // a disabled option cannot be chosen
    QCOMPARE(f.modeOption(), 1);
    f.setByPrefix(false);
    QVERIFY(f.staticEnabled());
    QVERIFY(!f.mnpEnabled());
    QCOMPARE(f.mnp(), 1);

    // "CALLBACK" ticks the number list and disables the unlisted rule of "Access to E1".
    f.setNumList(1, 1);
    QCOMPARE(f.numList(0), 1);
    QVERIFY(!f.accessListEnabled(0));
    // Clearing the callback box gives the unlisted rule back but does not undo the tick it set in
    // the number list.
    f.setNumList(1, 0);
    QVERIFY(f.accessListEnabled(0));
    QCOMPARE(f.numList(0), 1);
    // An option index that does not exist throws instead of being clamped or ignored, so a caller
    // must check a value from outside first.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.setAccessList(0, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.setNumModMode(2));

    // The all-boxes copy their value to every row, hidden channel rows included.
    f.chkTSLAllPort_Click(2);
    QCOMPARE(f.portRow(31).enabled, 2);
    f.chkTSLAllChannel_Click(1);
    QCOMPARE(f.channelRow(31).enabled, 1);

    // Text boxes that go into a command line refuse ",", CR and LF.
    QVERIFY(!f.setPortPrefix(0, QStringLiteral("1,2")));
    QVERIFY(!f.setChannelNumber(0, QStringLiteral("555\r")));
    QVERIFY(!f.setOutgoingNumberText(0, QStringLiteral("0800\n1")));
    QVERIFY(f.setChannelNumber(0, QStringLiteral("555")));
    QCOMPARE(f.channelRow(0).number, QStringLiteral("555"));
}

void TestRoutingPage::setAndDrag()
{
    Rig rig;
    RoutingForm &f = rig.form;
    f.setPrefixGroupIndex(5);
    f.setPrefixGroupPorts(QStringLiteral("1-3,7"));
    // The button writes the chosen group into the prefix box of each listed port. "1-3,7" with
    // group 5 reaches rows 0, 1, 2 and 6 and leaves port 4 alone.
    f.txtTSLGRPSet_Click();
    for (int i : {0, 1, 2, 6})
        QCOMPARE(f.portRow(i).prefix, QStringLiteral("5"));
    QCOMPARE(f.portRow(3).prefix, QString());
    // The list is worked through from the left and stops at the first port out of range. Port 1
    // gets 9, 40 ends the run, and port 2 keeps the 5 from before. What was written up to then
    // stays.
    f.setPrefixGroupPorts(QStringLiteral("1,40,2"));
    f.setPrefixGroupIndex(9);
    f.txtTSLGRPSet_Click();
    QCOMPARE(f.portRow(0).prefix, QStringLiteral("9"));
    QCOMPARE(f.portRow(1).prefix, QStringLiteral("5"));

    // Gives every port the channel of its own number. Card 2, module 3 gets (2 - 1) * 4 + 3 = 7,
    // so a label that moved is easy to recognise.
    for (int c = 1; c <= kCards; ++c)
        for (int m = 1; m <= kModulesPerCard; ++m)
            GatewayData.prt(c, m) = {"1", QString::number((c - 1) * 4 + m), "0"};
    f.ShowTslSettings();
    // Port 3 to an empty stock cell, back to port 3; port 4 holds a channel and refuses it.
    f.lblTSLStock_DragDrop(0, RoutingForm::LabelColumn::Channel, 2);
    // A drop moves the label instead of copying it: the source is left as an empty label, with
    // neither caption nor tag.
    QCOMPARE(f.portRow(2).bch, TslLabel{});
    QCOMPARE(f.portRow(0).stock, (TslLabel{"B-ch #3", "3"}));
    f.lblTSLBch_DragDrop(3, RoutingForm::LabelColumn::Stock, 0);
    // A drop on a cell that holds a channel changes neither side, so no channel can be lost by
    // being covered.
    QCOMPARE(f.portRow(3).bch, (TslLabel{"B-ch #4", "4"}));
    QCOMPARE(f.portRow(0).stock, (TslLabel{"B-ch #3", "3"}));
    f.lblTSLBch_DragDrop(2, RoutingForm::LabelColumn::Stock, 0);
    QCOMPARE(f.portRow(2).bch, (TslLabel{"B-ch #3", "3"}));
    QCOMPARE(f.portRow(0).stock, TslLabel{});
}

void TestRoutingPage::resetBlanksTheTables()
{
    Rig rig;
    RoutingForm &f = rig.form;
    // The last row and the last column are used on purpose, to show that the reset reaches the
    // edge of each table.
    f.ucTslPrefixes().setTextMatrix(512, 4, QStringLiteral("9"));
    f.ucTslAccessE1(0).setTextMatrix(3, 1, QStringLiteral("555"));
    f.ucTslNumModif().setTextMatrix(16, 2, QStringLiteral("49"));
    f.ucTslClearCause().setTextMatrix(4, 2, QStringLiteral("34"));
    // A tag of "OK" marks a table as read in this connection. The reset must clear it too, or a
    // later write could send a blank table.
    f.ucTslPrefixes().extenderTag = QStringLiteral("OK");
    f.ucTslAccessE1(1).extenderTag = QStringLiteral("OK");
    // An editor left open is not written back over the blanked table later.
    f.ucTslAccessE1(1).pressCell(2, 1);
    f.ucTslAccessE1(1).gridClick();
    f.ucTslAccessE1(1).setEditorText(QStringLiteral("777"));
    // The reset is a free function on the global record, yet the form's grids follow it.
    ResetGatewayData();
    QCOMPARE(f.ucTslPrefixes().TextMatrix(512, 4), QString());
    QCOMPARE(f.ucTslAccessE1(0).TextMatrix(3, 1), QString());
    QCOMPARE(f.ucTslNumModif().TextMatrix(16, 2), QString());
    QCOMPARE(f.ucTslClearCause().TextMatrix(4, 2), QString());
    // Only the cause values are blanked. The descriptions in column 1 are fixed text and must
    // survive.
    QCOMPARE(f.ucTslClearCause().TextMatrix(4, 1), QStringLiteral("Port is not present"));
    QCOMPARE(f.ucTslAccessE1(1).TextMatrix(2, 1), QString());
    QVERIFY(!f.ucTslAccessE1(1).editorVisible());
    QVERIFY(!f.tabLoaded(3) && !f.tabLoaded(4));
}

void TestRoutingPage::refusals()
{
    Rig rig;
    RoutingForm &f = rig.form;
    const QString notConnected = QStringLiteral("the gateway not connected, you must to connect first.");

    // Link down: every read, write and the erase say so; switching tabs says nothing.
    rig.prompt.answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok);
    f.cmdTslGetData_Click(0);
    f.cmdTSLWrite_PRT_Click();
    f.cmdTslWritePrefixes_Click();
    f.cmdTslPrfEraseAll_Click();
    f.cmdDELA_Click();
    QCOMPARE(rig.prompt.texts(), QStringList(5, notConnected));
    // The tab does change without a link, but it stays marked as not loaded, so it is still read
    // when it is shown again with the link up.
    f.tabTSLPrtBch_Click(3);
    QCOMPARE(f.tabIndex(), 3);
    QCOMPARE(rig.prompt.count(), 5);
    QVERIFY(!f.tabLoaded(3));

    // Link up, but the table was not read in this connection: nothing is written.
    QVERIFY(rig.connect());
    // Drops the five boxes of the first part, so the comparison below counts only the new ones.
    rig.prompt.clearRecord();
    rig.prompt.answer(Prompt::Ok).answer(Prompt::Ok);
    f.cmdTSLWrite_PRT_Click();
    f.cmdTSLWrite_BCH_Click();
    QCOMPARE(rig.prompt.texts(), QStringList(2, RoutingForm::notReadText()));
    QCOMPARE(rig.prompt.at(0).title, QStringLiteral("info"));

    // The erase asks first; No sends nothing.
    rig.prompt.clearRecord();
    // The erase is not held back by the rule that a table must be read first. It goes straight to
    // its question.
    rig.prompt.answer(Prompt::No);
    f.cmdTslPrfEraseAll_Click();
    QCOMPARE(rig.prompt.at(0).text,
             QStringLiteral("this action will clear all the Prefixes table !. \r\nare you sure that you want to continue?"));
    QCOMPARE(rig.prompt.at(0).title, QStringLiteral("warning"));
    QVERIFY(!rig.core.ucProgress.timer(3).isActive());
    // The list must be completely empty, which also shows that connecting by itself sends no
    // command.
    QVERIFY(rig.gw.lines().isEmpty());
}

// A value a tab's builder refuses: the builder's own box, then "No change in the data!!" (title
// "info", information icon); nothing is sent, no write runs, and the table's row cursor stays.
void TestRoutingPage::builderRefusals_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");
    // The texts are compared in full, so spelling and the blank before the full stop must match
    // what the page shows.
    const QString waitRange = QStringLiteral("'Waiting time for free port' value mast be between 0 and 25 .");
    const QString digitsRange = QStringLiteral("'Maximum prefix length' value mast be between 1 and 10 .");
    // The middle part of a refusal. The field and its place come before it, the characters and
    // their code points after it, as in "'Prefix' of row 4 holds characters that cannot be sent to
    // the gateway: TAB (U+0009)."
    const QString cannot = QStringLiteral(" holds characters that cannot be sent to the gateway: ");
    // The numbers tried lie just outside the range on both sides: 26 and -1 for 0 to 25, and below
    // 11 and 0 for 1 to 10.
    QTest::newRow("tab 1, waiting time 26") << 1 << "wait" << "26" << waitRange;
    QTest::newRow("tab 1, waiting time -1") << 1 << "wait" << "-1" << waitRange;
    QTest::newRow("tab 1, prefix digits 11") << 1 << "digits" << "11" << digitsRange;
    QTest::newRow("tab 1, prefix digits 0") << 1 << "digits" << "0" << digitsRange;
    // U+2212 is the mathematical minus sign. It looks like a hyphen but is not ASCII, so it is
    // named by its code point.
    QTest::newRow("tab 1, added digits beyond the link")
        << 1 << "added" << QStringLiteral("49\u2212") << "'Added Digits' of row 3" + cannot + "\u2212 (U+2212).";
    QTest::newRow("tab 1, a TAB in the ignored digits")
        << 1 << "ignored" << QStringLiteral("0\t49") << "'Ignored Digits' of row 2" + cannot + "TAB (U+0009).";
    QTest::newRow("tab 1, a TAB in a prefix group")
        << 1 << "prefix grp" << QStringLiteral("1\t") << "'prefix grp' of port 5" + cannot + "TAB (U+0009).";
    QTest::newRow("tab 2, cause 256") << 2 << "cause" << "256"
                                      << QStringLiteral("'Cause' of row 5 must be a number between 0 and 255 .");
    // These two are digits to Unicode, but not the ASCII digits of a command. All refused
    // characters are listed, not just the first.
    QTest::newRow("tab 2, reserved number beyond the link")
        << 2 << "reserved" << QStringLiteral("\u0660\u0661")
        << "'Reserved Port 1'" + cannot + "\u0660 (U+0660), \u0661 (U+0661).";
    QTest::newRow("tab 2, an escape in a default number")
        << 2 << "number" << QStringLiteral("555\u001B1") << "'default number' of B-ch 7" + cannot + "ESC (U+001B).";
    QTest::newRow("tab 3, MNP code 300")
        << 3 << "mnp" << "300" << QStringLiteral("'MNP routing code' of row 2 must be a number between 0 and 255 .");
    QTest::newRow("tab 3, prefix digits 12") << 3 << "digits" << "12" << digitsRange;
    QTest::newRow("tab 3, a TAB in a prefix")
        << 3 << "prefix" << QStringLiteral("00\t") << "'Prefix' of row 4" + cannot + "TAB (U+0009).";
    QTest::newRow("tab 4, flag 2")
        << 4 << "flag" << "2" << QStringLiteral("'Enable/Disable (1/0)' of row 3 must be 0 or 1 .");
    QTest::newRow("tab 4, a DEL in a number")
        << 4 << "number" << QStringLiteral("12\u007F") << "'Incoming ISDN Call(CLIP)' of row 9" + cannot + "DEL (U+007F).";
    // Fifteen characters could not be typed, since the editor stops at 14. Writing the cell
    // directly gets past the editor, so the builder has to check the length again.
    QTest::newRow("tab 5, 15 characters")
        << 5 << "number" << "123456789012345"
        << QStringLiteral("'Incoming GSM Call(CLIP)' of row 9 may hold at most 14 digits .");
    // The escape takes exactly four hex digits, so the text is U+0416 followed by the digit 8.
    // Only the first of the two is refused.
    QTest::newRow("tab 5, a number beyond the link")
        << 5 << "number" << QStringLiteral("\u04168") << "'Incoming GSM Call(CLIP)' of row 9" + cannot + "\u0416 (U+0416).";
}

void TestRoutingPage::builderRefusals()
{
    QFETCH(int, tab);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    Rig rig;
    RoutingForm &f = rig.form;
    // The link has to be up, or the box about the missing connection would come before any check
    // of the values.
    QVERIFY(rig.connect());
    // Every tab read, with values that pass.
    GatewayData.prt(1, 1).Enabled = QStringLiteral("1");
    // The ports tab and the channels tab count as read when the record holds data for them. The
    // other three go by the tag of their grid, set in the loop below.
    GatewayData.bch(1).Enabled = QStringLiteral("1");
    RozoRude *const grids[] = {&f.ucTslPrefixes(), &f.ucTslAccessE1(1), &f.ucTslAccessE1(0)};
    for (RozoRude *grid : grids) {
        grid->extenderTag = QStringLiteral("OK");
        // A recognisable position, the one a read of two blocks of eight rows would leave. If a
        // refused write reset the cursor, the check at the end would notice.
        grid->rIndex = 17;
    }
    // Mode, prefix length and waiting time get values within their ranges, so that the field under
    // test is the only one that can be refused.
    f.optTSLMode_Click(1);
    QVERIFY(f.setPrefixDigitsText(QStringLiteral("4")));
    QVERIFY(f.setWaitTimeText(QStringLiteral("2")));

    // The text boxes must accept these values, because the range and the characters are checked
    // only when the command is built. "number" means a channel number on tab 2 and a grid cell on
    // tabs 4 and 5, so the case for tab 2 has to come first in the chain.
    if (field == u"wait")
        QVERIFY(f.setWaitTimeText(value));
    else if (field == u"digits")
        QVERIFY(f.setPrefixDigitsText(value));
    else if (field == u"added")
        f.ucTslNumModif().setTextMatrix(3, 2, value);
    else if (field == u"ignored")
        f.ucTslNumModif().setTextMatrix(2, 1, value);
    else if (field == u"prefix grp")
        QVERIFY(f.setPortPrefix(4, value));
    else if (field == u"cause")
        f.ucTslClearCause().setTextMatrix(5, 2, value);
    else if (field == u"reserved")
        QVERIFY(f.setOutgoingNumberText(0, value));
    else if (field == u"number" && tab == 2)
        QVERIFY(f.setChannelNumber(6, value));
    else if (field == u"mnp")
        f.ucTslPrefixes().setTextMatrix(2, 4, value);
    else if (field == u"prefix")
        f.ucTslPrefixes().setTextMatrix(4, 1, value);
    else if (field == u"flag")
        f.ucTslAccessE1(1).setTextMatrix(3, 2, value);
    else if (field == u"number")
        (tab == 4 ? f.ucTslAccessE1(1) : f.ucTslAccessE1(0)).setTextMatrix(9, 1, value);
    else
        QFAIL("no such field");

    rig.prompt.answer(Prompt::Ok).answer(Prompt::Ok);
    // Each tab has its own write button. Tab 5 falls into the default branch.
    switch (tab) {
    case 1: f.cmdTSLWrite_PRT_Click(); break;
    case 2: f.cmdTSLWrite_BCH_Click(); break;
    case 3: f.cmdTslWritePrefixes_Click(); break;
    case 4: f.cmdTslWriteAccE1_Click(); break;
    default: f.cmdWriteDela_Click(); break;
    }
    QCOMPARE(rig.prompt.texts(), (QStringList{refusal, QStringLiteral("No change in the data!!")}));
    QCOMPARE(rig.prompt.at(1).title, QStringLiteral("info"));
    QCOMPARE(rig.prompt.at(1).icon, Prompt::Icon::Information);
    QCOMPARE(rig.prompt.at(1).buttons, Prompt::Buttons(Prompt::OkOnly));
    QVERIFY(!rig.core.ucProgress.timer(3).isActive());
    for (RozoRude *grid : grids)
        QCOMPARE(grid->rIndex, std::int16_t(17));
    // The condition never holds, so this just runs the loop for 50 ms. A line sent by mistake gets
    // the time to arrive before the list is checked.
    pump(rig.timers, [] { return false; }, 50);
    QVERIFY(rig.gw.lines().isEmpty());
}

void TestRoutingPage::csvFiles()
{
    Rig rig;
    RoutingForm &f = rig.form;
    RozoRude &prefixes = f.ucTslPrefixes();
    const QString path = rig.home.filePath(QStringLiteral("prefixes.csv"));
    prefixes.setTextMatrix(1, 1, QStringLiteral("0049"));
    prefixes.setTextMatrix(1, 2, QStringLiteral("1"));
    prefixes.setTextMatrix(2, 2, QStringLiteral("7")); // empty first field
    // An open editor is what gets exported.
    prefixes.pressCell(512, 4);
    prefixes.gridClick();
    prefixes.setEditorText(QStringLiteral("255"));

    // The dialogs take their answers from the queue, so the path must be there before the button
    // is pressed. Of the indexes used in this test, 0 and 4 import, while 1 and 5 export.
    rig.prompt.answerPath(path);
    f.cmdTslImport_Click(1);
    QCOMPARE(rig.prompt.at(0).filter, QStringLiteral("Comma Separated Values file (*.csv)"));
    const QByteArray bytes = rig.home.read(QStringLiteral("prefixes.csv"));
    // Every field is followed by a comma, the last one too, so a row of four fields has four
    // commas. The row number in column 0 is not exported, and empty rows are written as well,
    // which keeps each entry on its row when the file is read back.
    QVERIFY(bytes.startsWith("0049,1,,,\r\n,7,,,\r\n,,,,\r\n"));
    QVERIFY(bytes.endsWith(",,,255,\r\n"));

    // Over an existing file: the question; No leaves it.
    rig.prompt.clearRecord();
    // The path is answered first and the question about the existing file second, in the order the
    // boxes come.
    rig.prompt.answerPath(path).answer(Prompt::No);
    prefixes.setTextMatrix(1, 1, QStringLiteral("changed"));
    f.cmdTslImport_Click(1);
    QCOMPARE(rig.prompt.at(1).text, path + QStringLiteral("  already exists.\r\nDo you want to replace it?"));
    QCOMPARE(rig.prompt.at(1).defaultButton, Prompt::No);
    QCOMPARE(rig.home.read(QStringLiteral("prefixes.csv")), bytes);

    // Import puts it back whole.
    prefixes.fillRange(1, 512, 1, 4, QStringLiteral("x"));
    rig.prompt.answerPath(path);
    f.cmdTslImport_Click(0);
    QCOMPARE(prefixes.TextMatrix(1, 1), QStringLiteral("0049"));
    QCOMPARE(prefixes.TextMatrix(2, 1), QString());
    QCOMPARE(prefixes.TextMatrix(2, 2), QStringLiteral("7"));
    QCOMPARE(prefixes.TextMatrix(300, 3), QString());
    QCOMPARE(prefixes.TextMatrix(512, 4), QStringLiteral("255"));

    // A bad line: the rows before it stay, the rest blank, and the error box.
    RozoRude &gsm = f.ucTslAccessE1(1);
    gsm.fillRange(1, 512, 1, 2, QStringLiteral("old"));
    // The second line has no comma and so lacks a field. The import stops there: "222" is not
    // stored, and the third line is not read although it is well formed. The lines end with a
    // plain line feed, which the import accepts too.
    QVERIFY(rig.home.write(QStringLiteral("bad.csv"), "111,1,\n222\n333,1,\n"));
    rig.prompt.answerPath(rig.home.filePath(QStringLiteral("bad.csv"))).answer(Prompt::Ok);
    f.cmdTslImport_Click(4);
    QCOMPARE(gsm.TextMatrix(1, 1), QStringLiteral("111"));
    QCOMPARE(gsm.TextMatrix(2, 1), QString());
    QCOMPARE(gsm.TextMatrix(3, 1), QString());
    QCOMPARE(rig.prompt.last().text, QStringLiteral("Error Import file !"));
    QCOMPARE(rig.prompt.last().title, QStringLiteral("err"));
    QCOMPARE(rig.prompt.last().icon, Prompt::Icon::Critical);

    // A file that cannot be opened leaves the grid as it was.
    rig.prompt.answerPath(rig.home.filePath(QStringLiteral("missing.csv"))).answer(Prompt::Ok);
    f.cmdTslImport_Click(4);
    // The value from the import before is still there, so the grid is blanked only after the file
    // has been opened.
    QCOMPARE(gsm.TextMatrix(1, 1), QStringLiteral("111"));

    // A cell the file cannot hold is named before any file is asked for; nothing is written.
    rig.prompt.clearRecord();
    prefixes.setTextMatrix(4, 1, QStringLiteral("00\u20AC"));
    // Only one answer is queued, for the message box. The text check below shows that the export
    // stopped there.
    rig.prompt.answer(Prompt::Ok);
    f.cmdTslImport_Click(1);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("'Prefix' of row 4 holds characters the file cannot "
                                                            "hold: \u20AC (U+20AC).\r\nNothing was exported.")});
    QCOMPARE(rig.home.read(QStringLiteral("prefixes.csv")), bytes);
    prefixes.setTextMatrix(4, 1, QString());

    // A cancelled dialog does nothing; a failed export says so.
    rig.prompt.cancelDialog();
    f.cmdTslImport_Click(5);
    rig.prompt.answerPath(rig.home.filePath(QStringLiteral("no/such/folder.csv"))).answer(Prompt::Ok);
    f.cmdTslImport_Click(5);
    QCOMPARE(rig.prompt.last().text, QStringLiteral("Error export file !"));
    // An answer left in the queue would mean that an expected box did not come up.
    QVERIFY(rig.prompt.allAnswered());
}

void TestRoutingPage::portsTabOverTheLink()
{
    Rig rig;
    RoutingForm &f = rig.form;
    FakeGateway &gw = rig.gw;
    // One reply may carry several lines, each ended by a carriage return. The line numbered 00
    // sets the mode and those from 01 on fill the row of the same number.
    gw.respond(QStringLiteral("R_EDN"), QByteArrayLiteral("A_EDN00,1\rA_EDN01,00,49\rA_EDN16,1,\r"));
    gw.respond(QStringLiteral("R_SEL"), QByteArrayLiteral("A_SEL1,4,0\r"));
    gw.respond(QStringLiteral("R_WTP"), QByteArrayLiteral("A_WTP150\r"));
    for (int n = 1; n <= 32; ++n) {
        // The key is the card digit followed by the module digit, both from 1. Port 7 becomes "23"
        // and port 32 becomes "84".
        const QString key = QStringLiteral("%1%2").arg((n - 1) / 4 + 1).arg((n - 1) % 4 + 1);
        // Port 32 reports channel 31, the same as port 31, so its row can be checked for the
        // reserved name.
        const int channel = n == 32 ? 31 : n;
        gw.respond(QStringLiteral("R_PRT") + key,
                   QStringLiteral("A_PRT%1,1,%2,%3\r").arg(key).arg(channel).arg(n % 3).toLatin1());
    }
    QVERIFY(rig.connect());

    // The tab is read when it is shown and not loaded yet.
    f.tabTSLPrtBch_Click(1);
    // One read for each of the 32 ports, plus the three for the digit table, the selection mode
    // and the waiting time.
    QCOMPARE(ReadCmds.Count, std::int16_t(35));
    QVERIFY(rig.finishRead());
    QCOMPARE(rig.view.shown, 1);
    QCOMPARE(row(f.portRow(2)), QStringLiteral("1|B-ch #3|3|0|"));
    QCOMPARE(row(f.portRow(31)), QStringLiteral("1|RESERVED1|31|2|"));
    QCOMPARE(f.modeOption(), 1);
    // The gateway counts the waiting time in tenths: 150 is shown as 15, and the 2.5 typed below
    // goes out as 25.
    QCOMPARE(f.waitTime(), QStringLiteral("15"));
    QCOMPARE(f.prefixDigits(), QStringLiteral("4"));
    QCOMPARE(f.numModMode(), 1);
    QCOMPARE(f.ucTslNumModif().TextMatrix(1, 2), QStringLiteral("49"));
    QVERIFY(f.tabLoaded(1));

    // The operator parks port 3's channel, types a prefix group (still in its editor) and writes.
    f.lblTSLStock_DragDrop(0, RoutingForm::LabelColumn::Channel, 2);
    f.setPortPrefix(4, QStringLiteral("7"));
    f.setWaitTimeText(QStringLiteral("2.5"));
    RozoRude &mod = f.ucTslNumModif();
    // Opens the editor on row 2 and leaves the text in it. The write has to take it into the table
    // before the commands are built, which the line for row 2 proves.
    mod.pressCell(2, 2);
    mod.gridClick();
    mod.setEditorText(QStringLiteral("44"));
    const int before = int(gw.lines().size());
    f.cmdTSLWrite_PRT_Click();
    QCOMPARE(rig.writeInterval(), 3000);
    const QStringList lines = rig.finishWrite(before);
    // The 52 lines are one for the mode, one for the waiting time, 32 for the ports, 17 for the
    // digit table (00 to 16) and the closing C_RBT.
    QCOMPARE(lines.size(), 52);
    QCOMPARE(lines.first(), QStringLiteral("C_SEL1,4,0"));
    QCOMPARE(lines.at(1), QStringLiteral("C_WTP25"));
    // The ports begin at index 2, so port 3 is at 4. A port whose channel was parked is sent with
    // channel "00".
    QCOMPARE(lines.at(4), QStringLiteral("C_PRT13,1,00,0"));
    // Port 5 is card 2, module 1. Its channel is padded to two digits and its prefix is the 7
    // typed above.
    QCOMPARE(lines.at(6), QStringLiteral("C_PRT21,1,05,7"));
    QCOMPARE(lines.at(33), QStringLiteral("C_PRT84,1,31,2"));
    QCOMPARE(lines.at(34), QStringLiteral("C_EDN00,1"));
    QCOMPARE(lines.at(36), QStringLiteral("C_EDN02,,44"));
    QCOMPARE(lines.last(), QStringLiteral("C_RBT"));
    QVERIFY(!mod.editorVisible());
    // The accepted port lines were parsed back into the record.
    QCOMPARE(GatewayData.prt(1, 3).BChannel, QStringLiteral("00"));
    QCOMPARE(GatewayData.prt(2, 1).Prefix, QStringLiteral("7"));
}

void TestRoutingPage::channelsTabOverTheLink()
{
    Rig rig;
    RoutingForm &f = rig.form;
    FakeGateway &gw = rig.gw;
    // Sixteen causes for the sixteen rows. Row n gets 15 + n, so row 16 shows 31.
    gw.respond(QStringLiteral("R_CCC"), QByteArrayLiteral("A_CCC16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\r"));
    for (int n = 1; n <= 32; ++n) {
        const QString ch = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        // The channel number is put in twice, as the key and as the end of the number. Channel 5
        // replies "A_BCH05,1,5550105", and odd channels are enabled.
        gw.respond(QStringLiteral("R_BCH") + ch, QStringLiteral("A_BCH%1,%2,55501%1\r").arg(ch).arg(n % 2).toLatin1());
    }
    QVERIFY(rig.connect());
    f.tabTSLPrtBch_Click(2);
    // 32 channels and one line with all the causes.
    QCOMPARE(ReadCmds.Count, std::int16_t(33));
    QVERIFY(rig.finishRead());
    QCOMPARE(f.channelRow(4).number, QStringLiteral("5550105"));
    QCOMPARE(f.channelRow(4).enabled, 1);
    // The two outgoing numbers are kept in the channel records 31 and 32, so index 1 shows the
    // number of record 32.
    QCOMPARE(f.outgoingNumber(1), QStringLiteral("5550132"));
    QCOMPARE(f.ucTslClearCause().TextMatrix(16, 2), QStringLiteral("31"));

    f.setChannelNumber(0, QStringLiteral("0800"));
    const int before = int(gw.lines().size());
    f.cmdTSLWrite_BCH_Click();
    const QStringList lines = rig.finishWrite(before);
    // 32 channels, the line of causes and the closing C_RBT. The causes go out in one line, at
    // index 32.
    QCOMPARE(lines.size(), 34);
    QCOMPARE(lines.first(), QStringLiteral("C_BCH01,1,0800"));
    QCOMPARE(lines.at(30), QStringLiteral("C_BCH31,1,5550131"));
    QCOMPARE(lines.at(32), QStringLiteral("C_CCC16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31"));
    QCOMPARE(lines.last(), QStringLiteral("C_RBT"));
    QCOMPARE(GatewayData.bch(1).Number, QStringLiteral("0800"));
}

void TestRoutingPage::prefixTabOverTheLink()
{
    Rig rig;
    RoutingForm &f = rig.form;
    FakeGateway &gw = rig.gw;
    QByteArray reply = "A_PRF0,4\r";
    for (int b = 1; b <= 2; ++b) {
        reply += "A_PRF" + QByteArray::number(b);
        for (int k = 1; k <= 8; ++k)
            reply += "," + QByteArray::number(b * 100 + k) + ",1,2,3";
        reply += "\r";
    }
    gw.respond(QStringLiteral("R_PRF"), reply);
    QVERIFY(rig.connect());
    f.tabTSLPrtBch_Click(3);
    QVERIFY(f.tabLoaded(3)); // marked when asked
    QVERIFY(rig.finishRead());
    RozoRude &g = f.ucTslPrefixes();
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("101"));
    QCOMPARE(g.TextMatrix(16, 1), QStringLiteral("208"));
    // The cursor points at the row after the last one filled: 2 * 8 + 1 = 17.
    QCOMPARE(g.rIndex, std::int16_t(17));

    // The blanks around the number are dropped before it is sent, as the first line of the write
    // shows.
    f.setPrefixDigitsText(QStringLiteral(" 5 "));
    g.setTextMatrix(512, 1, QStringLiteral("0799"));
    g.setTextMatrix(3, 1, QStringLiteral("changed"));
    int before = int(gw.lines().size());
    f.cmdTslWritePrefixes_Click();
    QStringList lines = rig.finishWrite(before);
    // The header and 64 blocks of eight rows. This table is written without a closing C_RBT.
    QCOMPARE(lines.size(), 65);
    QCOMPARE(lines.first(), QStringLiteral("C_PRF00,5"));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("C_PRF01,101,1,2,3,102,1,2,3,changed,1,2,3")));
    // Row 512 is the last entry of block 64. The seven empty entries before it leave 7 * 4 = 28
    // commas, and its own four fields follow.
    QCOMPARE(lines.last(), QStringLiteral("C_PRF64") + QString(28, u',') + QStringLiteral(",0799,,,"));
    // The written blocks came back into the grid from row 1.
    QCOMPARE(g.rIndex, std::int16_t(513));
    QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("changed"));

    // The erase the gateway refuses leaves the page; the one it accepts empties it.
    gw.clearResponders();
    gw.respond(QStringLiteral("C_PRF00"), QByteArrayLiteral("ERROR\r"));
    // Yes starts the erase. Cancel and Ok answer the two boxes that follow the refusal, and the
    // single line received shows that the command was not sent again.
    rig.prompt.answer(Prompt::Yes).answer(Prompt::Cancel).answer(Prompt::Ok);
    before = int(gw.lines().size());
    f.cmdTslPrfEraseAll_Click();
    lines = rig.finishWrite(before);
    QCOMPARE(lines, QStringList{"C_PRF00"});
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("101"));
    gw.clearResponders();
    gw.respond(QStringLiteral("C_*"), QByteArrayLiteral("OK\r"));
    rig.prompt.answer(Prompt::Yes);
    f.cmdTslPrfEraseAll_Click();
    rig.finishWrite();
    QCOMPARE(g.TextMatrix(1, 1), QString());
    QCOMPARE(g.TextMatrix(512, 1), QString());
    QVERIFY(rig.prompt.allAnswered());
}

void TestRoutingPage::accessListsOverTheLink()
{
    Rig rig;
    RoutingForm &f = rig.form;
    FakeGateway &gw = rig.gw;
    // In the reply the flag comes before the number, while the grid has the number in column 1 and
    // the flag in column 2. Row 2 is therefore "5559999" with flag 0.
    gw.respond(QStringLiteral("R_IIL"), QByteArrayLiteral("A_IIL0,1,0\rA_IIL1,1,5551234,0,5559999\r"));
    // The second option arrives as 0 and is written back as 1, because the callback option in the
    // same line ticks the number list.
    gw.respond(QStringLiteral("R_ICL"), QByteArrayLiteral("A_ICL0,2,0,1,1\rA_ICL1,1,0800\r"));
    gw.respond(QStringLiteral("R_DAC"), QByteArrayLiteral("A_DAC\r"));
    gw.respond(QStringLiteral("R_DST"), QByteArrayLiteral("A_DST\r"));
    QVERIFY(rig.connect());

    // "Access to GSM": read, "Enable all", write.
    f.tabTSLPrtBch_Click(4);
    QVERIFY(rig.finishRead());
    RozoRude &gsm = f.ucTslAccessE1(1);
    QCOMPARE(gsm.TextMatrix(2, 1), QStringLiteral("5559999"));
    QCOMPARE(gsm.TextMatrix(2, 2), QStringLiteral("0"));
    QCOMPARE(f.accessList(1), 1);
    // Sets the flag in every row, those without a number included. That is why each empty entry
    // below goes out as ",1,".
    f.cmdTslAccessE1_Click(3);
    int before = int(gw.lines().size());
    f.cmdTslWriteAccE1_Click();
    QStringList lines = rig.finishWrite(before);
    QCOMPARE(lines.size(), 65);
    QCOMPARE(lines.first(), QStringLiteral("C_IIL000,1,0"));
    // Block 1 starts with the two rows that were read, the second now enabled, and six empty rows
    // with their flag follow.
    QCOMPARE(lines.at(1), QStringLiteral("C_IIL001,1,5551234,1,5559999") + QStringLiteral(",1,").repeated(6));
    QCOMPARE(lines.last(), QStringLiteral("C_IIL064") + QStringLiteral(",1,").repeated(8));

    // "Access to E1": the options came with the header (callback ticked the number list) and go
    // back unchanged; every block may take 20000 ms.
    f.tabTSLPrtBch_Click(5);
    QCOMPARE(ReadCmds.Items.at(0).Tries, std::int16_t(4));
    QVERIFY(rig.finishRead());
    QCOMPARE(f.ucTslAccessE1(0).TextMatrix(1, 1), QStringLiteral("0800"));
    QCOMPARE(f.numList(0), 1);
    QVERIFY(!f.accessListEnabled(0));
    before = int(gw.lines().size());
    f.cmdWriteDela_Click();
    QCOMPARE(rig.writeInterval(), 20000);
    lines = rig.finishWrite(before);
    QCOMPARE(lines.size(), 65);
    QCOMPARE(lines.first(), QStringLiteral("C_ICL000,2,1,1,1"));
    // One entry is filled, and the seven empty ones leave two commas each, 14 in all. The flags
    // stay empty here, since nothing was enabled for the whole table.
    QCOMPARE(lines.at(1), QStringLiteral("C_ICL001,1,0800") + QString(14, u','));
    QCOMPARE(lines.last(), QStringLiteral("C_ICL064") + QString(16, u','));
}

QTEST_MAIN(TestRoutingPage)
#include "tst_routingpage.moc"
