// The drawing engine of the owner-drawn button: Redraw, the face, the rings, the focus frame, the
// caption, and the painters of the eight styles. Every repaint is composed in the back buffer and
// shown in one copy.
#include "controls/ownerbutton.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace halvane {

using colour::kBlack;
using colour::kGrey;
using colour::kWhite;
using colour::rgb;
using Rgb = colour::Rgb;

namespace {

// Rounds to the nearest integer and, in the default rounding mode, sends halves to the even
// neighbour: -12.5 gives -12 and -13.5 gives -14. The row shading in PaintFace takes its darkening
// steps from this.
int roundEven(double v) { return int(std::nearbyint(v)); }

// Codes other than 0 and 1 centre the caption, which covers the field's default of 2.
int alignFlag(int captionAlign)
{
    switch (captionAlign) {
    case 0: return Qt::AlignLeft;
    case 1: return Qt::AlignRight;
    default: return Qt::AlignHCenter;
    }
}

} // namespace

// --- Colour routines -----------------------------------------------------------------------------

Rgb OwnerButtonModel::ShiftColour(Rgb c, int offset, bool scaleBlue)
{
    // The offset is cut to 16 bits before use, and each channel is then clamped on its own, so a
    // large shift changes the hue once a channel reaches 0 or 255.
    offset = qint16(offset);
    const int r = std::clamp(colour::red(c) + offset, 0, 255);
    const int g = std::clamp(colour::green(c) + offset, 0, 255);
    const int b0 = colour::blue(c);
    // With scaleBlue, blue moves in proportion to its own value, with 192 as the point where it
    // moves as far as red and green. For offset 48, a blue of 192 becomes 240, 96 becomes 120 and
    // 0 stays 0. The division drops the fraction: offset -32 on blue 255 takes off 42, leaving
    // 213.
    const int b = std::clamp(scaleBlue ? b0 + (offset * b0) / 192 : b0 + offset, 0, 255);
    return rgb(r, g, b);
}

// Returns n colours that start exactly at from and approach to in equal steps, or an empty table
// when n is zero or negative. From 0 to 255 with n = 4, a channel steps by 85 and gives 0, 85,
// 170, 255.
std::vector<Rgb> OwnerButtonModel::BuildGradientTable(Rgb from, Rgb to, int n)
{
    std::vector<Rgb> table;
    if (n <= 0)
        return table;
    table.reserve(std::size_t(n));
    table.push_back(from);
    // A single entry has to leave here, because the step below divides by n - 1.
    if (n == 1)
        return table;
    // The channels are carried as floats and floored when stored, so steps smaller than one level
    // still add up over the table. Rounding error can leave the last entry one level short of the
    // target.
    float ch[3] = {float(colour::red(from)), float(colour::green(from)), float(colour::blue(from))};
    const float step[3] = {float(colour::red(to) - colour::red(from)) / float(n - 1),
                           float(colour::green(to) - colour::green(from)) / float(n - 1),
                           float(colour::blue(to) - colour::blue(from)) / float(n - 1)};
    for (int k = 1; k < n; ++k) {
        for (int i = 0; i < 3; ++i)
            ch[i] = std::clamp(ch[i] + step[i], 0.0f, 255.0f);
        table.push_back(rgb(int(std::floor(ch[0])), int(std::floor(ch[1])), int(std::floor(ch[2]))));
    }
    return table;
}

// Recomputes what the painters read from cached fields. The "BackColor" part depends on the button
// style and on both back colours, so a change to any of these needs another call before the next
// drawing. Names compare without regard to case, and a name other than the two handled here has no
// effect.
void OwnerButtonModel::RefreshResource(const QString &name)
{
    if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
        faceRGB_ = shadeRGB_ = colour::resolve(backColor_);
        hoverFaceRGB_ = colour::resolve(hoverBackColor_);
        switch (buttonStyle_) {
        case 2:
            // The order matters: the face is lightened first and the pressed shade is then taken
            // from the lightened face. A grey of 192 becomes 240 in all three channels, and its
            // shade is 208, 208, 200, because blue is scaled.
            faceRGB_ = ShiftColour(faceRGB_, 48, true);
            shadeRGB_ = ShiftColour(faceRGB_, -32, true);
            hoverFaceRGB_ = ShiftColour(hoverFaceRGB_, 48, true);
            onFaceRGB_ = ShiftColour(kWhite, -32, true);
            break;
        case 3:
            // In this style the pressed and switched-on colours come from a fixed grey, so the
            // back colour reaches the face and not these two.
            shadeRGB_ = ShiftColour(kGrey, 12);
            onFaceRGB_ = ShiftColour(shadeRGB_, 31);
            break;
        case 7:
            faceRGB_ = ShiftColour(faceRGB_, 31);
            shadeRGB_ = ShiftColour(kGrey, -16);
            hoverFaceRGB_ = ShiftColour(hoverFaceRGB_, 31);
            onFaceRGB_ = ShiftColour(kGrey, 16, true);
            break;
        default:
            onFaceRGB_ = ShiftColour(kWhite, -32);
            break;
        }
    } else if (name.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0) {
        if (picture_.isNull()) {
            rendered_ = QImage();
            // Zero sizes are what make hasPicture() report false.
            pictureWidth_ = pictureHeight_ = 0;
        } else {
            pictureKind_ = picture_.icon ? 1 : 0;
            pictureWidth_ = picture_.width();
            pictureHeight_ = picture_.height();
            rendered_ = QImage(); // made again at the next layout or drawing
        }
    }
    // "Font": the caption font is the button's font itself.
}

