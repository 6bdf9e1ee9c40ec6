// The geometry of the owner-drawn button: where caption and picture go, the window outline of
// each shape with its inner regions, and the picture's scaling, keying and drawing.
#include "controls/ownerbutton.h"

#include "controls/regionruns.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace halvane {

using colour::kGrey;
using colour::kWhite;
using Rgb = colour::Rgb;

namespace {

// Draws bitmap stretched to w x h with its top-left at `at`, leaving out the pixels equal to its
// own pixel (0, 0). Only pixels inside clip (when given) change.
void blitKeyed(QImage &dest, QPoint at, const QImage &bitmap, int w, int h, const QRegion *clip)
{
    if (dest.isNull() || bitmap.isNull() || w <= 0 || h <= 0)
        return;
    // Scaling is nearest-neighbour because the keying below compares colours exactly; a smoothing
    // filter would blend the key colour into its neighbours and leave a fringe around the picture.
    const QImage img = bitmap.size() == QSize(w, h)
                           ? bitmap.convertToFormat(QImage::Format_RGB32)
                           : bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    // The key is read after scaling and conversion, so it has the same form as the pixels compared
    // with it. The top byte is forced to 0xFF on both sides of that comparison, which leaves only
    // the colour to decide.
    const QRgb key = img.pixel(0, 0) | 0xFF000000;
    for (int y = 0; y < h; ++y) {
        const int dy = at.y() + y;
        // Rows and columns outside dest are skipped, so the caller may place the bitmap partly or
        // wholly off the buffer, even at negative coordinates.
        if (dy < 0 || dy >= dest.height())
            continue;
        const auto *src = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int dx = at.x() + x;
            if (dx < 0 || dx >= dest.width() || (src[x] | 0xFF000000) == key)
                continue;
            if (clip && !clip->contains(QPoint(dx, dy)))
                continue;
            dest.setPixel(dx, dy, src[x] | 0xFF000000);
        }
    }
}

// Lets QPainter stretch the icon to rect and blend it by its own alpha, so icons need no key
// colour and do not go through blitKeyed.
void drawIcon(QImage &dest, const QRect &rect, const QImage &icon, const QRegion *clip)
{
    if (dest.isNull() || icon.isNull() || rect.isEmpty())
        return;
    QPainter p(&dest);
    if (clip)
        p.setClipRegion(*clip);
    p.drawImage(rect, icon);
}

} // namespace

QRect OwnerButtonModel::captionRect() const { return captionBox_.rect(); }
QRect OwnerButtonModel::pictureRect() const { return pictureBox_.rect(); }

// Scales by the smaller of the two ratios, so both sides fit and the proportions hold; small
// pictures are enlarged too. A 100 x 50 picture in a 60 x 60 box has ratios 0.6 and 1.2 and
// becomes 60 x 30. A box with a negative side gives negative sizes, which callers must be ready
// for.
QSize OwnerButtonModel::FitPicture(int pictureW, int pictureH, int bw, int bh)
{
    if (pictureW <= 0 || pictureH <= 0)
        return QSize(0, 0);
    const double r = std::min(double(bw) / pictureW, double(bh) / pictureH);
    return QSize(int(std::nearbyint(pictureW * r)), int(std::nearbyint(pictureH * r)));
}

// --- Caption and picture places ------------------------------------------------------------------

