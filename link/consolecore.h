// ConsoleCore: the program-wide hub of everything that runs without widgets: the link object, the
// progress controls that pace the queues, the debug log, the public variables of the main window
// the link reads, and the seams to the windows. The main window owns one for the program's life;
// tests make their own with manual timers, fake transports and recording seams.
#pragma once

#include "link/coolprogressbar.h"
#include "link/cspooling.h"
#include "link/debuglog.h"
#include "link/hosts.h"
#include "link/statusprogress.h"
#include "link/transport.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace halvane {

// Public variables of the main window that the connection code fills and the link reads.
struct MainWindowVars {
    QString g_Login;
    QString g_Server;     // "1": listen as a server
    QString g_UnitID;     // relay unit identifier
    QString g_OPT_MDM;    // optional modem commands, "+"-separated
    QString g_Pass;       // gateway password (never written to a settings file)
    Flag g_Receiving = kFalse;
};

class ConsoleCore : public QObject {
    Q_OBJECT
public:
    explicit ConsoleCore(TransportFactory transports = TransportFactory::real(), QObject *parent = nullptr);
    ~ConsoleCore() override;

    MainWindowVars vars;
    DebugLog debug;
    StatusProgress ucProgress;   // the main window's status bar
    CoolProgressBar prgLoading;  // the main window's loading bar (reads)
    CoolProgressBar ucCDRProg;   // the main window's call-record download bar
    CoolProgressBar monitorBar;  // the monitor window's bar (frmSimStatus.ucCoolProgressBar)
    CoolProgressBar statisticsBar; // the statistics window's bar (frmStatics.prgLoading)
    TransportFactory transports;
    CSpooling objSpool;

    // Seams; never null (do-nothing defaults until a window installs its own).
    ConnectionControl &connection() { return *connection_; }
    MainWindowView &mainView() { return *main_; }
    MonitorView &monitor() { return *monitor_; }
    ForwardSink &forward() { return *forward_; }
    BackupSink &backup() { return *backup_; }
    RecordsHooks &records() { return *records_; }
    StatisticsView &statistics() { return *statistics_; }
    void setConnection(ConnectionControl *c);
    void setMainView(MainWindowView *v);
    void setMonitor(MonitorView *m);
    void setForward(ForwardSink *f);
    void setBackup(BackupSink *b);
    void setRecords(RecordsHooks *r);
    void setStatistics(StatisticsView *s);

    // --- the main window's handlers of the link events ---
    void objSpool_WriteResult(bool isOK);
    void objSpool_onSplAction(std::int32_t splCode);

    // --- the main window's handlers of its loading bar and status bar (queue pacing) ---
    void prgLoading_progressTime(int tCode, int value);
    void prgLoading_progressTimeEnd(std::int32_t tCode);
    // The status bar's tick; code 3 steps the write queue. The other codes belong to whoever
    // started them (the connection takes the connect wait and the handset dial from the same
    // signal, StatusProgress::statusProgress).
    void ucProgress_statusProgress(int tCode, int pIndex);
    // The monitor bar's tick: code 2 steps the status queue. Code 3 is the monitor window's own
    // read step, which it takes from CoolProgressBar::progressTime of monitorBar.
    void monitorBar_progressTime(int tCode, int pIndex);

    // The link failure dialogue: whether its box is open, whether its Retry is reconnecting, and
    // whether that reconnect failed at once.
    struct LinkFailureState {
        bool boxOpen = false;
        bool retrying = false;
        bool failedAgain = false;
    };
    LinkFailureState linkFailureState;

    // The window that started the write run in progress (a page, the SMS window, the backup
    // wizard, the monitor), as the prompt names it when the run starts: the run's boxes open over
    // it (BoxesOver), also those that come after another box has closed.
    void recordWriteOwner() { writeOwner_ = prompts().ownerNow(); }
    const Prompt::Owner &writeOwner() const { return writeOwner_; }

signals:
    // A write-family run (g_FILE_LOAD kind) reached its end: completed when its last item was
    // answered (some may have been ignored), not completed when the operator aborted it. Emitted
    // from inside the write step; a receiver that starts other work queues it.
    void writeRunFinished(std::int16_t kind, bool completed);

private:
    ConnectionControl defaultConnection_;
    MainWindowView defaultMain_;
    MonitorView defaultMonitor_;
    ForwardSink defaultForward_;
    BackupSink defaultBackup_;
    RecordsHooks defaultRecords_;
    StatisticsView defaultStatistics_;
    ConnectionControl *connection_ = &defaultConnection_;
    MainWindowView *main_ = &defaultMain_;
    MonitorView *monitor_ = &defaultMonitor_;
    ForwardSink *forward_ = &defaultForward_;
    BackupSink *backup_ = &defaultBackup_;
    RecordsHooks *records_ = &defaultRecords_;
    StatisticsView *statistics_ = &defaultStatistics_;
    Prompt::Owner writeOwner_;
    bool inWriteStep_ = false;
    bool inReadStep_ = false;
};

} // namespace halvane
