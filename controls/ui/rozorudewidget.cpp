/*
 * Puts a RozoRude on screen: a table view for its cells, a line edit and one combo per column laid
 * over the current cell, and a framed waiting panel. Handlers translate view positions into grid
 * coordinates and call the grid; it answers with signals, and the sync methods copy its state back
 * into the widgets. The table model leaves out the fixed rows and columns, so FixedRows and
 * FixedCols are added or subtracted at each crossing. syncing_ marks the copying back, so that
 * widget signals raised meanwhile are not taken for user input. The grid is held by reference and
 * must outlive the widget, which lends it three callbacks and takes them back on destruction.
 */
#include "controls/ui/rozorudewidget.h"

#include "controls/rozorude.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QPixmap>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QAbstractButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <QValidator>

#include <exception>
#include <functional>

namespace halvane {

// Warnings and above appear by default; lower levels need a logging rule for this category.
Q_LOGGING_CATEGORY(lcGrid, "halvane.controls.grid", QtWarningMsg)

namespace {

constexpr int kTwipsPerPixel = 15;
// The division drops the remainder: 60 twips give 4 pixels, and a width of 1 to 14 twips gives 0,
// which the column and row code treats as hidden.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

// Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 is blue. Bits above the low 24 are
// ignored.
QColor colourOf(std::uint32_t v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Runs one of the grid's entry points from an event handler: a failure inside (a click on a grid
// whose columns were never set, say) is noted and goes no further.
void guarded(const char *what, const std::function<void()> &fn)
{
    // Qt does not support exceptions that leave an event handler, so both catch branches end here
    // instead of rethrowing.
    try {
        fn();
    } catch (const std::exception &e) {
        qCWarning(lcGrid) << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcGrid) << what << "failed";
    }
}

// The text editor takes no character the grid refuses.
class RefusingValidator : public QValidator {
public:
    RefusingValidator(RozoRude &grid, QObject *parent) : QValidator(parent), grid_(grid) {}
    State validate(QString &input, int &) const override
    {
        // Invalid, rather than Intermediate, makes the line edit undo the change at once. A paste
        // is judged as one text, so a single refused character turns away the whole paste.
        return grid_.acceptsText(input) ? Acceptable : Invalid;
    }

private:
    RozoRude &grid_;
};

} // namespace

// ---- The table view -------------------------------------------------------------------------------

class RozoRudeWidget::View : public QTableView {
public:
    View(RozoRude &grid, QWidget *parent) : QTableView(parent), grid_(grid)
    {
        // Selection, in-cell editing and Tab movement are switched off because the grid decides
        // them: the current cell comes from Row and Col, and editing happens in widgets laid over
        // the cell.
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTabKeyNavigation(false);
        // Without tracking, move events arrive only while a button is held, and the grid would
        // lose the pointer position between clicks.
        setMouseTracking(true);
        setCornerButtonEnabled(false);
        if (auto *corner = findChild<QAbstractButton *>())
            corner->setAccessibleName(QStringLiteral("Grid corner"));
        horizontalHeader()->setHighlightSections(false);
        verticalHeader()->setHighlightSections(false);
        // Fixed stops the user from dragging the borders; resizeSection still works from code, and
        // syncAppearance relies on that.
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }

