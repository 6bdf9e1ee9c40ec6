/*
 * Paints a status bar with text panels, a progress bar, two lamps and two push pictures from a
 * StatusProgress object, and turns clicks on the pushes into calls on that object. Positions come
 * from twip constants through shared rectangle functions, so painting, hit testing and tooltips
 * agree on where things are. The object's changed signal causes a repaint and renews the
 * accessible text; its values are read afresh while painting. The widget's own state is hot_ and
 * pressed_, set by the mouse handlers and read by paintEvent. Without a logic object the panels
 * are drawn empty and clicks have no effect.
 */
#include "link/ui/ucprogress.h"

#include "controls/ui/shownvalue.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace halvane {

namespace {

// Layout in twips.
constexpr int kControlWidth = 10905;
constexpr int kControlHeight = 390;
constexpr int kStatusBarWidth = 9690;
constexpr int kPanelTop = 30;
constexpr int kPanelHeight = 345;
struct Span { int left; int width; };
// Neighbouring panels are 30 twips apart: the first ends at 30 + 3300 = 3330 and the second starts
// at 3360. The last ends at 6870 + 2790 = 9660, 30 short of kStatusBarWidth. A changed width means
// moving every panel after it.
constexpr Span kPanels[StatusProgress::kPanelCount] = {{30, 3300}, {3360, 2400}, {5790, 1050}, {6870, 2790}};
constexpr int kPictureTop = 105;
constexpr int kPictureSize = 240;
// The four pictures stand 300 twips apart and are 240 wide, which leaves 60 between them. The last
// ends at 10890, just inside the control's 10905.
constexpr int kImOKLeft = 9750;
constexpr int kImWorkingLeft = 10050;
constexpr int kStopLeft = 10350;
constexpr int kPauseLeft = 10650;

// Equals kPictureSize in pixels (240 / 15 = 16). The two must change together, or the pictures no
// longer fill the rectangles that react to the mouse.
constexpr int kIcon = 16; // pixels of every picture

// 15 twips make one pixel at 96 pixels per inch (1440 twips per inch), so 390 becomes 26. Other
// values are rounded to the nearest pixel: 6910 / 15 = 460.67 becomes 461.
int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Rounds both edges and subtracts, rather than rounding the width, so rectangles that touch in
// twips also touch in pixels. Left 10 and width 10 give the edges 1 and 1, hence width 0, and a
// neighbour starting at 20 begins at 1 without overlap.
QRect twipRect(int left, int top, int width, int height)
{
    const int l = px(left);
    const int t = px(top);
    return QRect(l, t, px(left + width) - l, px(top + height) - t);
}

// A transparent square canvas of kIcon logical pixels.
QPixmap canvas(qreal dpr)
{
    // At a ratio of 2 the pixmap has 32 x 32 device pixels but is still painted in coordinates
    // from 0 to 16. Its content is undefined until the fill.
    QPixmap pm(QSize(kIcon, kIcon) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

void drawLink(QPainter &p, const QColor &colour, bool joined)
{
    // Two chain links at 45 degrees; joined they overlap, apart they leave a gap.
    p.save();
    // The origin moves to the middle of the 16 pixel canvas before the rotation, so all
    // coordinates below are relative to the centre and the links turn about it.
    p.translate(8, 8);
    p.rotate(-45);
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Joined, the links overlap by a third; apart, a clear gap opens between them.
    const qreal shift = joined ? 0.0 : 2.2;
    const qreal w = joined ? 8.2 : 6.0;
    p.drawRoundedRect(QRectF(-w + 1.2 - shift, -2.6, w, 5.2), 2.6, 2.6);
    p.drawRoundedRect(QRectF(-1.2 + shift, -2.6, w, 5.2), 2.6, 2.6);
    if (!joined) {
        // the break: short red strokes on either side of the gap
        p.setPen(QPen(QColor(0xd2, 0x32, 0x2d), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -6.4), QPointF(0, -4.2));
        p.drawLine(QPointF(0, 4.2), QPointF(0, 6.4));
        p.drawLine(QPointF(-2.6, -6.0), QPointF(-1.7, -4.3));
        p.drawLine(QPointF(2.6, 6.0), QPointF(1.7, 4.3));
    }
    p.restore();
}

// Straight interpolation of each channel, alpha included: t = 0 gives a and t = 1 gives b. Callers
// keep t between 0 and 1.
QColor mixed(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// A small rounded push picture with a glossy face.
void drawButtonFace(QPainter &p, const QColor &base, bool hot)
{
    const QColor face = hot ? base.lighter(118) : base;
    // The half-pixel inset lets an outline one pixel wide cover whole pixels at a ratio of 1
    // instead of being smeared over two.
    const QRectF r(1.5, 1.5, 13, 13);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, face.lighter(145));
    // The two stops lie close together, so the brightness drops almost at once near the middle;
    // that edge makes the face look glossy.
    g.setColorAt(0.48, face.lighter(108));
    g.setColorAt(0.52, face);
    g.setColorAt(1.0, face.darker(125));
    // The outline is derived from base and not from face, so the border keeps its colour while
    // hovering lightens the inside.
    p.setPen(QPen(base.darker(160), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    // inner highlight
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2, 2);
}

} // namespace

UcProgressWidget::UcProgressWidget(StatusProgress &logic, QWidget *parent)
    : QWidget(parent), logic_(&logic)
{
    // Without tracking, move events arrive only while a button is held, and the pushes could not
    // light up under a passing pointer.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover every pixel; its first fill
    // over the whole rectangle does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The panels are painted: their texts reach assistive technology as the description.
    setAccessibleName(QStringLiteral("Status bar"));
    // update() is overloaded; the empty qOverload picks the version without arguments.
    connect(&logic, &StatusProgress::changed, this, qOverload<>(&QWidget::update));
    connect(&logic, &StatusProgress::changed, this, &UcProgressWidget::syncAccessibleText);
    // The signal reports later changes, so the first description has to be set by hand.
    syncAccessibleText();
}

void UcProgressWidget::syncAccessibleText()
{
    changeAccessibleDescription(this, logic_ ? logic_->accessibleText() : QString());
}

// 727 x 26 pixels. The rectangles below do not depend on the widget's actual width: extra width
// shows just background on the right.
QSize UcProgressWidget::sizeHint() const { return QSize(px(kControlWidth), px(kControlHeight)); }
QSize UcProgressWidget::minimumSizeHint() const { return sizeHint(); }

QRect UcProgressWidget::statusBarRect() const { return twipRect(0, 0, kStatusBarWidth, kControlHeight); }

QRect UcProgressWidget::panelRect(int index) const
{
    // The empty rectangle contains no point, so a wrong index can neither be hit nor show a
    // tooltip.
    if (index < 0 || index >= StatusProgress::kPanelCount)
        return {};
    return twipRect(kPanels[index].left, kPanelTop, kPanels[index].width, kPanelHeight);
}

QRect UcProgressWidget::progressBarRect() const
{
    // 40 right of panel 4's left edge, 60 below the bar's top, the bar's width less the panel's
    // left edge less 100, the bar's height less 90.
    const int left = kPanels[3].left;
    // In twips the bar runs from 6910 to 9630 and from 60 to 360. That is x 461 to 642 and y 4 to
    // 24, so 181 x 20 pixels inside the last panel.
    return twipRect(left + 40, 60, kStatusBarWidth - left - 100, kControlHeight - 90);
}

QRect UcProgressWidget::lampRect(int which) const
{
    // 0 selects the first lamp; any other value gives the second.
    return twipRect(which == 0 ? kImOKLeft : kImWorkingLeft, kPictureTop, kPictureSize, kPictureSize);
}

QRect UcProgressWidget::stopRect() const { return twipRect(kStopLeft, kPictureTop, kPictureSize, kPictureSize); }
QRect UcProgressWidget::pauseRect() const { return twipRect(kPauseLeft, kPictureTop, kPictureSize, kPictureSize); }

UcProgressWidget::Hit UcProgressWidget::hitAt(const QPoint &pos) const
{
    if (stopRect().contains(pos))
        return Hit::Stop;
    if (pauseRect().contains(pos))
        return Hit::Pause;
    return Hit::None;
}

// An empty result means that there is no tip here, and event() relies on that. The pushes are
// tested first; the panels end well to their left, so at most one area matches.
QString UcProgressWidget::toolTipAt(const QPoint &pos) const
{
    switch (hitAt(pos)) {
    case Hit::Stop:
        return QStringLiteral("Click to stop the progress");
    case Hit::Pause:
        return QStringLiteral("Click to pause/play the progress");
    case Hit::None:
        break;
    }
    if (logic_) {
        for (int i = 0; i < StatusProgress::kPanelCount; ++i) {
            if (panelRect(i).contains(pos))
                return logic_->panelToolTip(i);
        }
    }
    return {};
}

bool UcProgressWidget::pausedNow() const
{
    if (!logic_)
        return false;
    const std::int32_t n = logic_->g_PROG_MOD;
    // The range test has to come first, because timerTag is asked just for the numbers 0 to 7.
    // With a number outside that range the progress counts as not paused, and the push shows the
    // pause bars.
    return n >= 0 && n < 8 && logic_->timerTag(n) == QLatin1String("P");
}

// --- pictures ---

QPixmap UcProgressWidget::lampPicture(StatusProgress::Lamp lamp, qreal dpr)
{
    QColor light, base, deep;
    switch (lamp) {
    case StatusProgress::Lamp::Connected:
        light = QColor(0xc8, 0xf7, 0xb0);
        base = QColor(0x3c, 0xb8, 0x3c);
        deep = QColor(0x17, 0x6a, 0x1c);
        break;
    case StatusProgress::Lamp::Busy:
        light = QColor(0xff, 0xe7, 0xa6);
        base = QColor(0xf2, 0x9b, 0x1d);
        deep = QColor(0x9c, 0x52, 0x00);
        break;
    case StatusProgress::Lamp::Dark:
        light = QColor(0xa7, 0xb0, 0xb8);
        base = QColor(0x5d, 0x68, 0x72);
        deep = QColor(0x2b, 0x31, 0x37);
        break;
    }
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1.5, 1.5, 13, 13);
    // bezel
    QLinearGradient bezel(body.topLeft(), body.bottomRight());
    bezel.setColorAt(0, QColor(0x8a, 0x8f, 0x94));
    bezel.setColorAt(1, QColor(0xe8, 0xea, 0xec));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(body);
    // glass
    const QRectF glass = body.adjusted(1.2, 1.2, -1.2, -1.2);
    // Centre and focal point lie up and to the left of the canvas centre (8, 8), so the lamp seems
    // lit from there. The colour runs from light through base to deep at the rim.
    QRadialGradient g(QPointF(6.6, 6.2), 7.0, QPointF(6.2, 5.6));
    g.setColorAt(0.0, light);
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, deep);
    p.setBrush(g);
    p.setPen(QPen(deep.darker(130), 0.8));
    p.drawEllipse(glass);
    // gloss
    QLinearGradient gloss(QPointF(0, glass.top()), QPointF(0, glass.center().y()));
    // The dark lamp gets a weaker reflection, so that it does not look lit.
    gloss.setColorAt(0, QColor(255, 255, 255, lamp == StatusProgress::Lamp::Dark ? 90 : 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The reflection covers roughly the upper half of the glass and fades to nothing at its
    // middle, where its gradient ends.
    p.drawEllipse(QRectF(glass.left() + 2.0, glass.top() + 0.8, glass.width() - 4.0, glass.height() * 0.5));
    return pm;
}

QPixmap UcProgressWidget::animationPicture(int frame, qreal dpr)
{
    // Eight dots on a ring; the bright head moves a quarter turn per frame.
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x1f, 0x6f, 0xb8);
    const QColor faint(0xb9, 0xc8, 0xd6);
    // The remainder of a negative number is negative in C++, hence the second step: frame -1 gives
    // 3 and so dot 6, frame 5 gives 1 and so dot 2. The head thus moves two dots per frame and is
    // back after four frames.
    const int head = ((frame % 4) + 4) % 4 * 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        // Counts the dots backwards from the head around the ring. With the head at 2, dot 1 is 1
        // behind and dot 3 is 7 behind.
        const int behind = (head - i + 8) % 8; // 0 = the head
        // Subtracting 90 degrees puts dot 0 at the top. As y grows downwards, higher numbers
        // follow clockwise.
        const qreal angle = (i * 45.0 - 90.0) * std::numbers::pi / 180.0;
        const QPointF c(8.0 + 5.3 * std::cos(angle), 8.0 + 5.3 * std::sin(angle));
        // The tail fades over four steps. One dot behind gives t = 0.25 and a radius of 1.775;
        // from four behind on, a dot has the faint colour and the smallest radius, 1.4.
        const qreal t = behind >= 4 ? 1.0 : behind / 4.0;
        const qreal r = 1.9 - 0.5 * t;
        p.setBrush(mixed(ink, faint, t));
        p.drawEllipse(c, r, r);
    }
    return pm;
}

QPixmap UcProgressWidget::panelPicture(StatusProgress::PanelPicture pic, qreal dpr)
{
    switch (pic) {
    case StatusProgress::PanelPicture::Connected: {
        QPixmap pm = canvas(dpr);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawLink(p, QColor(0x2e, 0x8b, 0x2e), true);
        return pm;
    }
    case StatusProgress::PanelPicture::Disconnected: {
        QPixmap pm = canvas(dpr);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawLink(p, QColor(0x7a, 0x84, 0x8d), false);
        return pm;
    }
    case StatusProgress::PanelPicture::Animation:
        // This gives a still picture with the first frame; drawPanel picks the running frame
        // itself and does not come here for the animation.
        return animationPicture(0, dpr);
    case StatusProgress::PanelPicture::Empty:
    case StatusProgress::PanelPicture::None:
        break;
    }
    // A null pixmap tells drawPanel to reserve no room for a picture, so the text starts at the
    // left edge.
    return {};
}

QPixmap UcProgressWidget::stopPicture(bool hot, qreal dpr)
{
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawButtonFace(p, QColor(0xcc, 0x3a, 0x36), hot);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(5.0, 5.0, 6.0, 6.0), 1.0, 1.0);
    return pm;
}

