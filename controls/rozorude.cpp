// The editable grid's cells, editors and events. Every state change of an editor or a cell goes
// through here, in the order the events promise; the widget only shows it.

#include "controls/rozorude.h"

#include "model/prompt.h"
#include "model/textrules.h"

#include <QColor>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace halvane {

namespace {

QString pictureKey(std::int32_t col)
{
    return QString::number(col);
}

// -1, 0 or 1 as a sorts before, with or after b under a flex grid sort kind.
int compareForSort(const QString &a, const QString &b, std::int32_t kind)
{
    auto sign = [](double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
    constexpr auto kExp = text::Exponent::Allowed;
    switch (kind) {
    case 1: // generic ascending
    case 2: // generic descending
        // One text that is not a number makes the pair compare as text: "10" sorts after "9", but
        // before "9a", because '1' comes before '9'.
        if (text::isNumberText(a, kExp) && text::isNumberText(b, kExp))
            return sign(text::val(a) - text::val(b));
        return sign(QString::compare(a, b, Qt::CaseInsensitive));
    case 3: // numeric ascending
    case 4: // numeric descending
        return sign(text::val(a) - text::val(b));
    case 5: // string ascending, letter case ignored
    case 6:
        return sign(QString::compare(a, b, Qt::CaseInsensitive));
    case 7: // string ascending
    case 8:
        return sign(QString::compare(a, b, Qt::CaseSensitive));
    default:
        // An unknown kind makes all texts equal. The result here ignores direction; sortRows()
        // reverses its test for the even kinds.
        return 0;
    }
}

QColor toColor(std::uint32_t v)
{
    // Red sits in the lowest byte, so 0x6A240A gives red 10, green 36 and blue 106.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

Qt::Alignment toQtAlignment(std::int32_t a)
{
    // Flex grid alignments: 0-2 left (top, centre, bottom), 3-5 centre, 6-8 right, 9 general.
    switch (a) {
    case 0: return Qt::AlignLeft | Qt::AlignTop;
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 2: return Qt::AlignLeft | Qt::AlignBottom;
    case 3: return Qt::AlignHCenter | Qt::AlignTop;
    case 4: return Qt::AlignCenter;
    case 5: return Qt::AlignHCenter | Qt::AlignBottom;
    case 6: return Qt::AlignRight | Qt::AlignTop;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    case 8: return Qt::AlignRight | Qt::AlignBottom;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// ---- The table model the view shows -------------------------------------------------------------

class RozoRude::Model : public QAbstractTableModel {
public:
    explicit Model(RozoRude &grid) : grid_(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The view holds the rows after the fixed ones: 10 rows with 1 fixed give 9. A valid
        // parent gets 0 because table cells have no children.
        return parent.isValid() ? 0 : std::max(0, grid_.rows_ - grid_.fixedRows_);
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(0, grid_.cols_ - grid_.fixedCols_);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // View indexes start after the fixed part, so with 1 fixed row view row 0 is grid row 1.
        // cellChanged() and rangeChanged() convert the other way.
        const std::int32_t r = index.row() + grid_.fixedRows_;
        const std::int32_t c = index.column() + grid_.fixedCols_;
        if (!grid_.inGrid(r, c))
            return {};
        const Cell &cell = grid_.cell(r, c);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return cell.text;
        case Qt::TextAlignmentRole:
            return int(toQtAlignment(cell.alignment));
        case Qt::ForegroundRole:
            return toColor(cell.foreColor.value_or(grid_.colours_[ForeColor]));
        case Qt::BackgroundRole:
            return toColor(grid_.colours_[BackColor]);
        case Qt::FontRole:
            return grid_.font_;
        case PictureRole:
            return int(cell.picture);
        case PictureAlignmentRole:
            return int(cell.pictureAlignment);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        if (orientation == Qt::Horizontal) {
            const std::int32_t c = section + grid_.fixedCols_;
            // Column titles come from grid row 0 alone, even when several rows are fixed, and
            // without a fixed row there are none. The other branch treats column 0 the same way.
            if (grid_.fixedRows_ > 0 && grid_.inGrid(0, c))
                return grid_.cell(0, c).text;
        } else {
            const std::int32_t r = section + grid_.fixedRows_;
            if (grid_.fixedCols_ > 0 && grid_.inGrid(r, 0))
                return grid_.cell(r, 0).text;
        }
        return {};
    }

    void cellChanged(std::int32_t r, std::int32_t c)
    {
        const int vr = r - grid_.fixedRows_;
        const int vc = c - grid_.fixedCols_;
        // A cell that lies in both a fixed row and a fixed column has no view index and no header
        // section, so it sends no signal.
        if (vr >= 0 && vc >= 0) {
            const QModelIndex i = index(vr, vc);
            emit dataChanged(i, i);
        } else if (r < grid_.fixedRows_ && vc >= 0) {
            emit headerDataChanged(Qt::Horizontal, vc, vc);
        } else if (c < grid_.fixedCols_ && vr >= 0) {
            emit headerDataChanged(Qt::Vertical, vr, vr);
        }
    }
    void rangeChanged(std::int32_t r1, std::int32_t r2, std::int32_t c1, std::int32_t c2)
    {
        // The range may begin in the fixed part. With 1 fixed row, rows 0 to 3 become view rows 0
        // to 2 plus the header, while row 0 alone gives vr2 = -1 and skips the cells. The caller
        // must have cut the range to the grid.
        const int vr1 = std::max(0, r1 - grid_.fixedRows_);
        const int vr2 = r2 - grid_.fixedRows_;
        const int vc1 = std::max(0, c1 - grid_.fixedCols_);
        const int vc2 = c2 - grid_.fixedCols_;
        if (vr2 >= vr1 && vc2 >= vc1)
            emit dataChanged(index(vr1, vc1), index(vr2, vc2));
        if (r1 < grid_.fixedRows_ && vc2 >= vc1)
            emit headerDataChanged(Qt::Horizontal, vc1, vc2);
        if (c1 < grid_.fixedCols_ && vr2 >= vr1)
            emit headerDataChanged(Qt::Vertical, vr1, vr2);
    }
    void allChanged()
    {
        beginResetModel();
        endResetModel();
    }
    // Exposed for RozoRude::resize.
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

private:
    RozoRude &grid_;
};

// ---- Construction ---------------------------------------------------------------------------------

RozoRude::RozoRude(QObject *parent) : QObject(parent), model_(std::make_unique<Model>(*this))
{
    colours_[BackColor] = 0xFFFFFF;
    colours_[BackColorBkg] = 0x808080;
    colours_[BackColorFixed] = 0xD8E9EC;
    colours_[BackColorSel] = 0x6A240A;
    colours_[ForeColor] = 0x000000;
    colours_[ForeColorFixed] = 0x000000;
    colours_[ForeColorSel] = 0xFFFFFF;
    colours_[GridColor] = 0xC0C0C0;
    colours_[GridColorFixed] = 0x000000;
    cells_.resize(rows_ * cols_);
    colWidths_.fill(kDefaultColWidth, cols_);
    rowHeights_.fill(kDefaultRowHeight, rows_);
    combos_.resize(1); // combo 0 exists from the start
}

// Defaulted here because destroying the unique_ptr needs the full definition of Model, which
// stands above.
RozoRude::~RozoRude() = default;

QAbstractTableModel *RozoRude::tableModel() const
{
    return model_.get();
}

// ---- Cells ------------------------------------------------------------------------------------------

bool RozoRude::inGrid(std::int32_t row, std::int32_t col) const
{
    return row >= 0 && row < rows_ && col >= 0 && col < cols_;
}

// Cells lie row after row, so with 4 columns cell (2, 3) is element 11. The position is not
// checked; the caller must know it is inside the grid. The reference ends when cells_ is resized
// or replaced, so fetch it again after anything that can run a host's handler.
RozoRude::Cell &RozoRude::cell(std::int32_t row, std::int32_t col)
{
    return cells_[qsizetype(row) * cols_ + col];
}

const RozoRude::Cell &RozoRude::cell(std::int32_t row, std::int32_t col) const
{
    return cells_[qsizetype(row) * cols_ + col];
}

const RozoRude::Cell &RozoRude::checkedCell(std::int32_t row, std::int32_t col) const
{
    if (!inGrid(row, col))
        throw std::out_of_range("RozoRude: cell outside the grid");
    return cell(row, col);
}

void RozoRude::cellChanged(std::int32_t row, std::int32_t col)
{
    model_->cellChanged(row, col);
}

QString RozoRude::TextMatrix(std::int32_t row, std::int32_t col) const
{
    return checkedCell(row, col).text;
}

void RozoRude::setTextMatrix(std::int32_t row, std::int32_t col, const QString &text)
{
    // A write the grid refuses (outside it) is dropped without a word.
    if (!inGrid(row, col))
        return;
    Cell &c = cell(row, col);
    if (c.text == text)
        return;
    c.text = text;
    cellChanged(row, col);
}

void RozoRude::fillRange(std::int32_t row1, std::int32_t row2, std::int32_t col1, std::int32_t col2,
                         const QString &text)
{
    // Bounds beyond the grid are cut: -1 to 99 on a 10-row grid fills rows 0 to 9. The cells are
    // written without a signal each, and one rangeChanged() reports them together.
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, rows_ - 1);
    col2 = std::min(col2, cols_ - 1);
    if (row1 > row2 || col1 > col2)
        return;
    for (std::int32_t r = row1; r <= row2; ++r) {
        for (std::int32_t c = col1; c <= col2; ++c)
            cell(r, c).text = text;
    }
    model_->rangeChanged(row1, row2, col1, col2);
}

RozoRude::Picture RozoRude::cellPicture(std::int32_t row, std::int32_t col) const
{
    return checkedCell(row, col).picture;
}

std::int32_t RozoRude::cellPictureAlignment(std::int32_t row, std::int32_t col) const
{
    return checkedCell(row, col).pictureAlignment;
}

std::optional<std::uint32_t> RozoRude::cellForeColor(std::int32_t row, std::int32_t col) const
{
    return checkedCell(row, col).foreColor;
}

std::int32_t RozoRude::cellAlignment(std::int32_t row, std::int32_t col) const
{
    return checkedCell(row, col).alignment;
}

QString RozoRude::Text() const
{
    return TextMatrix(row_, col_);
}

void RozoRude::setText(const QString &text)
{
    setTextMatrix(row_, col_, text);
}

// ---- Shape ------------------------------------------------------------------------------------------

void RozoRude::resize(std::int32_t rows, std::int32_t cols)
{
    if (rows == rows_ && cols == cols_)
        return;
    const std::int32_t oldRows = rows_;
    if (cols == cols_) {
        // Rows added or removed at the end: the cells are row after row, so they keep their places.
        const int oldView = std::max(0, oldRows - fixedRows_);
        // The model has to be told view rows, not grid rows. With 1 fixed row, growing from 3 to 5
        // rows takes the view from 2 to 4 and inserts view rows 2 to 3. If both counts are equal,
        // the change touched no view row and no signal is sent.
        const int newView = std::max(0, rows - fixedRows_);
        if (newView > oldView)
            model_->beginInsertRows(QModelIndex(), oldView, newView - 1);
        else if (newView < oldView)
            model_->beginRemoveRows(QModelIndex(), newView, oldView - 1);
        // Qt requires the data and the row count to change between the begin and end calls, so
        // rows_ must not be set earlier or later than this block does.
        cells_.resize(qsizetype(rows) * cols);
        rowHeights_.resize(rows);
        for (std::int32_t r = oldRows; r < rows; ++r)
            rowHeights_[r] = kDefaultRowHeight;
        rows_ = rows;
        if (newView > oldView)
            model_->endInsertRows();
        else if (newView < oldView)
            model_->endRemoveRows();
    } else {
        // A new column count shifts the cells, because the index is row times columns plus column.
        // They are therefore moved one by one into a new vector, under a full model reset.
        model_->beginResetModel();
        QVector<Cell> next(qsizetype(rows) * cols);
        const std::int32_t keepRows = std::min(rows, rows_);
        const std::int32_t keepCols = std::min(cols, cols_);
        // cell() still has to index with the old cols_ here, so cols_ must not be updated before
        // this loop is done.
        for (std::int32_t r = 0; r < keepRows; ++r) {
            for (std::int32_t c = 0; c < keepCols; ++c)
                next[qsizetype(r) * cols + c] = std::move(cell(r, c));
        }
        cells_ = std::move(next);
        const std::int32_t oldCols = cols_;
        colWidths_.resize(cols);
        for (std::int32_t c = oldCols; c < cols; ++c)
            colWidths_[c] = kDefaultColWidth;
        rowHeights_.resize(rows);
        for (std::int32_t r = oldRows; r < rows; ++r)
            rowHeights_[r] = kDefaultRowHeight;
        rows_ = rows;
        cols_ = cols;
        model_->endResetModel();
    }
    // The current cell stays inside the grid (below the fixed rows when there is such a row).
    auto clamp = [](std::int32_t v, std::int32_t fixed, std::int32_t count) {
        if (v < count)
            return v;
        return count > fixed ? count - 1 : std::max(0, count - 1);
    };
    // A plain assignment, so a shrinking grid raises no LeaveCell or EnterCell. With row_ at 4, a
    // resize to 3 rows leaves it at 2.
    row_ = clamp(row_, fixedRows_, rows_);
    col_ = clamp(col_, fixedCols_, cols_);
    rowSel_ = std::min(rowSel_, rows_ - 1);
    colSel_ = std::min(colSel_, cols_ - 1);
    emit appearanceChanged();
}

// Resets every column to TextCell, even when n is the present count, so ColType() has to be called
// after this. combos_ grows with the grid but does not shrink with it.
void RozoRude::setCols(std::int32_t n)
{
    if (n < fixedCols_ || n < 1)
        throw std::out_of_range("RozoRude: Cols");
    resize(rows_, n);
    types_ = QVector<std::int32_t>(n, TextCell);
    columnsReady_ = true;
    // Every column has a combo of its own; the ones that exist keep their lists.
    if (combos_.size() < n)
        combos_.resize(n);
}

void RozoRude::setRows(std::int32_t n)
{
    if (n < fixedRows_ || n < 1)
        throw std::out_of_range("RozoRude: Rows");
    resize(n, cols_);
    // Gives check cells in new rows their box. The walk moves the current cell and so raises cell
    // events.
    checkRepaint();
}

void RozoRude::setFixedRows(std::int32_t n)
{
    if (n < 0 || n >= rows_)
        throw std::out_of_range("RozoRude: FixedRows");
    model_->beginResetModel();
    fixedRows_ = n;
    model_->endResetModel();
    emit appearanceChanged();
}

void RozoRude::setFixedCols(std::int32_t n)
{
    if (n < 0 || n >= cols_)
        throw std::out_of_range("RozoRude: FixedCols");
    model_->beginResetModel();
    fixedCols_ = n;
    model_->endResetModel();
    emit appearanceChanged();
}

void RozoRude::setColWidth(std::int32_t col, std::int32_t twips)
{
    if (col < 0 || col >= cols_)
        throw std::out_of_range("RozoRude: ColWidth");
    // Negative widths become 0, which HideCol() reads as hidden.
    colWidths_[col] = std::max(0, twips);
    emit appearanceChanged();
}

std::int32_t RozoRude::colWidth(std::int32_t col) const
{
    if (col < 0 || col >= cols_)
        throw std::out_of_range("RozoRude: ColWidth");
    return colWidths_[col];
}

void RozoRude::setRowHeight(std::int32_t row, std::int32_t twips)
{
    if (row < 0 || row >= rows_)
        throw std::out_of_range("RozoRude: RowHeight");
    rowHeights_[row] = std::max(0, twips);
    emit appearanceChanged();
}

std::int32_t RozoRude::rowHeight(std::int32_t row) const
{
    if (row < 0 || row >= rows_)
        throw std::out_of_range("RozoRude: RowHeight");
    return rowHeights_[row];
}

bool RozoRude::HideCol(std::int32_t col) const
{
    return colWidth(col) == 0;
}

// Hiding a check or button column removes its pictures but keeps the text, from which showing
// rebuilds them: "U" is an unchecked box or released button, "C" a checked box, "P" a pressed
// button. The walk goes through moveTo(), so it raises the cell events, and the current cell is
// left at the last one visited.
void RozoRude::setHideCol(std::int32_t col, bool hide)
{
    colWidth(col); // a column outside the grid fails here
    const std::int32_t type = colType(col);
    if (hide) {
        if (type == CheckCell || type == ButtonCell) {
            for (std::int32_t r = 1; r < rows_; ++r) {
                moveTo(r, col);
                cell(r, col).picture = Picture::None;
                cellChanged(r, col);
            }
        }
        setColWidth(col, 0);
        return;
    }
    if (type == CheckCell || type == ButtonCell) {
        for (std::int32_t r = 1; r < rows_; ++r) {
            moveTo(r, col);
            // Fetched after moveTo(), because a handler of its events could resize the grid and
            // end the reference.
            Cell &c = cell(r, col);
            if (type == CheckCell) {
                if (c.text == u"U")
                    c.picture = Picture::Unchecked;
                else if (c.text == u"C")
                    c.picture = Picture::Checked;
            } else {
                if (c.text == u"U")
                    c.picture = releasedPicture(col);
                else if (c.text == u"P")
                    c.picture = pressedPicture(col);
            }
            cellChanged(r, col);
        }
    }
    // The width of the column before it (a first column, which no host hides, takes the default).
    setColWidth(col, col > 0 ? colWidths_[col - 1] : kDefaultColWidth);
}

bool RozoRude::HideRow(std::int32_t row) const
{
    return rowHeight(row) == 0;
}

void RozoRude::setHideRow(std::int32_t row, bool hide)
{
    rowHeight(row); // a row outside the grid fails here
    // Makes the row current even when it has no check or button cell to walk. Leaving another cell
    // writes an open editor into that cell first.
    moveTo(row, col_);
    for (std::int32_t c = 1; c < cols_; ++c) {
        const std::int32_t type = colType(c);
        if (type != CheckCell && type != ButtonCell)
            continue;
        moveTo(row, c);
        Cell &cl = cell(row, c);
        if (hide) {
            cl.picture = Picture::None;
        } else if (type == CheckCell) {
            if (cl.text == u"U")
                cl.picture = Picture::Unchecked;
            else if (cl.text == u"C")
                cl.picture = Picture::Checked;
        } else {
            if (cl.text == u"U")
                cl.picture = releasedPicture(c);
            else if (cl.text == u"P")
                cl.picture = pressedPicture(c);
        }
        cellChanged(row, c);
    }
    // A shown row copies the height of the row above, since its former height is not stored.
    setRowHeight(row, hide ? 0 : (row > 0 ? rowHeights_[row - 1] : kDefaultRowHeight));
}

// ---- Current cell -----------------------------------------------------------------------------------

void RozoRude::moveTo(std::int32_t row, std::int32_t col)
{
    if (!inGrid(row, col))
        throw std::out_of_range("RozoRude: current cell outside the grid");
    // Moving to the current cell collapses the selection onto it, raises no event and leaves an
    // open editor open.
    if (row == row_ && col == col_) {
        rowSel_ = row;
        colSel_ = col;
        return;
    }
    // Has to run while row_ and col_ still name the old cell, because the open editor's text goes
    // there.
    leaveCurrentCell();
    row_ = row;
    col_ = col;
    rowSel_ = row;
    colSel_ = col;
    // Names the combo that the next leave or commit looks at. It is set before the events, so
    // handlers see the new cell complete.
    currentColumn_ = colSel_;
    emit currentCellChanged();
    emit EnterCell(rowSel_, colSel_, QString());
    emit RowColChange();
}

void RozoRude::setRow(std::int32_t row)
{
    moveTo(row, col_);
}

void RozoRude::setCol(std::int32_t col)
{
    moveTo(row_, col);
}

void RozoRude::setCurrentCell(std::int32_t row, std::int32_t col)
{
    moveTo(row, col);
}

void RozoRude::setRowsel(std::int32_t row)
{
    if (row < 0 || row >= rows_)
        throw std::out_of_range("RozoRude: Rowsel");
    rowSel_ = row;
}

void RozoRude::setColsel(std::int32_t col)
{
    if (col < 0 || col >= cols_)
        throw std::out_of_range("RozoRude: Colsel");
    colSel_ = col;
}

void RozoRude::leaveCurrentCell()
{
    // An open editor is written into the cell being left, before the host hears of the move.
    if (editor_.visible) {
        // Hidden before the text is written, so a handler that moves again finds no open editor
        // and does not write twice.
        editor_.visible = false;
        editor_.focused = false;
        setTextMatrix(row_, col_, editor_.text);
        emit editorStateChanged();
    }
    if (currentColumn_ >= 0 && currentColumn_ < combos_.size() && combos_[currentColumn_].visible) {
        // Copied because the combo is emptied below. That raises CellComboBoxChange, by which time
        // the cell already holds the text.
        const QString text = combos_[currentColumn_].text;
        setTextMatrix(row_, col_, text);
        setComboTextInternal(currentColumn_, QString());
        combos_[currentColumn_].visible = false;
        emit editorStateChanged();
    }
    emit LeaveCell();
}

// ---- Column types and combos --------------------------------------------------------------------------

void RozoRude::requireTypes(std::int32_t col) const
{
    // setCols() is what fills types_. Without it this throws, where colType() answers TextCell.
    if (!types_ || col < 0 || col >= types_->size())
        throw std::out_of_range("RozoRude: column type");
}

std::int32_t RozoRude::colType(std::int32_t col) const
{
    if (!types_ || col < 0 || col >= types_->size())
        return TextCell;
    return types_->at(col);
}

void RozoRude::ColType(std::int32_t colNumber, std::int32_t eType, std::optional<bool> bType)
{
    requireTypes(colNumber);
    (*types_)[colNumber] = eType;
    // Check and button columns need pictures in the rows that already exist; text and combo cells
    // show their text as it is.
    if (eType == CheckCell)
        checkRepaint();
    else if (eType == ButtonCell)
        buttonColumnSetup(colNumber, bType.value_or(false));
}

RozoRude::Combo &RozoRude::combo(std::int32_t col)
{
    if (col < 0 || col >= combos_.size())
        throw std::out_of_range("RozoRude: no combo for this column");
    return combos_[col];
}

const RozoRude::Combo &RozoRude::combo(std::int32_t col) const
{
    if (col < 0 || col >= combos_.size())
        throw std::out_of_range("RozoRude: no combo for this column");
    return combos_[col];
}

void RozoRude::ComboBoxAddItem(std::int32_t col, const QString &item)
{
    Combo &c = combo(col);
    c.items.append(item);
    // items and itemData run in parallel. Each change of one has to be made to the other, or the
    // numbers slip to different entries.
    c.itemData.append(0);
    emit editorStateChanged();
}

void RozoRude::ComboBoxClear(std::int32_t col)
{
    Combo &c = combo(col);
    c.items.clear();
    c.itemData.clear();
    c.listIndex = -1;
    emit editorStateChanged();
}

void RozoRude::ComboBoxRemoveItem(std::int32_t col, std::int32_t index)
{
    Combo &c = combo(col);
    if (index < 0 || index >= c.items.size())
        throw std::out_of_range("RozoRude: combo entry");
    c.items.removeAt(index);
    c.itemData.removeAt(index);
    // The selection stays with its entry: with entry 3 selected, removing entry 1 makes it 2, and
    // removing entry 3 gives -1.
    if (c.listIndex == index)
        c.listIndex = -1;
    else if (c.listIndex > index)
        --c.listIndex;
    emit editorStateChanged();
}

std::int32_t RozoRude::ComboBoxListCount(std::int32_t col) const
{
    return std::int32_t(combo(col).items.size());
}

std::int32_t RozoRude::ComboBoxListIndex(std::int32_t col) const
{
    return combo(col).listIndex;
}

void RozoRude::setComboBoxListIndex(std::int32_t col, std::int32_t index)
{
    const Combo &c = combo(col);
    if (index < -1 || index >= c.items.size())
        throw std::out_of_range("RozoRude: combo entry");
    // -1 drops the selection and keeps the text. Any other index goes through comboSelected() and
    // acts like a pick from the list, click event included.
    if (index < 0) {
        combo(col).listIndex = -1;
        emit editorStateChanged();
        return;
    }
    comboSelected(col, index);
}

std::int32_t RozoRude::ComboBoxItemData(std::int32_t col, std::int32_t index) const
{
    const Combo &c = combo(col);
    if (index < 0 || index >= c.itemData.size())
        throw std::out_of_range("RozoRude: combo entry");
    return c.itemData.at(index);
}

void RozoRude::setComboBoxItemData(std::int32_t col, std::int32_t index, std::int32_t data)
{
    Combo &c = combo(col);
    if (index < 0 || index >= c.itemData.size())
        throw std::out_of_range("RozoRude: combo entry");
    c.itemData[index] = data;
}

QStringList RozoRude::comboItems(std::int32_t col) const
{
    return combo(col).items;
}

bool RozoRude::comboVisible(std::int32_t col) const
{
    return col >= 0 && col < combos_.size() && combos_[col].visible;
}

QString RozoRude::comboText(std::int32_t col) const
{
    return combo(col).text;
}

void RozoRude::setComboTextInternal(std::int32_t col, const QString &text)
{
    Combo &c = combo(col);
    // Emptying an empty combo is therefore silent. The event carries col_, the current column,
    // which can differ from col, as when Clear() goes through all combos.
    if (c.text == text)
        return;
    c.text = text;
    emit editorStateChanged();
    emit CellComboBoxChange(col_);
}

bool RozoRude::setComboText(std::int32_t col, const QString &text)
{
    if (!acceptsText(text))
        return false;
    setComboTextInternal(col, text);
    return true;
}

void RozoRude::comboSelected(std::int32_t col, std::int32_t index)
{
    Combo &picked = combo(col);
    if (index >= 0 && index < picked.items.size()) {
        picked.listIndex = index;
        setComboTextInternal(col, picked.items.at(index));
    }
    // Commits the combo that is open at the current cell. If it showed "A" and "B" is picked from
    // it, the first change event comes with "B", the cell becomes "B", emptying the combo raises a
    // second change event, and the click event then reports "B". With no open combo the cell keeps
    // its text.
    if (currentColumn_ >= 0 && currentColumn_ < combos_.size() && combos_[currentColumn_].visible) {
        setTextMatrix(row_, col_, combos_[currentColumn_].text);
        setComboTextInternal(currentColumn_, QString());
        combos_[currentColumn_].visible = false;
        emit editorStateChanged();
    }
    emit CellComboBoxClick(col_, inGrid(row_, col_) ? cell(row_, col_).text : QString());
}

void RozoRude::comboEscape(std::int32_t col)
{
    Combo &c = combo(col);
    if (!c.visible)
        return;
    // The combo keeps its text, but once it is hidden no commit writes that text, so the cell
    // stays as it was. openCombo() loads the cell's text again.
    c.visible = false;
    emit editorStateChanged();
}

RozoRude::Picture RozoRude::releasedPicture(std::int32_t col) const
{
    return released_.value(pictureKey(col), Picture::None);
}

RozoRude::Picture RozoRude::pressedPicture(std::int32_t col) const
{
    return pressed_.value(pictureKey(col), Picture::None);
}

// ---- Switches and pass-through properties -------------------------------------------------------------

void RozoRude::setEditTextLenght(std::int32_t n)
{
    // Lowering the limit does not cut a text the editor already holds.
    editTextLenght_ = std::max(0, n);
    emit editorStateChanged();
}

void RozoRude::SortOnHeaderClick(bool sortOn, std::int32_t newValue)
{
    headerSort_ = sortOn;
    headerSortKind_ = newValue;
}

bool RozoRude::acceptsText(const QString &text) const
{
    // One refused character rejects the whole text; nothing is filtered out. setTextMatrix() does
    // not ask this.
    for (const QChar ch : refused_) {
        if (text.contains(ch))
            return false;
    }
    return true;
}

void RozoRude::setRedraw(bool on)
{
    redraw_ = on;
    emit appearanceChanged();
}

void RozoRude::setGridEnabled(bool on)
{
    gridEnabled_ = on;
    // Switching either way discards the editor's text. Switching off closes the editor and the
    // combo without writing them into the cell.
    editor_.text.clear();
    if (!on) {
        editor_.visible = false;
        editor_.focused = false;
        if (currentColumn_ >= 0 && currentColumn_ < combos_.size())
            combos_[currentColumn_].visible = false; // it keeps its text
    }
    emit editorStateChanged();
    emit appearanceChanged();
}

void RozoRude::setViewProgress(bool on)
{
    viewProgress_ = on;
    emit progressChanged();
}

void RozoRude::setWordWrap(bool on)
{
    wordWrap_ = on;
    emit appearanceChanged();
}

void RozoRude::setGridLines(std::int32_t v)
{
    gridLines_ = v;
    emit appearanceChanged();
}

void RozoRude::setScrollBars(std::int32_t v)
{
    scrollBars_ = v;
    emit appearanceChanged();
}

void RozoRude::setMousePointer(std::int32_t v)
{
    mousePointer_ = v;
    emit appearanceChanged();
}

void RozoRude::setMouseIcon(const QImage &picture)
{
    mouseIcon_ = picture;
    emit appearanceChanged();
}

void RozoRude::AboutBox()
{
    prompts().message({aboutText(), QString(), Prompt::Icon::None, Prompt::OkOnly, Prompt::Ok});
}

void RozoRude::setFont(const QFont &f)
{
    font_ = f;
    model_->allChanged();
    emit appearanceChanged();
}

void RozoRude::setColour(ColourRole role, std::uint32_t value)
{
    if (role < 0 || role >= ColourRoles)
        throw std::out_of_range("RozoRude: colour");
    // Drops the top byte. The view gets the colours through data(), so the reset is what makes it
    // fetch them again.
    colours_[role] = value & 0xFFFFFF;
    model_->allChanged();
    emit appearanceChanged();
}

void RozoRude::setSort(std::int32_t kind)
{
    // An open editor is dropped and not written, as the sort can put another row's cells at row_.
    hideTextEditor(true);
    if (currentColumn_ >= 0 && currentColumn_ < combos_.size()) {
        setComboTextInternal(currentColumn_, QString());
        combos_[currentColumn_].visible = false;
    }
    emit editorStateChanged();
    sortRows(std::int16_t(kind));
}

void RozoRude::sortRows(std::int32_t kind)
{
    if (kind < 1 || kind > 8 || rows_ - fixedRows_ < 2)
        return;
    // The key columns run from the current column to colSel_, whichever is smaller first, and are
    // compared from left to right until one differs.
    const std::int32_t c1 = std::min(col_, colSel_);
    const std::int32_t c2 = std::max(col_, colSel_);
    const bool descending = kind % 2 == 0;

    QVector<QVector<Cell>> rows;
    rows.reserve(rows_ - fixedRows_);
    // Whole rows are copied and sorted, so pictures, colours and alignment travel with the text.
    // Row heights stay with their positions.
    for (std::int32_t r = fixedRows_; r < rows_; ++r)
        rows.append(QVector<Cell>(cells_.begin() + qsizetype(r) * cols_, cells_.begin() + qsizetype(r + 1) * cols_));
    std::stable_sort(rows.begin(), rows.end(), [&](const QVector<Cell> &a, const QVector<Cell> &b) {
        for (std::int32_t c = c1; c <= c2; ++c) {
            const int cmp = compareForSort(a.at(c).text, b.at(c).text, kind);
            // Reversing the test, and not the finished order, keeps equal rows in their former
            // order for descending kinds too. Kind 4 puts "10" before "9"; kind 6 compares text
            // and puts "9" first.
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    model_->beginResetModel();
    for (std::int32_t i = 0; i < rows.size(); ++i) {
        for (std::int32_t c = 0; c < cols_; ++c)
            cell(fixedRows_ + i, c) = rows[i][c];
    }
    model_->endResetModel();
}

// ---- Methods ----------------------------------------------------------------------------------------------

void RozoRude::hideTextEditor(bool clearText)
{
    if (clearText)
        editor_.text.clear();
    editor_.visible = false;
    editor_.focused = false;
}

// Empties every cell, fixed ones included, but keeps the counts, widths, column types and combo
// lists. The editor and combos must be hidden before checkRepaint(), whose first move would
// otherwise write their old text into a cleared cell.
void RozoRude::Clear()
{
    model_->beginResetModel();
    for (Cell &c : cells_)
        c = Cell{};
    model_->endResetModel();
    hideTextEditor(true);
    for (std::int32_t i = 0; i < combos_.size(); ++i) {
        setComboTextInternal(i, QString());
        combos_[i].visible = false;
    }
    emit editorStateChanged();
    checkRepaint();
}

void RozoRude::RemoveItem(std::int32_t index)
{
    if (index < 0 || index >= rows_ || rows_ <= 1)
        throw std::out_of_range("RozoRude: RemoveItem");
    // With 1 fixed row, removing grid row 3 removes view row 2. Removing a fixed row leaves
    // fixedRows_ as it is, so the next row slides into the fixed part and the view has to be
    // reset.
    if (index >= fixedRows_) {
        model_->beginRemoveRows(QModelIndex(), index - fixedRows_, index - fixedRows_);
    } else {
        model_->beginResetModel();
    }
    cells_.remove(qsizetype(index) * cols_, cols_);
    rowHeights_.remove(index);
    --rows_;
    if (index >= fixedRows_)
        model_->endRemoveRows();
    else
        model_->endResetModel();
    if (row_ >= rows_)
        row_ = rows_ - 1;
    if (rowSel_ >= rows_)
        rowSel_ = rows_ - 1;
    hideTextEditor(true);
    if (currentColumn_ >= 0 && currentColumn_ < combos_.size()) {
        setComboTextInternal(currentColumn_, QString());
        combos_[currentColumn_].visible = false;
    }
    emit editorStateChanged();
    emit appearanceChanged();
}

// ---- Set-up walks -----------------------------------------------------------------------------------------

void RozoRude::checkRepaint()
{
    // Grids without a check column (the query loader's, which adds a row per record) skip the walk.
    if (!columnsReady_ || !types_ || !types_->contains(CheckCell))
        return;
    // The walk uses moveTo(), so check cells raise the cell events and an open editor is committed
    // when its cell is left. The position is restored at the end; a stretched selection is not,
    // and collapses onto that cell.
    const std::int32_t saveRow = row_;
    const std::int32_t saveCol = col_;
    for (std::int32_t r = 1; r < rows_; ++r) {
        for (std::int32_t c = 0; c < cols_; ++c) {
            if (colType(c) != CheckCell)
                continue;
            moveTo(r, c);
            Cell &cl = cell(r, c);
            cl.pictureAlignment = kCentreCentre;
            // "C" shows as checked and any other text, even an empty one, as unchecked. The text
            // is not written, so a new cell stays empty until toggleCheck().
            cl.picture = cl.text == u"C" ? Picture::Checked : Picture::Unchecked;
            cl.foreColor = kCheckLetterColour;
            cellChanged(r, c);
        }
    }
    moveTo(saveRow, saveCol);
}

void RozoRude::buttonColumnSetup(std::int32_t col, bool upStyle)
{
    if (!columnsReady_)
        return;
    const Picture released = upStyle ? Picture::UpReleased : Picture::DelReleased;
    const Picture pressed = upStyle ? Picture::UpPressed : Picture::DelPressed;
    released_.insert(pictureKey(col), released);
    pressed_.insert(pictureKey(col), pressed);
    const std::int32_t saveRow = row_;
    const std::int32_t saveCol = col_;
    for (std::int32_t r = 1; r < rows_; ++r) {
        moveTo(r, col);
        Cell &cl = cell(r, col);
        cl.pictureAlignment = kCentreCentre;
        cl.picture = released;
        cl.foreColor = kButtonLetterColour;
        cellChanged(r, col);
    }
    moveTo(saveRow, saveCol);
}

// ---- The operator's actions -------------------------------------------------------------------------------

void RozoRude::setMousePosition(std::int32_t row, std::int32_t col)
{
    mouseRow_ = row;
    mouseCol_ = col;
}

void RozoRude::pressCell(std::int32_t row, std::int32_t col)
{
    // gridClick() reads this position to tell a title click from a cell click, so it is stored for
    // fixed cells too, although they do not become current.
    setMousePosition(row, col);
    if (row >= fixedRows_ && col >= fixedCols_ && inGrid(row, col))
        moveTo(row, col);
}

// Expects the position from pressCell() or setMousePosition(). The order of the exits matters: a
// click on row 0 sorts even when editing is off, and a grid without editing needs no column types.
void RozoRude::gridClick()
{
    currentColumn_ = colSel_;

    if (mouseRow_ == 0 && headerSort_)
        sortRows(headerSortKind_);

    if (!editEnable_) {
        emit Click();
        return;
    }

    requireTypes(colSel_); // editing needs the column types (Cols set first)
    const std::int32_t type = types_->at(colSel_);
    if (type < TextCell || type > ButtonCell)
        return;

    // Row 0 and column 0 are not edited, whatever the number of fixed rows and columns.
    if (mouseRow_ < 1 || mouseCol_ < 1) {
        if (type != ButtonCell)
            emit Click();
        return;
    }

    // Text and combo cells raise Click after opening, so a handler finds the editor open. Check
    // and button cells raise their own event in its place.
    switch (type) {
    case TextCell:
        openTextEditor();
        emit Click();
        break;
    case ComboCell:
        openCombo();
        emit Click();
        break;
    case CheckCell:
        toggleCheck();
        break;
    case ButtonCell:
        pressButton();
        break;
    default:
        break;
    }
}

void RozoRude::gridDblClick()
{
    emit DblClick();
}

void RozoRude::gridKeyEnter()
{
    // Repeats a click at the last mouse position, so the result depends on mouseRow_ and mouseCol_
    // as well as on the selected cell.
    gridClick();
}

void RozoRude::scrolled()
{
    bool changed = false;
    // Scrolling closes the editor and the combo without writing to the cell. Their texts remain,
    // but leaveCurrentCell() and commitEditor() test visible and pass them over.
    if (editor_.visible) {
        editor_.visible = false;
        editor_.focused = false;
        changed = true;
    }
    if (currentColumn_ >= 0 && currentColumn_ < combos_.size() && combos_[currentColumn_].visible) {
        combos_[currentColumn_].visible = false;
        changed = true;
    }
    if (changed)
        emit editorStateChanged();
}

void RozoRude::openTextEditor()
{
    QString text = cell(rowSel_, colSel_).text;
    // A limit of 0 means none. With a limit of 5, "ABCDEFG" opens as "ABCDE" with all 5 characters
    // selected; the cell keeps the long text until the editor is committed.
    if (editTextLenght_ > 0 && text.size() > editTextLenght_)
        text.truncate(editTextLenght_);
    editor_.text = text;
    editor_.visible = true;
    editor_.focused = true;
    editor_.selStart = 0;
    editor_.selLength = std::int32_t(text.size());
    emit editorStateChanged();
}

void RozoRude::openCombo()
{
    const std::int32_t col = colSel_;
    setComboTextInternal(col, cell(rowSel_, colSel_).text);
    combo(col).visible = true;
    emit editorStateChanged();
}

void RozoRude::toggleCheck()
{
    Cell &c = cell(row_, col_);
    c.pictureAlignment = kCentreCentre;
    std::int16_t value;
    // Any text but "C" counts as unchecked, so the first click on an empty cell stores "C" and
    // reports 1.
    if (c.text == u"C") {
        c.picture = Picture::Unchecked;
        c.text = QStringLiteral("U");
        value = 0;
    } else {
        c.picture = Picture::Checked;
        c.text = QStringLiteral("C");
        value = 1;
    }
    cellChanged(row_, col_);
    emit CellCheckBoxClick(col_, value);
}

void RozoRude::pressButton()
{
    // Kept because buttonHold can run code that moves the current cell or shrinks the grid. The
    // released picture has to go back to the cell that was pressed, and the cell is looked up
    // again in case it is gone.
    const std::int32_t row = row_;
    const std::int32_t col = col_;
    Cell &c = cell(row, col);
    c.pictureAlignment = kCentreCentre;
    c.picture = pressedPicture(colSel_);
    cellChanged(row, col);
    if (buttonHold)
        buttonHold();
    if (inGrid(row, col)) {
        cell(row, col).picture = releasedPicture(colSel_);
        cellChanged(row, col);
    }
    emit CellButtonClick(row_, col_, 0);
}

// ---- Text editor -----------------------------------------------------------------------------------------

bool RozoRude::setEditorText(const QString &text)
{
    // A refused text leaves the editor untouched and returns false; a text over the limit is cut
    // and still returns true.
    if (!acceptsText(text))
        return false;
    QString t = text;
    if (editTextLenght_ > 0 && t.size() > editTextLenght_)
        t.truncate(editTextLenght_);
    if (editor_.text != t) {
        editor_.text = t;
        // Keeps the selection inside the new text. With start 6 and length 2, a text of 4
        // characters gives start 4 and length 0.
        editor_.selStart = std::min<std::int32_t>(editor_.selStart, std::int32_t(t.size()));
        editor_.selLength = std::min<std::int32_t>(editor_.selLength, std::int32_t(t.size()) - editor_.selStart);
        emit editorStateChanged();
    }
    return true;
}

void RozoRude::setEditorSelection(std::int32_t start, std::int32_t length)
{
    const std::int32_t size = std::int32_t(editor_.text.size());
    // The start is limited first, because the room for the length depends on it: in 5 characters,
    // start 3 and length 9 select 2. No signal is sent.
    editor_.selStart = std::clamp<std::int32_t>(start, 0, size);
    editor_.selLength = std::clamp<std::int32_t>(length, 0, size - editor_.selStart);
}

void RozoRude::editorKeyDown(EditorKey key)
{
    if (!editor_.visible)
        return;
    const std::int32_t size = std::int32_t(editor_.text.size());
    // Also true for an empty text, which is why Left and Right test the caret position first.
    const bool wholeSelected = editor_.selStart == 0 && editor_.selLength == size;
    switch (key) {
    case EditorKey::Enter: {
        editor_.focused = false;
        editor_.visible = false;
        emit editorStateChanged();
        setTextMatrix(row_, col_, editor_.text);
        break;
    }
    case EditorKey::Escape:
        hideTextEditor(true);
        emit editorStateChanged();
        break;
    case EditorKey::Down:
        // Focus goes but visible stays set, so the move writes the text through
        // leaveCurrentCell(). On the last row there is no move, and the editor remains open
        // without focus.
        editor_.focused = false;
        emit editorStateChanged();
        if (row_ < rows_ - 1)
            setRow(row_ + 1);
        break;
    case EditorKey::Up:
        editor_.focused = false;
        emit editorStateChanged();
        if (row_ > fixedRows_)
            setRow(row_ - 1);
        break;
    case EditorKey::Left:
        // The limit of 1 keeps column 0 out of reach. A caret at the start moves on to the cell at
        // the left, a wholly selected text first loses its selection, and any other caret position
        // changes nothing here.
        if (col_ <= 1)
            break;
        if (editor_.selLength == 0 && editor_.selStart == 0) {
            setCol(col_ - 1);
        } else if (wholeSelected) {
            editor_.selLength = 0;
            emit editorStateChanged();
        }
        break;
    case EditorKey::Right:
        if (col_ >= cols_ - 1)
            break;
        // With "abc" wholly selected, the first Right puts the caret at 3; the second finds it at
        // the end and moves one column on.
        if (editor_.selStart == size) {
            setCol(col_ + 1);
        } else if (wholeSelected) {
            editor_.selStart = size;
            editor_.selLength = 0;
            emit editorStateChanged();
        }
        break;
    }
}

bool RozoRude::commitEditor()
{
    // Writes as leaveCurrentCell() does, but the cell stays current and no LeaveCell follows. The
    // result is false when nothing was open.
    bool committed = false;
    if (editor_.visible) {
        editor_.visible = false;
        editor_.focused = false;
        setTextMatrix(row_, col_, editor_.text);
        committed = true;
    }
    if (currentColumn_ >= 0 && currentColumn_ < combos_.size() && combos_[currentColumn_].visible) {
        setTextMatrix(row_, col_, combos_[currentColumn_].text);
        setComboTextInternal(currentColumn_, QString());
        combos_[currentColumn_].visible = false;
        committed = true;
    }
    if (committed)
        emit editorStateChanged();
    return committed;
}

// ---- Query loader --------------------------------------------------------------------------------------------

void RozoRude::Show_Record(const QString &sqlCommand)
{
    // The second argument keeps Qt from opening the connection itself, so it must already be open
    // under dataName_.
    QSqlDatabase db = QSqlDatabase::database(dataName_, false);
    if (!db.isValid() || !db.isOpen())
        throw std::runtime_error("RozoRude: no database");
    QSqlQuery q(db);
    // The count below jumps to the last record and back, which a forward-only result cannot do.
    q.setForwardOnly(false);
    if (!q.exec(sqlCommand))
        throw std::runtime_error("RozoRude: the query failed");
    if (!q.first())
        return; // no records: the grid stays as it was

    const QSqlRecord fields = q.record();
    const std::int32_t n = std::int32_t(fields.count());
    // Comes after the query has shown a record, so a failed or empty one leaves the grid alone.
    // Column 0 takes the record number, hence n + 1 columns. setCols() makes them all TextCell, so
    // the setRows() calls in the loop find no check cells to walk.
    Clear();
    setCols(n + 1);
    setRows(1);
    setTextMatrix(0, 0, QStringLiteral("No."));
    setColWidth(0, 500);
    for (std::int32_t f = 0; f < n; ++f)
        setTextMatrix(0, f + 1, fields.fieldName(f));

    // at() counts from 0, so the last position plus 1 is the number of records. This also works
    // with drivers that cannot report a size.
    q.last();
    totalRecord_ = q.at() + 1;
    q.first();

    // Widest text of each column so far; a column is re-sized only when it grows.
    QVector<std::int32_t> widths(n + 1, std::numeric_limits<std::int32_t>::min());
    std::int32_t k = 0;
    do {
        if (processEvents)
            processEvents();
        ++k;
        const double percent = totalRecord_ > 0 ? double(q.at() + 1) / double(totalRecord_) * 100.0 : 0.0;
        const long whole = std::lround(text::roundHalfEven(percent));
        // Record 1 of 4 gives "25  % Completed". A percentage that rounds to 0, such as record 1
        // of 400, shows no number at all.
        progressText_ = (whole == 0 ? QString() : QString::number(whole)) + QStringLiteral("  % Completed");
        emit progressChanged();
        // One row exists before the loop, so record k lands in row k.
        setRows(rows_ + 1);
        setTextMatrix(k, 0, QStringLiteral(" ") + QString::number(k));
        for (std::int32_t f = 1; f <= n; ++f) {
            // Makes each field the current cell, so the host gets the cell events for every value
            // loaded.
            moveTo(k, f);
            cell(k, f).alignment = recordAlignment_;
            QString value = q.value(f - 1).toString();
            if (autoFixCol_) {
                value = value.trimmed();
                const std::int32_t measured = measureText ? measureText(value) : std::int32_t(value.size()) * 120;
                // Without measureText each character counts as 120, so "ABCDE" with addWidth_ 0
                // needs 600 + 100 = 700. The widths start at the lowest integer, so the first
                // record sets each width and later ones can only raise it. Titles are not
                // measured.
                const std::int32_t wanted = measured + addWidth_ + 100;
                if (wanted > widths[f]) {
                    widths[f] = wanted;
                    setColWidth(f, wanted);
                }
            }
            setTextMatrix(k, f, value);
        }
    } while (q.next());
}

} // namespace halvane