    // View row 0 is the first row below the fixed ones: with FixedRows 1, view row 2 is grid row
    // 3.
    std::int32_t gridRow(const QModelIndex &i) const { return i.row() + grid_.FixedRows(); }
    std::int32_t gridCol(const QModelIndex &i) const { return i.column() + grid_.FixedCols(); }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // The base handler is not called, so the view does not move its own current index on a
        // press. That follows later, when the grid reports currentCellChanged.
        setFocus(Qt::MouseFocusReason);
        const QModelIndex i = indexAt(e->position().toPoint());
        // Remembers that a left press landed on a cell. The release does not look at its position,
        // so a click counts even if the pointer has moved off the cell.
        pressed_ = e->button() == Qt::LeftButton && i.isValid();
        if (pressed_)
            guarded("grid press", [&] { grid_.pressCell(gridRow(i), gridCol(i)); });
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!pressed_ || e->button() != Qt::LeftButton)
            return;
        pressed_ = false;
        guarded("grid click", [&] { grid_.gridClick(); });
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        // Qt sends press, release, double click, release. With pressed_ false, the last release
        // does not become a second click.
        pressed_ = false;
        guarded("grid double click", [&] { grid_.gridDblClick(); });
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // Over empty space the grid keeps the last cell it was told about.
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid())
            grid_.setMousePosition(gridRow(i), gridCol(i));
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // Movement starts from the grid's own cell, not from the view's current index, which stays
        // behind when the grid's cell is in a fixed row or column.
        std::int32_t row = grid_.Row();
        std::int32_t col = grid_.Col();
        const std::int32_t firstRow = grid_.FixedRows();
        const std::int32_t firstCol = grid_.FixedCols();
        // A page is the number of default-height rows that fit: a viewport of 200 pixels with rows
        // of 20 gives 10. The inner max prevents a division by zero, the outer one makes a page at
        // least one row in a very low view.
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            guarded("grid enter", [&] { grid_.gridKeyEnter(); });
            return;
        case Qt::Key_Up: --row; break;
        case Qt::Key_Down: ++row; break;
        case Qt::Key_Left: --col; break;
        case Qt::Key_Right: ++col; break;
        case Qt::Key_PageUp: row -= page; break;
        case Qt::Key_PageDown: row += page; break;
        case Qt::Key_Home: col = firstCol; break;
        case Qt::Key_End: col = grid_.Cols() - 1; break;
        default:
            // An ignored key travels on to the parent widget, so shortcuts handled there still
            // work while the table has the focus.
            e->ignore();
            return;
        }
        // Keeps the keys out of the fixed area and inside the grid. With 30 rows, one of them
        // fixed, Page Up by 10 from row 4 gives -6 and ends at row 1.
        row = std::clamp<std::int32_t>(row, firstRow, grid_.Rows() - 1);
        col = std::clamp<std::int32_t>(col, firstCol, grid_.Cols() - 1);
        guarded("grid move", [&] { grid_.setCurrentCell(row, col); });
    }
    void scrollContentsBy(int dx, int dy) override
    {
        // The base call comes first, so the cells already have their new positions when the grid
        // hears of the scroll.
        QTableView::scrollContentsBy(dx, dy);
        grid_.scrolled();
    }

private:
    RozoRude &grid_;
    bool pressed_ = false;
};

// ---- Cell painting ----------------------------------------------------------------------------------

class RozoRudeWidget::Delegate : public QStyledItemDelegate {
public:
    Delegate(RozoRude &grid, QObject *parent) : QStyledItemDelegate(parent), grid_(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The index counts from the first non-fixed cell, while Row and Col count from the grid's
        // corner.
        const bool current = index.row() + grid_.FixedRows() == grid_.Row()
                             && index.column() + grid_.FixedCols() == grid_.Col();
        if (current) {
            opt.backgroundBrush = colourOf(grid_.colour(RozoRude::BackColorSel));
            opt.palette.setColor(QPalette::Text, colourOf(grid_.colour(RozoRude::ForeColorSel)));
        }
        const auto picture = RozoRude::Picture(index.data(RozoRude::PictureRole).toInt());
        if (picture != RozoRude::Picture::None)
            opt.text.clear(); // the letter stays behind the picture
        QStyledItemDelegate::paint(p, opt, index);
        // Drawn after the base painting, so that the picture lies on top of the cell's background.
        if (picture != RozoRude::Picture::None)
            paintPicture(p, opt, picture);
    }

private:
    static void paintPicture(QPainter *p, const QStyleOptionViewItem &opt, RozoRude::Picture picture)
    {
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        // Leaves a margin of one pixel on each side and stops at 16: a cell of 60 by 17 gives
        // min(15, 58, 16), a box of 15.
        const int side = std::min({opt.rect.height() - 2, opt.rect.width() - 2, 16});
        QRect box(0, 0, side, side);
        box.moveCenter(opt.rect.center());
        QStyleOptionButton b;
        b.rect = box;
        b.palette = opt.palette;
        b.state = QStyle::State_Enabled;
        switch (picture) {
        case RozoRude::Picture::Checked:
        case RozoRude::Picture::Unchecked:
            b.state |= picture == RozoRude::Picture::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, opt.widget);
            break;
        case RozoRude::Picture::UpReleased:
        case RozoRude::Picture::UpPressed:
        case RozoRude::Picture::DelReleased:
        case RozoRude::Picture::DelPressed: {
            const bool pressed =
                picture == RozoRude::Picture::UpPressed || picture == RozoRude::Picture::DelPressed;
            b.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
            style->drawPrimitive(QStyle::PE_PanelButtonBevel, &b, p, opt.widget);
            QStyleOption mark;
            // The mark keeps 3 pixels from each edge, so a box of 15 holds a mark of 9. It shifts
            // one pixel right and down while pressed, along with the sunken bevel.
            mark.rect = box.adjusted(3, 3, -3, -3).translated(pressed ? 1 : 0, pressed ? 1 : 0);
            mark.palette = opt.palette;
            mark.state = QStyle::State_Enabled;
            if (picture == RozoRude::Picture::UpReleased || picture == RozoRude::Picture::UpPressed) {
                style->drawPrimitive(QStyle::PE_IndicatorArrowUp, &mark, p, opt.widget);
            } else {
                // The painter is shared with the cells drawn next, so the pen is put back
                // afterwards.
                p->save();
                p->setPen(QPen(opt.palette.color(QPalette::ButtonText), 1.5));
                p->drawLine(mark.rect.topLeft(), mark.rect.bottomRight());
                p->drawLine(mark.rect.topRight(), mark.rect.bottomLeft());
                p->restore();
            }
            break;
        }
        case RozoRude::Picture::None:
            break;
        }
    }

    RozoRude &grid_;
};