// --- Back buffer ---------------------------------------------------------------------------------

void OwnerButtonModel::PrepareBackBuffer()
{
    // Allocates when there is no image yet. An existing image is kept as it is, even if size_ has
    // changed since it was made.
    if (buffer_.isNull())
        buffer_.resize(size_.width(), size_.height());
}

void OwnerButtonModel::CopyBackBuffer()
{
    outline_.reset(); // the copy covers what was framed on the window
    emit repaintRequested();
}

// Composes what the window shows. The outline goes onto a deep copy, so it does not get into the
// back buffer and can be replaced or dropped without painting the button again.
QImage OwnerButtonModel::windowImage() const
{
    if (buffer_.isNull() || !outline_)
        return buffer_.image();
    PixelSurface shown;
    shown.image() = buffer_.image().copy();
    shown.frameRegion(*outline_, outlineColour_);
    return shown.image();
}

QRegion OwnerButtonModel::currentWindowRegion() const
{
    return windowRegion_ ? *windowRegion_ : QRegion(0, 0, size_.width(), size_.height());
}

// An absent region means no clipping at all, not an empty clip. A shape without inner regions
// therefore gets its face painted over the whole image.
void OwnerButtonModel::clipTo(const std::optional<QRegion> &r)
{
    if (r)
        buffer_.setClip(*r);
    else
        buffer_.clearClip();
}

void OwnerButtonModel::FillBox(int x1, int y1, int x2, int y2, Rgb c)
{
    buffer_.fill(x1, y1, x2, y2, c);
    // Remembering the fill colour as the pen matters to DrawRings: when every ring segment is left
    // out, its closing line takes this colour and merges with the face.
    penColour_ = c;
}

// Expects a real colour. The value -1, which marks a segment as left out, has to be filtered by
// the caller before the cast to Rgb.
void OwnerButtonModel::segment(QPoint a, QPoint b, qint64 c, bool dotted)
{
    buffer_.line(a.x(), a.y(), b.x(), b.y(), Rgb(c), dotted);
}

// --- Redraw --------------------------------------------------------------------------------------

void OwnerButtonModel::Redraw()
{
    // With drawing delayed or no buffer there is nothing to compose, and no repaint is requested
    // either.
    if (drawingDelayed_ || buffer_.isNull())
        return;
    PaintWork w;
    switch (buttonStyle_) {
    case 0: PaintStyle0(w); break;
    case 1: PaintRaised(w, true); break;
    case 2: PaintStyle2(w); break;
    case 3: PaintStyle3(w); break;
    case 4: PaintRaised(w, false); break;
    case 5: PaintStyle5(w); break;
    case 6: PaintStyle6(w); break;
    default: PaintStyle7(w); break;
    }
    // Read after the painter has run, since painters leave the outline colour for the shapes from
    // 4 up in element 12. For the lower shapes the same element is the bottom edge of the outer
    // ring.
    qint64 outlineColour = w.colours[12];
    // Zero means that HandleCustomClick moved the window and has already asked for the repaint.
    // One means show the buffer without an outline, and higher values allow the outline chosen
    // below.
    if (w.result == 0)
        return;
    outline_.reset(); // the copy of the buffer covers what was framed on the window before
    if (w.result > 1 && buttonShape_ >= 4) {
        std::optional<QRegion> region;
        const bool hovering = hoverTracking_;
        if (buttonShape_ >= 7) {
            if (hovering && !pressed()) {
                // Style 2 keeps the hover colour its painter put in element 12; the other styles
                // are outlined in the hover face colour.
                if (buttonStyle_ != 2)
                    outlineColour = hoverFaceRGB_;
                // An outline in the button's own back colour is skipped. In that case no region is
                // set and the button shows without a frame.
                if (outlineColour != qint64(colour::resolve(backColor_)))
                    region = currentWindowRegion();
            } else if (isDefaultLook_) {
                // The default look is framed along an inner region, so it stays distinct from the
                // hover outline, which follows the window's own region.
                region = buttonShape_ == 8 ? inner2_ : inner1_;
                if (value_ && buttonStyle_ != 2)
                    outlineColour = ShiftColour(shadeRGB_, -32);
            }
        } else if (buttonStyle_ == 2 && !pressed()) {
            region = inner1_;
        } else if (buttonShape_ == 6) {
            region = currentWindowRegion();
        }
        // The region can still be absent here, either because no case applied or because the
        // chosen inner region does not exist for this shape.
        if (region && outlineColour >= 0) {
            outline_ = *region;
            outlineColour_ = Rgb(outlineColour);
        }
    }
    emit repaintRequested();
}

// --- Face ----------------------------------------------------------------------------------------

bool OwnerButtonModel::HandleCustomClick()
{
    if (mode_ != kCommand || customClick_ < 1 || customClick_ > 8)
        return false;
    // Indexed by customClick_, with entry 0 as an unused filler. Value 2, for example, moves the
    // button by (1, -1), right and up, and the release sends (-1, 1).
    static constexpr int dx[] = {0, 0, 1, -1, 1, -1, 1, 0, -1};
    static constexpr int dy[] = {0, -1, -1, -1, 1, 1, 0, 1, 0};
    // clickShifted_ limits the move to one per press. Returning true makes PrepareFace yield 0, so
    // the painter stops and the buffer keeps its unpressed picture: the movement itself is the
    // pressed look. A further repaint during the same press falls through to normal painting.
    if (pressed() && !clickShifted_) {
        emit moveRequested(dx[customClick_], dy[customClick_]);
        clickShifted_ = true;
        CopyBackBuffer();
        return true;
    }
    if (clickShifted_ && !pressed()) {
        emit moveRequested(-dx[customClick_], -dy[customClick_]);
        clickShifted_ = false;
    }
    // After moving back, painting goes on, so the released button is drawn afresh in the same
    // Redraw.
    return false;
}

