// How assistive technology announces the console's windows.
//
// A top-level window of the console that is neither a dialog nor a main window (the monitor, an
// SMS window, the statistics window) is a window (a frame) to assistive technology, so a screen
// reader announces it when it opens; Qt's own reading makes it a plain client area.
//
// Every other control is read as Qt reads it. A combo box in particular keeps Qt's convention on
// Linux: its name is the entry it shows, and what it is for is the label it is labelled by (its
// buddy label, shown or a hidden caption), so a screen reader says "label, entry, combo box".
//
// installAccessibleNames() puts this reading in place; every window of the console calls it
// before it makes its controls (calling it again does nothing).
#pragma once

namespace halvane {

void installAccessibleNames();

} // namespace halvane