// ---- The widget ---------------------------------------------------------------------------------------

RozoRudeWidget::RozoRudeWidget(RozoRude &grid, QWidget *parent) : QWidget(parent), grid_(grid)
{
    view_ = new View(grid_, this);
    view_->setObjectName(QStringLiteral("MSFlexGrid1"));
    view_->setAccessibleName(tr("Grid"));
    view_->setModel(grid_.tableModel());
    view_->setItemDelegate(new Delegate(grid_, view_));
    // Mouse events reach a header through its viewport, so a filter on the header itself would not
    // see the presses.
    view_->horizontalHeader()->viewport()->installEventFilter(this);
    view_->verticalHeader()->viewport()->installEventFilter(this);
    // Giving the focus to this widget gives it to the table, where the key handling is.
    setFocusProxy(view_);

    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("Text1"));
    editor_->setAccessibleName(tr("Cell editor"));
    editor_->setFrame(false);
    editor_->setValidator(new RefusingValidator(grid_, editor_));
    editor_->installEventFilter(this);
    editor_->hide();
    // textEdited fires for the user's changes only, so putting the old text back with setText does
    // not come round again. The cursor position goes first, so the grid has it when it judges the
    // new text.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (syncing_)
            return;
        grid_.setEditorSelection(editor_->cursorPosition(), 0);
        if (!grid_.setEditorText(text))
            editor_->setText(grid_.editorText());
    });

    progress_ = new QFrame(this);
    progress_->setObjectName(QStringLiteral("Picture1"));
    progress_->setFrameShape(QFrame::Box);
    progress_->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(progress_);
    auto *wait = new QLabel(QStringLiteral("Please Wait ... "), progress_);
    wait->setTextFormat(Qt::PlainText);
    column->addWidget(wait);
    progressLabel_ = new QLabel(progress_);
    progressLabel_->setObjectName(QStringLiteral("Label2"));
    progressLabel_->setTextFormat(Qt::PlainText);
    column->addWidget(progressLabel_);
    progress_->hide();

    // The grid's blocking moments: a pressed button shows for 200 ms, the query loader repaints.
    grid_.buttonHold = [w = QPointer<QWidget>(view_->viewport())] {
        if (w)
            w->repaint();
        // repaint draws at once. A queued update would wait for the event loop, which this sleep
        // holds up, and the pressed picture would not be seen.
        QThread::msleep(200);
    };
    // This delivers waiting user input too, so handlers of this widget can run while the grid is
    // still inside the call.
    grid_.processEvents = [] { QCoreApplication::processEvents(); };
    grid_.measureText = [this](const QString &text) {
        // Measured in pixels with the grid's font and returned in twips: 40 pixels become 600.
        return std::int32_t(QFontMetrics(grid_.Font()).horizontalAdvance(text) * kTwipsPerPixel);
    };

    connect(&grid_, &RozoRude::appearanceChanged, this, &RozoRudeWidget::syncAppearance);
    connect(&grid_, &RozoRude::currentCellChanged, this, &RozoRudeWidget::syncCurrentCell);
    connect(&grid_, &RozoRude::editorStateChanged, this, &RozoRudeWidget::syncEditors);
    connect(&grid_, &RozoRude::progressChanged, this, &RozoRudeWidget::syncProgress);
    // setModel ran earlier, so the view and its headers handle the reset first and this slot then
    // applies the sizes again. Connected before setModel, it would have its sizes lost to the
    // reset.
    connect(grid_.tableModel(), &QAbstractItemModel::modelReset, this, &RozoRudeWidget::syncAppearance);
    // Rows added at the end come with appearanceChanged (their heights are set there).

    syncAppearance();
    syncEditors();
}

