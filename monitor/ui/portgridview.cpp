/*
 * Paints the port cells of the monitor and turns clicks and keys on them into signals; the view
 * itself changes nothing in a port. Fonts are measured once, a single cell layout is computed from
 * those measurements, and painting, tooltips and hit tests all take their rectangles from that
 * layout, so what is drawn and what reacts stay in step. At paint time the delegate reads the
 * port's current PortCell from MonitorModel and hands it to paintCell. A second path serves
 * assistive technology: changes reported by the grid model are put into words, compared with what
 * was last said in told_, and announced if they differ. The layout needs the application's font,
 * so a QApplication must exist before the first size or rectangle is asked for.
 */
#include "monitor/ui/portgridview.h"

#include "monitor/monitormodel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace halvane {

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of Qt's own RGB order. 0xC0FFFF
// gives red 255, green 255, blue 192, a light yellow; read as RGB it would come out light
// blue-green.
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
    // Falls out to an invalid QColor, so a caller has to handle Led::None first, as drawLed does.
    case Led::None:
        break;
    }
    return QColor();
}

// The fonts of a cell's texts and their metrics, made once.
struct CellFonts {
    QFont plain;
    QFont bold;
    QFont caption;
    QFontMetrics plainMetrics;
    QFontMetrics boldMetrics;
    QFontMetrics captionMetrics;

    // Built on the first call and kept for the life of the process: a later change of the
    // application font reaches neither these fonts nor the layout measured with them.
    static const CellFonts &get()
    {
        static const CellFonts fonts = [] {
            QFont f = QApplication::font();
            // The size is fixed in pixels but the family is the platform's, so text widths still
            // differ between systems and have to be measured.
            f.setPixelSize(10);
            QFont b = f;
            b.setBold(true);
            QFont c = f;
            c.setPixelSize(9);
            return CellFonts{f, b, c, QFontMetrics(f), QFontMetrics(b), QFontMetrics(c)};
        }();
        return fonts;
    }
};

// Where every element of a cell lies, from the widest texts each place must hold.
struct CellGeometry {
    // The cell without the gap to its neighbours; all the rectangles below are relative to its top
    // left corner.
    QSize size;
    QRect strength, netIdCaption, networkId, rmHm, netBcch, status, sms, antenna;
    QRect msg, msgTwoLines, msgNumber, limit, bch;
    QRect strip, netCaption, netLed, simCaption, simLed, simNum, enableBox, menuButton;

