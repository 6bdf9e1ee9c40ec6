// The editable grid without a window: the editing state machine and the order of its events
// (scripted as tables of the operator's actions), check, combo and button cells, the set-up walks
// of check and button columns, hidden columns and rows, TextMatrix at and beyond the edges, the
// refused characters, sorting and the query loader.

#include "controls/rozorude.h"
#include "support/scriptedprompt.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace halvane;

namespace {

// Records every event of a grid as a short text, in order.
struct EventLog {
    QStringList events;
    // The lambdas capture this and stay connected for the life of the grid, so a log must keep its
    // address while the grid still emits. A log also sees only what happens after it is built,
    // which is why the tests create it after setUp().
    explicit EventLog(RozoRude &g)
    {
        QObject::connect(&g, &RozoRude::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(&g, &RozoRude::DblClick, [this] { events << QStringLiteral("Dbl"); });
        QObject::connect(&g, &RozoRude::EnterCell, [this](std::int32_t r, std::int32_t c, const QString &v) {
            // The value is added only when it is not empty. Cell (2,1) holds "21", yet the tables
            // expect "Enter(2,1)" and not "Enter(2,1,21)", so they also assert that the event
            // carries an empty text.
            events << QStringLiteral("Enter(%1,%2%3)").arg(r).arg(c).arg(v.isEmpty() ? QString() : QStringLiteral(",") + v);
        });
        QObject::connect(&g, &RozoRude::LeaveCell, [this] { events << QStringLiteral("Leave"); });
        QObject::connect(&g, &RozoRude::RowColChange, [this] { events << QStringLiteral("RCC"); });
        QObject::connect(&g, &RozoRude::CellComboBoxClick, [this](std::int32_t c, const QString &t) {
            events << QStringLiteral("ComboClick(%1,%2)").arg(c).arg(t);
        });
        QObject::connect(&g, &RozoRude::CellComboBoxChange,
                         [this](std::int32_t c) { events << QStringLiteral("ComboChange(%1)").arg(c); });
        QObject::connect(&g, &RozoRude::CellCheckBoxClick, [this](std::int32_t c, std::int16_t v) {
            events << QStringLiteral("Check(%1,%2)").arg(c).arg(v);
        });
        QObject::connect(&g, &RozoRude::CellButtonClick, [this](std::int32_t r, std::int32_t c, std::int16_t v) {
            events << QStringLiteral("Button(%1,%2,%3)").arg(r).arg(c).arg(v);
        });
    }
    // Hands over the events and empties the log. The test loops call it before each action to
    // throw away what the earlier ones caused, so a comparison after the loop sees the last action
    // alone.
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
};

// A 4 x 6 grid with editing on, cells (r, c) reading "rc", columns of type `types`.
void setUp(RozoRude &g, const QList<int> &types = {0, 0, 0, 0})
{
    // The size has to come first: a text written outside the grid is dropped without a report, and
    // ColType() throws for a column that does not exist yet.
    g.setCols(4);
    g.setRows(6);
    g.setEditEnable(true);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    // The list may be shorter than the grid is wide: {0, 1} touches column 1 only and leaves
    // columns 2 and 3 as text. The last argument picks the up-style picture for button columns.
    for (int c = 0; c < types.size(); ++c)
        if (types[c] != 0)
            g.ColType(c, types[c], true);
}

// Runs one scripted action: "click r c" (press and click), "press r c", "grid click", "type text",
// "caret s l", "key Enter|Escape|Up|Down|Left|Right", "scroll", "grid enter", "commit", "row r",
// "col c", "pick col index", "combo escape col", "combo type col text", "edit off".
void act(RozoRude &g, const QString &action)
{
    // Words are split at single spaces, so arguments are read by position. Actions of two fixed
    // words are matched against the whole string instead, because their first word alone ("grid",
    // "combo", "edit") does not tell them apart.
    const QStringList w = action.split(u' ');
    const QString &verb = w.at(0);
    if (verb == u"click") {
        g.pressCell(w.at(1).toInt(), w.at(2).toInt());
        g.gridClick();
    } else if (verb == u"press") {
        g.pressCell(w.at(1).toInt(), w.at(2).toInt());
    } else if (action == u"grid click") {
        // A click with no press before it acts on the cell that is already current, as in the row
        // that ticks a check cell and then unticks it.
        g.gridClick();
    } else if (verb == u"type") {
        // "type " is five characters, so mid(5) keeps the rest with its spaces. The caret goes
        // behind the text with nothing selected: "type 44" has 7 characters, which gives caret 2
        // and length 0. The rows that press Right after typing depend on this.
        g.setEditorText(action.mid(5));
        g.setEditorSelection(int(action.size() - 5), 0);
    } else if (verb == u"caret") {
        g.setEditorSelection(w.at(1).toInt(), w.at(2).toInt());
    } else if (verb == u"key") {
        static const QHash<QString, RozoRude::EditorKey> keys = {
            {"Enter", RozoRude::EditorKey::Enter}, {"Escape", RozoRude::EditorKey::Escape},
            {"Up", RozoRude::EditorKey::Up},       {"Down", RozoRude::EditorKey::Down},
            {"Left", RozoRude::EditorKey::Left},   {"Right", RozoRude::EditorKey::Right}};
        // A name that is not in the table gives the zero-valued key and does not reach the QFAIL
        // below, so a new key name must be added to the table before a script uses it.
        g.editorKeyDown(keys.value(w.at(1)));
    } else if (verb == u"scroll") {
        g.scrolled();
    } else if (action == u"grid enter") {
        g.gridKeyEnter();
    } else if (verb == u"commit") {
        g.commitEditor();
    } else if (verb == u"row") {
        g.setRow(w.at(1).toInt());
    } else if (verb == u"col") {
        g.setCol(w.at(1).toInt());
    } else if (verb == u"pick") {
        g.comboSelected(w.at(1).toInt(), w.at(2).toInt());
    } else if (action.startsWith(u"combo escape")) {
        g.comboEscape(w.at(2).toInt());
    } else if (action.startsWith(u"combo type")) {
        // The words from the fourth on are joined again, so the text may contain spaces: "combo
        // type 1 Other" is column 1 and the text "Other".
        g.setComboText(w.at(2).toInt(), w.mid(3).join(u' '));
    } else if (action == u"edit off") {
        g.setEditEnable(false);
    } else {
        // QFAIL records the failure and returns from act() only; the calling test goes on with its
        // next action.
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
}

// "r,c=text" expectations.
void checkCells(const RozoRude &g, const QStringList &cells)
{
    // For "2,1=21" the first section at the comma gives row 2, the second is "1=21" and is cut at
    // "=" to column 1. The wanted text is everything behind the first "=", so it may itself
    // contain commas or equals signs. An empty list checks nothing.
    for (const QString &e : cells) {
        const int r = e.section(u',', 0, 0).toInt();
        const int c = e.section(u',', 1, 1).section(u'=', 0, 0).toInt();
        const QString want = e.section(u'=', 1);
        // A mismatch leaves this helper at once, so later entries of the list go unchecked, while
        // the calling test runs on.
        QVERIFY2(g.TextMatrix(r, c) == want,
                 qPrintable(QStringLiteral("cell %1,%2: got \"%3\", want \"%4\"").arg(r).arg(c).arg(g.TextMatrix(r, c), want)));
    }
}

// Folds three properties into one text to compare: "closed", open "21" or unfocused "7". The
// unfocused form means that the editor is still shown and still holds typed text that is not yet
// in the cell.
QString editorState(const RozoRude &g)
{
    if (!g.editorVisible())
        return QStringLiteral("closed");
    return QStringLiteral("%1 \"%2\"").arg(g.editorFocused() ? QStringLiteral("open") : QStringLiteral("unfocused"),
                                          g.editorText());
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one its rows from the slot of the same
// name ending in _data. Every test builds its own grid, so none depends on what another left
// behind.
class TestRozoRude : public QObject {
    Q_OBJECT

private slots:
    void textEditing_data();
    void textEditing();
    void checkAndButtonCells_data();
    void checkAndButtonCells();
    void comboCells();
    void closingWithoutWriting();
    void textMatrixEdges();
    void columnSetUpWalks();
    void hiddenColumnsAndRows();
    void refusedCharacters();
    void sorting();
    void showRecord();
};

void TestRozoRude::textEditing_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("events"); // of the last action
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("current");

    using L = QStringList;
    // The click selects the whole text of the cell. The Left and Right rows further down rely on
    // that, since an arrow key first has to collapse the selection.
    QTest::newRow("click opens the editor on the cell text, whole text selected")
        << L{"click 2 1"} << L{"Leave", "Enter(2,1)", "RCC", "Click"} << "open \"21\"" << L{"2,1=21"} << "2,1";
    QTest::newRow("Enter writes the typed text")
        << L{"click 2 1", "type 555", "key Enter"} << L{} << "closed" << L{"2,1=555"} << "2,1";
    QTest::newRow("Escape drops it")
        << L{"click 2 1", "type 555", "key Escape"} << L{} << "closed" << L{"2,1=21"} << "2,1";
    QTest::newRow("clicking another cell writes into the cell left, before LeaveCell")
        << L{"click 2 1", "type 555", "click 3 2"} << L{"Leave", "Enter(3,2)", "RCC", "Click"} << "open \"32\""
        << L{"2,1=555", "3,2=32"} << "3,2";
    QTest::newRow("Down commits and moves; no editor on the new cell")
        << L{"click 2 1", "type 7", "key Down"} << L{"Leave", "Enter(3,1)", "RCC"} << "closed" << L{"2,1=7"} << "3,1";
    // Row 5 is the last of six, so the cursor cannot move and no event comes. The editor loses the
    // focus but keeps "7", and the cell still reads "51".
    QTest::newRow("Down on the last row leaves the editor unfocused and uncommitted")
        << L{"click 5 1", "type 7", "key Down"} << L{} << "unfocused \"7\"" << L{"5,1=51"} << "5,1";
    // The pending "7" goes into (5,1), the cell being left, and not into (4,1), where the cursor
    // arrives.
    QTest::newRow("... committed when the grid later leaves that cell")
        << L{"click 5 1", "type 7", "key Down", "row 4"} << L{"Leave", "Enter(4,1)", "RCC"} << "closed"
        << L{"5,1=7"} << "4,1";
    // Row 0 is the heading, so row 1 is as far up as the cursor goes. The outcome mirrors Down on
    // the last row.
    QTest::newRow("Up on the first data row stays")
        << L{"click 1 2", "type 9", "key Up"} << L{} << "unfocused \"9\"" << L{"1,2=12"} << "1,2";
    QTest::newRow("Up moves up")
        << L{"click 3 2", "type 9", "key Up"} << L{"Leave", "Enter(2,2)", "RCC"} << "closed" << L{"3,2=9"} << "2,2";
    QTest::newRow("Right with the caret at the end moves on and commits")
        << L{"click 2 1", "type 44", "key Right"} << L{"Leave", "Enter(2,2)", "RCC"} << "closed" << L{"2,1=44"}
        << "2,2";
    // The counterpart of the row above: the caret is not yet free at the end, so the key is used
    // up on the selection and the cell is not left.
    QTest::newRow("Right with the whole text selected only moves the caret to the end")
        << L{"click 2 1", "key Right"} << L{} << "open \"21\"" << L{"2,1=21"} << "2,1";
    // "caret 2 0" puts the caret behind "23" with no selection, so the caret would allow the move
    // and only the limit at column 3 stops it.
    QTest::newRow("Right in the last column does nothing")
        << L{"click 2 3", "caret 2 0", "key Right"} << L{} << "open \"23\"" << L{} << "2,3";
    QTest::newRow("Right with the caret inside the text does nothing")
        << L{"click 2 1", "caret 1 0", "key Right"} << L{} << "open \"21\"" << L{} << "2,1";
    // Leaving to the left needs caret 0 and no selection. The commit on the way out writes back
    // the unchanged "22".
    QTest::newRow("Left at position 0 moves left")
        << L{"click 2 2", "caret 0 0", "key Left"} << L{"Leave", "Enter(2,1)", "RCC"} << "closed" << L{"2,2=22"}
        << "2,1";
    QTest::newRow("Left with the whole text selected collapses the selection")
        << L{"click 2 2", "key Left"} << L{} << "open \"22\"" << L{} << "2,2";
    // The caret is at 0, so only the column limit holds the cursor here: column 0 carries the row
    // labels.
    QTest::newRow("Left in column 1 never reaches column 0")
        << L{"click 2 1", "caret 0 0", "key Left"} << L{} << "open \"21\"" << L{} << "2,1";
    // The final "row 3" proves that the text is gone and not just pending. Had "555" survived,
    // leaving the cell would have written it, as happens after Down on the last row.
    QTest::newRow("scrolling closes the editor and drops the text")
        << L{"click 2 1", "type 555", "scroll", "row 3"} << L{"Leave", "Enter(3,1)", "RCC"} << "closed"
        << L{"2,1=21"} << "3,1";
    // The cursor already stands on (2,1), so reopening the editor reports Click alone, without the
    // three events of a move.
    QTest::newRow("Enter in the grid opens the editor again")
        << L{"click 2 1", "key Enter", "grid enter"} << L{"Click"} << "open \"21\"" << L{} << "2,1";
    // Escape closes the first editor beforehand, so "closed" at the end shows that the heading
    // click opened none. The current cell stays (2,1).
    QTest::newRow("a click in the heading row opens nothing")
        << L{"click 2 1", "key Escape", "click 0 2"} << L{"Click"} << "closed" << L{} << "2,1";
    // The expected "1,1" is where the grid stands after setUp(); a click in column 0 does not move
    // it.
    QTest::newRow("a click in the label column opens nothing")
        << L{"click 3 0"} << L{"Click"} << "closed" << L{} << "1,1";
    QTest::newRow("editing off: Click only")
        << L{"edit off", "click 2 1"} << L{"Leave", "Enter(2,1)", "RCC", "Click"} << "closed" << L{} << "2,1";
    // commitEditor() writes and closes without moving the cursor, hence no events.
    QTest::newRow("the host commits an open editor before it reads")
        << L{"click 4 3", "type x", "commit"} << L{} << "closed" << L{"4,3=x"} << "4,3";
    QTest::newRow("moving by code commits too")
        << L{"click 4 3", "type y", "col 1"} << L{"Leave", "Enter(4,1)", "RCC"} << "closed" << L{"4,3=y"} << "4,1";
}

void TestRozoRude::textEditing()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, events);
    QFETCH(QString, editor);
    QFETCH(QStringList, cells);
    QFETCH(QString, current);

