// The connection procedure: ConnectChange and the disconnection, the connect wait's tick and end
// handlers, the login queue, the modem start, the relay-server answer and the one-second clock.
//
// Modal boxes and the connection dialog spin a nested event loop. While one is open, the timer
// that led to it is stopped (the connect wait has stopped itself before its end event; the
// handset dial and the login are held here), and each handler that opens one refuses to run
// again until it is answered.

#include "link/connection.h"

#include "link/cmdqueue.h"
#include "link/connectionform.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "link/queues.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "model/textrules.h"

#include <QScopeGuard>

namespace halvane {

namespace {

const QString kSection = QStringLiteral("IPConfig");
const QString kConnectPanel = QStringLiteral("connect");
const QString kConnectButton = QStringLiteral("connect");

// Sets a flag for the life of a handler.
class Reentry {
public:
    explicit Reentry(bool &flag) : flag_(flag) { flag_ = true; }
    ~Reentry() { flag_ = false; }
    Reentry(const Reentry &) = delete;
    Reentry &operator=(const Reentry &) = delete;

private:
    bool &flag_;
};

// A clock value raised by one, with a leading "0" below 10.
QString raised(double v)
{
    const double next = v + 1;
    const QString t = text::numberText(next);
    return next < 10 ? QStringLiteral("0") + t : t;
}

} // namespace

Connection::Connection(ConsoleCore &core, ConnectionDialogSeam &dialog, QObject *parent)
    : QObject(parent), core_(core), dialog_(dialog)
{
    for (int i = 0; i < int(tmrEnableCmd_.size()); ++i) {
        tmrEnableCmd_[std::size_t(i)] = makeTimer();
        tmrEnableCmd_[std::size_t(i)]->setInterval(1000);
        connect(tmrEnableCmd_[std::size_t(i)].get(), &TickTimer::tick, this, [this, i] { tmrEnableCmd_Timer(i); });
    }

    core_.setConnection(this);
    connect(&core_.ucProgress, &StatusProgress::statusProgress, this, &Connection::ucProgress_statusProgress);
    connect(&core_.ucProgress, &StatusProgress::statusProgressEnd, this, &Connection::ucProgress_statusProgressEnd);
    connect(&core_, &ConsoleCore::writeRunFinished, this, &Connection::onWriteRunFinished);

    // The clock labels follow every clock report. The module of live updates replaces this with
    // its own routine, which calls showClockReport for "CLK".
    auto &realTime = core_.objSpool.parser().realTimeUpdate;
    if (!realTime) {
        QPointer<Connection> self(this);
        realTime = [self](const QString &kind, const QStringList &fields) {
            if (self && kind == QLatin1String("CLK"))
                self->showClockReport(fields);
        };
    }
}

Connection::~Connection()
{
    for (auto &t : tmrEnableCmd_)
        t->stop();
    if (watchConn_)
        disconnect(watchConn_);
    if (acceptConn_)
        disconnect(acceptConn_);
    if (&core_.connection() == this)
        core_.setConnection(nullptr);
}

Connection *Connection::of(ConsoleCore &core)
{
    return dynamic_cast<Connection *>(&core.connection());
}

bool Connection::serverMode() const
{
    return text::val(core_.vars.g_Server) == 1;
}

void Connection::setConnected(bool open)
{
    if (bConnected_ == open)
        return;
    bConnected_ = open;
    emit connectionChanged(open);
}

// ---------------------------------------------------------------------------------------------
// Connect and disconnect

void Connection::ConnectChange(const QString &sKey, bool fShowDialog)
{
    // While the dialog is open the first call decides; nothing else connects or disconnects.
    if (inDialog_)
        return;

    SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));

    if (sKey == QLatin1String("connect"))
        bConnected_ = false;
    else if (sKey == QLatin1String("disconnect"))
        bConnected_ = true;

    if (bConnected_) {
        disconnectNow();
        core_.monitor().linkChanged();
        return;
    }

    MainWindowVars &vars = core_.vars;
    if (fShowDialog) {
        ConnectionChoice c;
        const QString captionBefore = core_.mainView().caption();
        {
            Reentry open(inDialog_);
            c = dialog_.show();
        }
        // A TCP link's dialog names the peer in the caption: it goes when the link closes.
        if (c.g_Mode == QLatin1String("NET") && core_.mainView().caption() != captionBefore) {
            if (!peerShown_)
                captionBeforePeer_ = captionBefore;
            peerShown_ = true;
            peerCaption_ = core_.mainView().caption();
        }
        sConnMode_ = c.g_Mode;
        settings.save(kSection, QStringLiteral("RecMode"), QString::number(c.g_receiving_mode));
        nRecMode_ = c.g_receiving_mode;
        vars.g_Pass = c.g_Pass;
        ConnMode = c.g_Mode;
        vars.g_Login = QStringLiteral("0");
        vars.g_Server = QStringLiteral("0");

        const QString comSettings = c.g_Rate + QStringLiteral(",n,8,1");
        if (c.g_Mode == QLatin1String("COM")) {
            settings.save(kSection, QStringLiteral("LastCon"), QStringLiteral("0"));
            settings.save(kSection, QStringLiteral("CBitRate"), c.g_Rate_index);
            settings.save(kSection, QStringLiteral("CComNum"), c.g_com);
            core_.objSpool.InitCOM(c.g_com, comSettings, 1024, 512);
        } else if (c.g_Mode == QLatin1String("MDM")) {
            vars.g_OPT_MDM = c.g_OPT_MDM;
            settings.save(kSection, QStringLiteral("LastCon"), QStringLiteral("2"));
            settings.save(kSection, QStringLiteral("MBitRate"), c.g_Rate_index);
            settings.save(kSection, QStringLiteral("MComNum"), c.g_com);
            settings.save(kSection, QStringLiteral("MPhone"), c.g_Phone);
            core_.objSpool.InitCOM(c.g_com, comSettings, 1024, 512);
            ModemNumber = c.g_Phone;
        } else if (c.g_Mode == QLatin1String("NET")) {
            vars.g_Login = c.g_Login;
            vars.g_Server = c.g_Server;
            vars.g_UnitID = c.g_UnitID;
            settings.save(kSection, QStringLiteral("LastCon"), QStringLiteral("1"));
            settings.save(kSection, QStringLiteral("NetPort"), c.g_port);
            settings.save(kSection, QStringLiteral("server"), c.g_Server);
            settings.save(kSection, QStringLiteral("login"), c.g_Login);
            settings.save(kSection, QStringLiteral("unitID"), c.g_UnitID);
            core_.objSpool.InitNET(c.g_ip, c.g_port);
        } else {
            return; // cancelled: nothing is opened
        }
        EsnReceived = kFalse;
        dialog_.saveHistories();
    }

    // A reconnection to the same TCP gateway names it again.
    if (!fShowDialog && ConnMode == QLatin1String("NET") && !serverMode() && !peerShown_ && !peerCaption_.isEmpty()) {
        captionBeforePeer_ = core_.mainView().caption();
        peerShown_ = true;
        core_.mainView().setCaption(peerCaption_);
    }

    // A new connection: nothing is granted until its login reply.
    rights_.disableAll();

    if (text::val(vars.g_Server) == 0) {
        WriteCmds.Mode = 0;
        core_.ucProgress.StartProgress(QStringLiteral("connecting"));
        core_.mainView().setToolbarButtonCaption(kConnectButton, QStringLiteral("Disconnect"));
        emit connectStarted();
    }

    setConnected(true);
    core_.objSpool.FillBuffer();
    watchTransport();
    // A serial link is open now; a TCP client's link comes up later and a server's with its
    // gateway: each tells the monitor then, once.
    if (core_.objSpool.isConnected())
        core_.monitor().linkChanged();
}