    static const CellGeometry &get()
    {
        static const CellGeometry g = make();
        return g;
    }

private:
    // Works in two passes: first the widths of the top row and the counter row decide how wide the
    // cell must be, then the rectangles are placed from the top down with y as the running top
    // edge. A text that can be longer than the samples measured here needs its sample changed, or
    // it is cut.
    static CellGeometry make()
    {
        const CellFonts &f = CellFonts::get();
        const auto plain = [&f](const char *t) { return f.plainMetrics.horizontalAdvance(QLatin1String(t)); };
        const auto bold = [&f](const char *t) { return f.boldMetrics.horizontalAdvance(QLatin1String(t)); };
        const auto caption = [&f](const char *t) { return f.captionMetrics.horizontalAdvance(QLatin1String(t)); };
        // One line height for plain and bold alike, so that neighbouring texts in a row share a
        // centre line.
        const int line = std::max(f.plainMetrics.height(), f.boldMetrics.height());
        constexpr int kEdge = 9;       // clear of the rounded border
        constexpr int kSpace = 4;
        constexpr int kStatusWidth = 24;
        constexpr int kSmsWidth = 17;
        constexpr int kSmsHeight = 12;
        constexpr int kAntennaWidth = 15;
        constexpr int kTextLeft = kEdge + kAntennaWidth + 5; // beside the signal bars
        CellGeometry g;

        // The top row: signal, "Net ID:" and the network, home or roaming, the BCCH, the call picture.
        const int strengthWidth = plain("-113db");
        const int networkWidth = bold("000000");
        const int roamWidth = std::max(plain("Hm"), plain("Rm"));
        // The value may be plain or bold, so the widest sample of each is measured in its own
        // font.
        const int bcchWidth = std::max(plain("BCCH: 1023\\63"), bold("CDMA"));
        const int captionWidth = caption("Net ID:");
        const int topRow = kEdge + strengthWidth + kSpace + captionWidth + 2 + networkWidth + kSpace + roamWidth +
                           kSpace + bcchWidth + kSpace + kStatusWidth + kEdge;
        // The counter and the port's binding.
        const int limitWidth = plain("Count:00000:00");
        const int bchWidth = std::max(plain("Port #32 (RESERVED2)"), plain("Port #32,  B-Ch #30"));
        const int countRow = kTextLeft + limitWidth + 2 * kSpace + bchWidth + kEdge;
        // The minimum width wins when both rows are narrower; any width left over goes to the
        // network's place in the top row.
        const int width = std::max({PortGridView::kMinCellWidth, topRow, countRow});

        int y = 3;
        g.strength = QRect(kEdge, y, strengthWidth, line);
        g.netIdCaption = QRect(g.strength.right() + 1 + kSpace, y, captionWidth, line);
        // Reaches 4 pixels into the right margin, ending 5 short of the cell's edge, and sets the
        // anchor from which the BCCH and roaming places are laid leftwards.
        g.status = QRect(width - kEdge - kStatusWidth + 4, 2, kStatusWidth, 12);
        g.netBcch = QRect(g.status.left() - kSpace - bcchWidth, y, bcchWidth, line);
        g.rmHm = QRect(g.netBcch.left() - kSpace - roamWidth, y, roamWidth, line);
        // Takes what remains between the caption and the roaming place. When the top row itself
        // set the cell's width, this is networkWidth + 4: the 4 pixels are those gained by
        // shifting the status picture right.
        g.networkId = QRect(g.netIdCaption.right() + 3, y, g.rmHm.left() - kSpace - g.netIdCaption.right() - 3, line);
        y += line + 2;
        g.sms = QRect(width - 5 - kSmsWidth, y - 1, kSmsWidth, kSmsHeight);
        g.msg = QRect(kTextLeft, y, g.sms.left() - kSpace - kTextLeft, line);
        g.msgNumber = QRect(kTextLeft + 8, y + line, width - kEdge - kTextLeft - 8, line);
        // Two lines, beside the new-message picture (a long text wraps below it).
        const int twoLines =
            f.boldMetrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("A\nA"))
                .height();
        // Measured as well as doubled, because a font's leading can make two wrapped lines taller
        // than twice the height of one.
        g.msgTwoLines = QRect(g.msg.left(), y, g.msg.width(), std::max(2 * line, twoLines));
        g.antenna = QRect(kEdge, y, kAntennaWidth, 3 * line + 2);
        // Clears whichever is taller, the message with its number below or the two-line message.
        // With a line of 13 and a two-line height of 26 that is max(28, 27), so 28.
        y += std::max(2 * line + 2, g.msgTwoLines.height() + 1);
        g.limit = QRect(kTextLeft, y, limitWidth, line);
        g.bch = QRect(g.limit.right() + 1 + 2 * kSpace, y, bchWidth, line);
        y += line + 1;