    RozoRude g;
    setUp(g);
    // Created after setUp(), so the events caused by filling the grid stay out of the log.
    EventLog log(g);
    for (const QString &a : actions) {
        log.take();
        act(g, a);
    }
    QCOMPARE(log.take(), events);
    QCOMPARE(editorState(g), editor);
    checkCells(g, cells);
    QCOMPARE(QStringLiteral("%1,%2").arg(g.Row()).arg(g.Col()), current);
}

// Column 1 is the one under test: type 1 is a check cell, 3 a button, and 7 stands for a type the
// grid does not know. In the expected events "Check(1,1)" reads column 1, value 1, and
// "Check(1,0)" column 1, value 0.
void TestRozoRude::checkAndButtonCells_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QString>("start");  // text of cell (2, 1) first
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("picture");

    using L = QStringList;
    const int checked = int(RozoRude::Picture::Checked);
    const int unchecked = int(RozoRude::Picture::Unchecked);
    const int released = int(RozoRude::Picture::UpReleased);
    QTest::newRow("empty check cell ticks") << QList<int>{0, 1} << "" << L{"click 2 1"}
                                            << L{"Leave", "Enter(2,1)", "RCC", "Check(1,1)"} << "C" << checked;
    // The first click turns the empty text into "C"; only the second one is compared, and it finds
    // "C" and writes "U".
    QTest::newRow("second click unticks") << QList<int>{0, 1} << "" << L{"click 2 1", "grid click"}
                                          << L{"Check(1,0)"} << "U" << unchecked;
    QTest::newRow("any other text ticks") << QList<int>{0, 1} << "x" << L{"click 2 1"}
                                          << L{"Leave", "Enter(2,1)", "RCC", "Check(1,1)"} << "C" << checked;
    // With editing off the cell keeps its text and tick, and the plain Click takes the place of
    // the check event.
    QTest::newRow("check cell with editing off") << QList<int>{0, 1} << "C" << L{"edit off", "click 2 1"}
                                                 << L{"Leave", "Enter(2,1)", "RCC", "Click"} << "C" << checked;
    QTest::newRow("button pressed and released, text kept")
        << QList<int>{0, 3} << "U" << L{"click 2 1"} << L{"Leave", "Enter(2,1)", "RCC", "Button(2,1,0)"} << "U"
        << released;
    // Text and picture are read from (2,1), so this row also shows that a click on the heading
    // leaves the buttons below it alone.
    QTest::newRow("button column heading: no event at all") << QList<int>{0, 3} << "U" << L{"click 0 1"} << L{}
                                                            << "U" << released;
    // The picture 0 is a filler: the test looks at pictures only for types 1 and 3.
    QTest::newRow("type outside 0-3: no event") << QList<int>{0, 7} << "21" << L{"click 2 1"}
                                                << L{"Leave", "Enter(2,1)", "RCC"} << "21" << 0;
}

