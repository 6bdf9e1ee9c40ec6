// What one redraw of the chameleon button paints: the fourteen looks in their up, down and
// disabled variants, the window region of each look, and the caption and picture.
#include "controls/chameleonbutton.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace halvane {

using Rgb = colour::Rgb;

namespace {
// With the default rounding mode ties go to the even number: 2.5 gives 2, 3.5 gives 4.
int roundEven(double v) { return int(std::nearbyint(v)); }
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignHCenter | Qt::AlignTop;
} // namespace

// --- Primitives ----------------------------------------------------------------------------------

void ChameleonModel::fill(int x, int y, int w, int h, Rgb c) { surface_.fill(x, y, x + w, y + h, c); }

void ChameleonModel::outline(int x, int y, int w, int h, Rgb c) { surface_.outline(x, y, w, h, c); }

void ChameleonModel::line(int x1, int y1, int x2, int y2, Rgb c) { surface_.line(x1, y1, x2, y2, c); }

void ChameleonModel::pixel(int x, int y, Rgb c) { surface_.pixel(x, y, c); }

void ChameleonModel::ellipse(Rgb pen, Rgb brush) { surface_.ellipse(QRect(0, 0, W_, H_), pen, 2, brush); }

// Paints one or two nested one-pixel rings: c1 and c2 at the given inset, c3 and c4 one pixel
// further in unless single is set. The first colour of a pair goes left and top, the second right
// and bottom, so swapping them turns a raised frame into a sunken one.
void ChameleonModel::BevelFrame(Rgb c1, Rgb c2, Rgb c3, Rgb c4, int inset, bool single)
{
    auto ring = [this](int o, Rgb a, Rgb b) {
        const int R = W_ - 1 - o, B = H_ - 1 - o;
        // Too small for this ring: with W_ 2 and offset 1, R is 0, left of the ring's own left
        // edge.
        if (R < o || B < o)
            return;
        // The right and bottom ends passed to surface_.fill are exclusive. The left and top strips
        // stop short of B and R, so the bottom-left and top-right corner pixels belong to the
        // second colour.
        surface_.fill(o, o, o + 1, B, a);     // left edge, up to the top-left corner
        surface_.fill(o, o, R, o + 1, a);     // top edge
        surface_.fill(R, o, R + 1, B + 1, b); // right edge
        surface_.fill(o, B, R + 1, B + 1, b); // bottom edge
    };
    ring(inset, c1, c2);
    if (!single)
        ring(inset + 1, c3, c4);
}

// Shifts the base colour a little more on each row, reaching -k at the last step. topDown walks
// rows 1 to H_, so row 0 keeps what was there until the look's outline covers it; otherwise the
// walk runs from H_ - 1 up to 0.
void ChameleonModel::gradient(Rgb base, int k, bool proportional, bool topDown)
{
    if (H_ <= 0)
        return;
    // For k 25 and a height of 50 the step is 0.5: row 3 shifts by -2 (1.5 rounds to 2) and row 5
    // also by -2 (2.5 rounds to 2).
    const float step = float(k) / float(H_);
    for (int i = 1; i <= H_; ++i) {
        const int y = topDown ? i : H_ - i;
        line(0, y, W_, y, ShiftColor(base, -roundEven(double(step * float(i))), proportional));
    }
}

void ChameleonModel::focus()
{
    if (focus_ && showFocusRect_)
        surface_.focusRect(focusArea_);
}

void ChameleonModel::copyBackground()
{
    // Without a stored background the face colour painted by RenderButton stays visible.
    if (!background_.isNull())
        surface_.draw(0, 0, background_);
}

// --- Redraw --------------------------------------------------------------------------------------