// Paints the bevel or frame that lies outside the face and leaves the clip set, so that
// PaintFace's fill cannot cover it. Returns 0 to stop painting, 1 with no clip, 3 when clipped to
// inner1_ and 4 when a gradient bevel was laid down and the clip is inner2_.
int OwnerButtonModel::PrepareFace()
{
    if (HandleCustomClick())
        return 0;
    int result = 1;
    const bool hovering = hoverTracking_, on = value_, prs = pressed();
    const int shape = buttonShape_;
    // An idle style 5 button gets no bevel, which keeps it flat until it is hovered, pressed or
    // on.
    if (buttonStyle_ == 5 && !hovering && !prs && !on) {
        buffer_.clearClip();
        return result;
    }
    buffer_.clearClip();
    if (buttonStyle_ == 5 && (on || (shape != 6 && shape != 7))) {
        // Mode 3 runs from top to bottom, so white above and grey below looks raised. The pressed
        // case further down swaps the two colours to look sunk.
        PaintGradient(kWhite, kGrey, 3);
        clipTo(inner2_);
        result = 4;
    }
    if ((prs || on) && shape != 6 && shape != 7) {
        // The bevel is painted inside inner1_ and the clip then narrows to inner2_. The later face
        // fill reaches the inner region alone, and the band between the two regions stays visible
        // as the bevel.
        clipTo(inner1_);
        PaintGradient(kGrey, kWhite, 3);
        clipTo(inner2_);
        result = 4;
    } else if (shape == 7 || (shape == 6 && hovering)) {
        buffer_.frameRegion(currentWindowRegion(), shape == 6 ? kBlack : colour::resolve(backColor_));
        clipTo(inner1_);
        result = 3;
    } else if (shape == 6) {
        // nothing more
    } else {
        clipTo(inner1_);
        result = 3;
    }
    return result;
}

// Fills the face through the clip set by PrepareFace and records the state the ring painters start
// from. A w.result of 0 means nothing was painted, and the caller must stop as well.
void OwnerButtonModel::PaintFace(Rgb back, Rgb gradEnd, Rgb hover, PaintWork &w)
{
    w.result = PrepareFace();
    if (w.result == 0)
        return;
    const bool prs = pressed(), on = value_, hovering = hoverTracking_;
    // Starting state: 2 pressed, 1 default look, 0 neither. Several painters replace it with their
    // own codes afterwards.
    w.faceState = prs ? 2 : (isDefaultLook_ ? 1 : 0);
    // A command button loses its hover colour while pressed. Toggle and option buttons lose it
    // while they are on, even with the pointer over them.
    const Rgb c = (hovering && ((!prs && mode_ == kCommand) || (!on && mode_ > 0))) ? hover : back;
    const int W = size_.width(), H = size_.height();
    if (gradientMode_ != 0 && !on && buttonShape_ < 7) {
        // Hovering replaces the gradient with a plain hover fill, unless the gradient colour and
        // the hover back colour are the same setting. The comparison uses the unresolved control
        // colours.
        if (hovering && !prs && gradientColor_ != hoverBackColor_)
            FillBox(0, 0, W, H, hover);
        else
            PaintGradient(back, gradEnd, gradientMode_);
    } else if (buttonStyle_ == 2 && (enabled_ || mode_ > 0)) {
        if (H > 0) {
            // Each row is darker than the one above by 25 levels spread over the height. With H =
            // 50, row 10 is shifted by -5 and row 40 by -20. The test for H above zero protects
            // the division.
            for (int y = 0; y <= H; ++y)
                FillBox(0, y, W, y + 1, ShiftColour(c, roundEven(-(25.0 / H) * y), true));
        }
    } else {
        FillBox(0, 0, W, H, c);
    }
}

// Paints bands from one edge to the other. Modes below 3 run across the width and the others down
// the height; odd modes begin with from at the left or top, even modes begin there with to.
void OwnerButtonModel::PaintGradient(Rgb from, Rgb to, int mode)
{
    const int W = size_.width(), H = size_.height();
    const bool horizontal = mode < 3;
    const int L = horizontal ? W : H;
    const int S = horizontal ? screenSize_.width() : screenSize_.height();
    if (L <= 0)
        return; // a face of no length gets no bands
    int thickness = 1, count = L;
    // The integer quotient decides the band width: a face longer than about a quarter of the
    // screen gets bands of two pixels and half as many colours. On a 1920 pixel screen, 480 gives
    // 4 and single pixels, while 600 gives 3 and 300 bands of two.
    if (S / L < 4) {
        thickness = 2;
        count = L / 2;
    }
    const std::vector<Rgb> table = BuildGradientTable(from, to, count);
    for (int k = 0; k < count; ++k) {
        // Even modes read the table backwards instead of swapping the end colours.
        const Rgb c = table[std::size_t((mode % 2) ? k : count - 1 - k)];
        if (horizontal)
            FillBox(k * thickness, 0, k * thickness + thickness, H, c);
        else
            FillBox(0, k * thickness, W, k * thickness + thickness, c);
    }
}

// --- Rings and focus -----------------------------------------------------------------------------