void OwnerButtonModel::LayoutContent(bool reRender)
{
    const int W = size_.width(), H = size_.height();
    // Both edges are set by BuildRegion, so it has to run for the current size and shape before
    // the layout does.
    const int X0 = leftEdge_, X1 = rightEdge_;
    int CL, CR, CW;
    switch (buttonShape_) {
    // On a slanted side the content starts inside the slant. With H = 30 BuildRegion sets
    // leftEdge_ to 31, so CL = 31 - 10 + 3 = 24. In shape 3 with W = 100, rightEdge_ is 69, CR =
    // 31 / 3 + 69 = 79 and CW = 55.
    case 1: CL = X0 - X0 / 3 + 3; CR = W; CW = W - CL; break;
    case 2: CL = 0; CR = (W - X1) / 3 + X1; CW = CR; break;
    case 3: CL = X0 - X0 / 3 + 3; CR = (W - X1) / 3 + X1; CW = CR - CL; break;
    case 7:
    case 8: CL = 3; CR = X1 - 3; CW = X1 - 3; break;
    default: CL = 0; CR = W; CW = X1; break;
    }
    const int PP = picturePixels_;
    // Space taken by the picture on the left, right, top and bottom. At most one is non-zero, and
    // pictures above 32 pixels reserve none, so the caption is laid out as if they were absent.
    int Ls = 0, Rs = 0, Ts = 0, Bs = 0;
    bool beside = false, aboveBelow = false;
    if (hasPicture() && PP <= 32) {
        switch (pictureAlign_) {
        case 0: case 1: Ls = PP; beside = true; break;
        case 2: case 3: Rs = PP; beside = true; break;
        case 4: Ts = PP; aboveBelow = true; break;
        case 5: Bs = PP; aboveBelow = true; break;
        default: break;
        }
    }
    int tw = 0, th = 0;
    if (!caption_.isEmpty()) {
        QString text = caption_;
        text.replace(QLatin1String("||"), QLatin1String("\n"));
        // Four pixels of margin on either side, less the picture when it shares that direction.
        const int bw = CW - 8 - (beside ? PP : 0);
        const int bh = H - 8 - (aboveBelow ? PP : 0);
        const QFontMetrics fm = buffer_.isNull() ? QFontMetrics(font_) : QFontMetrics(font_, &buffer_.image());
        // The box is at least 1 x 1, so a tiny button still yields a usable rectangle to wrap in.
        // The flags make the measured size allow for word wrap and for & marking a mnemonic
        // instead of being printed.
        const QRect br = fm.boundingRect(QRect(0, 0, std::max(bw, 1), std::max(bh, 1)),
                                         Qt::TextWordWrap | Qt::TextShowMnemonic, text);
        tw = br.width();
        th = br.height();
        if (captionStyle_ == 1 || captionStyle_ == 2) {
            tw += 2;
            th += 2;
        }
    }
    Box cap{0, 0, tw, th};
    int x;
    if (captionAlign_ == 0) {
        x = CL + 4 + Ls + (Ls > 0 ? 4 : 0);
    } else if (captionAlign_ == 1) {
        x = CR - Rs - tw - 4 - (Rs > 0 ? 4 : 0);
    } else if (Ls > 0 && pictureAlign_ == 1) {
        // Centres picture, 4-pixel gap and caption as one group. With CL = 0, CW = 100, tw = 40
        // and Ls = 16, x is 20 + 16 + 4 = 40; the picture later lands at 40 - 16 - 4 = 20, so the
        // group spans 20 to 80.
        x = CL + (CW - tw - Ls - 4) / 2 + Ls + 4;
    } else if (pictureAlign_ == 3 && Rs > 0) {
        x = CL + (CW - tw - Rs - 4) / 2;
    } else {
        // Here the picture stays at its edge and the caption is centred in what remains: with the
        // same numbers x = 22 + 16 = 38.
        x = CL + (CW - Rs - Ls - tw) / 2 + Ls;
    }
    cap.move(x, 0);
    // From here on CR is the right-hand limit with its margin included. This must follow the
    // caption placement, which subtracts its own 4 pixels; done earlier, right-aligned captions
    // would move in twice.
    CR -= 4;

    Box pic;
    if (!hasPicture()) {
        cap.move(0, (H - th) / 2);
    } else {
        if (pictureAlign_ <= 3) {
            switch (pictureAlign_) {
            case 0: pic.left = CL + 4; break;
            // With no caption there is nothing to stand beside, so the picture goes to the margin.
            case 1: pic.left = caption_.isEmpty() ? CL + 4 : cap.left - Ls - 4; break;
            case 2: pic.left = CR - Rs; break;
            default: pic.left = caption_.isEmpty() ? CR - Rs : cap.right + 4; break;
            }
            cap.move(0, (H - th) / 2);
            pic.top = (H - PP) / 2;
        } else if (pictureAlign_ == 4) {
            // c is the height left over once picture and caption are stacked, split evenly above
            // and below. With H = 60, th = 14 and Ts = 32 it is 14: the picture covers 7 to 39 and
            // the caption 41 to 55. It may be negative on a low button; limit then trims the
            // boxes.
            const int c = H - (th + Ts);
            pic.top = c / 2;
            cap.move(0, c / 2 + Ts + 2);
            pic.left = CL + (CW - PP) / 2;
        } else {
            const int c = H - (th + Bs);
            pic.top = th + c / 2 + 4;
            cap.move(0, c / 2 + 2);
            pic.left = CL + (CW - PP) / 2;
        }
        pic.right = pic.left + PP;
        pic.bottom = pic.top + PP;
    }
    // Clamps the four edges independently, so a box that is too large is cut down, not moved.
    auto limit = [&](Box &b) {
        b.top = std::max(b.top, 4);
        b.left = std::max(b.left, CL + 4);
        b.right = std::min(b.right, CR);
        b.bottom = std::min(b.bottom, H - 5);
    };
    limit(cap);
    // The order of these tests matters: a picture size of 40 is handled before the shape is looked
    // at, so it gets the inset frame even in shapes 7 and 8.
    if (PP <= 32) {
        limit(pic);
    } else if (PP == 40) {
        pic = buttonShape_ == 6 ? Box{1, 1, W - 1, H - 1} : Box{3, 3, W - 3, H - 3};
        // The box follows the control's size here, so an earlier rendering may have the wrong
        // dimensions and has to be redone.
        reRender = true;
    } else if (buttonShape_ == 7 || buttonShape_ == 8) {
        // No new rendering is forced, because BuildRegion already renders the picture at full size
        // for these shapes.
        pic = Box{0, 0, W, H};
    } else if (hasPicture()) {
        // Fits the picture with 6 pixels free on each side, then centres it. If the control is too
        // small the size comes out negative, and RenderPicture refuses it.
        const QSize f = FitPicture(pictureWidth_, pictureHeight_, CW - 12, H - 12);
        pic.left = CL + (CW - f.width()) / 2;
        pic.top = (H - f.height()) / 2;
        pic.right = pic.left + f.width();
        pic.bottom = pic.top + f.height();
        reRender = true;
    }
    captionBox_ = cap;
    pictureBox_ = pic;
    // Passing no region keeps the outline and the inner regions as BuildRegion left them.
    if (reRender)
        RenderPicture(pic.right - pic.left, pic.bottom - pic.top, nullptr);
}