void Connection::disconnectNow()
{
    StatusProgress &status = core_.ucProgress;

    // The run ends while it still knows its kind, so a backup run closes its file (once).
    status.EndProgress(3);
    status.g_FILE_LOAD = 0;
    openingReadPending_ = false;
    loginAccepted_ = false;
    GatewayData.GatewayESN.clear();
    // The next gateway's files are named by its own serial reply, never by this one's.
    clearGatewaySerialPaths();

    WriteCmds.Mode = 0;
    // Whatever a write paused goes on (its run is over).
    core_.ucCDRProg.PauseProgress(false);
    core_.monitorBar.PauseProgress(false);
    status.StartProgress(QStringLiteral("disconnect"));

    emit callRecordRoundEnded();

    PortsReceived = kFalse;
    ClockReceived = kFalse;
    EsnReceived = kFalse;
    setConnected(false);
    core_.vars.g_Receiving = kFalse;
    emit callsReportStale();
    rights_.disableAll();

    tmrEnableCmd(2).stop();
    blankClock();

    core_.mainView().setToolbarButtonCaption(kConnectButton, QStringLiteral("Connect"));
    hidePeer();

    core_.objSpool.Disconnect();
}

void Connection::resetConnectionState()
{
    StatusProgress &status = core_.ucProgress;
    if (status.g_FILE_LOAD != 0 || status.timer(3).isActive())
        status.EndProgress(3);
    status.g_FILE_LOAD = 0;
    WriteCmds.Mode = 0;
    openingReadPending_ = false;
    loginAccepted_ = false;
    core_.ucCDRProg.PauseProgress(false);
    core_.monitorBar.PauseProgress(false);
    emit callRecordRoundEnded();

    GatewayData.GatewayESN.clear();
    clearGatewaySerialPaths();
    PortsReceived = kFalse;
    ClockReceived = kFalse;
    EsnReceived = kFalse;
    core_.vars.g_Receiving = kFalse;
    emit callsReportStale();
    rights_.disableAll();
}

