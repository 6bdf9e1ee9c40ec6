#include "link/ui/coolprogresswidget.h"

#include "controls/ui/shownvalue.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

// Layout in twips.
constexpr int kControlWidth = 2865;
constexpr int kControlHeight = 810;
constexpr int kStripLeft = 30, kStripTop = 40, kStripWidth = 2805, kStripHeight = 510;
constexpr int kCaptionLeft = 30, kCaptionTop = 555, kCaptionWidth = 2805, kCaptionHeight = 225;
// The built-in caps are 240 twips wide, as the bar's strip layout assumes.
constexpr int kCapPixels = 16;
// Inset of the filled body inside a built-in piece (top and bottom), in pixels.
constexpr int kBodyInset = 3;
constexpr qreal kBodyRadius = 5.0;

int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

QRect twipRect(int left, int top, int width, int height)
{
    const int l = px(left);
    const int t = px(top);
    return QRect(l, t, px(left + width) - l, px(top + height) - t);
}

QColor skinColour(int skin)
{
    switch (skin) {
    case 1:
        return QColor(0x3a, 0xa6, 0x3f); // green
    case 2:
        return QColor(0xf0, 0x93, 0x1e); // amber
    case 3:
        return QColor(0xc9, 0x3b, 0x3b); // red
    default:
        return QColor(0x2b, 0x7f, 0xc4); // blue
    }
}

QLinearGradient bodyGradient(const QColor &c, qreal top, qreal bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0.0, c.lighter(165));
    g.setColorAt(0.42, c.lighter(120));
    g.setColorAt(0.5, c);
    g.setColorAt(1.0, c.darker(118));
    return g;
}

QFont fontOf(const CoolProgressBar::Font &f)
{
    QFont font(f.name);
    if (f.size > 0)
        font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

} // namespace

CoolProgressWidget::CoolProgressWidget(CoolProgressBar &logic, QWidget *parent)
    : QWidget(parent), logic_(&logic)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!logic.Visible())
        hide();
    // A screen reader hears the text the bar shows; what the bar is for is its description (its
    // tooltip, where the host gives one).
    const auto exposeText = [this] {
        if (logic_)
            changeAccessibleName(this, logic_->captionText());
    };
    exposeText();
    connect(&logic, &CoolProgressBar::changed, this, [this, exposeText] {
        syncVisible();
        exposeText();
        update();
    });
}

QSize CoolProgressWidget::sizeHint() const { return QSize(px(kControlWidth), px(kControlHeight)); }
QSize CoolProgressWidget::minimumSizeHint() const { return sizeHint(); }

QColor CoolProgressWidget::fromBgr(std::uint32_t c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

void CoolProgressWidget::syncVisible()
{
    if (logic_ && logic_->Visible() == isHidden())
        setVisible(logic_->Visible());
}

void CoolProgressWidget::setCustom(int index, const QPixmap &p)
{
    custom_[index] = p;
    if (logic_)
        logic_->setSkin(logic_->Skin()); // marks the properties changed and applies them
    update();
}

void CoolProgressWidget::setSkinCustomLeft(const QPixmap &p) { setCustom(0, p); }
void CoolProgressWidget::setSkinCustomSection(const QPixmap &p) { setCustom(1, p); }
void CoolProgressWidget::setSkinCustomRight(const QPixmap &p) { setCustom(2, p); }

QRect CoolProgressWidget::stripRect() const
{
    // One pixel short at the bottom, so the division line above the caption shows.
    return twipRect(kStripLeft, kStripTop, kStripWidth, kStripHeight).adjusted(0, 0, 0, -1);
}

QRect CoolProgressWidget::captionRect() const
{
    return twipRect(kCaptionLeft, kCaptionTop, kCaptionWidth, kCaptionHeight);
}

QPixmap CoolProgressWidget::builtInPiece(int skin, Piece piece, int height, qreal dpr)
{
    // The bar repaints on every tick; the pieces are drawn once per size.
    const QString key = QStringLiteral("halvane-coolbar-%1-%2-%3-%4")
                            .arg(skin).arg(static_cast<int>(piece)).arg(height).arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const QPixmap drawn = drawBuiltInPiece(skin, piece, height, dpr);
    QPixmapCache::insert(key, drawn);
    return drawn;
}

QPixmap CoolProgressWidget::drawBuiltInPiece(int skin, Piece piece, int height, qreal dpr)
{
    const int width = piece == Piece::Section ? 1 : kCapPixels;
    QPixmap pm(QSize(width, height) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = skinColour(skin);
    const qreal top = kBodyInset;
    const qreal bottom = height - kBodyInset;
    const QLinearGradient fill = bodyGradient(c, top, bottom);
    const QPen outline(c.darker(150), 1.0);

    if (piece == Piece::Section) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRectF(0, top, width, bottom - top), fill);
        p.setPen(outline);
        p.drawLine(QPointF(0, top), QPointF(width, top));
        p.drawLine(QPointF(0, bottom - 1), QPointF(width, bottom - 1));
        p.setPen(QColor(255, 255, 255, 110));
        p.drawLine(QPointF(0, top + 1), QPointF(width, top + 1));
        return pm;
    }
    // The caps: the rounded ends of one long body. The first 5 pixels of the left cap (and the last
    // 5 of the right one) lie outside the strip when the bar is full, so the rounding starts
    // where the strip begins.
    const qreal hidden = 5.0;
    QRectF body = piece == Piece::Left
                      ? QRectF(hidden + 0.5, top + 0.5, width * 2.0, bottom - top - 1.0)
                      : QRectF(-width * 2.0, top + 0.5, width * 3.0 - hidden - 0.5, bottom - top - 1.0);
    QPainterPath path;
    path.addRoundedRect(body, kBodyRadius, kBodyRadius);
    p.setPen(outline);
    p.setBrush(fill);
    p.drawPath(path);
    // A soft inner highlight along the upper edge.
    p.setClipRect(QRectF(0, 0, width, (top + bottom) / 2));
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(1, 1, -1, -1), kBodyRadius - 1, kBodyRadius - 1);
    return pm;
}