RozoRudeWidget::~RozoRudeWidget()
{
    // The grid may live longer than the widget. measureText captures this, so it must not stay
    // callable after destruction.
    grid_.buttonHold = nullptr;
    grid_.processEvents = nullptr;
    grid_.measureText = nullptr;
}

QTableView *RozoRudeWidget::tableView() const
{
    return view_;
}

QComboBox *RozoRudeWidget::comboOf(int col) const
{
    const auto it = combos_.find(col);
    return it == combos_.end() ? nullptr : it->second;
}

QSize RozoRudeWidget::sizeHint() const
{
    // Row-label width plus 8 plus the column widths: labels of 40 pixels and columns of 3000 and
    // 1500 twips give 40 + 8 + 200 + 100 = 348. The scroll bar is added before the cap of 720; the
    // height does not depend on the rows.
    int width = view_->verticalHeader()->width() + 8;
    for (std::int32_t c = grid_.FixedCols(); c < grid_.Cols(); ++c)
        width += px(grid_.colWidth(c));
    return QSize(std::min(width + view_->verticalScrollBar()->sizeHint().width(), 720), 200);
}

void RozoRudeWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grid leaves a strip of 60 twips at the right and the bottom.
    view_->setGeometry(0, 0, std::max(0, width() - px(60)), std::max(0, height() - px(60)));
    // The editors and the waiting panel are placed by hand, not by a layout, so they must be moved
    // after each resize.
    syncEditors();
    syncProgress();
}

void RozoRudeWidget::setGridName(const QString &name)
{
    setAccessibleName(name);
    view_->setAccessibleName(name);
}

// Covers a host that names the control through setAccessibleName directly, without setGridName.
void RozoRudeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The table takes the focus for the control: it carries the control's name.
    if (!accessibleName().isEmpty())
        view_->setAccessibleName(accessibleName());
}

// Copies sizes, colours, font, pointer and scroll bars from the grid in one pass. It runs on each
// appearance change and model reset, so section sizes are compared first and written only where
// they differ, which spares the headers needless layout.
void RozoRudeWidget::syncAppearance()
{
    const std::int32_t fr = grid_.FixedRows();
    const std::int32_t fc = grid_.FixedCols();
    QHeaderView *h = view_->horizontalHeader();
    QHeaderView *v = view_->verticalHeader();
    h->setVisible(fr > 0);
    v->setVisible(fc > 0);
    // The row labels take the width of grid column 0, with at least 16 pixels.
    if (fc > 0)
        v->setFixedWidth(std::max(px(grid_.colWidth(0)), 16));
    const QFontMetrics headingFont(h->font());
    for (std::int32_t c = fc; c < grid_.Cols(); ++c) {
        // A width of 0 hides the column, and the widening below leaves it at 0. Otherwise 900
        // twips are 60 pixels, and a heading of 70 pixels raises that to 84.
        int w = px(grid_.colWidth(c));
        // A heading is never cut: the column is at least as wide as its text on this screen.
        if (w > 0 && fr > 0)
            w = std::max(w, headingFont.horizontalAdvance(grid_.TextMatrix(0, c)) + 14);
        // Hiding or showing comes before the size comparison, because a hidden section reports
        // size 0 whatever width it will return to.
        view_->setColumnHidden(c - fc, w == 0);
        if (w > 0 && h->sectionSize(c - fc) != w)
            h->resizeSection(c - fc, w);
    }
    const int defaultHeight = px(RozoRude::kDefaultRowHeight);
    // A new default resizes the existing rows as well, so it must be set before the loop that
    // gives rows their own heights.
    if (v->defaultSectionSize() != defaultHeight)
        v->setDefaultSectionSize(defaultHeight);
    for (std::int32_t r = fr; r < grid_.Rows(); ++r) {
        const int hgt = px(grid_.rowHeight(r));
        const bool hidden = hgt == 0;
        if (view_->isRowHidden(r - fr) != hidden)
            view_->setRowHidden(r - fr, hidden);
        if (!hidden && v->sectionSize(r - fr) != hgt)
            v->resizeSection(r - fr, hgt);
    }

    // Starts from the view's present palette, so that roles other than Base and Text keep their
    // colours.
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, colourOf(grid_.colour(RozoRude::BackColor)));
    pal.setColor(QPalette::Text, colourOf(grid_.colour(RozoRude::ForeColor)));
    view_->setPalette(pal);
    view_->setShowGrid(grid_.GridLines() != 0);
    view_->setWordWrap(grid_.WordWrap());
    view_->setFont(grid_.Font());
    view_->setEnabled(grid_.GridEnabled());
    view_->setUpdatesEnabled(grid_.Redraw());
    // The control's own surface (outside the grid) takes the chosen pointer; the grid keeps its own.
    switch (grid_.MousePointer()) {
    case 2: setCursor(Qt::CrossCursor); break;
    case 3: setCursor(Qt::IBeamCursor); break;
    case 11: setCursor(Qt::WaitCursor); break;
    case 99:
        // With no icon set, this case falls through and the pointer goes back to the inherited
        // one.
        if (!grid_.MouseIcon().isNull()) {
            setCursor(QCursor(QPixmap::fromImage(grid_.MouseIcon())));
            break;
        }
        [[fallthrough]];
    default: unsetCursor(); break;
    }
    // Bit 1 allows the horizontal bar and bit 2 the vertical: 3 shows both when needed, 0 shows
    // neither.
    const int bars = grid_.ScrollBars();
    view_->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Column widths and row heights may have moved the current cell, so open editors are placed
    // again last.
    syncEditors();
}