void OwnerButtonModel::DrawRings(PaintWork &w, int outerStyle)
{
    const int W = size_.width(), H = size_.height();
    // L and R are 1 where that side slants. The left side then runs from x = 0 at the top to
    // leftEdge_ at the bottom, and the right side from rightEdge_ at the top to the full width at
    // the bottom. The corrections in the points below keep the rings nested along the slant.
    const int L = (buttonShape_ == 1 || buttonShape_ == 3) ? 1 : 0;
    const int R = (buttonShape_ == 2 || buttonShape_ == 3) ? 1 : 0;
    const int X0 = leftEdge_, X1 = rightEdge_;
    auto &P = w.points;
    // For a 60 x 24 button with straight sides, the inner ring has its corners at (2, 21), (2, 2),
    // (57, 2) and (57, 21), the middle one at (1, 22), (1, 1), (58, 1) and (58, 22), and the outer
    // one at the image's edges.
    P[0] = {X0 - 4 * L + 2, H - 3};
    P[1] = {2 * L + 2, 2};
    P[2] = {X1 + 3 * R - 3, 2};
    P[3] = {W - 3 - 3 * R, H - 3};
    P[4] = {X0 - 4 * L + 1, H - 3};
    P[5] = {P[0].x() + L - 1, P[0].y() + 1};
    P[6] = {P[1].x() - 1 - L, P[1].y() - 1};
    P[7] = {P[2].x() + 1 - R, P[2].y() - 1};
    P[8] = {P[3].x() + R + 1, P[3].y() + 1};
    P[9] = {P[4].x() - 1, P[4].y() + 1};
    P[10] = {X0 - L, H - 1 + L};
    P[11] = {0, 0};
    P[12] = {X1 + R - 1, 0};
    P[13] = {W - 1, H - 1 + R};
    P[14] = {X0 - 2 * L - 1, H - 1};
    P[15] = {W - 1, H - 1};
    // Each row holds the start point, the end point and the colour element. Neighbouring edges
    // share a point, except where one ring ends and the next begins.
    static constexpr int seg[12][3] = {{0, 1, 1},  {1, 2, 2},   {2, 3, 3},   {3, 4, 4},
                                       {5, 6, 5},  {6, 7, 6},   {7, 8, 7},   {8, 9, 8},
                                       {10, 11, 9}, {11, 12, 10}, {12, 13, 11}, {13, 14, 12}};
    bool dotted = false;
    for (const auto &s : seg) {
        const qint64 c = w.colours[std::size_t(s[2])];
        if (c < 0)
            continue;
        dotted = s[2] >= 9 && outerStyle == 2;
        segment(P[std::size_t(s[0])], P[std::size_t(s[1])], c, dotted);
        penColour_ = c;
    }
    // The bottom row is drawn once more with the last pen and the last dotted setting. That pen is
    // usually element 12; if all segments were left out, it is the colour of the last fill.
    if (W != R)
        segment(P[14], P[15], penColour_, dotted);
}

// Draws the focus mark for a button with the default look. With solid false, the shapes 0 and 4 to
// 6 get the surface's focus rectangle and the colour is not used; the slanted shapes 1 to 3 get
// solid lines whatever solid and aroundContent say.
void OwnerButtonModel::DrawFocusFrame(qint64 colour, bool solid, bool aroundContent, PaintWork &)
{
    if (!isDefaultLook_)
        return;
    const int shape = buttonShape_;
    if (shape > 6)
        return;
    if (shape >= 4) {
        // Style 2 shows focus through the outline that Redraw frames for these shapes.
        if (buttonStyle_ == 2)
            return;
        aroundContent = true;
    }
    const Rgb c = colour < 0 ? kBlack : Rgb(colour);
    const int W = size_.width(), H = size_.height();
    if (shape == 0 || shape >= 4) {
        Box r;
        if (aroundContent) {
            if (!caption_.isEmpty()) {
                r = captionBox_;
            } else {
                r = pictureBox_;
                // With no caption the frame goes around the picture, held four pixels inside the
                // right and bottom edges so that a large picture does not push it out.
                r.bottom = std::min(r.bottom, H - 4);
                r.right = std::min(r.right, W - 4);
            }
            // The frame stands two pixels off the content when the caption leaves more than four
            // pixels free on both sides, and one pixel otherwise.
            const int d = (captionBox_.right < rightEdge_ - 4 && leftEdge_ + 4 < captionBox_.left) ? 2 : 1;
            const int p = ((value_ || pressed()) && buttonStyle_ != 3) ? 1 : 0;
            const int s = shape < 4 ? 1 : 0;
            // The box grows by d on each side, and p makes it follow content that is drawn
            // shifted. A box from (10, 6) to (50, 18) with d = 2 and p = 0 becomes (8, 4) to (52,
            // 20). For shapes from 4 up, s is 0 and the shift is vertical only, as in DrawContent.
            r.move(p * s - d, p - d);
            r.right += p * s + 2 * d;
            r.bottom += 2 * d + p;
        } else {
            r = {leftEdge_ + 4, 4, rightEdge_ - 4, H - 4};
        }
        if (!solid) {
            buffer_.focusRect(r.rect());
            return;
        }
        penColour_ = c;
        if (aroundContent) {
            const QPoint pts[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                                  {r.left, r.top}};
            for (int i = 0; i < 4; ++i)
                segment(pts[i], pts[i + 1], c, false);
        } else {
            const QPoint pts[] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            for (int i = 0; i < 4; ++i)
                segment(pts[i], pts[i + 1], c, false);
        }
        return;
    }
    // A slanted side is recognised here from the edges that the layout left, not from the shape
    // number. With both sides straight the frame would sit four pixels in from the image's edge.
    const int a = leftEdge_ != 0 ? 1 : 0, b = W > rightEdge_ ? 1 : 0;
    const int X0 = leftEdge_, X1 = rightEdge_;
    const QPoint pts[] = {{X0 - 6 * a + 4, H - 5}, {4 * a + 4, 4}, {X1 + 4 * b - 5, 4}, {W - 5 - 6 * b, H - 5},
                          {X0 - 4 * a + 3, H - 5}};
    penColour_ = c;
    for (int i = 0; i < 4; ++i)
        segment(pts[i], pts[i + 1], c, false);
}

