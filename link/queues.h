// The walkers of the read, status and write queues, and the start contracts every page follows.
// Each step runs from a tick handler (see ConsoleCore), so tests call them without waiting.
#pragma once

#include "link/cmdqueue.h"

#include <QString>
#include <QVector>
#include <cstdint>

namespace halvane {

class ConsoleCore;
class CoolProgressBar;

// One step of the main window's read queue (ReadCmds), run on each item period of prgLoading.
void RequestQueue(ConsoleCore &core);
// One step of the monitor's status queue (StsCmds), run on each period of the monitor's bar.
void RefreshQueue(ConsoleCore &core);
// One step of the write queue (WriteCmds), run on each tick of the status bar's write timer.
// errText is appended to the failure box (the gateway's SMS error text).
void writeQueueStep(ConsoleCore &core, QString &errText);

struct QueueEntry {
    QString key;      // the command line, without CR
    QString caption;
    QString respons;  // write queue: awaited reply text or tag
};

// The read-start contract of the main window's pages: nothing when the link is down (showing the
// "not connected" box when showBox); else ReadCmds rebuilt, ReadOK cleared, the first attempt
// counter set, item 0 sent, the loading bar shown and started in mode 3 with perItemMs.
// Returns false when nothing was started.
bool startMainRead(ConsoleCore &core, const QVector<QueueEntry> &items, int perItemMs,
                   std::int16_t firstTries = 2, bool showBox = true);

// The write-start contract: WriteCmds rebuilt, flags cleared, item 0 sent, Mode 0, the status bar
// started with kind, count, timer 3 and perItemMs, and the "connect" panel set to panelText (by
// default "send data : " and the caption of item 0).
void startWrite(ConsoleCore &core, const QVector<QueueEntry> &items,
                const QString &kind = QStringLiteral("write"), std::int32_t perItemMs = 3000,
                const QString &panelText = QString());

// The box every page shows when it needs the link and finds it down.
void showNotConnected();

} // namespace halvane
