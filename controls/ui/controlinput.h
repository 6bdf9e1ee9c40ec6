// What the drawn controls' windows share: the classic input codes their events carry, their mouse
// pointers, and the accessible description of each control (name and role from its caption).
#pragma once

#include "controls/controlpicture.h"

#include <QCursor>
#include <QString>
#include <Qt>

class QKeyEvent;
class QWidget;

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

// The cursor of a classic pointer code (0 the default, 1 arrow, ... 15 size all; 99 the custom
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

} // namespace halvane::controlinput
