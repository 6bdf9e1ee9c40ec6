#include "monitor/ui/portgridview.h"

#include "monitor/monitormodel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace halvane {

namespace {

QColor fromBgr(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QColor ledColour(Led l)
{
    switch (l) {
    case Led::Red:
        return QColor(220, 30, 30);
    case Led::Yellow:
        return QColor(240, 200, 20);
    case Led::Green:
        return QColor(30, 190, 40);
    case Led::None:
        break;
    }
    return QColor();
}

// The two fonts of a cell's texts and their metrics, made once.
struct CellFonts {
    QFont plain;
    QFont bold;
    QFontMetrics plainMetrics;
    QFontMetrics boldMetrics;

    static const CellFonts &get(const QFont &base)
    {
        static const CellFonts fonts = [&] {
            QFont f = base;
            f.setPixelSize(10);
            QFont b = f;
            b.setBold(true);
            return CellFonts{f, b, QFontMetrics(f), QFontMetrics(b)};
        }();
        return fonts;
    }
};

void drawText(QPainter &p, const QRect &r, const QString &text, bool bold, const QColor &colour = Qt::black,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    if (text.isEmpty())
        return;
    const CellFonts &fonts = CellFonts::get(p.font());
    p.setFont(bold ? fonts.bold : fonts.plain);
    p.setPen(colour);
    const QFontMetrics &m = bold ? fonts.boldMetrics : fonts.plainMetrics;
    const QString shown = m.horizontalAdvance(text) <= r.width() ? text : m.elidedText(text, Qt::ElideRight, r.width());
    p.drawText(r, int(align) | Qt::TextSingleLine, shown);
}

// A fixed caption of the cell, a little smaller than its values and never cut.
void drawCaption(QPainter &p, const QPoint &at, const QString &text)
{
    const QFont keep = p.font();
    QFont f = keep;
    f.setBold(false);
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(at, QSize(60, 13)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.setFont(keep);
}

void drawLed(QPainter &p, const QRect &r, Led l)
{
    if (l == Led::None)
        return;
    const QColor c = ledColour(l);
    p.setPen(c.darker(160));
    QRadialGradient g(r.center() - QPointF(2, 2), r.width());
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
}

// The antenna pictures: a mast with up to four bars, a mast with an "R" while registering, a
// crossed mast when unregistered.
void drawAntenna(QPainter &p, const QRect &r, CellPicture pic)
{
    if (pic == CellPicture::None || pic == CellPicture::Connected)
        return;
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1));
    const int x = r.left() + 3;
    const int top = r.top() + 6;
    const int bottom = r.top() + 40;
    p.drawLine(x, top, x, bottom);
    p.drawLine(x - 3, top, x, top + 4);
    p.drawLine(x + 3, top, x, top + 4);
    int level = -1;
    switch (pic) {
    case CellPicture::Antenna0: level = 0; break;
    case CellPicture::Antenna1: level = 1; break;
    case CellPicture::Antenna2: level = 2; break;
    case CellPicture::Antenna3: level = 3; break;
    case CellPicture::Antenna4: level = 4; break;
    default: break;
    }
    if (level >= 0) {
        for (int i = 0; i < 4; ++i) {
            const int h = 6 + i * 6;
            const QRect bar(x + 3 + i * 3 - 2, bottom - h, 2, h);
            p.fillRect(bar, i < level ? QColor(20, 120, 20) : QColor(190, 190, 190));
        }
        return;
    }
    if (pic == CellPicture::Registering) {
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(180, 120, 0));
        p.drawText(QRect(x + 1, bottom - 16, 12, 14), Qt::AlignCenter, QStringLiteral("R"));
    } else if (pic == CellPicture::Unregistered) {
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(x - 3, bottom - 12, x + 9, bottom);
        p.drawLine(x - 3, bottom, x + 9, bottom - 12);
    }
}