void Connection::watchTransport()
{
    Transport *t = core_.objSpool.transport();
    if (t == watched_.data() && watchConn_)
        return;
    for (QMetaObject::Connection *c : {&watchConn_, &acceptConn_, &upConn_}) {
        if (*c)
            disconnect(*c);
        *c = {};
    }
    watched_ = t;
    if (t) {
        watchConn_ = connect(t, &Transport::peerClosed, this, &Connection::onPeerLeft);
        acceptConn_ = connect(t, &Transport::connectionRequest, this, &Connection::onPeerAccepted);
        upConn_ = connect(t, &Transport::connected, this, [this] { core_.monitor().linkChanged(); });
    }
}

void Connection::onPeerAccepted()
{
    if (!bConnected_ || !serverMode() || !watched_)
        return;
    const QString address = watched_->peerAddress();
    if (address.isEmpty())
        return;
    const QString port = QString::number(watched_->peerPort());
    // An IPv6 address is bracketed, so that its port stays apart.
    const QString host = address.contains(u':') ? u'[' + address + u']' : address;
    if (!peerShown_) {
        captionBeforePeer_ = core_.mainView().caption();
        peerShown_ = true;
    }
    core_.mainView().setCaption(ConnectionForm::connectedCaption(host, port));
    core_.ucProgress.setPanelToolTip(QStringLiteral("Gateway at ") + host + u':' + port, kConnectPanel);
    core_.monitor().linkChanged();
}

void Connection::hidePeer()
{
    if (!peerShown_)
        return;
    peerShown_ = false;
    core_.mainView().setCaption(captionBeforePeer_);
    core_.ucProgress.setPanelToolTip(QString(), kConnectPanel);
}

void Connection::onPeerLeft()
{
    // A client link that the peer closes is a disconnection (the link reports it); a server goes
    // on listening, and what belonged to the gateway that left goes with it.
    if (!bConnected_ || !serverMode())
        return;
    hidePeer();
    if (core_.ucProgress.timer(0).isActive())
        core_.ucProgress.EndProgress(0);
    resetConnectionState();
    tmrEnableCmd(2).stop();
    blankClock();
    core_.monitor().linkChanged();
}

// ---------------------------------------------------------------------------------------------
// The status bar's events

void Connection::ucProgress_statusProgress(int tCode, int /*value*/)
{
    switch (tCode) {
    case 0:
        if (core_.objSpool.isConnected())
            core_.ucProgress.setProgressSpeed(0, 1);
        break;
    case 7:
        handsetStep();
        break;
    default: // 1: the logon animation; 3 is the write queue's own
        break;
    }
}

void Connection::ucProgress_statusProgressEnd(std::int32_t tCode)
{
    core_.ucCDRProg.PauseProgress(false);
    core_.monitorBar.PauseProgress(false);
    if (tCode == 0) {
        connectWaitEnded();
    } else if (tCode == 1) {
        core_.ucProgress.RestoreSpeed(3);
        core_.ucProgress.StartProgress(QStringLiteral("connected"));
    }
}