void TestRozoRude::checkAndButtonCells()
{
    QFETCH(QList<int>, types);
    QFETCH(QString, start);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, events);
    QFETCH(QString, text);
    QFETCH(int, picture);

    RozoRude g;
    setUp(g, types);
    g.setTextMatrix(2, 1, start);
    g.setRows(g.Rows()); // assigning Rows repaints the check cells from their texts
    int holds = 0;
    RozoRude::Picture heldPicture = RozoRude::Picture::None;
    // The hook runs while the button is held down, the one moment at which the pressed picture can
    // be seen. Once act() returns the cell shows the released picture again, so the picture has to
    // be sampled in here.
    g.buttonHold = [&] {
        ++holds;
        heldPicture = g.cellPicture(2, 1);
    };
    EventLog log(g);
    for (const QString &a : actions) {
        log.take();
        act(g, a);
    }
    QCOMPARE(log.take(), events);
    QCOMPARE(g.TextMatrix(2, 1), text);
    if (types.value(1) == 1 && picture != 0) {
        // The check repaint paints the tick from the text.
        QCOMPARE(int(g.cellPicture(2, 1)), picture);
        QCOMPARE(g.cellForeColor(2, 1), std::optional<std::uint32_t>(RozoRude::kCheckLetterColour));
    }
    if (types.value(1) == 3) {
        QCOMPARE(int(g.cellPicture(2, 1)), picture);
        // Whether a hold is due follows from the expected events: a press on the button needs
        // exactly one, a click on the heading none.
        const bool pressed = events.contains(QStringLiteral("Button(2,1,0)"));
        QCOMPARE(holds, pressed ? 1 : 0);
        if (pressed)
            QCOMPARE(heldPicture, RozoRude::Picture::UpPressed);
    }
}