// The connected-call picture: a handset.
void drawConnected(QPainter &p, const QRect &r)
{
    p.setPen(QPen(QColor(0, 90, 0), 2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath path;
    path.moveTo(r.left() + 4, r.bottom() - 3);
    path.quadTo(r.center().x(), r.top() + 1, r.right() - 4, r.bottom() - 3);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.fillRect(QRect(r.left() + 2, r.bottom() - 5, 5, 4), QColor(0, 90, 0));
    p.fillRect(QRect(r.right() - 6, r.bottom() - 5, 5, 4), QColor(0, 90, 0));
}

// The new-SMS picture: an envelope.
void drawEnvelope(QPainter &p, const QRect &r)
{
    p.setPen(QColor(60, 60, 140));
    p.setBrush(QColor(255, 250, 210));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.drawLine(r.topLeft(), QPoint(r.center().x(), r.center().y() + 1));
    p.drawLine(QPoint(r.right() - 1, r.top()), QPoint(r.center().x(), r.center().y() + 1));
}

void drawCheck(QPainter &p, const QRect &r, bool ticked, bool enabled)
{
    p.setPen(enabled ? QColor(60, 60, 60) : QColor(150, 150, 150));
    p.setBrush(enabled ? Qt::white : QColor(230, 230, 230));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (!ticked)
        return;
    p.setPen(QPen(enabled ? Qt::black : QColor(130, 130, 130), 2));
    p.drawLine(r.left() + 3, r.center().y(), r.left() + 5, r.bottom() - 3);
    p.drawLine(r.left() + 5, r.bottom() - 3, r.right() - 3, r.top() + 3);
}

void drawMenuButton(QPainter &p, const QRect &r, bool pressed, bool enabled)
{
    p.setPen(QColor(80, 80, 80));
    p.setBrush(pressed ? QColor(170, 170, 200) : QColor(235, 235, 245));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QColor ink = enabled ? Qt::black : QColor(150, 150, 150);
    const int off = pressed ? 1 : 0;
    QPolygon tri;
    tri << QPoint(r.left() + 4 + off, r.top() + 6 + off) << QPoint(r.right() - 3 + off, r.top() + 6 + off)
        << QPoint(r.center().x() + off, r.bottom() - 4 + off);
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(tri);
}

} // namespace

class PortGridView::Delegate : public QStyledItemDelegate {
public:
    Delegate(PortGridView &view, MonitorModel &model) : QStyledItemDelegate(&view), view_(view), model_(model) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int n = PortGridModel::portOf(index);
        if (n < 1)
            return;
        p->save();
        paintCell(*p, option.rect.topLeft(), n, model_.cell(n), view_.pressedMenu() == n, view_.actionsEnabled());
        if (option.state & QStyle::State_HasFocus && view_.hasFocus()) {
            p->setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRect(option.rect.topLeft(), QSize(kCellWidth, kCellHeight)).adjusted(1, 1, -2, -2), 8, 8);
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {kCellWidth + kGap, kCellHeight + kGap};
    }

private:
    PortGridView &view_;
    MonitorModel &model_;
};

