/*
 * Tells clicks from double clicks, using press and release times or a separate double-click event.
 * press() judges against the last release, doubleClickEvent() ignores an event whose press already
 * counted, and release() reports the click and resets the flags. Calls must come in event order.
 */
#include "controls/clicktracker.h"

#include <cstdlib>

namespace halvane {

ClickTracker::Press ClickTracker::press(int button, QPoint pos, std::uint64_t t)
{
    doubleTakenFromPress_ = false;
    // lastWasDouble_ stops a third quick press from doubling again; t >= lastRelease_ prevents
    // unsigned wrap-around.
    const bool quick = haveRelease_ && !lastWasDouble_ && button == lastButton_ && t >= lastRelease_ &&
                       t - lastRelease_ <= std::uint64_t(interval_) && std::abs(pos.x() - lastPos_.x()) <= slop_ &&
                       std::abs(pos.y() - lastPos_.y()) <= slop_;
    lastButton_ = button;
    lastPos_ = pos;
    pressWasDouble_ = quick;
    if (quick) {
        doubleTakenFromPress_ = true;
        return Press::DoubleClick;
    }
    return Press::Normal;
}

ClickTracker::Press ClickTracker::doubleClickEvent(int button, QPoint pos, std::uint64_t)
{
    if (doubleTakenFromPress_) {
        doubleTakenFromPress_ = false;
        return Press::Ignore;
    }
    lastButton_ = button;
    lastPos_ = pos;
    pressWasDouble_ = true;
    return Press::DoubleClick;
}

bool ClickTracker::release(int button, bool inside, std::uint64_t t)
{
    const bool click = button == 1 && inside && !pressWasDouble_;
    lastWasDouble_ = pressWasDouble_;
    pressWasDouble_ = false;
    doubleTakenFromPress_ = false;
    lastButton_ = button;
    lastRelease_ = t;
    haveRelease_ = true;
    return click;
}

} // namespace halvane
