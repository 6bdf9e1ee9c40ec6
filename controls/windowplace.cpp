#include "controls/windowplace.h"

#include <algorithm>

namespace halvane {

namespace {

// One axis: the frame's start and extent. Fits: centred on centre (as QRect::moveCenter
// does), kept inside the area; too large: the area's start and extent.
struct Span {
    int start;
    int extent;
    bool clipped;
};

Span placeSpan(int extent, int areaStart, int areaExtent, int centre)
{
    if (extent > areaExtent)
        return {areaStart, areaExtent, true};
    const int start = centre - (extent - 1) / 2;
    return {std::clamp(start, areaStart, areaStart + areaExtent - extent), extent, false};
}

} // namespace

WindowPlace placeWindow(const QSize &frameSize, const QMargins &margins, const QRect &area, int scrollBar,
                        std::optional<QPoint> centre)
{
    const QPoint c = centre.value_or(area.center());
    QSize want = frameSize;
    // A scroll bar along one axis takes room from the other: that axis grows by it where the
    // area still holds it, else it scrolls too.
    if (scrollBar > 0) {
        const bool tall = want.height() > area.height();
        const bool wide = want.width() > area.width();
        if (tall && !wide)
            want.setWidth(std::min(want.width() + scrollBar, area.width()));
        else if (wide && !tall)
            want.setHeight(std::min(want.height() + scrollBar, area.height()));
    }
    const Span x = placeSpan(want.width(), area.left(), area.width(), c.x());
    const Span y = placeSpan(want.height(), area.top(), area.height(), c.y());
    WindowPlace p;
    p.frame = QRect(x.start, y.start, x.extent, y.extent);
    p.clipped = x.clipped || y.clipped;
    p.client = p.clipped ? QSize(std::max(1, x.extent - margins.left() - margins.right()),
                                 std::max(1, y.extent - margins.top() - margins.bottom()))
                         : frameSize.shrunkBy(margins);
    return p;
}

} // namespace halvane
