// What the drawn controls' windows share: the button-model input codes their events carry, their mouse
// pointers, the accessible description of each control (name and role from its caption), and the
// way the drawn buttons feed the window system's mouse and keys to their models.
#pragma once

#include "controls/clicktracker.h"
#include "controls/controlpicture.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <Qt>

namespace halvane::controlinput {

// Mouse button: 1 left, 2 right, 4 middle (0 for others).
int button(Qt::MouseButton b);
// Held buttons as a sum of those values.
int buttons(Qt::MouseButtons b);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt.
int shift(Qt::KeyboardModifiers m);
// The desktop's virtual-key code of a key (letters as capitals, 32 space, 37..40 arrows, 13 Enter,
// 27 Escape, 16 Shift, 17 Ctrl, 18 Alt, F1.. 112..); 0 for keys without one.
int keyCode(int qtKey);
// The character code a key press delivers (0 when it delivers none).
int keyAscii(const QKeyEvent &e);

// The cursor of a pointer code (0 the default, 1 arrow, ... 15 size all; 99 the custom
// icon). Returns false for 0, which means "inherit the container's cursor".
bool cursorFor(int pointerCode, const ControlPicture &icon, QCursor &out);
// Sets (or unsets) a widget's cursor from a pointer code.
void applyCursor(QWidget *w, int pointerCode, const ControlPicture &icon);

// A caption as a screen reader should say it: access-key marks and a leading "STAT>" removed,
// "||" line breaks read as a space.
QString accessibleCaption(const QString &caption);

// Registers the accessible descriptions of the drawn controls (once per process).
void installAccessibility();

// Moves the focus to the next (or previous) focusable widget of the same class as w that shares
// its parent, in focus-chain order, wrapping around. Does nothing when there is none.
void focusSibling(QWidget *w, bool next);

// Whether w lies under a widget drawn in front of it in its window: a shown sibling of w, or of one
// of its ancestors, stacked above it and overlapping it by more than a graze of two pixels (within
// the sibling's shape, where it has one).
bool coveredInWindow(const QWidget *w);
// Tab in a window whose panels may lie over one another: moves the focus to the next (previous)
// control of the window's focus chain that Tab reaches, shown and not covered (coveredInWindow).
// False when there is none.
bool focusNextUncovered(QWidget *window, bool next);

// The Alt+key shortcut of a control's access key, grabbed again whenever its caption changes.
class AccessKeyShortcut {
public:
    // Releases the shortcut held and grabs Alt+key on w; a null or blank key grabs nothing.
    void grab(QWidget *w, QChar key);
    // Releases the shortcut held, if any.
    void release(QWidget *w);
    // True for the shortcut event of the key held.
    bool isFor(const QEvent *e) const;

private:
    int id_ = 0;
};

// --- Input of the drawn buttons ------------------------------------------------------------------
// What every drawn button's window sets up first: the accessible descriptions installed, strong
// focus, mouse tracking (the hover starts with a move over the button, no button held), opaque
// painting (the button draws its whole face) and the desktop's double-click interval for clicks.
void prepareDrawnButton(QWidget *w, ClickTracker &clicks);

// Model is a button model (ChameleonModel, OwnerButtonModel) with the button-model event entry points
// onMousePress / onMouseRelease / onMouseMove (button, shift, x, y), onClick, onKeyDown (code,
// shift), onKeyPress (ascii) and onKeyUp (code, shift).

// A press: the second press of a double click goes to doubleClick(x, y) instead of the model.
template <typename Model, typename DoubleClick>
void feedMousePress(ClickTracker &clicks, Model &model, const QMouseEvent &e, DoubleClick doubleClick)
{
    const int b = button(e.button());
    const QPointF p = e.position();
    switch (clicks.press(b, p.toPoint(), e.timestamp())) {
    case ClickTracker::Press::DoubleClick:
        doubleClick(float(p.x()), float(p.y()));
        break;
    case ClickTracker::Press::Normal:
        model.onMousePress(b, shift(e.modifiers()), float(p.x()), float(p.y()));
        break;
    case ClickTracker::Press::Ignore:
        break;
    }
}

// The window system's own double-click event, passed to doubleClick(x, y) when it is one for us.
template <typename DoubleClick>
void feedMouseDoubleClick(ClickTracker &clicks, const QMouseEvent &e, DoubleClick doubleClick)
{
    const QPointF p = e.position();
    if (clicks.doubleClickEvent(button(e.button()), p.toPoint(), e.timestamp()) == ClickTracker::Press::DoubleClick)
        doubleClick(float(p.x()), float(p.y()));
}

// A release, then the click when it ends a press inside the button (inside(point) says where the
// button is, asked after the model took the release). Nothing more once the release's handlers
// closed the window w.
template <typename Model, typename Inside>
void feedMouseRelease(QWidget *w, ClickTracker &clicks, Model &model, const QMouseEvent &e, Inside inside)
{
    const int b = button(e.button());
    const QPointF p = e.position();
    QPointer<QWidget> self(w);
    model.onMouseRelease(b, shift(e.modifiers()), float(p.x()), float(p.y()));
    if (!self)
        return;
    if (clicks.release(b, inside(p.toPoint()), e.timestamp()))
        model.onClick();
}

template <typename Model>
void feedMouseMove(Model &model, const QMouseEvent &e)
{
    const QPointF p = e.position();
    model.onMouseMove(buttons(e.buttons()), shift(e.modifiers()), float(p.x()), float(p.y()));
}

// KeyDown, then KeyPress for a key that delivers a character (unless KeyDown's handlers closed
// the window w). The event is always taken.
template <typename Model>
void feedKeyPress(QWidget *w, Model &model, QKeyEvent &e)
{
    QPointer<QWidget> self(w);
    if (const int code = keyCode(e.key()))
        model.onKeyDown(code, shift(e.modifiers()));
    if (!self)
        return;
    if (const int ascii = keyAscii(e))
        model.onKeyPress(ascii);
    e.accept();
}

// KeyUp for a key with a code; an auto-repeated release is no release and is left alone.
template <typename Model>
void feedKeyRelease(Model &model, QKeyEvent &e)
{
    if (e.isAutoRepeat())
        return;
    if (const int code = keyCode(e.key()))
        model.onKeyUp(code, shift(e.modifiers()));
    e.accept();
}

} // namespace halvane::controlinput
