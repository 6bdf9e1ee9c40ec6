#include "monitor/ui/cellinfowidget.h"

#include "controls/ui/transform.h"
#include "monitor/cellinfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace halvane {

namespace {

constexpr int kRadius = 62;      // centre to corner of a cell
constexpr int kWidth = 330;
constexpr int kHeight = 340;
constexpr int kRowHeight = 12;

QPolygonF hexagon(const QPointF &c, double r)
{
    QPolygonF poly;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3.0 * i;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return poly;
}

QString neighbourName(int j)
{
    static const char *const where[6] = {"above", "upper right", "lower right", "below", "lower left", "upper left"};
    return QStringLiteral("neighbour cell %1 (%2)").arg(j + 1).arg(QString::fromLatin1(where[j]));
}

} // namespace

QPoint CellInfoWidget::cellCentre(int i)
{
    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    if (i == CellInfoPanel::kServing)
        return centre.toPoint();
    // Flat-topped cells: the neighbours lie at 90, 30, -30, -90, -150 and 150 degrees.
    const double distance = kRadius * std::sqrt(3.0);
    const double angle = (90.0 - 60.0 * i) * M_PI / 180.0;
    return QPointF(centre.x() + distance * std::cos(angle), centre.y() - distance * std::sin(angle)).toPoint();
}

CellInfoWidget::CellInfoWidget(CellInfoPanel &panel, QWidget *parent) : QWidget(parent), panel_(panel)
{
    setObjectName(QStringLiteral("picBStat"));
    setAccessibleName(QStringLiteral("Cell information"));
    setFixedSize(kWidth, kHeight);

    for (int cell = 0; cell < CellInfoPanel::kCells; ++cell) {
        const QPoint c = cellCentre(cell);
        for (int f = 0; f < CellInfoPanel::kFields; ++f) {
            auto *l = new QLabel(this);
            l->setObjectName(QStringLiteral("lbl%1_%2").arg(CellInfoPanel::fieldName(f)).arg(cell));
            l->setTextFormat(Qt::PlainText);
            l->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
            QFont font = l->font();
            font.setPixelSize(10);
            l->setFont(font);
            l->setGeometry(c.x() - 8, c.y() - 3 * kRowHeight + f * kRowHeight, 58, kRowHeight);
            l->setAccessibleName(QStringLiteral("%1 of %2").arg(CellInfoPanel::fieldCaption(f),
                                                                cell == CellInfoPanel::kServing
                                                                    ? QStringLiteral("the serving cell")
                                                                    : neighbourName(cell)));
            values_[std::size_t(cell)][std::size_t(f)] = l;
        }
    }

    for (int j = 0; j < 6; ++j) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("lblCellSelect%1").arg(j));
        b->setAccessibleName(QStringLiteral("Lock to ") + neighbourName(j));
        b->setToolTip(QStringLiteral("Lock the module to this cell's BCCH"));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"
                                        "QPushButton:focus { border: 1px dotted #000080; }"));
        const QPoint c = cellCentre(j);
        b->setGeometry(c.x() - 50, c.y() - 3 * kRowHeight - 2, 100, 6 * kRowHeight + 4);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, j] { panel_.selectNeighbour(j); });
        selectors_[std::size_t(j)] = b;
    }

    const QPoint top = cellCentre(0);
    const QPoint mid = cellCentre(CellInfoPanel::kServing);
    const int y = (top.y() + mid.y()) / 2 - 8;
    auto_ = new QPushButton(QStringLiteral("Auto"), this);
    auto_->setObjectName(QStringLiteral("cmdAutoCell"));
    auto_->setAccessibleName(QStringLiteral("Automatic cell selection"));
    auto_->setGeometry(mid.x() - 34, y, 40, 17);
    close_ = new QPushButton(QStringLiteral("X"), this);
    close_->setObjectName(QStringLiteral("cmdCloseCell"));
    close_->setAccessibleName(QStringLiteral("Close the cell information"));
    close_->setGeometry(mid.x() + 8, y, 22, 17);
    connect(auto_, &QPushButton::clicked, this, [this] { panel_.cmdAutoCell_Click(); });
    connect(close_, &QPushButton::clicked, this, [this] { panel_.close(); });

    // The panel's outline is its drawing: the seven cells.
    QPainterPath outline;
    for (int i = 0; i < CellInfoPanel::kCells; ++i)
        outline.addPolygon(hexagon(cellCentre(i), kRadius + 1));
    setMask(QRegion(outline.simplified().toFillPolygon().toPolygon()));

    connect(&panel_, &CellInfoPanel::changed, this, &CellInfoWidget::sync);
    sync();
}

void CellInfoWidget::sync()
{
    for (int cell = 0; cell < CellInfoPanel::kCells; ++cell) {
        for (int f = 0; f < CellInfoPanel::kFields; ++f)
            values_[std::size_t(cell)][std::size_t(f)]->setText(panel_.value(cell, f));
    }
    for (int j = 0; j < 6; ++j)
        selectors_[std::size_t(j)]->setVisible(panel_.selectorVisible(j));
    setVisible(panel_.isOpen());
    if (panel_.isOpen())
        raise();
}

void CellInfoWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = font();
    f.setPixelSize(10);
    p.setFont(f);
    for (int i = 0; i < CellInfoPanel::kCells; ++i) {
        const QPoint c = cellCentre(i);
        const bool serving = i == CellInfoPanel::kServing;
        p.setPen(QPen(QColor(70, 90, 130), 2));
        p.setBrush(serving ? QColor(255, 248, 200) : QColor(225, 236, 250));
        p.drawPolygon(hexagon(c, kRadius));
        p.setPen(QColor(40, 40, 40));
        for (int field = 0; field < CellInfoPanel::kFields; ++field) {
            const QRect r(c.x() - 50, c.y() - 3 * kRowHeight + field * kRowHeight, 40, kRowHeight);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, CellInfoPanel::fieldCaption(field));
        }
    }
}

void CellInfoWidget::mousePressEvent(QMouseEvent *e)
{
    clsTransForm::DragForm(this, e->button() == Qt::LeftButton ? 1 : 0);
}

} // namespace halvane