void ChameleonModel::RenderButton(int state, bool force)
{
    // A checked box is drawn down whatever state was asked for. Replacing the state before the
    // repeat test means lastState_ records what was really painted.
    if (checkBoxBehaviour_ && value_)
        state = 2;
    // Only state and caption are compared here. A change of hover, focus, colours, font or size
    // looks like a repeat, so such a redraw needs force.
    if (!force && drawnOnce_ && state == lastState_ && caption_ == lastCaption_)
        return;
    // A request refused here leaves lastState_ and lastCaption_ alone, so asking again later for
    // that new state is not mistaken for a repeat.
    if (H_ <= 0 || W_ <= 0 || !redrawEnabled_ || surface_.isNull())
        return;
    // Recorded before the painting starts because DrawCaptionEffect reads lastState_ to choose its
    // base colour.
    lastState_ = state;
    lastCaption_ = caption_;
    drawnOnce_ = true;
    surface_.clearClip();
    surface_.image().fill(colour::toQRgb(pal_.face));
    // In colour scheme 2 hovering is shown by a whole palette built from backOver_. backColor_ is
    // borrowed for that and put back after painting, so the two BuildPalette calls must stay
    // paired.
    const bool swap = hover_ && colorScheme_ == 2;
    const Ole keptBack = backColor_;
    if (swap) {
        backColor_ = backOver_;
        BuildPalette();
    }
    // The image was cleared with the resting face colour; this pass repeats the fill with the
    // hover palette when one is in force.
    fill(0, 0, W_, H_, pal_.face);
    // Disabled wins over the state. For an enabled button, states other than 0 and 2 leave just
    // the face fill.
    if (!enabled_) {
        drawDisabled();
        // The picture follows the look so that it lies on top of it, and because DrawPicture may
        // repeat the caption in the mode the look last used.
        DrawPicture(2);
    } else if (state == 0) {
        drawUp();
        DrawPicture(0);
    } else if (state == 2) {
        drawDown();
        DrawPicture(1);
    }
    if (swap) {
        backColor_ = keptBack;
        BuildPalette();
    }
    emit repaintRequested();
}

// In the framed looks the caption is drawn before the edges. Caption text is not clipped to its
// box, so an overlong one is covered by the frame instead of spilling across it.
void ChameleonModel::drawUp()
{
    const int W = W_, H = H_;
    const Palette &p = pal_;
    const int ht = hover_ ? 1 : 0;
    switch (buttonType_) {
    case 1:
        DrawCaption(ht);
        BevelFrame(p.highlight, p.shadow, p.highlight, p.shadow, 1, false);
        outline(0, 0, W, H, p.darkShadow);
        focus();
        break;
    case 2:
        DrawCaption(ht);
        // For a default button the bevel moves in by one pixel to make room for the dark outline
        // around it. The focus rectangle belongs to this branch alone.
        if (showFocusRect_ && displayAsDefault_) {
            BevelFrame(p.highlight, p.darkShadow, p.light, p.shadow, 1, false);
            focus();
            outline(0, 0, W, H, p.darkShadow);
        } else {
            BevelFrame(p.highlight, p.darkShadow, p.light, p.shadow, 0, false);
        }
        break;
    case 3: {
        const Rgb GF = p.gradientFace;
        gradient(GF, 25, true, true);
        DrawCaption(ht);
        outline(0, 0, W, H, 0x733C00);
        // MakeButtonRegion cuts three pixels from each corner of this look, so these inner pixels
        // carry the outline around the bend.
        for (QPoint q : {QPoint(1, 1), QPoint(1, H - 2), QPoint(W - 2, 1), QPoint(W - 2, H - 2)})
            pixel(q.x(), q.y(), 0x7B4D10);
        // The first colour draws the complete inner border; the five lines then overwrite parts of
        // it, so the outline has to come first.
        auto edging = [&](Rgb a, Rgb b, Rgb c, Rgb d, Rgb e, Rgb f) {
            outline(1, 2, W - 2, H - 4, a);
            line(2, H - 2, W - 2, H - 2, b);
            line(2, 1, W - 2, 1, c);
            line(1, 2, W - 1, 2, d);
            line(2, 3, 2, H - 3, e);
            line(W - 3, 3, W - 3, H - 3, f);
        };
        // Hover takes precedence over focus and default. Those two edgings use fixed colours,
        // while the resting edge below is derived from gradientFace and follows the palette.
        if (hover_) {
            edging(0x31B2FF, 0x0096E7, 0xCEF3FF, 0x8CDBFF, 0x6BCBFF, 0x6BCBFF);
        } else if (showFocusRect_ && (focus_ || displayAsDefault_)) {
            edging(0xE7AE8C, 0xEF826B, 0xFFE7CE, 0xF7D7BD, 0xF0D1B5, 0xF0D1B5);
        } else {
            line(2, H - 2, W - 2, H - 2, ShiftColor(GF, -48, true));
            line(1, H - 3, W - 2, H - 3, ShiftColor(GF, -32, true));
            line(W - 2, 2, W - 2, H - 2, ShiftColor(GF, -36, true));
            line(W - 3, 3, W - 3, H - 3, ShiftColor(GF, -24, true));
            line(2, 1, W - 2, 1, ShiftColor(GF, 16, true));
            line(1, 2, W - 2, 2, ShiftColor(GF, 10, true));
            line(1, 2, 1, H - 2, ShiftColor(GF, -5, true));
            line(2, 3, 2, H - 3, ShiftColor(GF, -10, true));
        }
        break;
    }
    case 4:
        fill(1, 1, W - 2, H - 2, p.light);
        DrawCaption(ht);
        edging4();
        break;
    case 5:
        fill(1, 1, W - 1, H - 1, ShiftColor(p.face, 12));
        DrawCaption(ht);
        outline(1, 1, W - 1, H - 1, p.highlight);
        outline(0, 0, W - 1, H - 1, ShiftColor(p.shadow, -26));
        pixel(1, H - 2, ShiftColor(p.shadow, 26));
        pixel(W - 2, 1, ShiftColor(p.shadow, 26));
        captionMark();
        break;
    case 6: {
        const Rgb F = ShiftColor(p.light, 8);
        DrawCaption(ht);
        BevelFrame(F, p.shadow, F, p.shadow, 0, false);
        focus();
        break;
    }
    case 7:
        DrawCaption(ht);
        BevelFrame(p.highlight, p.shadow, 0, 0, 0, true);
        focus();
        break;
    case 8:
        DrawCaption(ht);
        if (hover_)
            BevelFrame(p.highlight, p.shadow, 0, 0, 0, true);
        focus();
        break;
    case 9:
        // The hover fill precedes the caption, which it would otherwise wipe out. Without hover
        // this look has no edge at all.
        if (hover_)
            fill(1, 1, W, H, p.hotLight);
        DrawCaption(ht);
        if (hover_)
            outline(0, 0, W, H, p.hot);
        focus();
        break;
    case 10:
        break;
    case 11:
        copyBackground();
        DrawCaption(ht);
        focus();
        break;
    case 12:
        DrawCaption(ht);
        if (hover_)
            BevelFrame(p.highlight, p.darkShadow, p.light, p.shadow, 0, false);
        focus();
        break;
    case 13:
        ellipse(hover_ ? p.shadow : p.face, p.face);
        DrawCaption(ht);
        break;
    case 14:
        if (hover_)
            fill(0, 0, W, H, p.light);
        else
            gradient(p.highlight, 58, false, true);
        // A default button shows its caption in bold. Bold text measures differently, so the boxes
        // are laid out for it before drawing and laid out again once the old weight is back; the
        // second layout also returns the picture to its usual place before DrawPicture runs.
        if (displayAsDefault_) {
            const bool kept = redrawEnabled_;
            const bool bold = font_.bold();
            // While this is false RenderButton returns early, so no nested redraw can paint the
            // temporary bold layout.
            redrawEnabled_ = false;
            font_.setBold(true);
            LayoutCaption();
            DrawCaption(ht);
            font_.setBold(bold);
            LayoutCaption();
            redrawEnabled_ = kept;
        } else {
            DrawCaption(ht);
        }
        outline(0, 0, W, H, ShiftColor(p.shadow, -50));
        outline(1, 1, W - 2, H - 2, ShiftColor(p.face, -9));
        fill(2, 2, W - 4, 2, p.highlight);
        fill(2, 4, 2, H - 6, p.highlight);
        focus();
        break;
    default:
        break;
    }
}