// --- Content -------------------------------------------------------------------------------------

void OwnerButtonModel::DrawContent(Rgb back, qint64 override, bool push, bool singlePass)
{
    // Copies are shifted, so the layout boxes stay correct for the focus frame and the next
    // repaint.
    Box text = captionBox_, pic = pictureBox_;
    if ((push || pressed()) && buttonStyle_ != 3) {
        const int dx = buttonShape_ <= 3 ? 1 : 0;
        text.move(dx, 1);
        pic.move(dx, 1);
    }
    if (!(value_ && (buttonShape_ == 7 || buttonShape_ == 8)))
        DrawButtonPicture(pic.rect());
    // Shapes above 4 show their caption only while the button is on.
    if (caption_.isEmpty() || (buttonShape_ > 4 && !value_))
        return;
    QString s = caption_;
    s.replace(QLatin1String("||"), QLatin1String("\n"));
    const bool stat = caption_.left(5).compare(QLatin1String("STAT>"), Qt::CaseInsensitive) == 0;
    // Cutting five characters after the replacement is still right, because the prefix contains no
    // "||" that could have changed its length.
    if (stat)
        s = s.mid(5);
    const int flags = Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignTop | alignFlag(captionAlign_);
    auto pass = [&](const Box &b, Rgb c) { buffer_.text(b.rect(), s, font_, c, flags); };

    Rgb c;
    if (enabled_) {
        // The order of these tests sets priority: the hover colour comes first, then the plain
        // fore colour on a gradient, and override counts for an enabled button in style 7 alone.
        if (hoverTracking_ && !pressed())
            c = colour::resolve(hoverForeColor_);
        else if (!value_ && gradientMode_ != 0)
            c = colour::resolve(foreColor_);
        else if (buttonStyle_ == 7 && override >= 0)
            c = Rgb(override);
        else
            c = colour::resolve(foreColor_);
        if (captionStyle_ == 1 || captionStyle_ == 2) {
            // Two extra passes in shades of the back colour give relief. Style 2 puts the lighter
            // copy up and left and the darker one down and right, which looks raised; style 1
            // swaps them and looks sunk.
            const int d = captionStyle_ == 2 ? 40 : -40;
            Box b = text;
            b.move(-1, 0);
            pass(b, ShiftColour(back, d));
            b = text;
            b.move(1, 2);
            pass(b, ShiftColour(back, -d));
            // The caption itself moves down one pixel to sit midway between the copies at (-1, 0)
            // and (1, 2), so it has to be drawn after them.
            text.move(0, 1);
        }
    } else if (override >= 0 && gradientMode_ == 0) {
        c = Rgb(override);
    } else {
        // Without a usable override, a disabled caption is engraved: white one pixel down and
        // right, then grey at the original place. singlePass is cleared because white alone would
        // leave the text half drawn.
        c = kWhite;
        text.move(1, 1);
        singlePass = false;
    }
    pass(text, c);
    if (!enabled_ && !singlePass) {
        if (stat) {
            // A STAT> caption is written in black over the white copy at the same place, so it
            // reads as normal text although the button is disabled.
            pass(text, kBlack);
        } else {
            text.move(-1, -1);
            pass(text, kGrey);
        }
    }
}

// --- Painters ------------------------------------------------------------------------------------

void OwnerButtonModel::otherShapes(PaintWork &w)
{
    if (buttonShape_ < 6 || (buttonShape_ == 6 && !hoverTracking_ && !pressed()))
        w.result = 1;
    else
        w.colours[12] = kBlack;
}

namespace {
// A value of -1 makes DrawRings leave those elements out.
void setColours(std::array<qint64, 13> &c, std::initializer_list<int> elements, qint64 value)
{
    for (int e : elements)
        c[std::size_t(e)] = value;
}
} // namespace

OwnerButtonModel::FlatFace OwnerButtonModel::PaintFlatFace(PaintWork &w)
{
    FlatFace f;
    f.on = value_;
    // A toggle or option button looks latched from the moment it is held down, before its value
    // changes.
    f.latched = f.on || (isDown_ && mode_ > 0);
    f.back = (mode_ != kCommand && f.on) ? onFaceRGB_ : faceRGB_;
    f.override = (!enabled_ && mode_ > 0) ? qint64(kGrey) : -1;
    PaintFace(f.back, colour::resolve(gradientColor_), hoverFaceRGB_, w);
    // The last argument allows one text pass for toggle and option buttons, matching the grey
    // override they get when disabled. A disabled command button has no override and is engraved
    // instead.
    if (w.result != 0)
        DrawContent(f.back, f.override, f.on, mode_ > 0);
    return f;
}