// --- Window outline ------------------------------------------------------------------------------

void OwnerButtonModel::BuildRegion()
{
    // Not const: resizeTo updates both, and the lambdas below capture them by reference so that
    // they cut corners at the new size.
    int W = size_.width(), H = size_.height();
    leftEdge_ = 0;
    rightEdge_ = W;
    buffer_.clearClip();
    inner1_.reset();
    inner2_.reset();
    if (W <= 0 || H <= 0)
        return; // nothing to shape
    const int style = buttonStyle_;
    QRegion main;
    auto leftPixels = [&] {
        // Style 3 trims only the bottom-left pixel here and only the top-right one in rightPixels;
        // other styles lose both corners of the side.
        if (style == 3) {
            main -= QRegion(0, H - 1, 1, 1);
        } else {
            main -= QRegion(0, 0, 1, 1);
            main -= QRegion(0, H - 1, 1, 1);
        }
    };
    auto rightPixels = [&] {
        if (style == 3) {
            main -= QRegion(W - 1, 0, 1, 1);
        } else {
            main -= QRegion(W - 1, H - 1, 1, 1);
            main -= QRegion(W - 1, 0, 1, 1);
        }
    };
    auto triangle = [](QPoint a, QPoint b, QPoint c) { return QRegion(QPolygon({a, b, c}), Qt::WindingFill); };
    auto leftTriangles = [&] {
        main -= triangle({0, 0}, {2, 0}, {0, 2});
        main -= triangle({0, H}, {3, H}, {0, H - 3});
    };
    auto rightTriangles = [&] {
        main -= triangle({W, 0}, {W - 2, 0}, {W, 2});
        main -= triangle({W, H}, {W - 3, H}, {W, H - 3});
    };
    auto resizeTo = [&](int w, int h) {
        drawingDelayed_ = true;
        applySize(w, h);
        emit resizeRequested(w, h);
        // The size is read back from size_ instead of trusting the arguments, so the outline
        // matches what the control really has after applySize and the signal's receivers.
        W = size_.width();
        H = size_.height();
        rightEdge_ = W;
        drawingDelayed_ = false;
    };

    switch (buttonShape_) {
    case 0:
        main = QRegion(0, 0, W + 1, H + 1);
        if (style == 1 || (style == 3 && enabled_)) {
            leftPixels();
            rightPixels();
        } else if (style == 2 || style == 7) {
            leftTriangles();
            rightTriangles();
        }
        break;
    case 4:
    case 5:
    case 6:
        main = QRegion(QRect(0, 0, W, H), QRegion::Ellipse);
        if (style != 5) {
            if (buttonShape_ == 6)
                buffer_.frameRegion(main, colour::kBlack);
            else
                PaintGradient(kWhite, kGrey, 3);
            buffer_.clearClip();
        }
        inner1_ = QRegion(QRect(1, 1, W - 2, H - 2), QRegion::Ellipse);
        inner2_ = QRegion(QRect(2, 2, W - 4, H - 4), QRegion::Ellipse);
        break;
    case 7:
    case 8: {
        if (!hasPicture())
            return; // the window keeps its region
        const QSize f = FitPicture(pictureWidth_, pictureHeight_, W, H);
        if (f.width() <= 0 || f.height() <= 0)
            return;
        // The control takes on the picture's proportions, so a 100 x 50 picture in a 60 x 60
        // control makes it 60 x 30. This comes before the region and the rendering, which both use
        // the new W and H.
        resizeTo(f.width(), f.height());
        main = QRegion(0, 0, W, H);
        // Cuts the key-coloured pixels out of main and fills the two inner regions. For an icon it
        // does neither: main stays a rectangle and the inner regions stay unset.
        RenderPicture(W, H, &main);
        // Lines up the inner regions with the outline by their bounding corners, one and two
        // pixels in. If main starts at (5, 3), inner1_ is moved to start at (6, 4) and inner2_ at
        // (7, 5).
        const QPoint origin = main.boundingRect().topLeft();
        if (inner1_ && !inner1_->isEmpty())
            inner1_->translate(origin + QPoint(1, 1) - inner1_->boundingRect().topLeft());
        if (inner2_ && !inner2_->isEmpty())
            inner2_->translate(origin + QPoint(2, 2) - inner2_->boundingRect().topLeft());
        if (buttonShape_ == 8)
            PaintGradient(kWhite, kGrey, 3);
        else
            buffer_.frameRegion(main, colour::resolve(backColor_));
        clipTo(inner1_);
        break;
    }
    default: {
        // The slant runs H + 1 pixels across and H + 1 down, which makes it 45 degrees.
        const int cut = H + 1;
        // Widens the control in steps of 5 until at least 5 pixels remain beside the slant. With H
        // = 24 and W = 22, cut is 25 and the width goes 27, 32, where 32 - 25 = 7 is enough.
        if (W - cut < 5) {
            int grown = W;
            while (grown - cut < 5)
                grown += 5;
            resizeTo(grown, H);
        }
        const int Xr = W - cut;
        // Corners run top left, bottom left, bottom right, top right. The slants below move points
        // 1 and 3, so this order must be kept.
        QPolygon poly({QPoint(0, 0), QPoint(0, H + 1), QPoint(W + 1, H + 1), QPoint(W + 1, 0)});
        if (buttonShape_ == 1 || buttonShape_ == 3) {
            poly[1] = QPoint(cut, H + 1);
            leftEdge_ = cut;
        }
        if (buttonShape_ == 2 || buttonShape_ == 3) {
            poly[3] = QPoint(Xr + 1, 0);
            rightEdge_ = Xr;
        }
        main = QRegion(poly, Qt::WindingFill);
        // Only shapes with one straight side get corner trimming, and only on that side; shape 3
        // slants at both ends.
        if (buttonShape_ == 1 || buttonShape_ == 2) {
            const bool left = buttonShape_ == 2; // the straight side
            if (style == 1 || (style == 3 && enabled_))
                left ? leftPixels() : rightPixels();
            else if (style == 2 || style == 7)
                left ? leftTriangles() : rightTriangles();
        }
        break;
    }
    }
    // Stored before the signal goes out, so receivers that ask for the region get the new one.
    windowRegion_ = main;
    emit regionChanged();
    if (rightEdge_ == 0)
        rightEdge_ = W;
}