void TestRozoRude::comboCells()
{
    RozoRude g;
    setUp(g, {0, 2, 0, 0});
    g.ComboBoxAddItem(1, QStringLiteral("Block"));
    g.ComboBoxAddItem(1, QStringLiteral("Pass"));
    QCOMPARE(g.ComboBoxListCount(1), 2);
    EventLog log(g);

    // Opening puts the cell text into the combo.
    act(g, QStringLiteral("click 2 1"));
    // ComboChange comes between the move and Click, because the combo receives the cell text "21"
    // as it opens.
    QCOMPARE(log.take(), (QStringList{"Leave", "Enter(2,1)", "RCC", "ComboChange(1)", "Click"}));
    QVERIFY(g.comboVisible(1));
    QCOMPARE(g.comboText(1), QStringLiteral("21"));

    // A pick writes the entry into the cell: the text change, the emptying, then the click.
    act(g, QStringLiteral("pick 1 1"));
    // Two changes for one pick: the text becomes "Pass", then it is emptied. The click comes last
    // and carries the entry itself, so a handler need not read the combo, which is empty by then.
    QCOMPARE(log.take(), (QStringList{"ComboChange(1)", "ComboChange(1)", "ComboClick(1,Pass)"}));
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("Pass"));
    QVERIFY(!g.comboVisible(1));
    QCOMPARE(g.ComboBoxListIndex(1), 1);

    // Typed text is written when the cell is left; Escape drops it.
    act(g, QStringLiteral("click 3 1"));
    act(g, QStringLiteral("combo type 1 Other"));
    log.take();
    act(g, QStringLiteral("row 4"));
    // Here the change is the emptying of the combo after "Other" was written, and it comes before
    // LeaveCell.
    QCOMPARE(log.take(), (QStringList{"ComboChange(1)", "Leave", "Enter(4,1)", "RCC"}));
    QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("Other"));
    act(g, QStringLiteral("click 4 1"));
    act(g, QStringLiteral("combo type 1 Dropped"));
    act(g, QStringLiteral("combo escape 1"));
    // Leaving the row is what would write pending text, so "41" below proves that Escape discarded
    // it.
    act(g, QStringLiteral("row 5"));
    QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("41"));

    // Writing the list index counts as a selection; a column without a combo fails.
    g.setComboBoxListIndex(1, 0);
    QCOMPARE(g.ComboBoxListIndex(1), 0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.ComboBoxAddItem(9, QStringLiteral("x")));
}

