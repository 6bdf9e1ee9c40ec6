/*
 * Shows a CellInfoPanel as a honeycomb: the panel holds the values and decides what is open and
 * selectable, the widget draws and places them. The constructor measures the font, derives one
 * radius from it and fixes the widget's size; cellCentre then positions the labels, selectors and
 * painted hexagons, so radius and size must be settled before its first use. From then on the
 * panel's changed signal runs sync, which copies its state into the child widgets, and clicks go
 * back to the panel as calls.
 */
#include "monitor/ui/cellinfowidget.h"

#include "monitor/cellinfo.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr int kMargin = 6;   // room between a cell's fields and its outline
constexpr int kColumnGap = 6; // between a field's caption and its value
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A flat-topped hexagon of radius r (centre to corner).
QPolygonF hexagon(const QPointF &c, double r)
{
    QPolygonF poly;
    for (int i = 0; i < 6; ++i) {
        // The corners start at 0 degrees and step by 60, so the pairs at 60/120 and 240/300
        // degrees form the flat edges.
        const double a = M_PI / 3.0 * i;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return poly;
}

QString cellName(int cell)
{
    // The order is that of cellCentre, clockwise from the top. The table has no entry for the
    // serving cell, which must be dealt with before the lookup.
    static const char *const where[6] = {"above", "upper right", "lower right", "below", "lower left", "upper left"};
    if (cell == CellInfoPanel::kServing)
        return QStringLiteral("the serving cell");
    return QStringLiteral("neighbour cell %1 (%2)").arg(cell + 1).arg(QString::fromLatin1(where[cell]));
}

} // namespace

CellInfoWidget::CellInfoWidget(CellInfoPanel &panel, QWidget *parent) : QWidget(parent), panel_(panel)
{
    setObjectName(QStringLiteral("picBStat"));
    setAccessibleName(QStringLiteral("Cell information"));

    // The cells hold their six captions and the widest values a reply gives, with the buttons on
    // the edge between the upper neighbour and the serving cell.
    const QFontMetrics fm(font());
    rowHeight_ = fm.height() + 1;
    for (int f = 0; f < CellInfoPanel::kFields; ++f)
        captionWidth_ = std::max(captionWidth_, fm.horizontalAdvance(CellInfoPanel::fieldCaption(f)));
    for (const char *widest : {"FFFFFFF", "-110 db", "-110db", "65535"})
        valueWidth_ = std::max(valueWidth_, fm.horizontalAdvance(QLatin1String(widest)) + 2);

    auto_ = new QPushButton(QStringLiteral("Auto"), this);
    auto_->setObjectName(QStringLiteral("cmdAutoCell"));
    auto_->setAccessibleName(QStringLiteral("Automatic cell selection"));
    close_ = new QPushButton(QStringLiteral("X"), this);
    close_->setObjectName(QStringLiteral("cmdCloseCell"));
    close_->setAccessibleName(QStringLiteral("Close the cell information"));
    const int buttonHeight = std::max(20, fm.height() + 6);
    const int autoWidth = std::max(auto_->minimumSizeHint().width(), fm.horizontalAdvance(QStringLiteral("Auto")) + 16);
    const int closeWidth = std::max(24, fm.horizontalAdvance(QStringLiteral("X")) + 16);

    const int blockWidth = captionWidth_ + kColumnGap + valueWidth_;
    const int blockHeight = CellInfoPanel::kFields * rowHeight_;
    // The radius is the largest of four needs. At height y from its centre a cell reaches r -
    // y/sqrt(3) to each side, which gives the first term for the block's corners. The second keeps
    // the block clear of the buttons, which hang half their height into the cell. The third fits
    // both buttons on the edge, whose length is r. With a block of 120 by 90 and buttons 22 high
    // and 68 wide together, the terms are 91.98, 71.6 and 68, so the radius becomes 92.
    const double r = std::max({blockWidth / 2.0 + kMargin + blockHeight / (2.0 * kSqrt3),
                               (blockHeight / 2.0 + kMargin + buttonHeight / 2.0) * 2.0 / kSqrt3,
                               double(autoWidth + 4 + closeWidth), 62.0});
    radius_ = int(std::ceil(r));
    // The honeycomb spans 5 radii across and 3 * sqrt(3) radii down; the 4 extra pixels leave room
    // for the pen. Radius 92 gives 464 by 483.
    setFixedSize(5 * radius_ + 4, int(std::ceil(3 * kSqrt3 * radius_)) + 4);

    for (int cell = 0; cell < CellInfoPanel::kCells; ++cell) {
        const QPoint c = cellCentre(cell);
        // Only the value gets a label. paintEvent draws the caption to its left from the same
        // block and row sizes, so the two places must change together.
        const int left = c.x() - blockWidth / 2 + captionWidth_ + kColumnGap;
        const int top = c.y() - blockHeight / 2;
        for (int f = 0; f < CellInfoPanel::kFields; ++f) {
            auto *l = new QLabel(this);
            l->setObjectName(QStringLiteral("lbl%1_%2").arg(CellInfoPanel::fieldName(f)).arg(cell));
            l->setTextFormat(Qt::PlainText);
            l->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
            l->setGeometry(left, top + f * rowHeight_, valueWidth_, rowHeight_);
            // The label's name is the value it shows; what the value is, is its description.
            l->setAccessibleDescription(QStringLiteral("%1 of %2").arg(CellInfoPanel::fieldCaption(f), cellName(cell)));
            values_[std::size_t(cell)][std::size_t(f)] = l;
        }
    }

    // Made after the labels, the selectors lie above them and take the clicks over the whole
    // block.
    for (int j = 0; j < 6; ++j) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("lblCellSelect%1").arg(j));
        b->setAccessibleName(QStringLiteral("Lock to ") + cellName(j));
        b->setToolTip(QStringLiteral("Lock the module to this cell's BCCH"));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"
                                        "QPushButton:focus { border: 1px dotted #000080; }"));
        const QPoint c = cellCentre(j);
        b->setGeometry(c.x() - blockWidth / 2 - 3, c.y() - blockHeight / 2 - 2, blockWidth + 6, blockHeight + 4);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, j] { panel_.selectNeighbour(j); });
        selectors_[std::size_t(j)] = b;
    }

    // "Auto" and "X" side by side, centred on the edge the upper neighbour shares with the serving cell.
    const QPoint mid = cellCentre(CellInfoPanel::kServing);
    // A flat edge lies sqrt(3)/2 radii from the centre: 80 pixels up for a radius of 92.
    const int edgeY = mid.y() - int(std::lround(kSqrt3 * radius_ / 2.0));
    const int buttonsLeft = mid.x() - (autoWidth + 4 + closeWidth) / 2;
    auto_->setGeometry(buttonsLeft, edgeY - buttonHeight / 2, autoWidth, buttonHeight);
    close_->setGeometry(buttonsLeft + autoWidth + 4, edgeY - buttonHeight / 2, closeWidth, buttonHeight);
    auto_->raise();
    close_->raise();
    connect(auto_, &QPushButton::clicked, this, [this] { panel_.cmdAutoCell_Click(); });
    connect(close_, &QPushButton::clicked, this, [this] { panel_.close(); });

    // The focus walks the selectors, then "Auto" and "X".
    for (int j = 0; j + 1 < 6; ++j)
        setTabOrder(selectors_[std::size_t(j)], selectors_[std::size_t(j + 1)]);
    setTabOrder(selectors_[5], auto_);
    setTabOrder(auto_, close_);

    // Escape closes the panel, as "X" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut acts only while the focus is inside the panel, so Escape elsewhere in the
    // window is left alone.
    connect(escape, &QShortcut::activated, this, [this] { panel_.close(); });

    // The panel takes the outline of its own picture: everything but its white.
    shaper_.ShapeMe(this, kWhite, false, QString());

    // Connected once the widgets that sync writes to exist. The direct call below then takes in
    // the panel's present state, and hides the widget if the panel is closed.
    connect(&panel_, &CellInfoPanel::changed, this, &CellInfoWidget::sync);
    connect(&panel_, &CellInfoPanel::opened, this, &CellInfoWidget::onOpened);
    sync();
}