void Connection::connectWaitEnded()
{
    if (inConnectEnd_)
        return;
    Reentry guard(inConnectEnd_);

    if (core_.objSpool.isConnected()) {
        // A server's wait ends only for a newly accepted gateway: it starts from nothing.
        const bool modem = ConnMode == QLatin1String("MDM");
        if (!modem && serverMode())
            resetConnectionState();

        tmrEnableCmd(2).start();
        core_.mainView().setToolbarButtonCaption(kConnectButton, QStringLiteral("Disconnect"));
        core_.mainView().setToolbarButtonEnable(kConnectButton, true);
        if (modem) {
            MDMConnect();
        } else {
            // The page shown reads again once the login is through (the gateway may refuse
            // anything before it), never together with it.
            openingReadPending_ = true;
            if (core_.ucProgress.g_FILE_LOAD != StatusProgress::LoadStart) {
                ResetGatewayData();
                RecievingChange();
            }
        }
        return;
    }

    const Prompt::Button answer = prompts().message(
        {QStringLiteral("Error: Time out, unable to connect to the gateway!!"), QStringLiteral("Error"),
         Prompt::Icon::Critical, Prompt::RetryCancel, Prompt::Retry});
    if (answer == Prompt::Retry) {
        core_.objSpool.Disconnect();
        ConnectChange(QStringLiteral("connect"), false);
        core_.ucProgress.setPanelText(QStringLiteral("Retrying Connecting..."), kConnectPanel);
    } else {
        ConnectChange(QString(), true);
        core_.ucProgress.setPanelText(QStringLiteral("Connection failed"), kConnectPanel);
    }
}

void Connection::handsetStep()
{
    if (inHandsetStep_)
        return;
    Reentry guard(inHandsetStep_);
    BoxesOver boxes(core_.writeOwner());

    try {
        StatusProgress &status = core_.ucProgress;
        status.RestoreSpeed(3);
        const QString dial = WriteCmds.hasCurrent() ? WriteCmds.current().Caption : QString();

        if (isSet(WriteOK)) {
            status.EndProgress(3);
            status.setPanelText(QStringLiteral("Start Call to ") + dial.mid(8), kConnectPanel);
        } else {
            TickTimer &timer = status.timer(3);
            const bool wasActive = timer.isActive();
            timer.stop();
            const Prompt::Button answer = prompts().message(
                {QStringLiteral("fiald dialing, are you want to try agian?"), QString(), Prompt::Icon::Critical,
                 Prompt::RetryCancel, Prompt::Retry});
            if (answer == Prompt::Retry) {
                status.setWritePosition(-1);
                if (wasActive && !timer.isActive() && core_.objSpool.isConnected())
                    timer.start();
                core_.objSpool.SendCommand(dial, false);
            } else {
                status.EndProgress(3);
                WriteCmds.Mode = 0;
                status.StartProgress(QStringLiteral("connected"));
            }
        }
        emit handsetDialAnswered();
    } catch (...) {
        // A failing step ends silently.
        logDropped("handset dial step", WriteCmds.hasCurrent() ? WriteCmds.current().Key : QString());
    }
}

// ---------------------------------------------------------------------------------------------
// Login, modem, relay

void Connection::RecievingChange()
{
    if (!bConnected_)
        return;
    EsnReceived = kFalse;
    loginAccepted_ = false;
    loginReplyAwaited_ = true;
    const QVector<QueueEntry> items = {
        {QStringLiteral("C_CPW") + core_.vars.g_Pass, QStringLiteral("Login"), QString()},
        {QStringLiteral("R_ESN"), QStringLiteral("Request ESN ID"), QString()},
        {QStringLiteral("R_CLK"), QStringLiteral("Request Time"), QString()},
        {QStringLiteral("R_PPR"), QStringLiteral("Request Active ports"), QString()},
    };
    tmrEnableCmd(2).start();
    startWrite(core_, items, QStringLiteral("start"), 3000);
}

void Connection::MDMConnect()
{
    try {
        WriteCmds.Expect = QStringLiteral("OK");
        const QVector<QueueEntry> items = {
            {QStringLiteral("ATE0"), QStringLiteral("Init Modem (ATE0)"), QString()},
            {QStringLiteral("ATS0=1"), QStringLiteral("Init Modem (ATS0=1)"), QString()},
            {QStringLiteral("AT&D3"), QStringLiteral("Init Modem  (AT&D0)"), QString()},
            {QStringLiteral("AT&W"), QStringLiteral("Init Modem (AT&W)"), QString()},
            {QStringLiteral("ATD") + ModemNumber, QStringLiteral("Dial to :") + ModemNumber, QString()},
        };
        startWrite(core_, items, QStringLiteral("file"), 3000);
    } catch (...) {
        // The modem start goes as far as it can.
        logDropped("modem start", u"ATE0");
    }
}