// --- Pictures ------------------------------------------------------------------------------------

void OwnerButtonModel::RenderPicture(int w, int h, QRegion *main)
{
    if (picture_.isNull())
        return;
    // Cleared before the early return, so an old rendering does not survive a change to an icon or
    // to an empty size. DrawButtonPicture takes a null image as the cue to render again.
    rendered_ = QImage();
    if (pictureKind_ == 1 || w <= 0 || h <= 0)
        return; // icons are drawn as they are
    rendered_ = picture_.image.convertToFormat(QImage::Format_RGB32)
                    .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRgb key = rendered_.pixel(0, 0);
    // Allows a difference of 3 per channel, so slightly uneven backgrounds still count as key. For
    // a key of (192, 192, 192), (195, 190, 192) matches and (196, 192, 192) does not.
    auto near = [key](QRgb p) {
        return std::abs(qRed(p) - qRed(key)) <= 3 && std::abs(qGreen(p) - qGreen(key)) <= 3 &&
               std::abs(qBlue(p) - qBlue(key)) <= 3;
    };
    // One row more than the picture has: the loop also runs for y = h, where no scan line exists
    // and outsideMatches answers for the whole row.
    std::vector<RowRuns> rows(std::size_t(h) + 1);
    const bool outsideMatches = near(qRgb(255, 255, 255)); // pixels beyond the bitmap read as white
    for (int y = 0; y <= h; ++y) {
        RunCollector runs(rows[std::size_t(y)]);
        auto *line = y < h ? reinterpret_cast<QRgb *>(rendered_.scanLine(y)) : nullptr;
        for (int x = 0; x < w; ++x) {
            bool match;
            if (line) {
                match = near(line[x]);
                // Near matches are rewritten to the exact key, because blitKeyed drops only pixels
                // equal to it.
                if (match)
                    line[x] = key;
            } else {
                match = outsideMatches;
            }
            runs.pixel(x, match);
        }
        runs.end(w);
    }
    if (main) {
        // The runs mark the background, so subtracting them leaves the picture. The inner regions
        // are taken from the whole control and not from main.
        const QRegion control(0, 0, size_.width(), size_.height());
        *main -= regionFromRuns(rows, 0, 0);
        inner1_ = control - regionFromRuns(rows, 0, 1);
        inner2_ = control - regionFromRuns(rows, 0, 2);
    }
}

