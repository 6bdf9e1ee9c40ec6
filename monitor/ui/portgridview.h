// PortGridView: the monitor's 32 port cells, 8 cards by 4 modules, as one table view over
// PortGridModel. A delegate paints each cell from the monitor's model (background in the cell's
// colour, texts, LEDs and pictures at the cell's fixed offsets); the cell's enable box, menu
// button and new-message picture (while it shows) are parts of the painting that the view
// hit-tests. A changed cell repaints alone, and the
// repaints of one pass of the event loop are drawn together.
//
// The cell's layout follows the width of its texts in the cell's fonts: every element keeps its
// place in the cell layout (signal, network and BCCH along the top, the status text and number
// below them beside the signal bars, the counter and the port's binding, the lamp strip with the
// enable box and the menu button at the bottom), and the cell is as wide as its longest row needs,
// so no text the gateway's events give a cell is cut or laid over another element.
//
// A cell whose words change (its state, number, lamps...) tells assistive technology so: its
// description-changed event is raised then, and only then.
//
// Keys: the arrow keys move between the cells, Tab (and Ctrl+Tab) leaves the grid; Space clicks
// the current cell's enable box, Enter or the menu key opens its menu. Hovering a lamp, the
// new-message picture, the enable box or the menu button shows that element's tooltip.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

namespace halvane {

class MonitorModel;
class PortGridModel;
struct PortCell;

class PortGridView : public QTableView {
    Q_OBJECT
public:
    // The gap to the next cell, in pixels; the cell is at least 217 x 70 (wider when its texts
    // need it, see cellSize()).
    static constexpr int kGap = 5;
    static constexpr int kMinCellWidth = 217;
    static constexpr int kMinCellHeight = 70;

    // One text of a cell as it is painted: the element it belongs to, where it goes (cell
    // coordinates), in which weight and colour, and whether it fits there whole (a status text
    // may take two lines).
    struct CellText {
        QString element; // the element's name: "lblStrengthDB", "lblMsg", ...
        QRect rect;
        QString text;
        bool wraps = false;
        bool fits = true;
        bool bold = false;
        bool red = false;
    };
    // The texts of a cell in painting order (empty texts left out).
    static QVector<CellText> cellTexts(const PortCell &c);
    // The rectangles of the cell's pictures and controls (signal bars, pictures, lamps, the enable
    // box and the menu button), by element name, in cell coordinates.
    static QVector<QPair<QString, QRect>> cellPictures(const PortCell &c);
    // The size of a cell, and of the grid of 4 x 8 cells with their gaps.
    static QSize cellSize();
    static QSize gridSize();

    // followChanges: each changed cell repaints at once; without it the host tells the grid's
    // model which cells changed (gridModel()->cellChanged) when it wants them drawn.
    PortGridView(MonitorModel &model, QWidget *parent = nullptr, bool followChanges = true);

    PortGridModel *gridModel() const { return gridModel_; }
    // The rectangles of a cell's enable box, menu button, new-message picture and lamps, in cell
    // coordinates.
    static QRect enableBoxRect();
    static QRect menuButtonRect();
    static QRect smsPictureRect();
    static QRect netLedRect();
    static QRect simLedRect();
    // The tooltip of the element of a cell under a point of the viewport (empty: none).
    QString toolTipAt(const QPoint &viewportPos) const;
    // Where cell n lies in the viewport.
    QRect cellRect(int n) const;
    // The port whose menu button is held down now (0: none).
    int pressedMenu() const { return pressedMenu_; }
    // Whether the actions of the cells may be used (the login's rights).
    void setActionsEnabled(bool on);
    bool actionsEnabled() const { return actionsEnabled_; }

    // Paints cell n as it stands in the model at origin (for the delegate and for pictures).
    static void paintCell(QPainter &p, const QPoint &origin, int n, const PortCell &c, bool menuPressed,
                          bool actionsEnabled);

signals:
    // The enable box of cell n was clicked.
    void enableClicked(int n);
    // The menu of cell n is to open at pos (global coordinates).
    void menuRequested(int n, const QPoint &globalPos);
    // The new-message picture of cell n was clicked while it showed.
    void smsClicked(int n);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles = {}) override;
    void reset() override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    class Delegate;

    int portAt(const QPoint &viewportPos, QPoint *inCell = nullptr) const;
    // Raises the description-changed event of cell n when its words differ from those last told.
    void announceCell(int n);
    // Tells assistive technology that the current cell has the focus (the grid still has it).
    void announceCurrentCell();

    MonitorModel &model_;
    PortGridModel *gridModel_ = nullptr;
    int pressedMenu_ = 0;
    bool actionsEnabled_ = true;
    // What each cell said last (index: port number); null while assistive technology is off.
    QVector<QString> told_;
};

} // namespace halvane