void RozoRudeWidget::syncCurrentCell()
{
    // Grid row 3 with one fixed row is model row 2. A current cell in the fixed area gives a
    // negative number and an invalid index, and the view's current index is then left alone.
    const QModelIndex i = grid_.tableModel()->index(grid_.Row() - grid_.FixedRows(), grid_.Col() - grid_.FixedCols());
    if (i.isValid()) {
        // Setting the index can scroll the view, which calls into the grid; syncEditors does
        // nothing while the flag is up.
        syncing_ = true;
        view_->setCurrentIndex(i);
        syncing_ = false;
    }
    // The delegate finds the current cell through Row and Col, so both the old and the new cell
    // need painting, even when the index was invalid.
    view_->viewport()->update();
}

void RozoRudeWidget::placeOverCurrentCell(QWidget *w, bool fullHeight)
{
    const QModelIndex i = grid_.tableModel()->index(grid_.Row() - grid_.FixedRows(), grid_.Col() - grid_.FixedCols());
    // Without a table cell under it, for example with the current cell in the fixed area, the
    // widget has no place and is hidden.
    if (!i.isValid()) {
        w->hide();
        return;
    }
    QRect r = view_->visualRect(i);
    // visualRect counts from the viewport, but the editors are children of this widget. If the
    // headers and frame take 41 by 18 pixels, a cell at (0, 0) lands at (41, 18).
    r.translate(view_->viewport()->mapTo(this, QPoint(0, 0)));
    // The text editor takes the exact cell. A combo may reach below a low row: a row of 17 pixels
    // with a size hint of 24 gives 24.
    if (!fullHeight)
        r.setHeight(std::max(r.height(), w->sizeHint().height()));
    w->setGeometry(r);
}

// Makes the combo of a column the first time it is needed and keeps it, hidden between uses, as a
// child of this widget.
QComboBox *RozoRudeWidget::ensureCombo(int col)
{
    if (QComboBox *c = comboOf(col))
        return c;
    auto *c = new QComboBox(this);
    c->setObjectName(QStringLiteral("Combo1_%1").arg(col));
    c->setAccessibleName(tr("Cell list"));
    // The combo has no line edit until it is editable, so this must come before the calls to
    // lineEdit below.
    c->setEditable(true);
    // Text typed and confirmed with Enter is not added to the list; the items come from the grid.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setValidator(new RefusingValidator(grid_, c));
    c->installEventFilter(this);
    // The keyboard focus may be with the combo or with its line edit, so the filter watches both.
    c->lineEdit()->installEventFilter(this);
    c->hide();
    connect(c, &QComboBox::activated, this, [this, col](int index) {
        if (!syncing_)
            guarded("combo pick", [&] { grid_.comboSelected(col, index); });
    });
    // Unlike textEdited, this signal also fires when code changes the text, hence the check of
    // syncing_ here and the flag around the restoring call.
    connect(c, &QComboBox::editTextChanged, this, [this, col, c](const QString &text) {
        if (syncing_)
            return;
        if (!grid_.setComboText(col, text)) {
            syncing_ = true;
            c->setEditText(grid_.comboText(col));
            syncing_ = false;
        }
    });
    combos_[col] = c;
    return c;
}

