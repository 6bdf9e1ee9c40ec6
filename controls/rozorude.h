// RozoRude: the editable grid without its widgets.
//
// A grid of text cells (row 0 and column 0 are the fixed heading row and row-label column) with
// in-cell editing on top: each column has a cell type (text, check, combo or button), a click on
// a cell opens that type's editor, the editors commit into the cell or drop what was typed, and
// the host learns of everything through the grid's events, raised synchronously in a fixed order.
// The widget (controls/ui/rozorudewidget.h) shows the cells through tableModel(), lays the
// editors over the current cell and feeds the operator's clicks and keys in here; tests drive the
// same entry points and read the cells through TextMatrix.
//
//     RozoRude grid;
//     grid.setCols(3);                       // first: makes the column-type table and the combos
//     grid.setRows(17);
//     grid.setEditEnable(true);
//     grid.setEditTextLenght(6);
//     grid.setTextMatrix(0, 1, "Ignored Digits");
//     grid.pressCell(2, 1); grid.gridClick(); // the text editor opens on (2, 1)
//     grid.setEditorText("0049");
//     grid.editorKeyDown(RozoRude::EditorKey::Enter);
//     grid.TextMatrix(2, 1);                 // "0049"
//
// Current cell: Row / Col; the selection's far corner: Rowsel / Colsel (the same cell after a
// click or a move by code); the cell under the mouse: MouseRow / MouseCol. Moving the current
// cell, by the operator or by code, commits an open editor into the cell being left, raises
// LeaveCell while the old cell is still current, then EnterCell for the new cell, then
// RowColChange.
//
// Sizes are in twips (15 to a pixel), colours 24-bit values with red in the low byte.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace halvane {

class RozoRude : public QObject {
    Q_OBJECT
public:
    // Cell types of a column (ColType's eType).
    enum CellType : std::int32_t { TextCell = 0, CheckCell = 1, ComboCell = 2, ButtonCell = 3 };

    // The pictures a cell can show, centred in it.
    enum class Picture : std::uint8_t {
        None,
        Checked,     // imgChecked
        Unchecked,   // imgUnchecked
        UpReleased,  // imgButUpOut
        UpPressed,   // imgButUpIn
        DelReleased, // imgButDelOut
        DelPressed,  // imgButDelIn
    };

    // Keys of the text editor the grid acts on (on key down).
    enum class EditorKey { Enter, Escape, Up, Down, Left, Right };

    // The flex grid's cell alignment values (CellAlignment).
    static constexpr std::int32_t kCentreCentre = 4;
    // Text colours that hide a check or button cell's letter behind its picture.
    static constexpr std::uint32_t kCheckLetterColour = 0xFFFFFF;
    static constexpr std::uint32_t kButtonLetterColour = 0xE0E0E0;
    // Default sizes of a new column and row, in twips.
    static constexpr std::int32_t kDefaultColWidth = 960;
    static constexpr std::int32_t kDefaultRowHeight = 285;

    // The roles of tableModel() beyond the usual ones.
    enum Role { PictureRole = Qt::UserRole + 1, PictureAlignmentRole };

    explicit RozoRude(QObject *parent = nullptr);
    ~RozoRude() override;