        // The lamp strip, the enable box and the menu button along the bottom.
        const int stripHeight = 15;
        const int height = std::max(PortGridView::kMinCellHeight, y + stripHeight + 2);
        // Counted from the bottom: when the minimum height is larger than the rows need, the spare
        // space falls between the counter row and the strip.
        const int stripTop = height - stripHeight - 1;
        // The bottom row is laid from the right: the menu button starts at width - 20, the enable
        // box at width - 35, and the strip ends 3 pixels before the box.
        g.menuButton = QRect(width - 5 - 15, stripTop - 2, 15, 15);
        g.enableBox = QRect(g.menuButton.left() - 2 - 13, stripTop + 1, 13, 13);
        g.strip = QRect(kTextLeft, stripTop, g.enableBox.left() - 3 - kTextLeft, stripHeight);
        int x = g.strip.left() + 12;
        g.netCaption = QRect(x, stripTop + 1, caption("Net :") + 2, 13);
        g.netLed = QRect(g.netCaption.right() + 3, stripTop + 2, 12, 12);
        x = g.netLed.right() + 1 + 10;
        g.simCaption = QRect(x, stripTop + 1, caption("Sim :") + 2, 13);
        g.simLed = QRect(g.simCaption.right() + 3, stripTop + 2, 12, 12);
        g.simNum = QRect(g.simLed.right() + 1 + 10, stripTop + 1, bold("SIM #4") + 2, 13);
        g.size = QSize(width, height);
        return g;
    }
};

// Draws a text in its rectangle: cut with an ellipsis if it does not fit (which the layout avoids).
void drawText(QPainter &p, const PortGridView::CellText &t, const QPoint &o)
{
    const CellFonts &fonts = CellFonts::get();
    p.setFont(t.bold ? fonts.bold : fonts.plain);
    p.setPen(t.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    const QRect r = t.rect.translated(o);
    // Wrapped text gets no ellipsis; what runs over the rectangle is clipped.
    if (t.wraps) {
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t.text);
        return;
    }
    const QFontMetrics &m = t.bold ? fonts.boldMetrics : fonts.plainMetrics;
    // Relies on the fits flag that cellTexts worked out with the same font and rectangle; a change
    // of font here must be made there too.
    const QString shown = t.fits ? t.text : m.elidedText(t.text, Qt::ElideRight, r.width());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// A fixed caption of the cell, a little smaller than its values.
void drawCaption(QPainter &p, const QRect &r, const QString &text)
{
    p.setFont(CellFonts::get().caption);
    p.setPen(QColor(40, 40, 40));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// The light spot lies 2 pixels up and left of the centre, which makes the lamp look round. The
// ellipse is one pixel smaller than its rectangle because a 1 pixel outline adds a pixel to the
// width and height.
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
    // The call picture shares this enum but has its own place and its own function, so neither
    // value draws a mast.
    if (pic == CellPicture::None || pic == CellPicture::Connected)
        return;
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1));
    const int x = r.left() + 3;
    const int top = r.top() + 2;
    const int bottom = r.bottom();
    p.drawLine(x, top, x, bottom);
    p.drawLine(x - 3, top, x, top + 4);
    p.drawLine(x + 3, top, x, top + 4);
    // Stays at -1 for the pictures without bars, which are told apart further down; 0 is a real
    // level and draws four grey bars.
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
        // Bars grow from 6 to 24 pixels in steps of 6, and those below the level are green.
        // Antenna2 gives green bars of 6 and 12 and grey ones of 18 and 24. The last covers pixels
        // 13 and 14 of the place, which is exactly its 15 pixel width.
        for (int i = 0; i < 4; ++i) {
            const int h = 6 + i * 6;
            const QRect bar(x + 3 + i * 3 - 2, bottom - h, 2, h);
            p.fillRect(bar, i < level ? QColor(20, 120, 20) : QColor(190, 190, 190));
        }
        return;
    }
    if (pic == CellPicture::Registering) {
        // Starts from the font the painter holds, which in paintCell is the small caption font
        // left by "Net ID:". Drawing another text in between would change the size of this letter.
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
    // Without this the open curve would be filled with the brush left from the strip behind the
    // lamps.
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

// ticked is the port's state and enabled whether the box may be used, so a greyed box still shows
// whether the port is on.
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
    // The half pixel puts the 1 pixel outline on pixel centres; with antialiasing on it would
    // otherwise blur over two.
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

// Holds references to the view and the monitor model and keeps no copy of a cell, so each paint
// shows the values of that moment, including the pressed button and whether actions are allowed.
class PortGridView::Delegate : public QStyledItemDelegate {
public:
    Delegate(PortGridView &view, MonitorModel &model) : QStyledItemDelegate(&view), view_(view), model_(model) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int n = PortGridModel::portOf(index);
        if (n < 1)
            return;
        // paintCell leaves its pen, brush, font and antialiasing behind; the pair of save and
        // restore keeps them from the next cell.
        p->save();
        paintCell(*p, option.rect.topLeft(), n, model_.cell(n), view_.pressedMenu() == n, view_.actionsEnabled());
        // Both tests are needed to tie the dotted frame to the keyboard: it marks the cell that
        // Space and Enter act on, and goes when the view loses the focus.
        if (option.state & QStyle::State_HasFocus && view_.hasFocus()) {
            p->setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRect(option.rect.topLeft(), cellSize()).adjusted(1, 1, -2, -2), 8, 8);
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Includes the gap and so equals the section sizes set on the headers in the constructor.
        return cellSize() + QSize(kGap, kGap);
    }

private:
    PortGridView &view_;
    MonitorModel &model_;
};