void OwnerButtonModel::PaintStyle0(PaintWork &w)
{
    const FlatFace f = PaintFlatFace(w);
    if (w.result == 0)
        return;
    qint64 focus = f.override;
    if (buttonShape_ <= 3) {
        if (f.latched) {
            focus = kBlack;
            w.faceState = 3;
        } else if (buttonShape_ >= 1) {
            // The slanted shapes draw focus as lines even when the button is off, so they need a
            // colour that shows on the face. For the rectangle the off state uses the focus
            // rectangle, which takes no colour.
            focus = ShiftColour(f.back, -48);
        }
        const Rgb light = rgb(233, 233, 233);
        auto &c = w.colours;
        const qint64 outerTopLeft = isDefaultLook_ ? kBlack : kWhite;
        // The states are 0 at rest, 1 default look, 2 pressed and 3 latched. State 3 puts the
        // light edges at the right and bottom, so the button looks sunk.
        switch (w.faceState) {
        case 0:
            setColours(c, {1, 2, 3, 4}, -1);
            setColours(c, {5, 6}, light);
            setColours(c, {7, 8}, kGrey);
            setColours(c, {9, 10}, outerTopLeft);
            setColours(c, {11, 12}, kBlack);
            break;
        case 1:
            setColours(c, {1, 2}, light);
            setColours(c, {3, 4}, kGrey);
            setColours(c, {5, 6}, kWhite);
            setColours(c, {7, 8}, kBlack);
            setColours(c, {9, 10}, outerTopLeft);
            setColours(c, {11, 12}, kBlack);
            break;
        case 2:
            setColours(c, {1, 2, 3, 4, 5, 6}, -1);
            setColours(c, {7, 8}, kGrey);
            setColours(c, {9, 10}, outerTopLeft);
            setColours(c, {11, 12}, kBlack);
            break;
        default:
            setColours(c, {1, 2, 3, 4, 5, 6}, -1);
            setColours(c, {7, 8}, light);
            setColours(c, {9, 10}, kBlack);
            setColours(c, {11, 12}, kWhite);
            break;
        }
        DrawRings(w, -1);
    } else {
        otherShapes(w);
    }
    DrawFocusFrame(focus, value_, false, w);
}

void OwnerButtonModel::PaintRaised(PaintWork &w, bool innerRing)
{
    const FlatFace f = PaintFlatFace(w);
    if (w.result == 0)
        return;
    qint64 focus = f.override;
    if (f.latched) {
        focus = kBlack;
        w.faceState = 2;
    } else {
        if (buttonShape_ >= 1 && buttonShape_ <= 3)
            focus = ShiftColour(f.back, -48);
        // A button that is not latched and not pressed is drawn raised with or without the default
        // look, so states 0 and 1 are merged.
        if (w.faceState < 2)
            w.faceState = 1;
    }
    if (buttonShape_ <= 3) {
        auto &c = w.colours;
        const bool sunk = w.faceState == 2;
        // Swapping the two colours is all that turns the raised edges into sunk ones.
        const qint64 lit = sunk ? kGrey : kWhite, shaded = sunk ? kWhite : kGrey;
        if (innerRing) {
            setColours(c, {1, 2, 5, 6}, lit);
            setColours(c, {3, 4, 7, 8}, shaded);
            setColours(c, {9, 10, 11, 12}, kBlack);
        } else {
            setColours(c, {1, 2, 3, 4, 5, 6, 7, 8}, -1);
            setColours(c, {9, 10}, lit);
            setColours(c, {11, 12}, shaded);
        }
        DrawRings(w, -1);
    } else {
        otherShapes(w);
    }
    DrawFocusFrame(focus, value_, false, w);
}

