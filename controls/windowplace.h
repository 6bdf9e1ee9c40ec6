// Where a top-level window goes on its screen and at what size, from sizes alone (no display):
// a window whose frame fits the screen's available area stands centred on it (or on a given
// point, kept inside the area); along an axis where it does not fit, its frame starts at the
// area's edge and the window takes the area's extent less its frame (its content then scrolls),
// so the title bar and every edge stay on the screen. The room a scroll bar takes is given to
// the other axis where the area has it, so a window too tall gains no bar along its width.
//
//     const WindowPlace p = placeWindow(frame.size(), margins, screen->availableGeometry(), bar);
//     window->setFixedSize(p.client);
//     window->move(p.frame.topLeft());
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace halvane {

struct WindowPlace {
    // The window's frame on the screen (what QWidget::move places is its top-left).
    QRect frame;
    // The window's own size inside the frame.
    QSize client;
    // The window is smaller than it asked to be along an axis (its content scrolls there).
    bool clipped = false;
};

// frameSize: the window's size with its frame; margins: the frame's parts around the window
// (zero where the window system draws none or has not told them yet); area: the screen's
// available area; scrollBar: the extent of a scroll bar (0: nothing scrolls); centre: the point
// the window is centred on (the area's centre when none).
WindowPlace placeWindow(const QSize &frameSize, const QMargins &margins, const QRect &area, int scrollBar = 0,
                        std::optional<QPoint> centre = std::nullopt);

} // namespace halvane
