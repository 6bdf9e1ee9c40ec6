// What the settings pages of page 0 share when they write: the builder's message box, the start of
// a page write and the test that a write run is going on.
#pragma once

#include "model/cmdlist.h"

#include <QString>

namespace halvane {

class ConsoleCore;
class GroupTrees;

namespace pagewrite {

// A write run is going on (its timer runs, or the pause picture holds it): a second write started
// now would take the first one's late "OK" for its own first item, so the pages start none.
bool runActive(ConsoleCore &core);

// The one message a write builder returns: information icon, OK, titled "Quintar message".
void showBuilderMessage(const QString &text);

// "There is no ports in this group!!" (title "info").
void showNoPorts();

// "Please select first the port in the ports list." (no title).
void showSelectPortFirst();

// The Refresh of the port and SIM frames: "not connected" without a line, "Please select first the
// port..." without a chosen node of the ports tree, else the read of that node.
void readSelectedPort(ConsoleCore &core, GroupTrees &trees);

// The chosen node of the ports tree that a frame's write goes to, or empty when none may start
// now: "not connected" without a line; nothing said while a write run goes on, nothing is chosen
// or the pane does not show the chosen node (it is being read).
QString portToWrite(ConsoleCore &core, GroupTrees &trees);

// Starts the write of the queued items: WriteErrors emptied, item 0 sent, the status bar in mode
// "write" at 3000 ms an item, "send data to: " and the first caption in its "connect" panel. The
// queue's Tag stays. Nothing when queue is empty.
void start(ConsoleCore &core, const CmdList &queue);

} // namespace pagewrite
} // namespace halvane