void TestRozoRude::closingWithoutWriting()
{
    RozoRude g;
    setUp(g);
    // GridEnabled false hides an open editor without writing and empties its text.
    act(g, QStringLiteral("click 2 1"));
    act(g, QStringLiteral("type abc"));
    g.setGridEnabled(false);
    QVERIFY(!g.editorVisible());
    QCOMPARE(g.editorText(), QString());
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("21"));
    // Enabling the grid again does not bring the closed editor back.
    g.setGridEnabled(true);
    QVERIFY(!g.editorVisible());

    // Sort drops the typed text as well.
    act(g, QStringLiteral("click 3 1"));
    act(g, QStringLiteral("type zzz"));
    g.setSort(1);
    QVERIFY(!g.editorVisible());
    // Sorting moves rows, so a wrongly written "zzz" could stand in any data row; looking at row 3
    // alone would not do.
    for (int r = 1; r < 6; ++r)
        QVERIFY(g.TextMatrix(r, 1) != u"zzz");

    // The editor shows at most EditTextLenght characters of the cell and Enter writes those.
    g.setEditTextLenght(5);
    // Writing the cell from code is not cut to the limit of 5, only the editor is. Opening shows
    // "12345" of "1234567", and Enter then stores just that, so the tail "67" is lost.
    g.setTextMatrix(2, 2, QStringLiteral("1234567"));
    act(g, QStringLiteral("click 2 2"));
    QCOMPARE(g.editorText(), QStringLiteral("12345"));
    // Text that is too long is shortened and still accepted with true, unlike a refused character,
    // which gives false and changes nothing.
    QVERIFY(g.setEditorText(QStringLiteral("123456789")));
    QCOMPARE(g.editorText(), QStringLiteral("12345"));
    act(g, QStringLiteral("key Enter"));
    QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("12345"));

    // Clear empties every cell and the editors.
    act(g, QStringLiteral("click 3 3"));
    g.Clear();
    QVERIFY(!g.editorVisible());
    QCOMPARE(g.TextMatrix(0, 1), QString());
    QCOMPARE(g.TextMatrix(5, 3), QString());
}

