// ClickTracker: turns the mouse presses and releases a drawn control's window receives into the
// button notifications its models expect: the second press of a double-click is reported as a
// double-click in place of a press, and a press and release of the left button over the control
// make a click, except the release that ends a double-click.
//
// Qt reports the second press of a double-click as a press followed by a double-click event (and
// QTest sends the double-click event alone); both come out here as one double-click.
//
//     switch (tracker.press(button, pos, event->timestamp())) { ... }
//     const bool click = tracker.release(button, inside, event->timestamp());
#pragma once

#include <QPoint>

#include <cstdint>

namespace halvane {

class ClickTracker {
public:
    enum class Press { Normal, DoubleClick, Ignore };

    // The longest pause (ms) and the farthest move (pixels, each axis) between a release and the
    // next press of the same button that still make a double-click.
    explicit ClickTracker(int intervalMs = 400, int slop = 4) : interval_(intervalMs), slop_(slop) {}
    void setInterval(int ms) { interval_ = ms; }

    // A press of button (1 left, 2 right, 4 middle) at pos.
    Press press(int button, QPoint pos, std::uint64_t timestampMs);
    // Qt's double-click event: Ignore when the press before it was already taken as the
    // double-click, else DoubleClick.
    Press doubleClickEvent(int button, QPoint pos, std::uint64_t timestampMs);
    // A release; true when it completes a click (left button, released over the control, not the
    // release of a double-click).
    bool release(int button, bool inside, std::uint64_t timestampMs);

private:
    int interval_;
    int slop_;
    int lastButton_ = 0;
    QPoint lastPos_;
    std::uint64_t lastRelease_ = 0;
    bool haveRelease_ = false;
    bool pressWasDouble_ = false;  // the current press is the second press of a double-click
    bool lastWasDouble_ = false;   // the last completed press was a double-click
    bool doubleTakenFromPress_ = false;
};

} // namespace halvane