void OwnerButtonModel::BlitTransparent(const QRect &rect, const QImage &bitmap, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // Only shrinks, keeping the proportions: 40 x 20 in a 20 x 20 rect becomes 20 x 10, drawn from
    // the top-left corner and not centred. If a side rounds to 0, blitKeyed draws nothing.
    if (rect.width() < w || rect.height() < h) {
        const double s = std::min(double(rect.width()) / w, double(rect.height()) / h);
        w = int(std::nearbyint(w * s));
        h = int(std::nearbyint(h * s));
    }
    blitKeyed(buffer_.image(), rect.topLeft(), bitmap, w, h, buffer_.hasClip() ? &buffer_.clip() : nullptr);
}

void OwnerButtonModel::DrawButtonPicture(QRect rect)
{
    if (!hasPicture() || buffer_.isNull())
        return;
    // Renders on first use when no layout has done so. Icons are left out, since their rendered_
    // stays null by design and the test would succeed on every draw.
    if (rendered_.isNull() && pictureKind_ == 0)
        RenderPicture(rect.width(), rect.height(), nullptr);
    if (buttonShape_ == 7 || buttonShape_ == 8) {
        // These shapes are filled by the picture, so the caller's rectangle is replaced. While
        // pressed it shrinks by a pixel on each side: 100 x 60 becomes 98 x 58 at (1, 1).
        rect = QRect(0, 0, size_.width(), size_.height());
        if (pressed())
            rect.adjust(1, 1, -1, -1);
    }
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QRegion *clip = buffer_.hasClip() ? &buffer_.clip() : nullptr;
    if (enabled_) {
        if (pictureKind_ == 1)
            drawIcon(buffer_.image(), rect, picture_.image, clip);
        else
            BlitTransparent(rect, rendered_, rect.width(), rect.height());
        return;
    }
    // Disabled: drawn on white, then white keeps the face and black turns grey, bit by bit.
    QImage temp(rect.size(), QImage::Format_RGB32);
    // White marks the pixels the picture leaves untouched, which the mixing below turns back into
    // the button face.
    temp.fill(Qt::white);
    if (pictureKind_ == 1)
        drawIcon(temp, temp.rect(), picture_.image, nullptr);
    else
        blitKeyed(temp, QPoint(0, 0), rendered_, rect.width(), rect.height(), nullptr);
    const QRgb grey = colour::toQRgb(kGrey) & 0xFFFFFF;
    QImage &dest = buffer_.image();
    for (int y = 0; y < temp.height(); ++y) {
        const int dy = rect.top() + y;
        if (dy < 0 || dy >= dest.height())
            continue;
        for (int x = 0; x < temp.width(); ++x) {
            const int dx = rect.left() + x;
            // The bounds are tested before the clip and before the pixel is read, since dest.pixel
            // needs valid coordinates.
            if (dx < 0 || dx >= dest.width() || (clip && !clip->contains(QPoint(dx, dy))))
                continue;
            // Set bits of s let the face through and clear bits take the grey. For one channel
            // with s = 0xF0, d = 0xCC and a grey of 0x80, the result is 0xC0 | 0x00 = 0xC0.
            const QRgb s = temp.pixel(x, y) & 0xFFFFFF, d = dest.pixel(dx, dy) & 0xFFFFFF;
            dest.setPixel(dx, dy, 0xFF000000 | (d & s) | (grey & ~s & 0xFFFFFF));
        }
    }
}

} // namespace halvane
