// Windows kept on the screen at any font size: placing a top-level window by placeWindow
// (controls/windowplace.h) on its screen's available area, and the scroll area a window's content
// sits in so that a window given less than its size still reaches every control.
//
//     auto *scroll = scrollAround(content, window);          // the window's one child
//     fitOnScreen(window, content->size(), window->screen()); // the area's size at most
#pragma once

#include <QMargins>
#include <QPoint>
#include <QScrollArea>
#include <QSize>

#include <optional>

class QScreen;
class QWidget;

namespace halvane {

// The frame the window system draws around window; before it has told them (a window not yet
// shown), those of another window of the program on screen; zero when there is none.
QMargins windowFrameMargins(const QWidget *window);

// Moves window (its frame) to its place on screen's available area, keeping its size (a window
// larger than the area stands at the area's top-left, its title bar on the screen).
void placeOnScreen(QWidget *window, const QScreen *screen, std::optional<QPoint> centre = std::nullopt);

// For a window whose content scrolls: the window takes its natural size (its content's) where
// the area holds it, else the area's size, and is placed as placeOnScreen does. A window of a
// fixed size keeps a fixed size.
void fitOnScreen(QWidget *window, const QSize &natural, const QScreen *screen);

// A scroll area in parent holding content: no frame, no tab stop of its own, its bars shown only
// when content is larger than the area, and the control that takes the focus scrolled into
// view (by Tab, a click, a shortcut or the program).
QScrollArea *scrollAround(QWidget *content, QWidget *parent);

} // namespace halvane
