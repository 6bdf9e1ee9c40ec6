// The editable grid on screen: a mouse click opens the text editor over the cell, typed text is
// committed by Enter and dropped by Escape, refused characters never reach the editor, a click in
// the heading opens nothing, a combo cell shows its list over the cell, and the parts have names
// for assistive technology.

#include "controls/rozorude.h"
#include "controls/ui/rozorudewidget.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace halvane;

namespace {

struct Shown {
    RozoRude grid;
    std::unique_ptr<RozoRudeWidget> widget;

    explicit Shown(const QList<int> &types = {})
    {
        grid.setCols(3);
        grid.setRows(6);
        grid.setEditEnable(true);
        grid.setRefusedCharacters(QStringLiteral(",\r\n"));
        grid.setTextMatrix(0, 1, QStringLiteral("Number"));
        for (int r = 1; r < 6; ++r)
            grid.setTextMatrix(r, 1, QStringLiteral("n%1").arg(r));
        for (int c = 0; c < types.size(); ++c)
            grid.ColType(c, types[c]);
        widget = std::make_unique<RozoRudeWidget>(grid);
        widget->setGridName(QStringLiteral("Numbers"));
        widget->resize(400, 300);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    }

    QPoint cellCentre(int row, int col)
    {
        QTableView *v = widget->tableView();
        return v->visualRect(grid.tableModel()->index(row - 1, col - 1)).center();
    }
    void clickCell(int row, int col)
    {
        QTest::mouseClick(widget->tableView()->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    }
};

} // namespace

class TestRozoRudeWidget : public QObject {
    Q_OBJECT

private slots:
    void editByMouseAndKeys();
    void headingClick();
    void comboCell();
    void viewFollowsTheGridShape();
};

void TestRozoRudeWidget::editByMouseAndKeys()
{
    Shown s;
    QStringList events;
    connect(&s.grid, &RozoRude::Click, this, [&] { events << QStringLiteral("Click"); });
    connect(&s.grid, &RozoRude::EnterCell, this,
            [&](std::int32_t r, std::int32_t c, const QString &) { events << QStringLiteral("Enter(%1,%2)").arg(r).arg(c); });

    s.clickCell(3, 1);
    QCOMPARE(events, (QStringList{"Enter(3,1)", "Click"}));
    QLineEdit *editor = s.widget->textEditor();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("n3"));
    QCOMPARE(editor->selectedText(), QStringLiteral("n3"));
    QTableView *v = s.widget->tableView();
    const QRect cell = v->visualRect(s.grid.tableModel()->index(2, 0)).translated(v->viewport()->mapTo(s.widget.get(), QPoint()));
    QCOMPARE(editor->geometry(), cell);
    QVERIFY(!editor->accessibleName().isEmpty());

    // Typing replaces the selection; a comma is refused; Enter writes the cell.
    QTest::keyClicks(editor, QStringLiteral("55,5"));
    QCOMPARE(editor->text(), QStringLiteral("555"));
    QCOMPARE(s.grid.editorText(), QStringLiteral("555"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(s.grid.TextMatrix(3, 1), QStringLiteral("555"));

    // Escape drops what was typed.
    s.clickCell(4, 1);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(s.grid.TextMatrix(4, 1), QStringLiteral("n4"));

    // Down commits and moves; the grid's own keys move the current cell.
    s.clickCell(4, 1);
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(s.grid.TextMatrix(4, 1), QStringLiteral("7"));
    QCOMPARE(s.grid.Row(), 5);
    QVERIFY(!editor->isVisible());
    QTest::keyClick(v, Qt::Key_Up);
    QCOMPARE(s.grid.Row(), 4);
    QTest::keyClick(v, Qt::Key_Return); // Enter in the grid opens the editor again
    QVERIFY(editor->isVisible());
}

void TestRozoRudeWidget::headingClick()
{
    Shown s;
    QHeaderView *h = s.widget->tableView()->horizontalHeader();
    QCOMPARE(h->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
    int clicks = 0;
    connect(&s.grid, &RozoRude::Click, this, [&] { ++clicks; });
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionPosition(0) + 5, h->height() / 2));
    QCOMPARE(clicks, 1);
    QCOMPARE(s.grid.MouseRow(), std::int16_t(0));
    QVERIFY(!s.widget->textEditor()->isVisible());
    QCOMPARE(s.grid.Row(), 1);
}

void TestRozoRudeWidget::comboCell()
{
    Shown s({0, 2});
    s.grid.ComboBoxAddItem(1, QStringLiteral("Block"));
    s.grid.ComboBoxAddItem(1, QStringLiteral("Pass"));
    s.clickCell(2, 1);
    QComboBox *c = s.widget->comboOf(1);
    QVERIFY(c);
    QVERIFY(c->isVisible());
    QCOMPARE(c->currentText(), QStringLiteral("n2"));
    QCOMPARE(c->count(), 2);
    QVERIFY(!c->accessibleName().isEmpty());
    // A pick writes the entry into the cell and closes the list.
    emit c->activated(1);
    QCOMPARE(s.grid.TextMatrix(2, 1), QStringLiteral("Pass"));
    QVERIFY(!c->isVisible());
}

void TestRozoRudeWidget::viewFollowsTheGridShape()
{
    Shown s;
    QTableView *v = s.widget->tableView();
    s.grid.setRows(8); // two rows added at the end, below the fixed row
    QCOMPARE(v->model()->rowCount(), 7);
    s.grid.setRowHeight(7, 450);
    QCOMPARE(v->verticalHeader()->sectionSize(6), 30);
    s.grid.setRowHeight(7, 0);
    QVERIFY(v->isRowHidden(6));
    s.grid.setColWidth(2, 0);
    QVERIFY(v->isColumnHidden(1));
    s.grid.setRows(3);
    QCOMPARE(v->model()->rowCount(), 2);
}

QTEST_MAIN(TestRozoRudeWidget)
#include "tst_rozorudewidget.moc"
