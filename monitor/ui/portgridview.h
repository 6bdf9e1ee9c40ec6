// PortGridView: the monitor's 32 port cells, 8 cards by 4 modules, as one table view over
// PortGridModel. A delegate paints each cell from the monitor's model (background in the cell's
// colour, texts, LEDs and pictures at the cell's fixed offsets); the cell's enable box, menu
// button and new-message picture (while it shows) are parts of the painting that the view
// hit-tests. A changed cell repaints alone, and the
// repaints of one pass of the event loop are drawn together.
//
// Keys on the current cell: Space clicks its enable box, Enter or the menu key opens its menu.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace halvane {

class MonitorModel;
class PortGridModel;
struct PortCell;

class PortGridView : public QTableView {
    Q_OBJECT
public:
    // Cell size and the gap to the next cell, in pixels.
    static constexpr int kCellWidth = 217;
    static constexpr int kCellHeight = 70;
    static constexpr int kGap = 5;

    // followChanges: each changed cell repaints at once; without it the host tells the grid's
    // model which cells changed (gridModel()->cellChanged) when it wants them drawn.
    PortGridView(MonitorModel &model, QWidget *parent = nullptr, bool followChanges = true);

    PortGridModel *gridModel() const { return gridModel_; }
    // The rectangles of a cell's enable box and menu button, in cell coordinates.
    static QRect enableBoxRect();
    static QRect menuButtonRect();
    static QRect smsPictureRect();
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
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    class Delegate;

    int portAt(const QPoint &viewportPos, QPoint *inCell = nullptr) const;

    MonitorModel &model_;
    PortGridModel *gridModel_ = nullptr;
    int pressedMenu_ = 0;
    bool actionsEnabled_ = true;
};

} // namespace halvane
