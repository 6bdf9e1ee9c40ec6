/*
 * Wires the link object and the progress controls to the hub's own handlers once, in the
 * constructor. Because these signals end at the hub and not at a window, the setters below can
 * exchange a window later without any reconnecting.
 */
#include "link/consolecore.h"

namespace halvane {

// Members are built in header order: objSpool gets the hub when vars, the bars and transports
// exist, but the seam pointers, declared after it, are not set yet.
ConsoleCore::ConsoleCore(TransportFactory transportFactory, QObject *parent)
    : QObject(parent), transports(std::move(transportFactory)), objSpool(*this)
{
    prgLoading.setText(QStringLiteral("Loading Progress"));
    statisticsBar.setText(QStringLiteral("Loading Progress"));
    ucProgress.SetTimeOut();
    ucProgress.setPausedBars(&ucCDRProg, &monitorBar);
    ucProgress.isLinkUp = [this] { return objSpool.isConnected(); };
    // backup() is looked up when the signal arrives, so the sink installed at that moment is
    // closed.
    connect(&ucProgress, &StatusProgress::backupRunEnded, this, [this] {
        if (backup().isOpen())
            backup().close();
    });

    connect(&objSpool, &CSpooling::WriteResult, this, &ConsoleCore::objSpool_WriteResult);
    connect(&objSpool, &CSpooling::onSplAction, this, &ConsoleCore::objSpool_onSplAction);
    connect(&prgLoading, &CoolProgressBar::progressTime, this, &ConsoleCore::prgLoading_progressTime);
    connect(&prgLoading, &CoolProgressBar::progressTimeEnd, this, &ConsoleCore::prgLoading_progressTimeEnd);
    connect(&monitorBar, &CoolProgressBar::progressTime, this, &ConsoleCore::monitorBar_progressTime);
    connect(&ucProgress, &StatusProgress::statusProgress, this, &ConsoleCore::ucProgress_statusProgress);
}

ConsoleCore::~ConsoleCore() = default;

// Null puts the built-in default back, which keeps connection() valid. The hub does not own c, so
// pass null before c is destroyed; the setters below work alike.
void ConsoleCore::setConnection(ConnectionControl *c) { connection_ = c ? c : &defaultConnection_; }
void ConsoleCore::setMainView(MainWindowView *v) { main_ = v ? v : &defaultMain_; }
void ConsoleCore::setMonitor(MonitorView *m) { monitor_ = m ? m : &defaultMonitor_; }
void ConsoleCore::setForward(ForwardSink *f) { forward_ = f ? f : &defaultForward_; }
void ConsoleCore::setBackup(BackupSink *b) { backup_ = b ? b : &defaultBackup_; }
void ConsoleCore::setRecords(RecordsHooks *r) { records_ = r ? r : &defaultRecords_; }
void ConsoleCore::setStatistics(StatisticsView *s) { statistics_ = s ? s : &defaultStatistics_; }

} // namespace halvane