QSize PortGridView::cellSize()
{
    return CellGeometry::get().size;
}

// Four columns by eight rows, each step a cell plus its gap.
QSize PortGridView::gridSize()
{
    return {4 * (cellSize().width() + kGap), 8 * (cellSize().height() + kGap)};
}

// Lists the texts a cell shows, each with its place, font and whether it fits; paintCell draws
// exactly this list. An empty text is left out, and a CDMA cell has neither the counter nor the
// SIM number.
QVector<PortGridView::CellText> PortGridView::cellTexts(const PortCell &c)
{
    const CellGeometry &g = CellGeometry::get();
    const CellFonts &fonts = CellFonts::get();
    QVector<CellText> out;
    const auto add = [&out, &fonts](const char *element, const QRect &r, const QString &text, bool bold,
                                    bool wraps = false, bool red = false) {
        if (text.isEmpty())
            return;
        const QFontMetrics &m = bold ? fonts.boldMetrics : fonts.plainMetrics;
        bool fits = false;
        if (wraps) {
            // The height of 10000 lets the text wrap freely, so the result is the space it really
            // needs. A single word wider than the place makes the result too wide, which also
            // counts as not fitting.
            const QRect need = m.boundingRect(QRect(0, 0, r.width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, text);
            fits = need.width() <= r.width() && need.height() <= r.height();
        } else {
            fits = m.horizontalAdvance(text) <= r.width();
        }
        out << CellText{QString::fromLatin1(element), r, text, wraps, fits, bold, red};
    };
    add("lblStrengthDB", g.strength, c.strengthDb, false);
    add("lblNetworkID", g.networkId, c.networkId, c.networkIdBold);
    add("lblRM_HM", g.rmHm, c.rmHm, false);
    add("lblNetBCCH", g.netBcch, c.netBcch, c.netBcchBold);
    // A status text without a number below it may take that line too.
    if (c.msgNumber.isEmpty())
        add("lblMsg", g.msgTwoLines, c.msg, true, true);
    else
        add("lblMsg", g.msg, c.msg, true);
    add("lblMsgNumber", g.msgNumber, c.msgNumber, true);
    if (!c.cdma)
        add("lblLimit", g.limit, c.limit, false);
    add("lblBCH", g.bch, c.bch, false, false, c.bchRed);
    if (!c.cdma)
        add("LblSIM_num", g.simNum, c.simNum, true);
    return out;
}

// Gives the places of the captions, pictures and controls. The status and antenna places are
// listed even when nothing is drawn in them, while the SMS picture and the SIM lamp appear just
// when the cell has them.
QVector<QPair<QString, QRect>> PortGridView::cellPictures(const PortCell &c)
{
    const CellGeometry &g = CellGeometry::get();
    QVector<QPair<QString, QRect>> out{{QStringLiteral("lblNetwork"), g.netIdCaption},
                                       {QStringLiteral("imgStatus"), g.status},
                                       {QStringLiteral("imgAntenna"), g.antenna},
                                       {QStringLiteral("lblNetworkLed"), g.netCaption},
                                       {QStringLiteral("imgStatusNet"), g.netLed},
                                       {QStringLiteral("chkSTPEnable"), g.enableBox},
                                       {QStringLiteral("cmdResetLimit"), g.menuButton}};
    if (c.sms)
        out.append({QStringLiteral("imgSMS"), g.sms});
    if (!c.cdma) {
        out.append({QStringLiteral("lblSimLed"), g.simCaption});
        out.append({QStringLiteral("imgStatusSim"), g.simLed});
    }
    return out;
}

// Paints from back to front: the coloured body, the strip, then texts, pictures, lamps and
// controls. The layout is relative to the cell, so each rectangle is shifted by o, the cell's top
// left corner.
void PortGridView::paintCell(QPainter &p, const QPoint &o, int n, const PortCell &c, bool menuPressed,
                             bool actionsEnabled)
{
    Q_UNUSED(n);
    const CellGeometry &g = CellGeometry::get();
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto at = [&o](const QRect &r) { return r.translated(o); };

    // shpSim: the cell in its colour.
    p.setPen(QColor(110, 110, 110));
    p.setBrush(fromBgr(c.background));
    p.drawRoundedRect(QRectF(QRect(o, g.size)).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // shpActive: the strip behind the LEDs.
    p.setPen(QColor(150, 150, 150));
    p.setBrush(QColor(245, 245, 245));
    p.drawRoundedRect(QRectF(at(g.strip)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    drawCaption(p, at(g.netIdCaption), QStringLiteral("Net ID:"));
    if (c.status == CellPicture::Connected)
        drawConnected(p, at(g.status));
    drawAntenna(p, at(g.antenna), c.antenna);
    for (const CellText &t : cellTexts(c))
        drawText(p, t, o);
    if (c.sms)
        drawEnvelope(p, at(g.sms));

    drawCaption(p, at(g.netCaption), QStringLiteral("Net :"));
    drawLed(p, at(g.netLed), c.netLed);
    if (!c.cdma) {
        drawCaption(p, at(g.simCaption), QStringLiteral("Sim :"));
        drawLed(p, at(g.simLed), c.simLed);
    }
    // The box is greyed when actions are disabled, but the menu button is drawn as usable, in line
    // with the input handlers, which ask for the menu in either state.
    drawCheck(p, at(g.enableBox), c.enabled, actionsEnabled);
    drawMenuButton(p, at(g.menuButton), menuPressed, true);
}

PortGridView::PortGridView(MonitorModel &model, QWidget *parent, bool followChanges) : QTableView(parent), model_(model)
{
    setObjectName(QStringLiteral("portGrid"));
    setAccessibleName(QStringLiteral("Ports"));
    // Must be set before setModel, which resets the view and so reaches code that uses gridModel_.
    gridModel_ = new PortGridModel(model_, this, followChanges);
    setModel(gridModel_);
    // An item view does not own its delegate; this one goes with the view because the view is its
    // parent.
    setItemDelegate(new Delegate(*this, model_));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(cellSize().width() + kGap);
    verticalHeader()->setDefaultSectionSize(cellSize().height() + kGap);
    // Neither user nor contents may resize a section: gridSize and cellRect count on the steps set
    // above.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    if (auto *corner = findChild<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("Grid corner"));
    setFrameShape(QFrame::NoFrame);
    // The view is fixed at the size of the whole grid below, so there is nothing to scroll here;
    // scrolling is left to whatever hosts it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move between the cells; Tab leaves the grid.
    setTabKeyNavigation(false);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    // Lets the background behind the view show through the gaps and the rounded corners of the
    // cells.
    setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
    setFixedSize(gridSize());
    // Gives told_ its full length before any change can be announced.
    reset();
}

// Starts the record of announced words afresh. told_ has one entry more than there are ports, so
// it is indexed by port number and entry 0 stays unused.
void PortGridView::reset()
{
    QTableView::reset();
    // What the cells say now is what a screen reader finds when it reads them.
    told_.fill(QString(), MonitorModel::kPorts + 1);
    // The entries stay empty without assistive technology; an empty entry differs from a cell's
    // description, so the next change is told.
    if (!gridModel_ || !QAccessible::isActive())
        return;
    for (int n = 1; n <= MonitorModel::kPorts; ++n)
        told_[n] = PortGridModel::describe(n, model_.cell(n));
}

// The base class goes first so that the repaint is arranged whether or not anyone listens. The
// changed block may hold indexes without a port, which announceCell turns away.
void PortGridView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int col = topLeft.column(); col <= bottomRight.column(); ++col)
            announceCell(PortGridModel::portOf(gridModel_->index(row, col)));
    }
}

void PortGridView::announceCell(int n)
{
    if (n < 1 || n > MonitorModel::kPorts)
        return;
    // Without assistive technology nobody listens: the words are not even made, and what the cell
    // said is unknown from here on (its next change is told).
    if (!QAccessible::isActive()) {
        told_[n] = QString();
        return;
    }
    // The words, not the raw values, are compared: a change that does not alter the description
    // makes no announcement.
    const QString words = PortGridModel::describe(n, model_.cell(n));
    if (words == told_[n])
        return;
    told_[n] = words;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface *table = view ? view->tableInterface() : nullptr;
    // Any step of the way to the cell's accessible object can yield null, and then the event is
    // dropped; the words already count as told.
    const QModelIndex i = gridModel_->indexOfPort(n);
    if (QAccessibleInterface *cell = table ? table->cellAt(i.row(), i.column()) : nullptr) {
        QAccessibleEvent changed(cell, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Runs later than the focus event that asked for it, so it checks again that the grid still has
// the focus and a current cell.
void PortGridView::announceCurrentCell()
{
    const QModelIndex i = currentIndex();
    if (!QAccessible::isActive() || !hasFocus() || !i.isValid())
        return;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface *table = view ? view->tableInterface() : nullptr;
    if (QAccessibleInterface *cell = table ? table->cellAt(i.row(), i.column()) : nullptr) {
        QAccessibleEvent focused(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

void PortGridView::focusInEvent(QFocusEvent *e)
{
    QTableView::focusInEvent(e);
    // Qt tells that the grid took the focus, not on which cell. The cell is told once the focus
    // has settled: after a port menu that gave it back has closed, a screen reader is back on
    // its port.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &PortGridView::announceCurrentCell, Qt::QueuedConnection);
}

// This and the four functions below give places within a cell, the same for each port. Add the top
// left of cellRect(n) to get viewport coordinates.
QRect PortGridView::enableBoxRect()
{
    return CellGeometry::get().enableBox;
}

QRect PortGridView::menuButtonRect()
{
    return CellGeometry::get().menuButton;
}

QRect PortGridView::smsPictureRect()
{
    return CellGeometry::get().sms;
}

QRect PortGridView::netLedRect()
{
    return CellGeometry::get().netLed;
}

QRect PortGridView::simLedRect()
{
    return CellGeometry::get().simLed;
}

QRect PortGridView::cellRect(int n) const
{
    const QRect r = visualRect(gridModel_->indexOfPort(n));
    // visualRect also spans the gap, so just its corner is used.
    return {r.topLeft(), cellSize()};
}

void PortGridView::setActionsEnabled(bool on)
{
    if (actionsEnabled_ == on)
        return;
    actionsEnabled_ = on;
    // The cells are painted on the viewport; updating the view itself would not redraw them.
    viewport()->update();
}

// Returns 0 outside the cells and in the gaps between them, and then leaves inCell untouched. An x
// equal to the cell's width is already the first pixel of the gap.
int PortGridView::portAt(const QPoint &pos, QPoint *inCell) const
{
    const QModelIndex i = indexAt(pos);
    const int n = PortGridModel::portOf(i);
    if (n < 1)
        return 0;
    const QPoint local = pos - visualRect(i).topLeft();
    if (local.x() >= cellSize().width() || local.y() >= cellSize().height())
        return 0;
    if (inCell)
        *inCell = local;
    return n;
}

QString PortGridView::toolTipAt(const QPoint &viewportPos) const
{
    QPoint local;
    const int n = portAt(viewportPos, &local);
    if (!n)
        return {};
    const PortCell &c = model_.cell(n);
    const CellGeometry &g = CellGeometry::get();
    if (g.netLed.contains(local))
        return c.netTip;
    // On a CDMA cell no SIM lamp is drawn, so its place gives no tip either.
    if (!c.cdma && g.simLed.contains(local))
        return c.simTip;
    if (c.sms && g.sms.contains(local))
        return QStringLiteral("You have new SMS message");
    if (g.enableBox.contains(local))
        return QStringLiteral("Enable\\Disable This Port");
    if (g.menuButton.contains(local))
        return QStringLiteral("Port Menu");
    return {};
}

bool PortGridView::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // Handled in both cases, so that the base class does not look for a tip of its own from
        // the model.
        return true;
    }
    return QTableView::viewportEvent(e);
}

void PortGridView::mousePressEvent(QMouseEvent *e)
{
    QTableView::mousePressEvent(e);
    QPoint local;
    const int n = portAt(e->position().toPoint(), &local);
    if (n && e->button() == Qt::LeftButton && menuButtonRect().contains(local)) {
        // Remembered until the release: the delegate draws this port's button pressed meanwhile,
        // and 0 means none.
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
        // Cleared before any signal goes out, so the button is drawn released even if a handler
        // opens a menu and does not return until it closes.
        pressedMenu_ = 0;
        viewport()->update(cellRect(pressed));
    }
    if (!n || e->button() != Qt::LeftButton)
        return;
    // The menu needs press and release on the same port's button: pressed on port 5 and released
    // on port 6, it is not asked for. The tick is not changed here; it follows the model's cell.
    if (pressed == n && menuButtonRect().contains(local))
        emit menuRequested(n, e->globalPosition().toPoint());
    else if (enableBoxRect().contains(local) && actionsEnabled_)
        emit enableClicked(n);
    else if (smsPictureRect().contains(local) && model_.cell(n).sms)
        emit smsClicked(n);
}

void PortGridView::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+Tab leaves the grid as Tab does.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        // Shift with Tab can arrive as Key_Backtab or as Tab with the Shift modifier; both go
        // backwards.
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        return;
    }
    // Is 0 when there is no current cell, and the keys then go to the base class.
    const int n = PortGridModel::portOf(currentIndex());
    if (n) {
        if (e->key() == Qt::Key_Space) {
            if (actionsEnabled_)
                emit enableClicked(n);
            // Space is used up even while actions are disabled, so the base class does not give it
            // a meaning of its own.
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Menu
            || (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier))) {
            const QRect r = cellRect(n);
            // Opens the menu at the bottom left of the port's button, since a key has no pointer
            // position to offer. The place is worked out in viewport coordinates and must be
            // mapped from the viewport.
            emit menuRequested(n, viewport()->mapToGlobal(r.topLeft() + menuButtonRect().bottomLeft()));
            return;
        }
    }
    // The arrow keys end up here and move the current cell.
    QTableView::keyPressEvent(e);
}

} // namespace halvane
