// The walkers of the read, status and write queues, and the start contracts every page follows.
// Each step runs from a tick handler (see ConsoleCore), so tests call them without waiting.
#pragma once

#include "link/cmdqueue.h"
#include "model/prompt.h"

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
// errText is appended to the failure box (the gateway's SMS error text). Its boxes open over the
// window that started the write (ConsoleCore::writeOwner).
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

// The write-start contract: WriteCmds rebuilt, flags cleared, the window that starts the write
// recorded (the run's boxes open over it), item 0 sent, Mode 0, the status bar started with kind,
// count, timer 3 and perItemMs, and the "connect" panel set to panelText (by default
// "send data : " and the caption of item 0). True when the run started.
//
// A line the link refuses to send (CSpooling::SendCommand: a character it has no byte for, a line
// break) never waits for a time-out: refused as item 0, one box names its characters ("Nothing
// was sent.") and no run starts (false); refused later, the write step ends the run there with
// that box, as an aborted run (writeRunFinished with completed false).
bool startWrite(ConsoleCore &core, const QVector<QueueEntry> &items,
                const QString &kind = QStringLiteral("write"), std::int32_t perItemMs = 3000,
                const QString &panelText = QString());

// The same contract for a list the caller filled in WriteCmds itself (the command-file loader):
// flags cleared, the starting window recorded, item 0 sent, Mode 0, the status bar started with
// kind, the list's count, timer 3 and perItemMs, and the "connect" panel set as startWrite does.
// An empty list starts nothing. True when the run started.
bool startLoadedWrite(ConsoleCore &core, const QString &kind, std::int32_t perItemMs,
                      const QString &panelText = QString());

// The tag of the write items and the queue of an SMS sent from the SMS window ("SMS1"): the
// replies to a send are told apart from other writes by it.
inline const QString kSmsWriteTag = QStringLiteral("SMS1");

// True for a line of a firmware load ("C_FLM", "C_HFL..."): a failed one is retried or the load is
// aborted, never skipped, since a skipped record would leave a partial image in the gateway.
bool isFirmwareLine(const QString &key);

// True while a write-family run of the status bar is in progress (its timer runs, or the pause
// picture holds it). Commands sent beside the queue would have their replies taken as the answer
// to the item in flight, so the pages refuse them meanwhile.
bool writeRunActive(ConsoleCore &core);

// The text of the box a read run ends with when it gives up.
extern const QString kReadFailedText;
// Asks whether a read run goes on past an item the gateway left unanswered (Yes goes on).
Prompt::Button askReadGoOn();

// The box every page shows when it needs the link and finds it down.
void showNotConnected();

} // namespace halvane