    // ---- Cells --------------------------------------------------------------------------------
    // The text of cell (Row, Col). Reading a cell outside the grid throws std::out_of_range;
    // writing one is ignored.
    QString TextMatrix(std::int32_t row, std::int32_t col) const;
    void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text);
    // Writes text into columns col1..col2 of rows row1..row2 (clipped to the grid) at once: the
    // host's way to blank a table.
    void fillRange(std::int32_t row1, std::int32_t row2, std::int32_t col1, std::int32_t col2, const QString &text);

    // The picture, picture alignment and text colour of a cell (the view paints them). A cell
    // outside the grid throws std::out_of_range.
    Picture cellPicture(std::int32_t row, std::int32_t col) const;
    std::int32_t cellPictureAlignment(std::int32_t row, std::int32_t col) const;
    std::optional<std::uint32_t> cellForeColor(std::int32_t row, std::int32_t col) const;
    std::int32_t cellAlignment(std::int32_t row, std::int32_t col) const;

    // ---- Shape --------------------------------------------------------------------------------
    std::int32_t Cols() const { return cols_; }
    // The column count becomes n; the column-type table is made anew (all text columns), the
    // columns are ready and every column has its combo. Hosts set Cols first.
    void setCols(std::int32_t n);
    std::int32_t Rows() const { return rows_; }
    // The row count becomes n; check cells in new rows get their pictures.
    void setRows(std::int32_t n);
    std::int32_t FixedRows() const { return fixedRows_; }
    void setFixedRows(std::int32_t n);
    std::int32_t FixedCols() const { return fixedCols_; }
    void setFixedCols(std::int32_t n);
    // Width of column col in twips. A column outside the grid throws std::out_of_range.
    void setColWidth(std::int32_t col, std::int32_t twips);
    std::int32_t colWidth(std::int32_t col) const;
    void setRowHeight(std::int32_t row, std::int32_t twips);
    std::int32_t rowHeight(std::int32_t row) const;
    bool HideCol(std::int32_t col) const;
    void setHideCol(std::int32_t col, bool hide);
    bool HideRow(std::int32_t row) const;
    void setHideRow(std::int32_t row, bool hide);

    // ---- Current cell, selection and mouse ----------------------------------------------------
    std::int32_t Row() const { return row_; }
    std::int32_t Col() const { return col_; }
    // Moving the current cell raises the cell events (a row or column outside the grid throws
    // std::out_of_range).
    void setRow(std::int32_t row);
    void setCol(std::int32_t col);
    void setCurrentCell(std::int32_t row, std::int32_t col);
    std::int32_t Rowsel() const { return rowSel_; }
    std::int32_t Colsel() const { return colSel_; }
    void setRowsel(std::int32_t row);
    void setColsel(std::int32_t col);
    std::int16_t MouseRow() const { return std::int16_t(mouseRow_); }
    std::int16_t MouseCol() const { return std::int16_t(mouseCol_); }
    // The "current column" the combo actions act on (the Colsel of the last click or EnterCell).
    std::int32_t currentColumn() const { return currentColumn_; }
    // The text of the current cell.
    QString Text() const;
    void setText(const QString &text);

    // ---- Column types and combos ----------------------------------------------------------------
    // Stores the type of column colNumber; a check column then repaints its cells, a button
    // column gets its pictures (up-style when bType is true, delete-style when false or absent).
    // Before Cols was set, or for a column outside the grid, throws std::out_of_range.
    void ColType(std::int32_t colNumber, std::int32_t eType, std::optional<bool> bType = std::nullopt);
    std::int32_t colType(std::int32_t col) const;
    // The combo of column col (a column without a combo throws std::out_of_range).
    void ComboBoxAddItem(std::int32_t col, const QString &item);
    void ComboBoxClear(std::int32_t col);
    void ComboBoxRemoveItem(std::int32_t col, std::int32_t index);
    std::int32_t ComboBoxListCount(std::int32_t col) const;
    std::int32_t ComboBoxListIndex(std::int32_t col) const;
    // Selecting an entry counts as a selection of the combo (comboSelected).
    void setComboBoxListIndex(std::int32_t col, std::int32_t index);
    std::int32_t ComboBoxItemData(std::int32_t col, std::int32_t index) const;
    void setComboBoxItemData(std::int32_t col, std::int32_t index, std::int32_t data);
    QStringList comboItems(std::int32_t col) const;

    // ---- Editing switches -----------------------------------------------------------------------
    bool EditEnable() const { return editEnable_; }
    void setEditEnable(bool on) { editEnable_ = on; }
    // The text editor's length limit; 0 for none.
    std::int32_t EditTextLenght() const { return editTextLenght_; }
    void setEditTextLenght(std::int32_t n);
    void SortOnHeaderClick(bool sortOn, std::int32_t newValue);
    bool headerSortOn() const { return headerSort_; }
    std::int32_t headerSortKind() const { return headerSortKind_; }
    // Characters the editors never take (typed or pasted): the routing grids refuse ",", CR and
    // LF, which would break the command line a cell is written into. Empty by default.
    void setRefusedCharacters(const QString &chars) { refused_ = chars; }
    QString refusedCharacters() const { return refused_; }
    // True when text holds none of the refused characters.
    bool acceptsText(const QString &text) const;

    // ---- Host's values ----------------------------------------------------------------------------
    // The next data row the host fills; the grid never reads or changes it.
    std::int16_t rIndex = 0;
    // The text tag the host keeps for this instance (the routing page's "OK" mark).
    QString extenderTag;
    // The grid's own tag text.
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }

    // ---- Pass-through properties ------------------------------------------------------------------
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);
    bool GridEnabled() const { return gridEnabled_; }
    void setGridEnabled(bool on);
    bool ViewProgress() const { return viewProgress_; }
    void setViewProgress(bool on);
    // The progress text of the "Please Wait ... " panel while Show_Record runs.
    QString progressText() const { return progressText_; }
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    std::int32_t GridLines() const { return gridLines_; }
    void setGridLines(std::int32_t v);
    std::int32_t ScrollBars() const { return scrollBars_; }
    void setScrollBars(std::int32_t v);
    // The pointer over the control's own surface (the strip the grid leaves free at its right and
    // bottom): 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass, 99 the MouseIcon picture.
    std::int32_t MousePointer() const { return mousePointer_; }
    void setMousePointer(std::int32_t v);
    QImage MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QImage &picture);
    QFont Font() const { return font_; }
    void setFont(const QFont &f);
    // Colours: BackColor, BackColorBkg, BackColorFixed, BackColorSel, ForeColor, ForeColorFixed,
    // ForeColorSel, GridColor, GridColorFixed.
    enum ColourRole { BackColor, BackColorBkg, BackColorFixed, BackColorSel, ForeColor, ForeColorFixed,
                      ForeColorSel, GridColor, GridColorFixed, ColourRoles };
    std::uint32_t colour(ColourRole role) const { return colours_[role]; }
    void setColour(ColourRole role, std::uint32_t value);
    // Sorts the rows below the fixed rows by the columns Col to Colsel after closing the editors
    // without writing (the Sort property).
    void setSort(std::int32_t kind);

    // ---- Methods ------------------------------------------------------------------------------------
    // Empties every cell (texts, pictures, formats), closes the editors and repaints the check cells.
    void Clear();
    // Removes row index, then empties and hides the text editor and the current column's combo.
    void RemoveItem(std::int32_t index);
    // The about box: "Thank You for using RozoRude", an OK button and the program's title.
    static QString aboutText() { return QStringLiteral("Thank You for using RozoRude"); }
    void AboutBox();

    // ---- Query loader -----------------------------------------------------------------------------
    // The database Show_Record queries: a QSqlDatabase connection name.
    void setDataName(const QString &connectionName) { dataName_ = connectionName; }
    std::int32_t TotalRecord() const { return totalRecord_; }
    std::int32_t RecordAlignment() const { return recordAlignment_; }
    void setRecordAlignment(std::int32_t v) { recordAlignment_ = v; }
    bool AutoFixCol() const { return autoFixCol_; }
    void setAutoFixCol(bool on) { autoFixCol_ = on; }
    std::int32_t AddWidth() const { return addWidth_; }
    void setAddWidth(std::int32_t twips) { addWidth_ = twips; }
    // Loads the result of a query into the grid: heading "No." and the field names, then one row
    // per record numbered " 1", " 2", ... A result without records leaves the grid. Throws
    // std::runtime_error when the query fails.
    void Show_Record(const QString &sqlCommand);
    // Measures a text in twips for AutoFixCol (the widget installs a font measure; without one a
    // text counts 120 twips a character).
    std::function<std::int32_t(const QString &)> measureText;
    // Runs once per record of Show_Record so the window can repaint (the widget processes events).
    std::function<void()> processEvents;

    // ---- The operator's actions (the widget, or a test, calls these) ------------------------------
    // The mouse went down on cell (row, col): MouseRow / MouseCol follow and, for a cell that can
    // be current (not fixed), the current cell moves there (with its events).
    void pressCell(std::int32_t row, std::int32_t col);
    // The mouse is over cell (row, col) (-1 / -1: outside the cells).
    void setMousePosition(std::int32_t row, std::int32_t col);
    // A click in the grid (after the press): header sort, then the editor, toggle or button of
    // the current cell as its column's type and EditEnable say; raises Click where due.
    void gridClick();
    void gridDblClick();
    // Enter pressed while the grid has the focus: the grid click on the current state.
    void gridKeyEnter();
    // The grid scrolled: the text editor and the current column's combo close without writing.
    void scrolled();

    // ---- Text editor ------------------------------------------------------------------------------
    bool editorVisible() const { return editor_.visible; }
    bool editorFocused() const { return editor_.visible && editor_.focused; }
    QString editorText() const { return editor_.text; }
    std::int32_t editorSelStart() const { return editor_.selStart; }
    std::int32_t editorSelLength() const { return editor_.selLength; }
    // The operator typed: false (and nothing changes) for a text holding a refused character;
    // a text over the length limit is cut to it.
    bool setEditorText(const QString &text);
    void setEditorSelection(std::int32_t start, std::int32_t length);
    // A key went down in the text editor (the caret and selection set just before).
    void editorKeyDown(EditorKey key);
    // Writes an open editor (text editor or the current column's combo) into the current cell and
    // closes it, without cell events. Hosts call it before they read the grid, so that what they
    // read is what the operator sees. Returns true when an editor was open.
    bool commitEditor();

    // ---- Combos -----------------------------------------------------------------------------------
    bool comboVisible(std::int32_t col) const;
    QString comboText(std::int32_t col) const;
    // The operator typed into the combo of column col.
    bool setComboText(std::int32_t col, const QString &text);
    // The combo of column col reports a selection of entry index.
    void comboSelected(std::int32_t col, std::int32_t index);
    // Escape in the combo of column col: it closes without writing.
    void comboEscape(std::int32_t col);

    // ---- Pictures of button columns ----------------------------------------------------------------
    Picture releasedPicture(std::int32_t col) const;
    Picture pressedPicture(std::int32_t col) const;
    // Runs while a pressed button cell shows its pressed picture (the widget repaints and waits
    // 200 ms there); nothing by default.
    std::function<void()> buttonHold;

    // The grid as a table model for a view: the cells below the fixed rows and right of the fixed
    // columns, with the fixed row and column as headers. Owned by the grid.
    QAbstractTableModel *tableModel() const;
    // The view position of a cell, and back (-1 outside).
    std::int32_t viewRowOf(std::int32_t row) const { return row - fixedRows_; }
    std::int32_t viewColOf(std::int32_t col) const { return col - fixedCols_; }