QPoint CellInfoWidget::cellCentre(int i) const
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (i == CellInfoPanel::kServing)
        return centre.toPoint();
    // Flat-topped cells: the neighbours lie at 90, 30, -30, -90, -150 and 150 degrees.
    const double distance = radius_ * kSqrt3;
    // The sine is subtracted below because y grows downwards. With radius 92, cell 1 at 30 degrees
    // lies 138 pixels right of the middle and 79.7 above it.
    const double angle = (90.0 - 60.0 * i) * M_PI / 180.0;
    return QPointF(centre.x() + distance * std::cos(angle), centre.y() - distance * std::sin(angle)).toPoint();
}

void CellInfoWidget::sync()
{
    for (int cell = 0; cell < CellInfoPanel::kCells; ++cell) {
        for (int f = 0; f < CellInfoPanel::kFields; ++f)
            values_[std::size_t(cell)][std::size_t(f)]->setText(panel_.value(cell, f));
    }
    for (int j = 0; j < 6; ++j)
        selectors_[std::size_t(j)]->setVisible(panel_.selectorVisible(j));
    // Read before setVisible, since hiding a widget makes Qt move the focus out of it. The focus
    // is handed back only if it was inside the panel, so closing does not take it from a widget
    // the user has moved to; focusBefore_ reads null once its widget is destroyed.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    setVisible(panel_.isOpen());
    if (panel_.isOpen()) {
        raise();
    } else if (hadFocus && focusBefore_) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
    }
}

void CellInfoWidget::onOpened()
{
    if (QWidget *host = parentWidget()) {
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
        QWidget *had = host->window()->focusWidget();
        // If the panel is opened again while it holds the focus, the earlier record stays;
        // otherwise closing would send the focus to one of the panel's own hidden buttons.
        if (!isAncestorOf(had))
            focusBefore_ = had;
    }
    show();
    raise();
    close_->setFocus(Qt::OtherFocusReason);
}

void CellInfoWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The picture: the cells on white (the white is cut away by the panel's outline).
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int blockWidth = captionWidth_ + kColumnGap + valueWidth_;
    const int blockHeight = CellInfoPanel::kFields * rowHeight_;
    for (int i = 0; i < CellInfoPanel::kCells; ++i) {
        const QPoint c = cellCentre(i);
        const bool serving = i == CellInfoPanel::kServing;
        p.setPen(QPen(QColor(70, 90, 130), 2));
        // Neither fill is pure white: the outline leaves white out, so a white cell would lose its
        // inside.
        p.setBrush(serving ? QColor(255, 248, 200) : QColor(225, 236, 250));
        p.drawPolygon(hexagon(c, radius_));
        p.setPen(QColor(40, 40, 40));
        for (int field = 0; field < CellInfoPanel::kFields; ++field) {
            const QRect r(c.x() - blockWidth / 2, c.y() - blockHeight / 2 + field * rowHeight_, captionWidth_, rowHeight_);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, CellInfoPanel::fieldCaption(field));
        }
    }
}

void CellInfoWidget::mousePressEvent(QMouseEvent *e)
{
    // Presses on the value labels arrive here too, as a plain label does not handle them.
    clsTransForm::DragForm(this, e->button() == Qt::LeftButton ? 1 : 0);
}

} // namespace halvane