void PortGridView::paintCell(QPainter &p, const QPoint &o, int n, const PortCell &c, bool menuPressed,
                             bool actionsEnabled)
{
    Q_UNUSED(n);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    const auto at = [&o](int x, int y, int w, int h) { return QRect(o.x() + x, o.y() + y, w, h); };

    // shpSim: the cell in its colour.
    p.setPen(QColor(110, 110, 110));
    p.setBrush(fromBgr(c.background));
    p.drawRoundedRect(QRectF(at(0, 0, kCellWidth, kCellHeight)).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // shpActive: the strip behind the LEDs.
    p.setPen(QColor(150, 150, 150));
    p.setBrush(QColor(245, 245, 245));
    p.drawRoundedRect(QRectF(at(29, 54, 181, 15)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    drawText(p, at(4, 0, 34, 15), c.strengthDb, false);
    drawCaption(p, QPoint(o.x() + 37, o.y() + 1), QStringLiteral("Net ID:"));
    drawText(p, at(70, 1, 34, 13), c.networkId, c.networkIdBold);
    drawText(p, at(103, 1, 17, 13), c.rmHm, false);
    drawText(p, at(118, 1, 96, 13), c.netBcch, c.netBcchBold);
    if (c.status == CellPicture::Connected)
        drawConnected(p, at(190, 0, 24, 12));
    drawAntenna(p, at(8, 14, 15, 57), c.antenna);
    drawText(p, at(30, 19, 173, 14), c.msg, true);
    drawText(p, at(38, 30, 172, 14), c.msgNumber, true);
    if (!c.cdma)
        drawText(p, at(19, 42, 92, 13), c.limit, false);
    drawText(p, at(102, 42, 112, 13), c.bch, false, c.bchRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    if (c.sms)
        drawEnvelope(p, at(smsPictureRect().x(), smsPictureRect().y(), smsPictureRect().width(),
                           smsPictureRect().height()));

    drawCaption(p, QPoint(o.x() + 44, o.y() + 55), QStringLiteral("Net :"));
    drawLed(p, at(70, 55, 12, 12), c.netLed);
    if (!c.cdma) {
        drawCaption(p, QPoint(o.x() + 92, o.y() + 55), QStringLiteral("Sim :"));
        drawLed(p, at(118, 55, 12, 12), c.simLed);
        drawText(p, at(142, 56, 41, 13), c.simNum, true);
    }
    drawCheck(p, at(enableBoxRect().x(), enableBoxRect().y(), 13, 13), c.enabled, actionsEnabled);
    drawMenuButton(p, at(menuButtonRect().x(), menuButtonRect().y(), 15, 15), menuPressed, true);
}

PortGridView::PortGridView(MonitorModel &model, QWidget *parent, bool followChanges) : QTableView(parent), model_(model)
{
    setObjectName(QStringLiteral("portGrid"));
    setAccessibleName(QStringLiteral("Ports"));
    gridModel_ = new PortGridModel(model_, this, followChanges);
    setModel(gridModel_);
    setItemDelegate(new Delegate(*this, model_));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kCellWidth + kGap);
    verticalHeader()->setDefaultSectionSize(kCellHeight + kGap);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    if (auto *corner = findChild<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("Grid corner"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
    setFixedSize(4 * (kCellWidth + kGap), 8 * (kCellHeight + kGap));
}

QRect PortGridView::enableBoxRect()
{
    return {184, 55, 13, 13};
}

QRect PortGridView::menuButtonRect()
{
    return {199, 52, 15, 15};
}

QRect PortGridView::smsPictureRect()
{
    return {196, 11, 17, 12};
}

QRect PortGridView::cellRect(int n) const
{
    const QRect r = visualRect(gridModel_->indexOfPort(n));
    return {r.topLeft(), QSize(kCellWidth, kCellHeight)};
}

void PortGridView::setActionsEnabled(bool on)
{
    if (actionsEnabled_ == on)
        return;
    actionsEnabled_ = on;
    viewport()->update();
}

int PortGridView::portAt(const QPoint &pos, QPoint *inCell) const
{
    const QModelIndex i = indexAt(pos);
    const int n = PortGridModel::portOf(i);
    if (n < 1)
        return 0;
    const QPoint local = pos - visualRect(i).topLeft();
    if (local.x() >= kCellWidth || local.y() >= kCellHeight)
        return 0;
    if (inCell)
        *inCell = local;
    return n;
}

void PortGridView::mousePressEvent(QMouseEvent *e)
{
    QTableView::mousePressEvent(e);
    QPoint local;
    const int n = portAt(e->position().toPoint(), &local);
    if (n && e->button() == Qt::LeftButton && menuButtonRect().contains(local)) {
        pressedMenu_ = n;
        viewport()->update(cellRect(n));
    }
}

void PortGridView::mouseReleaseEvent(QMouseEvent *e)
{
    QTableView::mouseReleaseEvent(e);
    QPoint local;
    const int n = portAt(e->position().toPoint(), &local);
    const int pressed = pressedMenu_;
    if (pressedMenu_) {
        pressedMenu_ = 0;
        viewport()->update(cellRect(pressed));
    }
    if (!n || e->button() != Qt::LeftButton)
        return;
    if (pressed == n && menuButtonRect().contains(local))
        emit menuRequested(n, e->globalPosition().toPoint());
    else if (enableBoxRect().contains(local) && actionsEnabled_)
        emit enableClicked(n);
    else if (smsPictureRect().contains(local) && model_.cell(n).sms)
        emit smsClicked(n);
}

void PortGridView::keyPressEvent(QKeyEvent *e)
{
    const int n = PortGridModel::portOf(currentIndex());
    if (n) {
        if (e->key() == Qt::Key_Space) {
            if (actionsEnabled_)
                emit enableClicked(n);
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Menu
            || (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier))) {
            const QRect r = cellRect(n);
            emit menuRequested(n, viewport()->mapToGlobal(r.topLeft() + menuButtonRect().bottomLeft()));
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

} // namespace halvane
