// The cell-information panel on screen (picBStat): seven hexagonal cells in a honeycomb (the
// serving cell in the middle, the six neighbours around it), each with its six fields, the
// neighbour selectors over the cells that show a BCCH, and the buttons "Auto" and "X". The panel
// is a child of the monitor window, shaped to its drawing, and dragged by its background.
#pragma once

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

    // The centre of cell i (0 to 6) in the panel.
    static QPoint cellCentre(int i);

    // Refreshes the labels and the visibility from the panel's logic.
    void sync();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    CellInfoPanel &panel_;
    std::array<std::array<QLabel *, 6>, 7> values_{};
    std::array<QPushButton *, 6> selectors_{};
    QPushButton *auto_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace halvane
