// How assistive technology names the console's combo boxes and announces its windows.
//
//  - A combo box is named by what it is for: its accessible name, else the label that names it
//    (its buddy, a visible caption or a hidden one), never by its current entry. Its value stays
//    the entry it shows. (Qt's own reading on Linux gives a combo box its current entry as its
//    name, so a screen reader heard "MASTER" where the box is the controller to boot-load.)
//  - A top-level window of the console that is neither a dialog nor a main window (the monitor,
//    an SMS window, the statistics window) is a window (a frame) to assistive technology, so a
//    screen reader announces it when it opens; Qt's own reading makes it a plain client area.
//
// installAccessibleNames() puts these readings in place; every window of the console calls it
// before it makes its controls (calling it again does nothing).
#pragma once

namespace halvane {

void installAccessibleNames();

} // namespace halvane