// This style shows focus through ring colours and does not call DrawFocusFrame.
void OwnerButtonModel::PaintStyle2(PaintWork &w)
{
    const bool on = value_, latched = on || (isDown_ && mode_ > 0);
    Rgb back;
    if (mode_ == kCommand) {
        if (pressed() && gradientMode_ == 0)
            back = shadeRGB_;
        else
            back = enabled_ ? faceRGB_ : ShiftColour(faceRGB_, -24, true);
    } else {
        back = on ? onFaceRGB_ : faceRGB_;
    }
    // Ring shades of a command button come from the resting face, so they do not drift when the
    // fill changes to the pressed shade.
    const Rgb base = mode_ == kCommand ? faceRGB_ : back;
    const qint64 override = enabled_ ? qint64(kBlack) : qint64(ShiftColour(back, -104, true));
    // The gradient's end is lightened by the same 48 that RefreshResource gives the face, so both
    // ends match in tone.
    const Rgb gradEnd = gradientMode_ != 0 ? ShiftColour(colour::resolve(gradientColor_), 48, true) : back;
    PaintFace(back, gradEnd, hoverFaceRGB_, w);
    if (w.result == 0)
        return;
    DrawContent(back, override, on, true);
    if (buttonShape_ >= 4) {
        if (isDefaultLook_ && !hoverTracking_)
            w.colours[12] = rgb(107, 130, 239);
        else if (hoverTracking_)
            w.colours[12] = rgb(231, 150, 0);
        else
            w.result = 1;
        return;
    }
    auto &c = w.colours;
    if (enabled_) {
        if (latched)
            w.faceState = isDefaultLook_ ? 1 : 2;
        // Hover is tested after the latched state and overrides it. The default-look ring falls
        // back to the resting one when the focus mark is switched off.
        if (isHovered_ && !isHeld_)
            w.faceState = 3;
        else if (w.faceState == 1 && !showFocusRect_)
            w.faceState = 0;
        auto sb = [base](int d) { return qint64(ShiftColour(base, d, true)); };
        switch (w.faceState) {
        case 0:
            c[1] = sb(-10); c[2] = sb(10); c[3] = sb(-24); c[4] = sb(-32);
            c[5] = sb(-5); c[6] = sb(16); c[7] = sb(-36); c[8] = sb(-48);
            break;
        case 1:
            c[1] = rgb(181, 209, 240); c[2] = rgb(189, 215, 247); c[3] = rgb(181, 209, 240); c[4] = rgb(140, 174, 231);
            c[5] = rgb(140, 174, 231); c[6] = rgb(191, 223, 255); c[7] = rgb(140, 174, 231); c[8] = rgb(107, 130, 239);
            break;
        case 2:
            c[1] = sb(-22); c[2] = sb(-24); c[3] = sb(0); c[4] = sb(10);
            c[5] = sb(-32); c[6] = sb(-32); c[7] = sb(5); c[8] = sb(16);
            break;
        default:
            c[1] = rgb(255, 203, 107); c[2] = rgb(255, 219, 140); c[3] = rgb(255, 203, 107); c[4] = rgb(255, 178, 49);
            c[5] = rgb(255, 178, 49); c[6] = rgb(255, 233, 166); c[7] = rgb(255, 178, 49); c[8] = rgb(231, 150, 0);
            break;
        }
        setColours(c, {9, 10, 11, 12}, rgb(0, 60, 115));
    } else {
        setColours(c, {1, 2, 3, 4, 5, 6, 7, 8}, -1);
        setColours(c, {9, 10, 11, 12}, ShiftColour(base, -84, true));
    }
    DrawRings(w, -1);
    const int W = size_.width(), H = size_.height();
    const Rgb corner = Rgb(c[9]);
    // These pixels round the corners. They overwrite points the middle ring has just drawn, so
    // they must follow DrawRings, and a slanted side is left without them.
    if (leftEdge_ == 0) {
        buffer_.pixel(1, H - 2, corner);
        buffer_.pixel(1, 1, corner);
    }
    if (W == rightEdge_) {
        buffer_.pixel(W - 2, H - 2, corner);
        buffer_.pixel(W - 2, 1, corner);
    }
}

void OwnerButtonModel::PaintStyle3(PaintWork &w)
{
    const bool on = value_;
    Rgb back;
    if (mode_ == kCommand)
        back = pressed() ? shadeRGB_ : faceRGB_;
    else
        back = on ? onFaceRGB_ : faceRGB_;
    const qint64 override = enabled_ ? qint64(kGrey) : qint64(ShiftColour(kGrey, -16));
    PaintFace(back, colour::resolve(gradientColor_), hoverFaceRGB_, w);
    if (w.result == 0)
        return;
    // push is false because this style does not shift its content when pressed; DrawContent and
    // DrawFocusFrame both exclude it.
    DrawContent(back, override, false, true);
    if (buttonShape_ <= 3) {
        auto &c = w.colours;
        const Rgb dark = ShiftColour(kGrey, -26);
        Rgb outer;
        if (enabled_ || mode_ > 0) {
            setColours(c, {1, 2, 3, 4}, -1);
            if (mode_ > 0)
                w.faceState = (on || isDown_) ? 2 : 3;
            if (w.faceState < 2)
                w.faceState = 1;
            // When pressed or latched, the white highlight takes the face colour and disappears,
            // which flattens the edge.
            setColours(c, {5, 6}, w.faceState == 2 ? back : kWhite);
            setColours(c, {7, 8}, dark);
            outer = kWhite;
        } else {
            setColours(c, {1, 2, 3, 4, 5, 6, 7, 8}, back);
            outer = dark;
        }
        setColours(c, {9, 10}, dark);
        setColours(c, {11, 12}, outer);
        DrawRings(w, -1);
    } else {
        otherShapes(w);
    }
    DrawFocusFrame(rgb(153, 153, 204), true, true, w);
}

void OwnerButtonModel::PaintStyle5(PaintWork &w)
{
    const FlatFace f = PaintFlatFace(w);
    if (w.result == 0)
        return;
    const bool on = f.on, latched = f.latched;
    // Slanted and round buttons take a darker shade of the container's colour, since their face
    // may be flat against it. A rectangle, or a toggle or option button that is on, uses black.
    const qint64 focus = (!(on && mode_ != kCommand) && buttonShape_ > 0) ? qint64(ShiftColour(containerBackRGB_, -32))
                                                                          : qint64(kBlack);
    const int W = size_.width(), H = size_.height();
    if (buttonShape_ >= 4 && buttonShape_ <= 6 && designMode_) {
        // The clip from PrepareFace would cut off an ellipse along the image's edge. It is lifted
        // for this one call and then put back for the focus frame.
        buffer_.clearClip();
        buffer_.ellipse(QRect(0, 0, W - 1, H - 1), ShiftColour(containerBackRGB_, -32), 1, -1, true);
        clipTo(inner1_);
    }
    if (buttonShape_ <= 3) {
        auto &c = w.colours;
        setColours(c, {1, 2, 3, 4, 5, 6, 7, 8}, -1);
        // The outer ring appears on hover or while on. At design time an idle button gets a frame
        // instead, so it can still be found on its host.
        if (isHovered_ || on) {
            if (latched)
                w.faceState = 2;
            if (w.faceState < 2)
                w.faceState = 1;
            const bool s2 = w.faceState == 2;
            setColours(c, {9, 10}, s2 ? kGrey : kWhite);
            setColours(c, {11, 12}, s2 ? kWhite : kGrey);
        } else if (designMode_) {
            Rgb frame = ShiftColour(containerBackRGB_, -64);
            // On a dark container the shade can reach black, for example 64, 64, 64 less 64, and
            // white is used to keep the frame visible.
            if (frame == kBlack)
                frame = kWhite;
            setColours(c, {9, 10, 11, 12}, frame);
        } else {
            setColours(c, {9, 10, 11, 12}, -1);
        }
        DrawRings(w, designMode_ ? 2 : -1);
    } else {
        otherShapes(w);
    }
    DrawFocusFrame(focus, value_, false, w);
}