// Edge shared by the up and disabled forms of look 4. The later strokes overlap earlier ones near
// the corners, so reordering them changes corner pixels.
void ChameleonModel::edging4()
{
    const int W = W_, H = H_;
    const Palette &p = pal_;
    outline(0, 0, W, H, p.darkShadow);
    for (QPoint q : {QPoint(1, 1), QPoint(1, H - 2), QPoint(W - 2, 1), QPoint(W - 2, H - 2)})
        pixel(q.x(), q.y(), p.darkShadow);
    line(1, 2, 2, 0, p.face);
    line(3, 2, W - 3, 2, p.highlight);
    line(2, 2, 2, H - 3, p.highlight);
    pixel(3, 3, p.highlight);
    line(W - 3, 1, W - 3, H - 3, p.face);
    line(1, H - 3, W - 3, H - 3, p.face);
    pixel(W - 4, H - 4, p.face);
    line(W - 2, 2, W - 2, H - 2, p.shadow);
    line(2, H - 2, W - 2, H - 2, p.shadow);
    pixel(W - 3, H - 3, p.shadow);
}

// Takes the place of focus() in look 5: a frame around the text itself, two pixels wider on either
// side and one above and below. A 40 by 14 caption gets a 44 by 16 frame.
void ChameleonModel::captionMark()
{
    if (focus_ && showFocusRect_)
        outline(captionBox_.left - 2, captionBox_.top - 1, tw_ + 4, th_ + 2, 0xCC9999);
}

