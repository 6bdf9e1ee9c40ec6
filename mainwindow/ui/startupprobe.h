// Start-up probe for the start-up benchmark (bench/bench_startup). With HALVANE_STARTUP_PROBE set,
// the program writes one line to its standard output when each watched window is first exposed
// ("splash", "main"), and once the main window has been shown and the program has idled for a
// second, "rss <kB>" (its resident memory then), after which it quits. A probed start has nobody
// to answer a box: the box that ends a start on a home folder in use is answered at once
// (mainwindow/main.cpp). Without the variable nothing is watched or written.
#pragma once

class QWidget;

namespace halvane::startupprobe {

bool enabled();
// Writes "<tag>" when the widget's window is first exposed.
void watchFirstExpose(QWidget *window, const char *tag);
// Writes "rss <kB>" after a second of idling, then quits the application.
void reportIdleMemoryAndQuit();

} // namespace halvane::startupprobe