QPixmap UcProgressWidget::pausePicture(bool paused, bool hot, qreal dpr)
{
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawButtonFace(p, QColor(0x2f, 0x78, 0xc4), hot);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    if (paused) {
        // play: the progress is paused, a click goes on
        QPainterPath tri;
        tri.moveTo(6.0, 4.5);
        tri.lineTo(11.5, 8.0);
        tri.lineTo(6.0, 11.5);
        tri.closeSubpath();
        p.drawPath(tri);
    } else {
        // The bars run from 5.0 to 7.2 and from 8.8 to 11.0, evenly placed about the middle at 8.
        p.drawRoundedRect(QRectF(5.0, 4.5, 2.2, 7.0), 0.6, 0.6);
        p.drawRoundedRect(QRectF(8.8, 4.5, 2.2, 7.0), 0.6, 0.6);
    }
    return pm;
}

// --- painting ---

void UcProgressWidget::drawPanel(QPainter &p, int index) const
{
    // Draws one panel: the well first, then an optional picture, then the text in the room that is
    // left. The well is drawn even without a logic object.
    const QRect r = panelRect(index);
    const QPalette &pal = palette();
    // A shallow sunken well.
    QLinearGradient well(r.topLeft(), r.bottomLeft());
    well.setColorAt(0, pal.color(QPalette::Window).darker(104));
    well.setColorAt(1, pal.color(QPalette::Window).lighter(104));
    p.setPen(QPen(pal.color(QPalette::Mid).lighter(118), 1));
    p.setBrush(well);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);

    if (!logic_)
        return;
    const qreal dpr = devicePixelRatioF();
    QRect content = r.adjusted(4, 1, -4, -1);
    QPixmap pic;
    const StatusProgress::PanelPicture kind = logic_->panelPicture(index);
    // animationFrame() is the frame the next animation tick shows; the one on show is the one
    // before it (frame 0 right after a start).
    if (kind == StatusProgress::PanelPicture::Animation)
        pic = animationPicture(std::max(logic_->animationFrame() - 1, 0), dpr);
    else
        pic = panelPicture(kind, dpr);
    if (!pic.isNull()) {
        // Centres the picture vertically. A panel is 23 pixels high and its content 21, so the
        // picture starts (21 - 16) / 2 = 2 pixels below the content's top.
        const int y = content.top() + (content.height() - kIcon) / 2;
        p.drawPixmap(content.left(), y, pic);
        content.setLeft(content.left() + kIcon + 4);
    }
    const QString text = logic_->panelText(index);
    // A picture takes 20 pixels with its gap. The narrowest panel is 70 pixels wide, leaving 62
    // for the content and 42 for text beside a picture; longer text is cut with an ellipsis.
    if (!text.isEmpty() && content.width() > 0) {
        p.setPen(pal.color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text, Qt::ElideRight, content.width());
        // Plain text: a panel never interprets markup.
        p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

void UcProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();

    // Background of the whole control: a soft vertical gradient with a hairline on top.
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, pal.color(QPalette::Window).lighter(106));
    bg.setColorAt(1, pal.color(QPalette::Window).darker(103));
    p.fillRect(rect(), bg);
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));

    // The panels come before the progress bar, because the bar lies on top of the last panel and
    // would otherwise be painted over.
    for (int i = 0; i < StatusProgress::kPanelCount; ++i)
        drawPanel(p, i);

    if (logic_) {
        QStyleOptionProgressBar bar;
        // initFrom also sets the option's rectangle to that of the whole widget, so the bar's own
        // rectangle has to be assigned after it.
        bar.initFrom(this);
        bar.rect = progressBarRect();
        bar.minimum = logic_->minimum();
        bar.maximum = logic_->maximum();
        bar.progress = logic_->ProgresIndex();
        bar.textVisible = false;
        // The style reads the direction of the bar from this flag; without it the bar counts as
        // vertical.
        bar.state |= QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_ProgressBarGroove, &bar, &p, this);
        // An empty bar is drawn empty (some styles leave a sliver of the chunk at the minimum).
        if (bar.progress > bar.minimum) {
            // The contents rectangle is worked out from bar.rect and then replaces it, so the
            // groove has to be drawn before this.
            bar.rect = style()->subElementRect(QStyle::SE_ProgressBarContents, &bar, this);
            style()->drawControl(QStyle::CE_ProgressBarContents, &bar, &p, this);
        }

        const qreal dpr = devicePixelRatioF();
        p.drawPixmap(lampRect(0).topLeft(), lampPicture(logic_->imOK(), dpr));
        p.drawPixmap(lampRect(1).topLeft(), lampPicture(logic_->imWorking(), dpr));
        // The picture moves one pixel down and right while its push is held and the pointer is on
        // it. Dragging off lets it spring back, and returning presses it again.
        const QPoint push(pressed_ == Hit::Stop && hot_ == Hit::Stop ? 1 : 0,
                          pressed_ == Hit::Stop && hot_ == Hit::Stop ? 1 : 0);
        p.drawPixmap(stopRect().topLeft() + push, stopPicture(hot_ == Hit::Stop, dpr));
        const QPoint push2(pressed_ == Hit::Pause && hot_ == Hit::Pause ? 1 : 0,
                           pressed_ == Hit::Pause && hot_ == Hit::Pause ? 1 : 0);
        p.drawPixmap(pauseRect().topLeft() + push2, pausePicture(pausedNow(), hot_ == Hit::Pause, dpr));
    }
}

