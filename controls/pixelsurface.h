// PixelSurface: the off-screen image a drawn control composes a repaint in, with the pixel rules
// the controls' drawing code is written for: rectangles exclude their right and bottom edge, a
// line stops before its end point, a region frame lies inside the region, and an optional clip
// region limits every operation. Colours are RGB values with red in the lowest byte (controls/controlcolour.h).
#pragma once

#include "controls/controlcolour.h"

#include <QFont>
#include <QImage>
#include <QRegion>

namespace halvane {

class PixelSurface {
public:
    // A new image of w x h pixels, all black; nothing when either size is 0 or less.
    void resize(int w, int h);
    void release() { image_ = QImage(); }
    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QImage &image() { return image_; }
    const QImage &image() const { return image_; }

    void setClip(const QRegion &r) { clip_ = r; clipped_ = true; }
    void clearClip() { clip_ = QRegion(); clipped_ = false; }
    bool hasClip() const { return clipped_; }
    const QRegion &clip() const { return clip_; }

    // The pixel's colour (black outside the image).
    colour::Rgb at(int x, int y) const;

    // Pixels x1..x2-1, y1..y2-1.
    void fill(int x1, int y1, int x2, int y2, colour::Rgb c);
    void fillRegion(const QRegion &r, colour::Rgb c);
    void pixel(int x, int y, colour::Rgb c);
    // A one-pixel line from (x1, y1) up to, not including, (x2, y2). A dotted line draws three
    // pixels and leaves three.
    void line(int x1, int y1, int x2, int y2, colour::Rgb c, bool dotted = false);
    // The one-pixel outline of a rectangle of w x h pixels at (x, y).
    void outline(int x, int y, int w, int h, colour::Rgb c);
    // A one-pixel frame along the inside of the region's border.
    void frameRegion(const QRegion &r, colour::Rgb c);
    // The dotted focus rectangle: every other pixel of the rectangle's border inverted, so a second
    // call removes it again.
    void focusRect(const QRect &r);
    // Text with a transparent background; flags are Qt's text flags.
    void text(const QRect &r, const QString &s, const QFont &font, colour::Rgb c, int flags);
    // The ellipse inscribed in r: outlined with a pen of penWidth pixels (0: none), filled when
    // fillColour is not negative.
    void ellipse(const QRect &r, colour::Rgb pen, int penWidth, qint64 fillColour, bool dotted = false);
    // Copies img (or its part) with its top-left corner at (x, y).
    void draw(int x, int y, const QImage &img);

    // The one-pixel frame along the inside of a region's border, as a region.
    static QRegion frameOf(const QRegion &r);

private:
    bool inClip(int x, int y) const;

    QImage image_;
    QRegion clip_;
    bool clipped_ = false;
};

} // namespace halvane