void TestRozoRude::textMatrixEdges()
{
    RozoRude g;
    g.setCols(5);
    g.setRows(513);
    // 513 rows and 5 columns make (512, 4) the last valid cell, so row 513 and column 5 below are
    // the first indexes outside.
    g.setTextMatrix(512, 4, QStringLiteral("last"));
    QCOMPARE(g.TextMatrix(512, 4), QStringLiteral("last"));
    // A write outside the grid changes nothing and reports nothing; a read outside fails.
    g.setTextMatrix(600, 1, QStringLiteral("x"));
    g.setTextMatrix(-1, 1, QStringLiteral("x"));
    g.setTextMatrix(1, 5, QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(513, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(1, -1));
    // The host's row cursor is its own.
    g.rIndex = 7;
    g.setRows(20);
    QCOMPARE(g.rIndex, std::int16_t(7));
    // The table model shows the data cells, with the fixed row and column as headers.
    g.setTextMatrix(0, 2, QStringLiteral("Prefix"));
    g.setTextMatrix(3, 0, QStringLiteral("3"));
    g.setTextMatrix(3, 2, QStringLiteral("0049"));
    QAbstractTableModel *m = g.tableModel();
    // The model leaves out row 0 and column 0, so 20 x 5 cells become 19 x 4 and every index is
    // one lower: section 1 is grid column 2, section 2 is grid row 3, and index (2, 1) is cell (3,
    // 2).
    QCOMPARE(m->rowCount(), 19);
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Prefix"));
    QCOMPARE(m->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    QCOMPARE(m->data(m->index(2, 1)).toString(), QStringLiteral("0049"));
    // The about box.
    test::ScriptedPrompt prompt;
    // The answer has to be in place before AboutBox() asks for it.
    prompt.answer(Prompt::Ok);
    g.AboutBox();
    QCOMPARE(prompt.at(0).text, QStringLiteral("Thank You for using RozoRude"));
    QCOMPARE(prompt.at(0).shownTitle(), applicationTitle());
    // ColType needs Cols first.
    RozoRude fresh;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, fresh.ColType(1, 1));
    fresh.setEditEnable(true);
    // The press on a grid without columns passes; the exception comes from the click that follows,
    // with editing on.
    fresh.pressCell(1, 1);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, fresh.gridClick());
}