// Pressed forms mostly reuse the up geometry with light and dark exchanged. Caption mode 2 draws
// in pressedBox_, one pixel right and down, which gives the sense of movement.
void ChameleonModel::drawDown()
{
    const int W = W_, H = H_;
    const Palette &p = pal_;
    switch (buttonType_) {
    case 1:
        DrawCaption(2);
        BevelFrame(p.shadow, p.highlight, p.shadow, p.highlight, 1, false);
        outline(0, 0, W, H, p.darkShadow);
        focus();
        break;
    case 2:
        DrawCaption(2);
        if (showFocusRect_ && displayAsDefault_) {
            outline(0, 0, W, H, p.darkShadow);
            outline(1, 1, W - 2, H - 2, p.shadow);
            focus();
        } else {
            BevelFrame(p.darkShadow, p.highlight, p.shadow, p.light, 0, false);
        }
        break;
    case 3: {
        const Rgb GF = p.gradientFace;
        const Rgb D = ShiftColor(GF, -32, true);
        // Running bottom-up puts the strongest shift at the top, the reverse of the up form. The
        // edge lines below match: negative shifts of D at the top and left, positive ones at the
        // bottom and right.
        gradient(D, 25, true, false);
        DrawCaption(2);
        outline(0, 0, W, H, 0x733C00);
        for (QPoint q : {QPoint(1, 1), QPoint(1, H - 2), QPoint(W - 2, 1), QPoint(W - 2, H - 2)})
            pixel(q.x(), q.y(), 0x7B4D10);
        line(2, H - 2, W - 2, H - 2, ShiftColor(D, 16, true));
        line(1, H - 3, W - 2, H - 3, ShiftColor(D, 10, true));
        line(W - 2, 2, W - 2, H - 2, ShiftColor(D, 5, true));
        line(W - 3, 3, W - 3, H - 3, GF);
        line(2, 1, W - 2, 1, ShiftColor(D, -32, true));
        line(1, 2, W - 2, 2, ShiftColor(D, -24, true));
        line(1, 2, 1, H - 2, ShiftColor(D, -32, true));
        line(2, 2, 2, H - 2, ShiftColor(D, -22, true));
        break;
    }
    case 4: {
        const Rgb s16 = ShiftColor(p.shadow, -16), s32 = ShiftColor(p.shadow, -32), s64 = ShiftColor(p.shadow, -64);
        fill(1, 1, W - 2, H - 2, s16);
        // DrawCaptionEffect takes gradientFace as its base for look 4, so the field briefly holds
        // the pressed fill and the effect colours suit what lies behind the text. Afterwards it is
        // computed from face again, not restored from a saved copy.
        pal_.gradientFace = s16;
        DrawCaption(2);
        pal_.gradientFace = ShiftColor(p.face, 48);
        outline(0, 0, W, H, p.darkShadow);
        outline(1, 1, W - 2, H - 2, s64);
        outline(2, 2, W - 4, H - 4, s32);
        pixel(2, 2, s64);
        pixel(3, 3, s32);
        for (QPoint q : {QPoint(1, 1), QPoint(1, H - 2), QPoint(W - 2, 1), QPoint(W - 2, H - 2)})
            pixel(q.x(), q.y(), p.darkShadow);
        line(W - 3, 1, W - 3, H - 3, p.shadow);
        line(1, H - 3, W - 2, H - 3, p.shadow);
        pixel(W - 4, H - 4, p.shadow);
        line(W - 2, 3, W - 2, H - 2, s16);
        line(3, H - 2, W - 2, H - 2, s16);
        line(W - 2, H - 3, W - 4, H - 1, s32);
        pixel(2, H - 2, s32);
        pixel(W - 2, 2, s32);
        break;
    }
    case 5:
        fill(1, 1, W - 2, H - 2, ShiftColor(p.shadow, 16));
        outline(0, 0, W - 1, H - 1, ShiftColor(p.shadow, -26));
        line(W - 1, 1, W - 1, H, p.highlight);
        line(1, H - 1, W - 1, H - 1, p.highlight);
        // Calls captionPass directly: the caption of look 5 stays in captionBox_ when pressed and
        // gets no special effect, and captionMark frames that same box.
        captionPass(captionBox_, p.textOver);
        captionMark();
        break;
    case 6: {
        const Rgb F = ShiftColor(p.light, 8);
        DrawCaption(2);
        BevelFrame(p.shadow, F, p.shadow, F, 0, false);
        focus();
        break;
    }
    case 7:
    case 8:
        DrawCaption(2);
        BevelFrame(p.shadow, p.highlight, 0, 0, 0, true);
        focus();
        break;
    case 9:
        // A button held down by its value without the pointer over it keeps the plain face and
        // gets just the outline.
        if (hover_)
            fill(0, 0, W, H, colorScheme_ == 2 ? ShiftColor(p.hotLight, -32) : LightenColor(p.hot, 128));
        DrawCaption(2);
        outline(0, 0, W, H, p.hot);
        focus();
        break;
    case 11:
        copyBackground();
        DrawCaption(2);
        focus();
        break;
    case 12:
        DrawCaption(2);
        BevelFrame(p.darkShadow, p.highlight, p.shadow, p.light, 0, false);
        focus();
        break;
    case 13:
        ellipse(p.darkShadow, ShiftColor(p.face, -32));
        DrawCaption(2);
        break;
    case 14:
        fill(1, 1, W, H, ShiftColor(p.face, -9));
        outline(0, 0, W, H, ShiftColor(p.shadow, -48));
        line(2, H - 2, W - 2, H - 2, p.highlight);
        line(W - 2, 2, W - 2, H - 1, p.highlight);
        DrawCaption(7);
        focus();
        break;
    default:
        break; // 10 and looks outside 1..14: the face fill and the picture only
    }
}