void RozoRudeWidget::syncEditors()
{
    // Showing, filling and focusing the editors can raise signals that lead back here; a nested
    // call returns at once.
    if (syncing_)
        return;
    syncing_ = true;
    // The text editor.
    const bool wasVisible = editor_->isVisible();
    if (grid_.editorVisible()) {
        const int limit = grid_.EditTextLenght();
        // A limit of 0 or less means none beyond the line edit's usual 32767. It is set before the
        // text because the line edit cuts text to its limit.
        editor_->setMaxLength(limit > 0 ? limit : 32767);
        // setText moves the cursor to the end, so equal text is left untouched; otherwise the
        // cursor would jump while the user types in the middle.
        if (editor_->text() != grid_.editorText())
            editor_->setText(grid_.editorText());
        editor_->setFont(grid_.Font());
        QPalette pal = editor_->palette();
        pal.setColor(QPalette::Base, colourOf(grid_.colour(RozoRude::BackColor)));
        pal.setColor(QPalette::Text, colourOf(grid_.colour(RozoRude::ForeColor)));
        editor_->setPalette(pal);
        placeOverCurrentCell(editor_, true);
        editor_->show();
        editor_->raise();
        // The grid's selection is applied only as the box opens. Repeating it on later calls would
        // disturb the user's cursor.
        if (!wasVisible)
            editor_->setSelection(grid_.editorSelStart(), grid_.editorSelLength());
        // The grid says where the focus belongs, and it is moved in either direction, but only if
        // it is in the wrong place.
        if (grid_.editorFocused() && !editor_->hasFocus())
            editor_->setFocus(Qt::OtherFocusReason);
        else if (!grid_.editorFocused() && editor_->hasFocus())
            view_->setFocus(Qt::OtherFocusReason);
    } else if (wasVisible) {
        // Read before hiding, since a hidden widget loses the focus and the table would then not
        // receive it.
        const bool hadFocus = editor_->hasFocus();
        editor_->hide();
        if (hadFocus)
            view_->setFocus(Qt::OtherFocusReason);
    }

    // The combos.
    for (std::int32_t col = 0; col < grid_.Cols(); ++col) {
        if (!grid_.comboVisible(col)) {
            // A combo that was never opened is not created just to be hidden.
            if (QComboBox *c = comboOf(col); c && c->isVisible()) {
                const bool hadFocus = c->hasFocus() || c->lineEdit()->hasFocus();
                c->hide();
                if (hadFocus)
                    view_->setFocus(Qt::OtherFocusReason);
            }
            continue;
        }
        QComboBox *c = ensureCombo(col);
        const QStringList items = grid_.comboItems(col);
        QStringList shown;
        for (int i = 0; i < c->count(); ++i)
            shown << c->itemText(i);
        // Refilling clears the edit text and the current item, so it is done only when the list
        // has really changed.
        if (shown != items) {
            c->clear();
            c->addItems(items);
        }
        // Comes after the filling, because clear and addItems change the edit text.
        if (c->currentText() != grid_.comboText(col))
            c->setEditText(grid_.comboText(col));
        c->setFont(grid_.Font());
        // Read before show. Focus and full selection are given only on opening; doing it on each
        // call would select the text the user is typing, and the next key would replace it.
        const bool opening = !c->isVisible();
        placeOverCurrentCell(c, false);
        c->show();
        c->raise();
        if (opening) {
            c->setFocus(Qt::OtherFocusReason);
            c->lineEdit()->selectAll();
        }
    }
    syncing_ = false;
}

