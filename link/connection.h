// The connection procedure of the main window: connect (through the connection dialog) and
// disconnect, the wait for the link, the login queue, the modem start and the relay-server login,
// the one-second gateway clock, and the rights the login reply grants. Everything runs without
// widgets; the main window shows the state kept here (clock labels, rights) and forwards its
// toolbar's "connect" button to ConnectChange.
//
//     Connection conn(core, dialog);      // installs itself in the core
//     conn.InitTimers();
//     conn.ConnectChange();               // dialog, then connect; pressed again: disconnect
#pragma once

#include "link/connectionchoice.h"
#include "link/hosts.h"
#include "controls/ticktimer.h"
#include "model/rights.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace halvane {

class ConsoleCore;
class Transport;

// What the connection procedure asks of subsystems built elsewhere and needs an answer from (here:
// the failure that makes the parser drop the line). Does nothing until set. Everything the
// connection only reports is a signal of Connection.
struct ConnectionHooks {
    // The present-ports reply arrived: load the groups file named by GroupsFileName and rebuild
    // the trees. Its errors reach the reply parser, which then drops the line.
    std::function<void()> portsReceived;
};

// The main window's clock labels: hour and minute of the gateway's last clock report, seconds
// counted here, and the date text. Plain texts.
struct ClockLabels {
    QString hour;
    QString minute;
    QString second;
    QString date;
    bool operator==(const ClockLabels &) const = default;
};

class Connection : public QObject, public ConnectionControl {
    Q_OBJECT
public:
    // Installs itself as the core's connection and on the status bar's tick and end signals, and as
    // the parser's live clock update while no other module has installed one.
    Connection(ConsoleCore &core, ConnectionDialogSeam &dialog, QObject *parent = nullptr);
    ~Connection() override;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The Connection installed in a core, or null.
    static Connection *of(ConsoleCore &core);

    // --- ConnectionControl ---------------------------------------------------------------------
    // sKey "connect" forces a connect, "disconnect" a disconnection, anything else toggles.
    // fShowDialog false reconnects with the settings already in the link, without the dialog.
    void ConnectChange(const QString &sKey = QString(), bool fShowDialog = true) override;
    // Queues and starts the login ("C_CPW" + password, "R_ESN", "R_CLK", "R_PPR").
    void RecievingChange() override;
    // The relay-server answer: a one-item write with its own time.
    void StartLogin(const QString &sKey, const QString &sRespons = QString(), const QString &sText = QString(),
                    std::int32_t nTime = 10000) override;
    bool connectionOpen() const override { return bConnected_; }
    // From the login's start until a rights reply is applied, while that login run is going on.
    bool awaitsLoginReply() const override;

    // The modem start: five commands, each answered by "OK", the last one dialling.
    void MDMConnect();
    // Once at start-up: the three timers at 1000 ms, stopped.
    void InitTimers();

    // The rights of a rights reply (GatewayData.FeatureMask); the main window's ApplyFeatureMask
    // calls this. The parser passes on the login's own reply whatever it holds, and a reply outside
    // the login only when its mask is applied (rights::isAppliedMask). A refused login (mask value
    // 0) is told to the operator.
    void ApplyFeatureMask();
    RightsState &rights() { return rights_; }
    const RightsState &rights() const { return rights_; }

    // --- handlers of the status bar and of the timers --------------------------------------------
    void ucProgress_statusProgress(int tCode, int value);
    void ucProgress_statusProgressEnd(std::int32_t tCode);
    void tmrEnableCmd_Timer(int index);
    TickTimer &tmrEnableCmd(int index) { return *tmrEnableCmd_.at(std::size_t(index)); }

    // --- the clock ---------------------------------------------------------------------------------
    const ClockLabels &clock() const { return clock_; }
    // The monitor window's date label (its own order of day, month, year).
    QString monitorDate() const { return monitorDate_; }
    // The clock labels of both windows from a clock record (day, month, two-digit year, weekday,
    // hour, minute): hour and minute as received, seconds "00"; the main window's date in the
    // order of the setting CdrDateFormat, the monitor's day first.
    void showClockReport(const QStringList &fields);
    // Sets the labels directly (the monitor's date label too).
    void setClock(const ClockLabels &labels, const QString &monitorDate);

    // --- state ---------------------------------------------------------------------------------------
    bool bConnected() const { return bConnected_; }
    QString sConnMode() const { return sConnMode_; }
    std::int16_t nRecMode() const { return nRecMode_; }

    ConnectionHooks hooks;

signals:
    // The clock labels changed.
    void clockChanged();
    // bConnected changed.
    void connectionChanged(bool open);
    // A client connection is being opened: the call records arm their download timer
    // (ScheduleCDRCheck), or show that automatic download is off.
    void connectStarted();
    // The connection's call-record round is over (a disconnection, or a server's peer left or a
    // new one came): the call records end any download and stop their timer (EndCDRRound).
    void callRecordRoundEnded();
    // The calls report no longer shows the connected gateway: it is refilled on the next
    // connection (CallsReportLoaded := false).
    void callsReportStale();
    // A handset dial step was answered: the handset page enables its "Stop" button.
    void handsetDialAnswered();
    // The login that the end of a connect wait started has run to its end and the gateway accepted
    // it: the main window's page may read now. Not emitted for a refused or aborted login, nor for
    // a modem link (its login follows the dial).
    void loginCompleted();

private:
    void disconnectNow();
    void setConnected(bool open);
    void connectWaitEnded();
    void handsetStep();
    void UpdateClock();
    void blankClock();
    // Per-connection state back to "no gateway" (server mode: a peer left or a new one came).
    void resetConnectionState();
    void watchTransport();
    void onPeerLeft();
    void onWriteRunFinished(std::int16_t kind, bool completed);
    // Server mode: the accepted gateway is named in the window's caption and the "connect"
    // panel's tooltip while it stays; hidePeer() puts the caption back and clears the tooltip (as
    // it does for a TCP client's peer when its link closes).
    void onPeerAccepted();
    void hidePeer();
    bool serverMode() const;

    ConsoleCore &core_;
    ConnectionDialogSeam &dialog_;
    RightsState rights_;
    std::array<std::unique_ptr<TickTimer>, 3> tmrEnableCmd_;
    ClockLabels clock_;
    QString monitorDate_;

    bool bConnected_ = false;
    // The end of a connect wait asked for the page's opening read once the login is through.
    bool openingReadPending_ = false;
    // The login reply of the running login granted rights.
    bool loginAccepted_ = false;
    // The running login has not had its rights reply yet.
    bool loginReplyAwaited_ = false;
    QString sConnMode_;
    std::int16_t nRecMode_ = 0;

    // Re-entry guards: a modal box or dialog spins the event loop.
    bool inDialog_ = false;
    bool inConnectEnd_ = false;
    bool inHandsetStep_ = false;
    bool inRightsBox_ = false;

    QPointer<Transport> watched_;
    QMetaObject::Connection watchConn_;
    QMetaObject::Connection acceptConn_;
    QMetaObject::Connection upConn_;   // a TCP client's link came up
    // The caption before the gateway was named in it (valid while peerShown_): by the dialog of a
    // TCP link, or when a server accepted its gateway. It comes back when the link closes.
    bool peerShown_ = false;
    QString captionBeforePeer_;
    // The caption the dialog gave for the last TCP gateway (a reconnection shows it again).
    QString peerCaption_;
};

} // namespace halvane