QPixmap CoolProgressWidget::piece(Piece which) const
{
    const int skin = logic_ ? logic_->shownSkin() : 0;
    if (skin == 4)
        return custom_[static_cast<int>(which)];
    return builtInPiece(skin, which, stripRect().height(), devicePixelRatioF());
}

QRect CoolProgressWidget::pieceRect(Piece which) const
{
    if (!logic_)
        return {};
    const CoolProgressBar::StripLayout s = logic_->strip();
    if (!s.visible)
        return {};
    const QRect strip = stripRect();
    const bool custom = logic_->shownSkin() == 4;
    const QPixmap left = custom ? custom_[0] : QPixmap();
    const QPixmap right = custom ? custom_[2] : QPixmap();
    const int leftX = strip.left() + px(s.leftCapLeft);
    const int leftW = custom ? (left.isNull() ? 0 : qRound(left.width() / left.devicePixelRatio()))
                             : kCapPixels;
    // Built-in skins follow the bar's own layout; custom caps keep their natural width, so the
    // middle starts where the custom left cap ends.
    const int sectionX = custom ? leftX + leftW : strip.left() + px(s.sectionLeft);
    const int sectionW = custom ? px(s.sectionWidth)
                                : strip.left() + px(s.sectionLeft + s.sectionWidth) - sectionX;
    switch (which) {
    case Piece::Left:
        if (custom)
            return left.isNull() ? QRect() : QRect(QPoint(leftX, strip.top()), left.deviceIndependentSize().toSize());
        return QRect(leftX, strip.top(), leftW, strip.height());
    case Piece::Section:
        return QRect(sectionX, strip.top(), sectionW, strip.height());
    case Piece::Right:
        if (custom)
            return right.isNull() ? QRect()
                                  : QRect(QPoint(sectionX + sectionW, strip.top()),
                                          right.deviceIndependentSize().toSize());
        return QRect(sectionX + sectionW, strip.top(), kCapPixels, strip.height());
    }
    return {};
}

void CoolProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!logic_) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    const QRect control(QPoint(0, 0), sizeHint());
    // Outside the control's own area (a host made the widget larger): the host's background.
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The control's background shows as the division lines.
    p.fillRect(control, fromBgr(logic_->DivisionLineColour()));

    // The strip and its three pictures.
    const QRect strip = stripRect();
    p.fillRect(strip, fromBgr(logic_->ProgressBackColour()));
    if (logic_->strip().visible) {
        p.save();
        p.setClipRect(strip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap sec = piece(Piece::Section);
        const QRect secRect = pieceRect(Piece::Section);
        if (!sec.isNull() && secRect.width() > 0) {
            // The middle always stretches to its width and to the strip's height.
            p.drawPixmap(secRect, sec);
        }
        for (Piece cap : {Piece::Left, Piece::Right}) {
            const QPixmap pm = piece(cap);
            const QRect r = pieceRect(cap);
            if (!pm.isNull() && !r.isEmpty())
                p.drawPixmap(r.topLeft(), pm); // caps keep their natural size
        }
        p.restore();
    }
    // A hairline of depth along the strip's top edge.
    p.setPen(QColor(0, 0, 0, 28));
    p.drawLine(strip.topLeft(), strip.topRight());

    // The caption line.
    const QRect caption = captionRect();
    p.fillRect(caption, fromBgr(logic_->TextBackColor()));
    p.setFont(fontOf(logic_->TextFont()));
    p.setPen(fromBgr(logic_->TextColour()));
    const QString text = QFontMetrics(p.font()).elidedText(logic_->captionText(), Qt::ElideRight,
                                                           caption.width() - 4);
    // Plain text: the caption never interprets markup.
    p.drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);

    // The border around the whole control.
    p.setPen(fromBgr(logic_->BorderColour()));
    p.setBrush(Qt::NoBrush);
    p.drawRect(control.adjusted(0, 0, -1, -1));
}

} // namespace halvane