signals:
    // ---- Events, in their declared order ----
    void Click();
    void EnterCell(std::int32_t Rowsel, std::int32_t Colsel, const QString &Value);
    void DblClick();
    void LeaveCell();
    void RowColChange();
    void CellComboBoxClick(std::int32_t col, const QString &text);
    void CellComboBoxChange(std::int32_t col);
    void CellCheckBoxClick(std::int32_t col, std::int16_t value);
    void CellButtonClick(std::int32_t RowIndex, std::int32_t ColIndex, std::int16_t Value);

    // ---- For the view ----
    // The text editor or a combo opened, closed, took or gave up the focus, or changed its text.
    void editorStateChanged();
    // Sizes, hidden rows or columns, colours, font or switches changed.
    void appearanceChanged();
    // The current cell moved.
    void currentCellChanged();
    // The progress panel was shown, hidden or changed its text.
    void progressChanged();

private:
    struct Cell {
        QString text;
        Picture picture = Picture::None;
        std::int32_t pictureAlignment = 0;
        std::int32_t alignment = 9; // general
        std::optional<std::uint32_t> foreColor;
    };
    struct TextEditor {
        bool visible = false;
        bool focused = false;
        QString text;
        std::int32_t selStart = 0;
        std::int32_t selLength = 0;
    };
    struct Combo {
        bool visible = false;
        QString text;
        QStringList items;
        QVector<std::int32_t> itemData;
        std::int32_t listIndex = -1;
    };
    class Model;

    bool inGrid(std::int32_t row, std::int32_t col) const;
    Cell &cell(std::int32_t row, std::int32_t col);
    const Cell &cell(std::int32_t row, std::int32_t col) const;
    const Cell &checkedCell(std::int32_t row, std::int32_t col) const;
    void cellChanged(std::int32_t row, std::int32_t col);
    void resize(std::int32_t rows, std::int32_t cols);
    void moveTo(std::int32_t row, std::int32_t col);
    void leaveCurrentCell();
    Combo &combo(std::int32_t col);
    const Combo &combo(std::int32_t col) const;
    void setComboTextInternal(std::int32_t col, const QString &text);
    void hideTextEditor(bool clearText);
    void openTextEditor();
    void openCombo();
    void toggleCheck();
    void pressButton();
    void checkRepaint();
    void buttonColumnSetup(std::int32_t col, bool upStyle);
    void sortRows(std::int32_t kind);
    void requireTypes(std::int32_t col) const;

    std::int32_t rows_ = 2;
    std::int32_t cols_ = 2;
    std::int32_t fixedRows_ = 1;
    std::int32_t fixedCols_ = 1;
    QVector<Cell> cells_;
    QVector<std::int32_t> colWidths_;
    QVector<std::int32_t> rowHeights_;

    std::int32_t row_ = 1;
    std::int32_t col_ = 1;
    std::int32_t rowSel_ = 1;
    std::int32_t colSel_ = 1;
    std::int32_t mouseRow_ = 0;
    std::int32_t mouseCol_ = 0;
    std::int32_t currentColumn_ = 0;

    std::optional<QVector<std::int32_t>> types_;
    bool columnsReady_ = false;
    bool editEnable_ = false;
    std::int32_t editTextLenght_ = 0;
    bool headerSort_ = false;
    std::int32_t headerSortKind_ = 0;
    QString refused_;
    QHash<QString, Picture> released_;
    QHash<QString, Picture> pressed_;

    TextEditor editor_;
    QVector<Combo> combos_;

    QString tag_;
    bool redraw_ = true;
    bool gridEnabled_ = true;
    bool viewProgress_ = false;
    QString progressText_;
    bool wordWrap_ = false;
    std::int32_t gridLines_ = 1;
    std::int32_t scrollBars_ = 3;
    std::int32_t mousePointer_ = 0;
    QImage mouseIcon_;
    QFont font_;
    std::uint32_t colours_[ColourRoles];

    QString dataName_;
    std::int32_t totalRecord_ = 0;
    std::int32_t recordAlignment_ = 9;
    bool autoFixCol_ = false;
    std::int32_t addWidth_ = 0;

    std::unique_ptr<Model> model_;
};

} // namespace halvane