// No branch here reads hover_ or calls focus(), and caption modes 3 to 6 skip the special effect,
// so a disabled button shows neither focus nor relief from specialEffect_.
void ChameleonModel::drawDisabled()
{
    const int W = W_, H = H_;
    const Palette &p = pal_;
    switch (buttonType_) {
    case 1:
        DrawCaption(3);
        BevelFrame(p.highlight, p.shadow, p.highlight, p.shadow, 1, false);
        outline(0, 0, W, H, p.darkShadow);
        break;
    case 2:
        DrawCaption(3);
        BevelFrame(p.highlight, p.darkShadow, p.light, p.shadow, 0, false);
        break;
    case 3: {
        const Rgb GF = p.gradientFace;
        // A flat fill replaces the gradient of the enabled look.
        fill(0, 0, W, H, ShiftColor(GF, -24, true));
        DrawCaption(5);
        outline(0, 0, W, H, ShiftColor(GF, -84, true));
        for (QPoint q : {QPoint(1, 1), QPoint(1, H - 2), QPoint(W - 2, 1), QPoint(W - 2, H - 2)})
            pixel(q.x(), q.y(), ShiftColor(GF, -72, true));
        break;
    }
    case 4:
        fill(1, 1, W - 2, H - 2, p.light);
        DrawCaption(3);
        edging4();
        break;
    case 5:
        DrawCaption(4);
        outline(0, 0, W, H, p.shadow);
        break;
    case 6: {
        const Rgb F = ShiftColor(p.light, 8);
        DrawCaption(4);
        BevelFrame(F, p.shadow, F, p.shadow, 0, false);
        break;
    }
    case 7:
        DrawCaption(3);
        BevelFrame(p.highlight, p.shadow, 0, 0, 0, true);
        break;
    // These three get no edge when disabled; for look 13 that includes the ellipse, though its
    // window region stays elliptical.
    case 8:
    case 12:
    case 13:
        DrawCaption(3);
        break;
    case 9:
        DrawCaption(4);
        break;
    case 11:
        copyBackground();
        DrawCaption(3);
        break;
    case 14:
        gradient(p.highlight, 58, false, true);
        outline(0, 0, W, H, ShiftColor(p.shadow, -50));
        outline(1, 1, W - 2, H - 2, ShiftColor(p.face, -9));
        fill(2, 2, W - 4, 2, p.highlight);
        fill(2, 4, 2, H - 6, p.highlight);
        DrawCaption(6);
        break;
    default:
        break;
    }
}

// --- Window region -------------------------------------------------------------------------------

void ChameleonModel::MakeButtonRegion()
{
    // Starts from the full rectangle and removes the pixels that should not belong to the window.
    // Subtracting a pixel outside the rectangle changes nothing, so tiny sizes need no special
    // test.
    const int W = W_, H = H_;
    QRegion r(0, 0, W, H);
    auto cut = [&r](int x, int y) { r -= QRegion(x, y, 1, 1); };
    switch (buttonType_) {
    case 1:
    case 14:
        cut(0, 0);
        cut(W - 1, 0);
        cut(0, H - 1);
        cut(W - 1, H - 1);
        break;
    // The two offset outlines of the up form cover columns 0 to W - 2 and 1 to W - 1, with rows
    // likewise. The top-right and bottom-left pixels fall outside both, so they are cut.
    case 5:
        cut(W - 1, 0);
        cut(0, H - 1);
        break;
    case 3:
    case 4:
        for (QPoint q : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(W - 1, 0), QPoint(W - 2, 0), QPoint(W - 1, 1),
                         QPoint(0, H - 1), QPoint(1, H - 1), QPoint(0, H - 2), QPoint(W - 1, H - 1), QPoint(W - 2, H - 1),
                         QPoint(W - 1, H - 2)})
            cut(q.x(), q.y());
        break;
    case 13:
        r = QRegion(QRect(0, 0, W, H), QRegion::Ellipse);
        break;
    default:
        break;
    }
    // Stored before the signal, so a slot that reads region_ finds the new shape.
    region_ = r;
    emit regionChanged();
}