void Connection::StartLogin(const QString &sKey, const QString &sRespons, const QString &sText, std::int32_t nTime)
{
    startWrite(core_, {{sKey, sText, sRespons}}, QStringLiteral("write"), nTime, QStringLiteral("Connect : ") + sText);
}

bool Connection::awaitsLoginReply() const
{
    return loginReplyAwaited_ && writeRunActive(core_) && core_.ucProgress.g_FILE_LOAD == StatusProgress::LoadStart;
}

void Connection::ApplyFeatureMask()
{
    loginReplyAwaited_ = false;
    if (rights_.applyLoginMask(GatewayData.FeatureMask)) {
        loginAccepted_ = true;
        return;
    }
    // A refused login: the page shown reads nothing.
    loginAccepted_ = false;
    openingReadPending_ = false;
    if (inRightsBox_)
        return;
    Reentry guard(inRightsBox_);

    // The login goes on while the operator reads the box, but no step of it runs meanwhile.
    TickTimer &timer = core_.ucProgress.timer(3);
    const bool wasActive = timer.isActive();
    timer.stop();
    prompts().message({RightsState::refusedLoginText(), RightsState::refusedLoginTitle(), Prompt::Icon::Warning,
                       Prompt::OkOnly, Prompt::Ok});
    if (wasActive && !timer.isActive() && core_.objSpool.isConnected())
        timer.start();
}

void Connection::onWriteRunFinished(std::int16_t kind, bool completed)
{
    if (kind != StatusProgress::LoadStart || !openingReadPending_)
        return;
    openingReadPending_ = false;
    if (completed && loginAccepted_ && bConnected_)
        emit loginCompleted();
}

// ---------------------------------------------------------------------------------------------
// Timers and the clock

void Connection::InitTimers()
{
    for (auto &t : tmrEnableCmd_) {
        if (!t)
            continue;
        t->setInterval(1000);
        t->stop();
    }
}

void Connection::tmrEnableCmd_Timer(int index)
{
    if (index == 2)
        UpdateClock();
}

void Connection::UpdateClock()
{
    try {
        ClockLabels c = clock_;
        if (!c.hour.isEmpty() && !c.minute.isEmpty() && !c.second.isEmpty()) {
            const double sec = text::val(c.second);
            if (sec < 59) {
                c.second = raised(sec);
            } else {
                c.second = QStringLiteral("00");
                const double min = text::val(c.minute);
                if (min < 59) {
                    c.minute = raised(min);
                } else {
                    c.minute = QStringLiteral("00");
                    const double hour = text::val(c.hour);
                    c.hour = hour < 23 ? raised(hour) : QStringLiteral("00");
                }
            }
            core_.ucProgress.setPanelText(c.hour + u':' + c.minute + u':' + c.second + QStringLiteral(" - ") + c.date,
                                          QStringLiteral("time"));
        }

        const bool changed = !(c == clock_);
        clock_ = c;
        core_.monitor().setClockLabels(c.hour, c.minute, c.second, monitorDate_);
        GatewayData.SysTime.Minute = c.minute;
        GatewayData.SysTime.Hour = c.hour;
        GatewayData.SysTime.Second = c.second;
        if (changed)
            emit clockChanged();

        // Midnight: the gateway's reply brings the new date.
        if (c.minute == QLatin1String("00") && text::val(c.hour) == 0 && text::val(c.second) == 0)
            core_.objSpool.SendCommand(QStringLiteral("R_CLK"), false);
    } catch (...) {
        // A failing tick is skipped.
        logDropped("clock tick", u"R_CLK");
    }
}

void Connection::showClockReport(const QStringList &fields)
{
    auto at = [&fields](int i) { return i < fields.size() ? fields.at(i) : QString(); };
    const QString dayFirst = at(0) + u'/' + at(1) + u'/' + at(2);
    const QString yearFirst = at(2) + u'/' + at(1) + u'/' + at(0);
    ClockLabels c;
    c.hour = at(4);
    c.minute = at(5);
    c.second = QStringLiteral("00");
    c.date = text::val(CdrDateFormat) != 0 ? dayFirst : yearFirst;
    setClock(c, dayFirst);
}

void Connection::setClock(const ClockLabels &labels, const QString &monitorDate)
{
    clock_ = labels;
    monitorDate_ = monitorDate;
    core_.monitor().setClockLabels(labels.hour, labels.minute, labels.second, monitorDate);
    emit clockChanged();
}

void Connection::blankClock()
{
    setClock(ClockLabels{}, QString());
}

} // namespace halvane