void TestRozoRude::columnSetUpWalks()
{
    // The statistics grid: 12 x 129 with an up-style button column 11.
    RozoRude g;
    g.setCols(12);
    g.setRows(129);
    // Set before the counter is connected, so this move is not counted. The position differs from
    // where the walk ends, which lets the checks below show that ColType() puts the cursor back.
    g.setCurrentCell(5, 3);
    int enters = 0;
    connect(&g, &RozoRude::EnterCell, this, [&](std::int32_t, std::int32_t, const QString &v) {
        ++enters;
        QVERIFY(v.isEmpty());
    });
    g.ColType(11, RozoRude::ButtonCell, true);
    for (int r = 1; r < 129; ++r) {
        QCOMPARE(g.cellPicture(r, 11), RozoRude::Picture::UpReleased);
        QCOMPARE(g.cellPictureAlignment(r, 11), RozoRude::kCentreCentre);
    }
    QCOMPARE(g.cellPicture(0, 11), RozoRude::Picture::None);
    QCOMPARE(g.Row(), 5);
    QCOMPARE(g.Col(), 3);
    // Rows 1 to 128 give 128 visits and the return to (5,3) one more, 129 in all. The count must
    // be compared here, before the ColType() calls below walk their own columns.
    QCOMPARE(enters, 128 + 1); // every visited cell, and the restore

    // A check column paints "C" ticked and everything else unticked; Rows adds pictures below.
    g.ColType(2, RozoRude::CheckCell);
    g.setTextMatrix(3, 2, QStringLiteral("C"));
    // Setting the text alone does not paint the tick; assigning Rows does. The new row 129 is
    // empty and therefore gets the unticked picture.
    g.setRows(130);
    QCOMPARE(g.cellPicture(3, 2), RozoRude::Picture::Checked);
    QCOMPARE(g.cellPicture(129, 2), RozoRude::Picture::Unchecked);
    // Delete-style when bType is false.
    g.ColType(4, RozoRude::ButtonCell, false);
    QCOMPARE(g.cellPicture(7, 4), RozoRude::Picture::DelReleased);
    QCOMPARE(g.pressedPicture(4), RozoRude::Picture::DelPressed);
}

void TestRozoRude::hiddenColumnsAndRows()
{
    RozoRude g;
    setUp(g, {0, 1, 0, 0});
    g.setColWidth(1, 1500);
    g.setColWidth(2, 800);
    g.setHideCol(2, true);
    QVERIFY(g.HideCol(2));
    g.setHideCol(2, false);
    // The 800 set above is not remembered: column 2 comes back with the 1500 of column 1.
    QCOMPARE(g.colWidth(2), 1500); // the width of the column before it
    g.setColWidth(3, 0);
    QVERIFY(g.HideCol(3));

    // A hidden check column loses its pictures; shown again, only "C" and "U" cells get them.
    g.setTextMatrix(2, 1, QStringLiteral("C"));
    g.setTextMatrix(3, 1, QStringLiteral("U"));
    g.setTextMatrix(4, 1, QStringLiteral("x"));
    g.setCurrentCell(1, 2);
    g.setHideCol(1, true);
    QCOMPARE(g.cellPicture(2, 1), RozoRude::Picture::None);
    // Hiding a check column walks down it to clear the pictures and leaves the cursor on its last
    // cell, (5,1). Unlike the walk in ColType(), it does not return to (1,2).
    QCOMPARE(g.Row(), 5);
    QCOMPARE(g.Col(), 1);
    g.setHideCol(1, false);
    QCOMPARE(g.cellPicture(2, 1), RozoRude::Picture::Checked);
    QCOMPARE(g.cellPicture(3, 1), RozoRude::Picture::Unchecked);
    // "x" gets no picture here, whereas the repaint through Rows would paint it unticked.
    QCOMPARE(g.cellPicture(4, 1), RozoRude::Picture::None);

    g.setRowHeight(2, 400);
    g.setHideRow(3, true);
    QVERIFY(g.HideRow(3));
    QCOMPARE(g.cellPicture(3, 1), RozoRude::Picture::None);
    g.setHideRow(3, false);
    // As with columns, a row shown again takes the height of the one before it, here the 400 of
    // row 2.
    QCOMPARE(g.rowHeight(3), 400);
    QCOMPARE(g.cellPicture(3, 1), RozoRude::Picture::Unchecked);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setHideCol(9, true));
}