// --- Caption -------------------------------------------------------------------------------------

void ChameleonModel::MeasurePicture()
{
    // The layout size comes from the normal picture alone. Both LayoutCaption and PlacePicture use
    // pw_ and ph_, so a changed picture must be measured before they run.
    if (pictureNormal_.isNull()) {
        pw_ = ph_ = 0;
    } else {
        pw_ = pictureNormal_.width();
        ph_ = pictureNormal_.height();
    }
}

// Measures the wrapped caption, centres it together with the picture, then derives the pressed box
// and the picture position from it. With W 100, H 30, position 4 and a 40 by 14 caption, the box
// starts at 1..41, moves by 59 / 2 = 29 and ends at 30..70, rows 8..22.
void ChameleonModel::LayoutCaption()
{
    const int W = W_, H = H_;
    Box start;
    switch (picturePosition_) {
    case 0: start = {pw_ + 1, 1, W - 2, H - 2}; break;
    case 1: start = {1, 1, W - pw_ - 2, H - 2}; break;
    case 2: start = {1, ph_ + 1, W - 2, H - 2}; break;
    case 3: start = {1, 1, W - 2, H - ph_ - 2}; break;
    case 4: start = {1, 1, W - 2, H - 2}; break;
    default: start = pressedBox_; break;
    }
    Box r = start;
    // An empty caption collapses to a zero-size box that still gets centred, so the picture code
    // has a valid reference.
    if (caption_.isEmpty()) {
        r.right = r.left;
        r.bottom = r.top;
    } else {
        // Measuring against the image keeps the metrics in step with the device the text is drawn
        // on. The wrap width is held to at least 1 for narrow buttons, and the huge height lets
        // the lines run as long as they need.
        const QFontMetrics fm = surface_.isNull() ? QFontMetrics(font_) : QFontMetrics(font_, &surface_.image());
        const QRect br = fm.boundingRect(QRect(0, 0, std::max(1, start.right - start.left), 100000),
                                         Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
        r.right = r.left + br.width();
        r.bottom = r.top + br.height();
    }
    tw_ = r.right - r.left;
    th_ = r.bottom - r.top;
    if (picturePosition_ >= 0 && picturePosition_ <= 4) {
        int dx = W - r.right;
        int dy = (H - r.bottom) / 2;
        // The picture and its four-pixel gap count as part of the group. With W 100, a 16 pixel
        // picture and a 40 pixel caption, dx is 39, the caption lands at 20..60 and the picture at
        // 64..80, leaving 20 on both sides.
        if (picturePosition_ == 1)
            dx = W - r.right - pw_ - 4;
        if (picturePosition_ == 3)
            dy = (H - r.bottom - ph_ - 4) / 2;
        r = r.moved(dx / 2, dy);
    }
    captionBox_ = r;
    pressedBox_ = r.moved(1, 1);
    PlacePicture();
}

void ChameleonModel::PlacePicture()
{
    if (pictureNormal_.isNull() && pictureOver_.isNull())
        return;
    const Box &c = captionBox_;
    // A caption of blanks counts as no caption here, so the picture is centred on the button, as
    // it is for position 4.
    if (!caption_.trimmed().isEmpty() && picturePosition_ != 4) {
        switch (picturePosition_) {
        case 0: picX_ = c.left - pw_ - 4; picY_ = (H_ - ph_) / 2; break;
        case 1: picX_ = c.right + 4; picY_ = (H_ - ph_) / 2; break;
        case 2: picX_ = (W_ - pw_) / 2; picY_ = c.top - ph_ - 2; break;
        case 3: picX_ = (W_ - pw_) / 2; picY_ = c.bottom + 2; break;
        default: break;
        }
    } else {
        picX_ = (W_ - pw_) / 2;
        picY_ = (H_ - ph_) / 2;
    }
}

void ChameleonModel::captionPass(const Box &r, Rgb c)
{
    if (caption_.isEmpty())
        return;
    // The caption is laid out to its measured size; a wider box keeps the centred lines in place.
    surface_.text(r.rect(), caption_, font_, c, kTextFlags | Qt::TextDontClip);
}

// Draws offset copies that the caption is then painted over, so this has to run first. Effect 1
// puts the -40 shade below right and the +40 shade above left, effect 2 exchanges them, and 3 or
// more keeps just the -40 copy below right.
void ChameleonModel::DrawCaptionEffect(const Box &r)
{
    if (specialEffect_ <= 0)
        return;
    // The base should match what lies behind the text, otherwise the two shades would not look
    // like relief on that surface.
    Rgb base;
    if (buttonType_ == 3 || buttonType_ == 4 || buttonType_ == 14)
        base = pal_.gradientFace;
    else if (lastState_ == 0 && hover_ && colorScheme_ != 2 && buttonType_ == 9)
        base = pal_.hotLight;
    else
        base = pal_.face;
    captionPass(r.moved(1, 1), ShiftColor(base, specialEffect_ == 2 ? 40 : -40));
    if (specialEffect_ < 3)
        captionPass(r.moved(-1, -1), ShiftColor(base, specialEffect_ == 2 ? -40 : 40));
}

void ChameleonModel::DrawCaption(int t)
{
    // Remembered so that DrawPicture can repeat the caption in the same mode over a centred
    // picture.
    textState_ = t;
    const Palette &p = pal_;
    switch (t) {
    case 0:
        DrawCaptionEffect(captionBox_);
        captionPass(captionBox_, p.text);
        break;
    case 1:
        DrawCaptionEffect(captionBox_);
        captionPass(captionBox_, p.textOver);
        break;
    case 2:
        DrawCaptionEffect(pressedBox_);
        captionPass(pressedBox_, buttonType_ == 4 ? p.light : p.textOver);
        break;
    case 3:
        // The copy in pressedBox_ goes first and the main text covers most of it, leaving a
        // one-pixel rim at the lower right that makes the text look engraved. Modes 6 and 7 work
        // the same way with other colours.
        captionPass(pressedBox_, p.highlight);
        captionPass(captionBox_, p.shadow);
        break;
    case 4:
        captionPass(captionBox_, p.shadow);
        break;
    case 5:
        captionPass(captionBox_, ShiftColor(p.gradientFace, -104, true));
        break;
    case 6:
        captionPass(pressedBox_, p.highlight);
        captionPass(captionBox_, p.face);
        break;
    case 7:
        captionPass(pressedBox_, ShiftColor(p.shadow, -50));
        captionPass(captionBox_, p.highlight);
        break;
    default:
        break;
    }
}

// --- Picture -------------------------------------------------------------------------------------

void ChameleonModel::DrawPictureEffect(int a, const ControlPicture &picture)
{
    // The offset a is where the picture itself will go: 0 at rest, 1 when pressed, -1 when lifted
    // by hover in look 9. The silhouettes land one pixel to either side of that, so a pressed
    // picture has them at +2 and 0.
    if (specialEffect_ <= 0)
        return;
    Rgb base;
    if (buttonType_ == 3)
        base = pal_.gradientFace;
    else if (a != -1 || colorScheme_ == 2)
        base = pal_.face;
    else
        base = pal_.hotLight;
    const Rgb dark = ShiftColor(base, -40), light = ShiftColor(base, 40);
    BlitPicture(picX_ + a + 1, picY_ + a + 1, pw_, ph_, picture, pal_.mask, specialEffect_ == 2 ? light : dark, false,
                false, false);
    if (specialEffect_ <= 2)
        BlitPicture(picX_ + a - 1, picY_ + a - 1, pw_, ph_, picture, pal_.mask, specialEffect_ == 2 ? dark : light,
                    false, false, false);
}

void ChameleonModel::DrawPicture(int p)
{
    // The normal picture decides whether there is anything to draw; pictureOver_ alone is not
    // enough.
    if (pictureNormal_.isNull())
        return;
    // This size is used for pictureOver_ too, so a larger hover picture is cropped to the normal
    // one's size.
    const int x = picX_, y = picY_, w = pw_, h = ph_;
    const Rgb mask = pal_.mask;
    const bool look9 = buttonType_ == 9;
    if (p == 0) {
        if (!hover_) {
            DrawPictureEffect(0, pictureNormal_);
            BlitPicture(x, y, w, h, pictureNormal_, mask, -1, false, useGreyscale_, look9);
        } else if (look9) {
            DrawPictureEffect(-1, pictureNormal_);
            // A solid shadow one pixel down and right, with the picture one pixel up and left,
            // makes it appear to float above the face.
            BlitPicture(x + 1, y + 1, w, h, pictureNormal_, mask, pal_.shadow, false, false, false);
            BlitPicture(x - 1, y - 1, w, h, pictureNormal_, mask, -1, false, false, false);
        } else if (pictureOver_.isNull()) {
            DrawPictureEffect(0, pictureNormal_);
            BlitPicture(x, y, w, h, pictureNormal_, mask, -1, false, false, false);
        } else {
            DrawPictureEffect(0, pictureOver_);
            BlitPicture(x, y, w, h, pictureOver_, mask, -1, false, false, false);
        }
    } else if (p == 1) {
        if (!pictureOver_.isNull() && !look9) {
            // Look 5 does not shift its picture when pressed, in keeping with its caption.
            const int d = buttonType_ == 5 ? 0 : 1;
            BlitPicture(x + d, y + d, w, h, pictureOver_, mask, -1, false, false, false);
        } else if (buttonType_ == 5 || look9) {
            DrawPictureEffect(0, pictureNormal_);
            BlitPicture(x, y, w, h, pictureNormal_, mask, -1, false, false, false);
        } else {
            DrawPictureEffect(1, pictureNormal_);
            BlitPicture(x + 1, y + 1, w, h, pictureNormal_, mask, -1, false, false, false);
        }
    } else {
        if (buttonType_ == 3) {
            BlitPicture(x + 1, y + 1, w, h, pictureNormal_, mask, -1, false, true, false);
        } else if (buttonType_ == 5 || buttonType_ == 6 || look9) {
            BlitPicture(x, y, w, h, pictureNormal_, mask, look9 ? ShiftColor(pal_.shadow, 13) : pal_.shadow, true,
                        false, false);
        } else {
            // Disabled pictures become two stamps: highlight offset by one pixel, then shadow over
            // it, which leaves a light rim.
            BlitPicture(x + 1, y + 1, w, h, pictureNormal_, mask, pal_.highlight, true, false, false);
            BlitPicture(x, y, w, h, pictureNormal_, mask, pal_.shadow, true, false, false);
        }
    }
    // In position 4 the picture sits on the caption and has just covered it, so the text is drawn
    // once more on top.
    if (picturePosition_ == 4)
        DrawCaption(textState_);
}

// Copies pixels straight into the surface image. A negative solid keeps the picture's own colours,
// with grey tested before blend; otherwise solid replaces them, for dark pixels alone when stamp
// is set. A negative w or h means the picture's own size.
void ChameleonModel::BlitPicture(int x, int y, int w, int h, const ControlPicture &picture, Rgb mask, qint64 solid,
                                 bool stamp, bool grey, bool blend)
{
    if (w == 0 || h == 0 || picture.isNull() || surface_.isNull())
        return;
    if (w < 0)
        w = picture.width();
    if (h < 0)
        h = picture.height();
    // The picture's top-left w x h pixels (an icon drawn at its own size) over the mask colour.
    QImage src(w, h, QImage::Format_RGB32);
    // Transparent parts of the picture take the mask colour and are skipped below if useMaskColor_
    // is set; otherwise they show as that colour.
    src.fill(colour::toQRgb(mask));
    {
        // The inner scope ends the painter before the pixels of src are read.
        QPainter p(&src);
        p.drawImage(0, 0, picture.image);
    }
    QImage &dest = surface_.image();
    // The alpha byte is dropped on both sides so that the comparison sees colour alone.
    const QRgb maskQ = colour::toQRgb(mask) & 0xFFFFFF;
    for (int row = 0; row < h; ++row) {
        const int dy = y + row;
        // Rows and columns off the surface are skipped one by one, since offsets can push the
        // picture past an edge and raw scan lines have no clipping.
        if (dy < 0 || dy >= dest.height())
            continue;
        const auto *s = reinterpret_cast<const QRgb *>(src.constScanLine(row));
        // The cast relies on the surface image storing 32 bits per pixel.
        auto *d = reinterpret_cast<QRgb *>(dest.scanLine(dy));
        for (int col = 0; col < w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dest.width())
                continue;
            const QRgb P = s[col] & 0xFFFFFF;
            if (useMaskColor_ && P == maskQ)
                continue;
            const int r = qRed(P), g = qGreen(P), b = qBlue(P);
            if (solid < 0) {
                if (grey) {
                    // The red share is rounded before the sum: r 100, g 50, b 20 gives 30 + 29.5 +
                    // 2.2 = 61.7, so 62.
                    const int r3 = roundEven(0.3 * r);
                    const int v = std::clamp(roundEven(r3 + 0.59 * g + 0.11 * b), 0, 255);
                    d[dx] = qRgb(v, v, v);
                } else if (blend) {
                    const QRgb D = d[dx];
                    // Two parts picture to one part of what is already there: 90 over 30 gives 70.
                    d[dx] = qRgb((2 * r + qRed(D)) / 3, (2 * g + qGreen(D)) / 3, (2 * b + qBlue(D)) / 3);
                } else {
                    d[dx] = 0xFF000000 | P;
                }
            } else if (stamp) {
                // The limit is three times 128, so a mid grey of 128 is still stamped and anything
                // brighter in sum is left out.
                if (r + g + b <= 384)
                    d[dx] = colour::toQRgb(Rgb(solid));
            } else {
                d[dx] = colour::toQRgb(Rgb(solid));
            }
        }
    }
}

} // namespace halvane
