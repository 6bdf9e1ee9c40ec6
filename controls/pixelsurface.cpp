/*
 * Draws fills, lines, frames, text, ellipses and images into one 32-bit RGB image, which resize()
 * must create first; on a null image the drawing calls have no effect. Fills, outlines and region
 * frames all end in fill(), which cuts its rectangle to image and clip once and then writes whole
 * rows. Lines and the focus rectangle ask inClip() for each pixel, and text, ellipses and images
 * use a QPainter given the same clip region.
 */
#include "controls/pixelsurface.h"

#include <QPainter>

#include <cstdlib>

namespace halvane {

using colour::Rgb;

void PixelSurface::resize(int w, int h)
{
    if (w <= 0 || h <= 0) {
        image_ = QImage();
        return;
    }
    image_ = QImage(w, h, QImage::Format_RGB32);
    image_.fill(Qt::black);
}

bool PixelSurface::inClip(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return false;
    return !clipped_ || clip_.contains(QPoint(x, y));
}

Rgb PixelSurface::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return colour::kBlack;
    return colour::fromQRgb(image_.pixel(x, y));
}

void PixelSurface::fill(int x1, int y1, int x2, int y2, Rgb c)
{
    // A rectangle with swapped edges counts as empty; the edges are not put in order.
    if (image_.isNull() || x2 <= x1 || y2 <= y1)
        return;
    QRegion area(QRect(x1, y1, x2 - x1, y2 - y1));
    area &= QRegion(image_.rect());
    if (clipped_)
        area &= clip_;
    const QRgb q = colour::toQRgb(c);
    // These rectangles lie inside the image and the clip, so the raw row writes need no further
    // test. QRect's right() and bottom() are inclusive, hence <=.
    for (const QRect &r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                row[x] = q;
        }
    }
}

void PixelSurface::fillRegion(const QRegion &r, Rgb c)
{
    // Adds 1 because fill() excludes its far edges: columns 2 to 4 need x2 = 5.
    for (const QRect &rect : r)
        fill(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, c);
}

void PixelSurface::pixel(int x, int y, Rgb c)
{
    if (inClip(x, y))
        image_.setPixel(x, y, colour::toQRgb(c));
}

void PixelSurface::line(int x1, int y1, int x2, int y2, Rgb c, bool dotted)
{
    if (image_.isNull())
        return;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1, step = 0;
    while (x != x2 || y != y2) {
        if (!dotted || (step % 6) < 3)
            pixel(x, y, c);
        // Counts gaps and clipped pixels too, so the dots do not shift with the clip: steps 0 to 2
        // draw, 3 to 5 skip, 6 draws again.
        ++step;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void PixelSurface::outline(int x, int y, int w, int h, Rgb c)
{
    if (w <= 0 || h <= 0)
        return;
    fill(x, y, x + w, y + 1, c);
    fill(x, y + h - 1, x + w, y + h, c);
    fill(x, y, x + 1, y + h, c);
    fill(x + w - 1, y, x + w, y + h, c);
}

QRegion PixelSurface::frameOf(const QRegion &r)
{
    // A pixel is inner when its four direct neighbours also belong to r. A 4 x 4 square has a 2 x
    // 2 inner part, so its frame is 12 pixels.
    const QRegion inner = r & r.translated(1, 0) & r.translated(-1, 0) & r.translated(0, 1) & r.translated(0, -1);
    return r - inner;
}

void PixelSurface::frameRegion(const QRegion &r, Rgb c) { fillRegion(frameOf(r), c); }

void PixelSurface::focusRect(const QRect &r)
{
    if (image_.isNull() || r.width() <= 0 || r.height() <= 0)
        return;
    const int left = r.left(), top = r.top(), right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
    auto invert = [this](int x, int y) {
        if (((x + y) & 1) == 0 && inClip(x, y))
            image_.setPixel(x, y, image_.pixel(x, y) ^ 0x00FFFFFF);
    };
    for (int x = left; x <= right; ++x) {
        invert(x, top);
        // In a one-row rectangle both edges coincide, and a second inversion would undo the first.
        if (bottom != top)
            invert(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        invert(left, y);
        if (right != left)
            invert(right, y);
    }
}

void PixelSurface::text(const QRect &r, const QString &s, const QFont &font, Rgb c, int flags)
{
    if (image_.isNull() || s.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return;
    QPainter p(&image_);
    if (clipped_)
        p.setClipRegion(clip_);
    p.setFont(font);
    p.setPen(colour::toQColor(c));
    p.drawText(r, flags, s);
}

void PixelSurface::ellipse(const QRect &r, Rgb pen, int penWidth, qint64 fillColour, bool dotted)
{
    if (image_.isNull() || r.width() <= 0 || r.height() <= 0)
        return;
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (clipped_)
        p.setClipRegion(clip_);
    if (fillColour >= 0) {
        p.setPen(Qt::NoPen);
        // setClipRegion() replaces the clip already set, so clip_ has to be intersected here and
        // put back before the outline.
        p.setClipRegion(QRegion(r, QRegion::Ellipse) & (clipped_ ? clip_ : QRegion(image_.rect())));
        p.fillRect(r, colour::toQColor(Rgb(fillColour)));
        p.setClipping(false);
        if (clipped_)
            p.setClipRegion(clip_);
    }
    if (penWidth > 0) {
        QPen q(colour::toQColor(pen));
        q.setWidth(penWidth);
        if (dotted)
            q.setStyle(Qt::DotLine);
        p.setPen(q);
        p.setBrush(Qt::NoBrush);
        // Insets the path by half the pen so the stroke stays within r: a pen of 3 moves it in by
        // 1.5.
        const qreal half = penWidth / 2.0;
        p.drawEllipse(QRectF(r).adjusted(half, half, -half, -half));
    }
}

void PixelSurface::draw(int x, int y, const QImage &img)
{
    if (image_.isNull() || img.isNull())
        return;
    QPainter p(&image_);
    if (clipped_)
        p.setClipRegion(clip_);
    p.drawImage(x, y, img);
}

} // namespace halvane
