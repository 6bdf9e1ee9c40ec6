/*
 * Lays out the segments once and afterwards changes only their shown flags, which ShowEqualizer
 * sets and count and render read. Callers number segments from 1 while the array starts at 0; the
 * accessors answer 0, a null rectangle or false for a number out of range.
 */
#include "controls/levelmeter.h"

#include "controls/pixelsurface.h"

namespace halvane {

namespace {
// The template segment: 5 x 12 pixels at (1, 1).
constexpr int kLeft = 1, kTop = 1, kWidth = 5, kHeight = 12;
} // namespace

void LevelMeterModel::LoadEqualizer()
{
    int red = 0, green = 255, total = 0;
    for (int i = 1; i <= kSegments; ++i) {
        Segment &s = segments_[std::size_t(i - 1)];
        const int left = i == 1 ? kLeft : segments_[std::size_t(i - 2)].rect.left() + kWidth;
        s.rect = QRect(left, kTop, kWidth, kHeight);
        s.colour = colour::rgb(red, green, 0);
        s.shown = false;
        total += kWidth;
        // Red climbs first, then green falls: segment 1 is (0, 255, 0), segment 20 is (247, 255,
        // 0) and segment 30 is (247, 5, 0).
        if (i >= 20)
            green -= 25;
        else
            red += 13;
    }
    // 30 segments of 5 make 150, so the frame is 152 wide and 13 high.
    frame_ = QRect(0, 0, total + 2, kHeight + 1);
}

void LevelMeterModel::ShowEqualizer(int nCount)
{
    for (int i = 1; i <= kSegments; ++i)
        segments_[std::size_t(i - 1)].shown = i <= nCount;
}

colour::Rgb LevelMeterModel::colourOf(int i) const
{
    return (i >= 1 && i <= kSegments) ? segments_[std::size_t(i - 1)].colour : 0;
}

QRect LevelMeterModel::rectOf(int i) const
{
    return (i >= 1 && i <= kSegments) ? segments_[std::size_t(i - 1)].rect : QRect();
}

bool LevelMeterModel::isShown(int i) const
{
    return i >= 1 && i <= kSegments && segments_[std::size_t(i - 1)].shown;
}

int LevelMeterModel::count() const
{
    int n = 0;
    for (const Segment &s : segments_)
        n += s.shown ? 1 : 0;
    return n;
}

QImage LevelMeterModel::render(QSize size) const
{
    PixelSurface s;
    s.resize(size.width(), size.height());
    if (s.isNull())
        return {};
    s.fill(0, 0, size.width(), size.height(), colour::kWhite);
    s.outline(frame_.x(), frame_.y(), frame_.width(), frame_.height(), colour::kBlack);
    // The far edges are left + width and top + height because QRect::right() and bottom() are one
    // less.
    for (const Segment &seg : segments_)
        if (seg.shown)
            s.fill(seg.rect.left(), seg.rect.top(), seg.rect.left() + seg.rect.width(), seg.rect.top() + seg.rect.height(),
                   seg.colour);
    return s.image();
}

} // namespace halvane