void OwnerButtonModel::PaintStyle6(PaintWork &w)
{
    const FlatFace f = PaintFlatFace(w);
    if (w.result == 0)
        return;
    const Rgb light = ShiftColour(rgb(223, 223, 223), 8);
    qint64 focus = f.override;
    if (f.latched) {
        focus = kBlack;
        w.faceState = 1;
    } else {
        w.faceState = pressed() ? 1 : 0;
        if (buttonShape_ >= 1 && buttonShape_ <= 3)
            focus = ShiftColour(f.back, -48);
    }
    if (buttonShape_ <= 3) {
        auto &c = w.colours;
        const bool s1 = w.faceState == 1;
        setColours(c, {1, 2, 3, 4}, -1);
        // The middle and outer rings share their colours, which makes an edge two pixels wide; the
        // innermost ring is left out.
        setColours(c, {5, 6, 9, 10}, s1 ? kGrey : light);
        setColours(c, {7, 8, 11, 12}, s1 ? light : kGrey);
        DrawRings(w, -1);
    } else {
        otherShapes(w);
    }
    DrawFocusFrame(focus, value_, false, w);
}

void OwnerButtonModel::PaintStyle7(PaintWork &w)
{
    const bool on = value_, latched = on || (isDown_ && mode_ > 0), prs = pressed();
    Rgb C = faceRGB_;
    Rgb F = kBlack;
    if (mode_ == kCommand) {
        if (prs)
            C = shadeRGB_;
        if (buttonShape_ > 0)
            F = ShiftColour(C, -64);
    } else if (on) {
        C = onFaceRGB_;
        F = ShiftColour(kGrey, -32);
    }
    Rgb gradEnd;
    if (gradientMode_ != 0 && !on) {
        gradEnd = ShiftColour(colour::resolve(gradientColor_), 31);
        // The gradient starts from the normal face even when pressed, so the pressed shade applies
        // to plain faces alone.
        if (prs)
            C = faceRGB_;
    } else {
        gradEnd = C;
    }
    PaintFace(C, gradEnd, hoverFaceRGB_, w);
    if (w.result == 0)
        return;
    qint64 T;
    if ((prs && mode_ == kCommand) || on)
        T = (!enabled_ && on) ? qint64(ShiftColour(C, -32, true)) : qint64(faceRGB_);
    else if (!enabled_ && !on && mode_ > 0)
        T = kGrey;
    else if (enabled_)
        T = colour::resolve(foreColor_);
    else
        T = -1;
    // DrawContent reads the hover colour from the field, so the field is borrowed for one call and
    // restored straight after. Without this, a hovered button that is on, or has no separate hover
    // colour, would ignore the caption colour chosen above. The mask keeps the plain RGB bits.
    const Ole keptHover = hoverForeColor_;
    if (foreColor_ == hoverForeColor_ || on)
        hoverForeColor_ = Ole(T) & 0xFFFFFF;
    DrawContent(C, T, on, mode_ > 0);
    hoverForeColor_ = keptHover;
    if (buttonShape_ <= 3) {
        // A toggle or option button that is held but not yet on keeps the raised rings; it sinks
        // once its value is on.
        if (latched)
            w.faceState = on ? 2 : 0;
        Rgb L1 = ShiftColour(C, 31, true), L2 = ShiftColour(C, -64, true), L3 = kWhite;
        if (w.faceState == 2) {
            const Rgb t = gradientMode_ != 0 ? faceRGB_ : kGrey;
            // C changes its meaning here from face colour to ring colour. The face is already
            // painted, so only the rings and corner pixels below are affected.
            C = t;
            L3 = ShiftColour(t, -32);
            L1 = ShiftColour(t, -64);
            L2 = ShiftColour(t, -16);
        }
        auto &c = w.colours;
        setColours(c, {1, 2}, L3);
        setColours(c, {3, 4}, C);
        setColours(c, {5, 6}, L1);
        setColours(c, {7, 8}, L2);
        setColours(c, {9, 10, 11, 12}, kBlack);
        DrawRings(w, -1);
        const int W = size_.width(), H = size_.height();
        // The corner pixels soften the joins of all three rings and must come after DrawRings.
        // Each group is skipped on a slanted side, where these positions would not lie on a
        // corner.
        if (leftEdge_ == 0) {
            buffer_.pixel(3, 3, L3);
            buffer_.pixel(1, H - 3, C);
            buffer_.pixel(2, 2, L1);
            buffer_.pixel(1, H - 2, kBlack);
            buffer_.pixel(1, 1, kBlack);
        }
        if (W == rightEdge_) {
            buffer_.pixel(W - 4, H - 4, C);
            buffer_.pixel(W - 3, 1, C);
            buffer_.pixel(W - 3, H - 3, L2);
            buffer_.pixel(W - 2, H - 2, kBlack);
            buffer_.pixel(W - 2, 1, kBlack);
        }
    } else {
        otherShapes(w);
    }
    DrawFocusFrame(F, on, true, w);
}

} // namespace halvane