void RozoRudeWidget::syncProgress()
{
    // The text sets the panel's size and the size sets its position, so the order matters: a panel
    // of 120 in a width of 400 starts at 140.
    progressLabel_->setText(grid_.progressText());
    progress_->adjustSize();
    progress_->move((width() - progress_->width()) / 2, (height() - progress_->height()) / 2);
    progress_->setVisible(grid_.ViewProgress());
    if (progress_->isVisible())
        progress_->raise();
}

// Offers a key to the grid before the text box sees it. True means the key is used up, false lets
// the box handle it.
bool RozoRudeWidget::editorKey(QKeyEvent *e)
{
    RozoRude::EditorKey key;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = RozoRude::EditorKey::Enter; break;
    case Qt::Key_Escape: key = RozoRude::EditorKey::Escape; break;
    case Qt::Key_Up: key = RozoRude::EditorKey::Up; break;
    case Qt::Key_Down: key = RozoRude::EditorKey::Down; break;
    case Qt::Key_Left: key = RozoRude::EditorKey::Left; break;
    case Qt::Key_Right: key = RozoRude::EditorKey::Right; break;
    default:
        return false;
    }
    // Cursor moves by mouse or arrow key raise no textEdited, so the grid is told the present
    // selection before it judges the key.
    if (editor_->hasSelectedText())
        grid_.setEditorSelection(editor_->selectionStart(), std::int32_t(editor_->selectedText().size()));
    else
        grid_.setEditorSelection(editor_->cursorPosition(), 0);
    guarded("editor key", [&] { grid_.editorKeyDown(key); });
    // The key closed the editor, so it must not go on to the hidden box.
    if (!grid_.editorVisible())
        return true;
    // Still open: Left and Right go on to the text box (after the grid's own selection change).
    if (key == RozoRude::EditorKey::Left || key == RozoRude::EditorKey::Right) {
        // The grid may have changed the selection, so it is copied back before the box moves the
        // cursor. With the cursor at 3 and the grid leaving it there, Left then ends at 2.
        if (grid_.editorSelLength() > 0)
            editor_->setSelection(grid_.editorSelStart(), grid_.editorSelLength());
        else
            editor_->setCursorPosition(grid_.editorSelStart());
        return false;
    }
    // Enter, Escape, Up and Down stop here even when the editor stays open.
    return true;
}

bool RozoRudeWidget::comboKey(int col, QKeyEvent *e)
{
    // All other keys stay with the combo, which handles typing and moving through its list itself.
    if (e->key() != Qt::Key_Escape)
        return false;
    guarded("combo escape", [&] { grid_.comboEscape(col); });
    return true;
}

// Returning true ends the event here; false from the key helpers passes it on to the widget.
bool RozoRudeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent *>(event));

    for (const auto &[col, combo] : combos_) {
        if ((watched == combo || watched == combo->lineEdit()) && event->type() == QEvent::KeyPress)
            return comboKey(col, static_cast<QKeyEvent *>(event));
    }

    // The heading row and the row-label column: a press there only tells the grid where the
    // mouse is; the release is the grid's click.
    const bool horizontal = watched == view_->horizontalHeader()->viewport();
    const bool vertical = watched == view_->verticalHeader()->viewport();
    if (horizontal || vertical) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *m = static_cast<QMouseEvent *>(event);
            // Other buttons are swallowed, so the header does not act on them either.
            if (m->button() != Qt::LeftButton)
                return true;
            view_->setFocus(Qt::MouseFocusReason);
            const QPoint pos = m->position().toPoint();
            if (horizontal) {
                const int section = view_->horizontalHeader()->logicalIndexAt(pos);
                // The heading row is reported as grid row 0, and a press beyond the last section
                // as column -1. With one fixed column, section 2 is reported as (0, 3).
                grid_.setMousePosition(0, section < 0 ? -1 : section + grid_.FixedCols());
            } else {
                const int section = view_->verticalHeader()->logicalIndexAt(pos);
                // The mirror case: the column is 0 and the row is the section plus the fixed rows,
                // or -1 below the last row.
                grid_.setMousePosition(section < 0 ? -1 : section + grid_.FixedRows(), 0);
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                guarded("heading click", [&] { grid_.gridClick(); });
            // Swallowed like the press, so the header sees neither half of a click and does no
            // section handling of its own.
            return true;
        case QEvent::MouseButtonDblClick:
            guarded("heading double click", [&] { grid_.gridDblClick(); });
            return true;
        // Other header events, such as painting and pointer moves, go on to the header as usual.
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace halvane