void TestRozoRude::refusedCharacters()
{
    RozoRude g;
    setUp(g);
    g.setRefusedCharacters(QStringLiteral(",\r\n"));
    act(g, QStringLiteral("click 2 1"));
    QVERIFY(g.setEditorText(QStringLiteral("0049")));
    // A refused character rejects the whole new text and does not just drop out of it: "1,2"
    // leaves "0049" standing and does not become "12".
    for (const QString &bad : {QStringLiteral("1,2"), QStringLiteral("1\r"), QStringLiteral("1\n2")}) {
        QVERIFY(!g.setEditorText(bad));
        QCOMPARE(g.editorText(), QStringLiteral("0049"));
    }
    act(g, QStringLiteral("key Enter"));
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("0049"));
}

void TestRozoRude::sorting()
{
    RozoRude g;
    g.setCols(3);
    g.setRows(5);
    const QStringList values = {"10", "9", "b", "A"};
    for (int i = 0; i < values.size(); ++i) {
        g.setTextMatrix(i + 1, 1, values[i]);
        // Column 2 keeps the original position, so the result shows that whole rows move and not
        // only the sorted column: "9/1" is the 9 that stood second.
        g.setTextMatrix(i + 1, 2, QString::number(i));
    }
    g.setCurrentCell(1, 1);
    g.setSort(1); // generic ascending: numbers by value, texts letter case ignored
    QStringList got;
    for (int r = 1; r < 5; ++r)
        got << g.TextMatrix(r, 1) + u'/' + g.TextMatrix(r, 2);
    QCOMPARE(got, (QStringList{"9/1", "10/0", "A/3", "b/2"}));
    // A click on the heading sorts when the header sort is on.
    g.SortOnHeaderClick(true, 2);
    g.pressCell(0, 1);
    g.gridClick();
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("b"));
}

void TestRozoRude::showRecord()
{
    // The grid receives only this name and finds the open connection by it. The in-memory database
    // belongs to that one connection, so the grid has to share it to see the table.
    const QString name = QStringLiteral("rozorude-test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (port TEXT, sim TEXT)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES (' 1 ', 'a'), ('12', 'bbbbbbbbbb')")));

        RozoRude g;
        g.setDataName(name);
        g.setAutoFixCol(true);
        g.setAddWidth(30);
        // No records: the grid stays.
        g.setTextMatrix(1, 1, QStringLiteral("kept"));
        g.Show_Record(QStringLiteral("SELECT * FROM t WHERE 0"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));

        g.Show_Record(QStringLiteral("SELECT port, sim FROM t"));
        // Two records and two fields give a 3 x 3 grid, because the heading row and the number
        // column are added.
        QCOMPARE(g.TotalRecord(), 2);
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("No."));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("sim"));
        // The record number is padded with a leading space, while the field text " 1 " loses its
        // spaces.
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral(" 1"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("1")); // trimmed
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("bbbbbbbbbb"));
        QCOMPARE(g.colWidth(0), 500);
        // The longest text in the column has 10 characters at 120 each; the 30 from setAddWidth()
        // and a fixed 100 bring it to 1330.
        QCOMPARE(g.colWidth(2), 10 * 120 + 30 + 100);
        QCOMPARE(g.progressText(), QStringLiteral("100  % Completed"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, g.Show_Record(QStringLiteral("SELECT nonsense FROM nowhere")));
    }
    // The inner block ends first so that the database handle and the query are destroyed by now;
    // Qt warns when a connection is removed while still in use.
    QSqlDatabase::removeDatabase(name);
}

// The guiless main creates only a QCoreApplication, so the code under test must get by without
// widgets.
QTEST_GUILESS_MAIN(TestRozoRude)
#include "tst_rozorude.moc"