// --- mouse ---

void UcProgressWidget::setHot(Hit h)
{
    // Moves within the same area end here, so they cause no repaint and no change of cursor.
    if (hot_ == h)
        return;
    hot_ = h;
    if (h == Hit::None)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    // Repaints the area of both pushes, since the highlight may leave one and enter the other. The
    // extra margin on the right and bottom covers a picture shifted by the one-pixel push.
    update(stopRect().united(pauseRect()).adjusted(-1, -1, 2, 2));
}

void UcProgressWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = hitAt(event->position().toPoint());
    // A press can come without a move before it, for instance from a touch, so the highlight is
    // set here too. If it was set already, setHot repaints nothing, and the update() below is what
    // shows the pushed picture.
    setHot(pressed_);
    update();
}

void UcProgressWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Hit released = hitAt(event->position().toPoint());
    // The press is cleared before the logic is called, so the widget is back at rest whatever that
    // call sets off.
    const Hit pressed = std::exchange(pressed_, Hit::None);
    update();
    // A click counts when press and release fall on the same push. Pressing Stop and letting go on
    // Pause, or outside both, does nothing, which lets the user back out.
    if (!logic_ || released != pressed)
        return;
    if (released == Hit::Stop)
        logic_->cmdEndProgress_Click();
    else if (released == Hit::Pause)
        logic_->cmdPauseProgress_Click();
}

void UcProgressWidget::mouseMoveEvent(QMouseEvent *event)
{
    setHot(hitAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void UcProgressWidget::leaveEvent(QEvent *event)
{
    // No move events follow once the pointer is outside, so the highlight and the hand cursor have
    // to be taken back here.
    setHot(Hit::None);
    QWidget::leaveEvent(event);
}

bool UcProgressWidget::event(QEvent *event)
{
    // The tip depends on the position within the widget, so the request is answered here instead
    // of with one fixed tooltip for the whole control.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            // An ignored tooltip event is offered to the parent widget, which may have a tip of
            // its own.
            event->ignore();
        } else {
            // Qt hides the tip when the pointer leaves this rectangle. Passing the exact push or
            // panel keeps a tip from lingering over its neighbour, which has its own text.
            QRect area;
            switch (hitAt(help->pos())) {
            case Hit::Stop:
                area = stopRect();
                break;
            case Hit::Pause:
                area = pauseRect();
                break;
            case Hit::None:
                for (int i = 0; i < StatusProgress::kPanelCount; ++i) {
                    if (panelRect(i).contains(help->pos()))
                        area = panelRect(i);
                }
                break;
            }
            QToolTip::showText(help->globalPos(), tip, this, area);
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace halvane
