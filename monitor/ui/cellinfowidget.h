// The cell-information panel on screen (picBStat): seven hexagonal cells in a honeycomb (the
// serving cell in the middle, the six neighbours around it), each with its six fields, the
// neighbour selectors over the cells that show a BCCH, and the buttons "Auto" and "X" side by side
// on the edge between the upper neighbour and the serving cell. The panel is a child of the monitor
// window, drawn on white and shaped to its drawing (clsTransForm's ShapeMe with white), centred on
// the window at each opening, and dragged by its background. Escape closes it.
//
// The cells are as large as their captions and values need at the platform's font. A value label
// shows (and tells assistive technology) its value; the field and cell it belongs to is its
// description.
#pragma once

#include "controls/ui/transform.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace halvane {

class CellInfoPanel;

class CellInfoWidget : public QWidget {
    Q_OBJECT
public:
    CellInfoWidget(CellInfoPanel &panel, QWidget *parent = nullptr);

    // The value label of a field in a cell (getControl).
    QLabel *valueLabel(int cell, int field) const { return values_[std::size_t(cell)][std::size_t(field)]; }
    QPushButton *selector(int j) const { return selectors_[std::size_t(j)]; }
    QPushButton *autoButton() const { return auto_; }
    QPushButton *closeButton() const { return close_; }

    // The centre of cell i (0 to 6) in the panel, and the cells' radius (centre to corner).
    QPoint cellCentre(int i) const;
    int radius() const { return radius_; }
    // The outline ShapeMe gave the panel (the cells, without the white around them).
    QRegion outline() const { return shaper_.region(); }

    // Refreshes the labels and the visibility from the panel's logic.
    void sync();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    // The panel opened: centred on the window, in front, the focus on its "X".
    void onOpened();

    CellInfoPanel &panel_;
    clsTransForm shaper_;
    int radius_ = 62;
    int rowHeight_ = 12;
    int captionWidth_ = 0;
    int valueWidth_ = 0;
    std::array<std::array<QLabel *, 6>, 7> values_{};
    std::array<QPushButton *, 6> selectors_{};
    QPushButton *auto_ = nullptr;
    QPushButton *close_ = nullptr;
    // Where the focus was before the panel took it; it goes back there when the panel closes.
    QPointer<QWidget> focusBefore_;
};

} // namespace halvane
