#include "link/cspooling.h"

#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/linklog.h"
#include "link/replyparser.h"
#include "link/secrets.h"
#include "model/gatewaydata.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <utility>

namespace halvane {

namespace {

const QString kNet = QStringLiteral("NET");
const QString kCom = QStringLiteral("COM");

// A failure while opening the link, with the description the box shows.
struct OpenFailure {
    QString description;
};

} // namespace

CSpooling::CSpooling(ConsoleCore &core, QObject *parent)
    : QObject(parent), core_(core), hostIP_(defaultHost())
{
    parser_ = std::make_unique<ReplyParser>(core, *this);
}

CSpooling::~CSpooling()
{
    // The transports go first: nothing they report may reach a half-destroyed link.
    for (auto *t : {serial_.get(), net_.get()}) {
        if (t)
            disconnect(t, nullptr, this, nullptr);
    }
    serial_.reset();
    net_.reset();
}

QString CSpooling::defaultHost()
{
    // Used only until the connection dialog names a host: this machine.
    return QStringLiteral("127.0.0.1");
}

// --- binding ------------------------------------------------------------------------------------

void CSpooling::bindTransport(std::unique_ptr<Transport> t)
{
    std::unique_ptr<Transport> &slot = (t && t->kind() == Transport::Kind::Serial) ? serial_ : net_;
    if (slot) {
        // The old transport may be the one whose signal is running right now: it goes later.
        disconnect(slot.get(), nullptr, this, nullptr);
        if (slot->state() != Transport::Closed && slot->state() != Transport::Closing)
            slot->close();
        slot.release()->deleteLater();
    }
    if (!t)
        return;
    Transport *raw = t.get();
    connect(raw, &Transport::dataReceived, this, &CSpooling::receiveChunk);
    if (raw->kind() == Transport::Kind::Serial) {
        // Of the serial port's events the link acts on received bytes and the DSR change only.
        connect(raw, &Transport::dsrChanged, this, [this] { post([this] { emit onSplAction(6); }); });
    } else {
        connect(raw, &Transport::connected, this, [this] { post([this] { emit onSplAction(1); }); });
        connect(raw, &Transport::peerClosed, this, [this] { post([this] { onPeerClosed(); }); });
        connect(raw, &Transport::connectionRequest, this, [this](const QString &peer) {
            post([this, peer] { onConnectionRequest(peer); });
        });
        connect(raw, &Transport::errorOccurred, this,
                [this](const QString &) { post([this] { emit onSplAction(3); }); });
        connect(raw, &Transport::sendComplete, this, [this] { post([this] { emit onSplAction(4); }); });
    }
    slot = std::move(t);
}

Transport *CSpooling::transport() const
{
    if (ConnectMode == kCom)
        return serial_.get();
    if (ConnectMode == kNet)
        return net_.get();
    return nullptr;
}

bool CSpooling::isServerMode() const
{
    return text::val(core_.vars.g_Server) == 1;
}

Transport *CSpooling::netTransport(bool server, QString *error)
{
    const Transport::Kind want = server ? Transport::Kind::TcpServer : Transport::Kind::TcpClient;
    if (hostPort_ < 1 || hostPort_ > 65535) {
        *error = QStringLiteral("Invalid port number %1").arg(hostPort_);
        return nullptr;
    }
    const quint16 port = quint16(hostPort_);
    if (net_ && net_->kind() == want && netPort_ == port && (server || netHost_ == hostIP_))
        return net_.get();

    std::unique_ptr<Transport> t;
    if (server && core_.transports.tcpServer)
        t = core_.transports.tcpServer(port);
    else if (!server && core_.transports.tcpClient)
        t = core_.transports.tcpClient(TcpSettings{hostIP_, port});
    if (!t) {
        *error = QStringLiteral("No network connection available");
        return nullptr;
    }
    bindTransport(std::move(t));
    netHost_ = hostIP_;
    netPort_ = port;
    return net_.get();
}

// --- members ------------------------------------------------------------------------------------

void CSpooling::InitCOM(const QString &portName, const QString &strComSet, int inBuf, int outBuf)
{
    PortName = portName;
    sComSet = strComSet;
    if (serial_ && serial_->isConnected())
        serial_->close();
    newGeneration();
    serialSettings_ = SerialSettings{portName, strComSet, inBuf, outBuf};
    std::unique_ptr<Transport> t;
    if (core_.transports.serial)
        t = core_.transports.serial(serialSettings_);
    if (t)
        bindTransport(std::move(t));
    ConnectMode = kCom;
}

void CSpooling::InitNET(const QString &sIP, const QString &sPort)
{
    newGeneration();
    hostIP_ = sIP;
    hostPort_ = text::toInt32(text::val(sPort)).value_or(0);
    ConnectMode = kNet;
}

bool CSpooling::isConnected() const
{
    if (ConnectMode == kNet)
        return net_ && net_->state() == Transport::Connected;
    if (ConnectMode == kCom)
        return serial_ && serial_->isConnected();
    return false;
}

void CSpooling::FillBuffer()
{
    const bool net = ConnectMode == kNet;
    const bool server = net && isServerMode();
    try {
        if (net) {
            QString why;
            Transport *t = netTransport(server, &why);
            if (!t)
                throw OpenFailure{why};
            if (t->state() != Transport::Closed)
                t->close();
            newGeneration();
            if (!t->open(&why))
                throw OpenFailure{why};
            if (server) {
                core_.ucProgress.setPanelText(QStringLiteral("Server status: Listening"));
                core_.mainView().setToolbarButtonCaption(QStringLiteral("connect"),
                                                         QStringLiteral("Stop server"));
                core_.ucProgress.StartServer();
            }
        } else if (ConnectMode == kCom) {
            if (!serial_)
                throw OpenFailure{QStringLiteral("No serial port available")};
            if (!serial_->isConnected()) {
                newGeneration();
                QString why;
                if (!serial_->open(&why))
                    throw OpenFailure{why};
            }
        }
        return;
    } catch (const OpenFailure &f) {
        prompts().message({f.description, QString(), Prompt::Icon::None, Prompt::OkOnly, Prompt::Ok});
    } catch (const std::exception &e) {
        prompts().message({QString::fromLocal8Bit(e.what()), QString(), Prompt::Icon::None,
                           Prompt::OkOnly, Prompt::Ok});
    }
    if (!net)
        emit onSplAction(7);
    else if (!server)
        emit onSplAction(3);
}

bool CSpooling::SendCommand(const QString &strCmd, bool fRemote)
{
    try {
        // A line break inside would smuggle a second command: the line is refused whole.
        if (strCmd.contains(QLatin1Char('\r')) || strCmd.contains(QLatin1Char('\n'))) {
            logDropped("send (a line break inside)", strCmd);
            return false;
        }
        // The line goes out one byte a character: a character without a byte would reach the
        // gateway as "?". The boxes refuse such texts before this; a line that still holds one is
        // not sent at all, and the write queue ends its write with a box naming the characters.
        if (!text::beyondLatin1(strCmd).isEmpty()) {
            logDropped("send (a character the link cannot carry)", strCmd);
            return false;
        }
        if (!strCmd.isEmpty()) {
            const QByteArray bytes = strCmd.toLatin1() + '\r';
            if (ConnectMode == kNet) {
                if (net_ && net_->state() == Transport::Connected)
                    net_->write(bytes);
            } else if (ConnectMode == kCom) {
                if (serial_ && serial_->isConnected())
                    serial_->write(bytes);
            }
        }
        if (carriesPassword(strCmd))
            return true;
        if (core_.debug.enableDebug && core_.debug.showSend)
            core_.debug.echoSent(strCmd, fRemote);
    } catch (...) {
        // A failed send or echo drops the command silently.
        logDropped("send", strCmd);
    }
    return true;
}

void CSpooling::ShowCommand(const QString &text)
{
    try {
        core_.debug.showText(text);
    } catch (...) {
    }
}

bool CSpooling::sendRawSerial(const QByteArray &bytes)
{
    if (!serial_ || !serial_->isConnected())
        return false;
    return serial_->write(bytes);
}

void CSpooling::Disconnect()
{
    if (ConnectMode == kNet) {
        if (net_ && net_->state() != Transport::Closed) {
            SendCommand(QStringLiteral("SRV") + GatewayData.SrvId + QStringLiteral(":CLOSE"));
            net_->close();
        }
    } else if (ConnectMode == kCom) {
        if (serial_ && serial_->isConnected())
            serial_->close();
    }
    // Whatever the closed link still had to report is of no interest any more.
    newGeneration();
}

void CSpooling::AnalyzeCmd(const QString &strLine, bool fShowInDBG)
{
    parser_->analyze(strLine, fShowInDBG, false);
}

void CSpooling::FeedBackAccepted(const QString &strLine)
{
    parser_->analyze(strLine, false, true);
}

QStringList CSpooling::splitString(const QString &str, const QString &sCH)
{
    return ::halvane::splitString(str, sCH);
}

std::vector<std::int16_t> CSpooling::getIndexs(const QString &str)
{
    return ::halvane::getIndexs(str);
}

std::int16_t CSpooling::calcNumPort(std::int16_t card, std::int16_t module)
{
    return ::halvane::calcNumPort(card, module);
}

// --- link events --------------------------------------------------------------------------------

void CSpooling::onPeerClosed()
{
    if (!isServerMode()) {
        if (net_)
            net_->close();
        newGeneration();
        emit onSplAction(2);
    } else {
        // The gateway left: wait for it again on the same port, without a box.
        FillBuffer();
    }
}

void CSpooling::onConnectionRequest(const QString &peer)
{
    // The transport has accepted the peer (a second one meanwhile is turned away).
    core_.ucProgress.StartProgress(QStringLiteral("connecting"));
    if (!peer.isEmpty())
        core_.ucProgress.setPanelText(QStringLiteral("Connecting... ") + peer);
}

// --- receive side -------------------------------------------------------------------------------
//
// Everything the transports report passes one queue. Received bytes are cut into lines at each CR
// and every line is run through the parser before the next one is looked at. The parser may open
// a modal box, which keeps the event loop running: bytes and events that arrive meanwhile join the
// queue and are handled after the line in progress, in the order they came, never in the middle
// of it.
//
// One pass of the event loop handles at most kPassLines lines and events, or what kPassMs allow;
// then it asks for the next pass and returns, so a burst that arrived at once (thousands of lines)
// is parsed over several passes with the windows answering in between. Whatever arrives meanwhile
// queues behind it and waits for those passes.
//
// When the link is closed or opened again, whatever the old connection left waiting (bytes, the
// line in progress, events) is dropped: it never reaches the parser under the new one.

void CSpooling::post(std::function<void()> event)
{
    if (!draining_ && inbound_.empty()) {
        event();
        return;
    }
    Inbound in;
    in.event = std::move(event);
    in.generation = generation_;
    inbound_.push_back(std::move(in));
    drainIfNoPassAsked();
}

void CSpooling::receiveChunk(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    if ((draining_ || !inbound_.empty()) && waitingBytes_ + chunk.size() > kMaxWaitingBytes) {
        // A box has kept the line in progress waiting for long, or the gateway sends faster than
        // the lines are parsed: what does not fit is dropped, and so are the lines it cuts into.
        if (inbound_.empty() || inbound_.back().lost == 0 || inbound_.back().event)
            inbound_.push_back(Inbound{});
        inbound_.back().lost += chunk.size();
        return;
    }
    Inbound in;
    in.bytes = chunk;
    waitingBytes_ += chunk.size();
    inbound_.push_back(std::move(in));
    drainIfNoPassAsked();
}

void CSpooling::drainIfNoPassAsked()
{
    // While the next pass is asked for, it takes what arrived: a pass of the event loop never runs
    // two slices (a receive event's and the asked-for pass's).
    if (!resumePosted_)
        drainInbound();
}

void CSpooling::newGeneration()
{
    ++generation_;
    inbound_.clear();
    waitingBytes_ = 0;
    resetFraming();
}

void CSpooling::resumeNextPass()
{
    if (resumePosted_)
        return;
    resumePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            resumePosted_ = false;
            drainInbound(); // does nothing while a box of the parser keeps the line in progress open
        },
        Qt::QueuedConnection);
}

void CSpooling::resetFraming()
{
    rxBuffer_.clear();
    dropNul_ = false;
    overlong_ = false;
    droppedBytes_ = 0;
    droppedHead_.clear();
    lostLine_ = false;
}

void CSpooling::keepLineBytes(const char *from, qsizetype count)
{
    if (overlong_) {
        droppedBytes_ += count;
        return;
    }
    if (rxBuffer_.size() + count > kMaxLineBytes) {
        // Too long for a gateway line: nothing more of it is kept, only counted (and its code,
        // for the log).
        overlong_ = true;
        droppedBytes_ = rxBuffer_.size() + count;
        droppedHead_ = lineHead(from, count);
        rxBuffer_ = QByteArray();
        return;
    }
    rxBuffer_.append(from, count);
}

QByteArray CSpooling::lineHead(const char *from, qsizetype count) const
{
    QByteArray head = rxBuffer_.left(kLoggedHeadBytes);
    head.append(from, std::min(count, kLoggedHeadBytes - head.size()));
    return head;
}

void CSpooling::reportDroppedLine(qint64 bytes, const QByteArray &head)
{
    logDropped("receive (line too long)", QString::fromLatin1(head));
    try {
        core_.debug.showNotice(QStringLiteral("Dropped a received line of %1 bytes (longer than %2 bytes)")
                                   .arg(bytes)
                                   .arg(kMaxLineBytes));
    } catch (...) {
    }
}

void CSpooling::reportLostBytes(qint64 bytes, const QByteArray &head)
{
    logDropped("receive (too many bytes waiting)", QString::fromLatin1(head));
    try {
        core_.debug.showNotice(QStringLiteral("Dropped %1 received bytes while a line was being handled (more than %2 "
                                              "bytes waiting)")
                                   .arg(bytes)
                                   .arg(kMaxWaitingBytes));
    } catch (...) {
    }
}

void CSpooling::drainInbound()
{
    if (draining_)
        return; // the running loop below takes it in turn
    draining_ = true;
    const auto done = qScopeGuard([this] { draining_ = false; });

    QElapsedTimer pass;
    pass.start();
    int handled = 0; // lines and events of this pass
    while (!inbound_.empty()) {
        if (handled >= kPassLines
            || (handled > 0 && handled % kClockLines == 0 && pass.elapsed() >= kPassMs)) {
            resumeNextPass();
            return;
        }
        Inbound &front = inbound_.front();
        if (front.event) {
            ++handled;
            const std::function<void()> event = std::move(front.event);
            const quint64 generation = front.generation;
            inbound_.pop_front();
            if (generation == generation_) {
                try {
                    event();
                } catch (...) {
                    logDropped("link event", QStringView());
                }
            }
            continue;
        }

        if (front.lost > 0) {
            ++handled;
            // The line in progress and the one the gap cuts into are incomplete: both go, up to
            // the next CR after the gap.
            const qint64 lost = front.lost;
            const QByteArray head = overlong_ ? droppedHead_ : rxBuffer_.left(kLoggedHeadBytes);
            inbound_.pop_front();
            rxBuffer_ = QByteArray();
            overlong_ = true;
            lostLine_ = true;
            dropNul_ = false;
            reportLostBytes(lost, head);
            continue;
        }

        const QByteArray &chunk = front.bytes;
        if (front.pos == 0 && dropNul_) {
            // "CR NUL" split across two receive events: the NUL still belongs to no line.
            dropNul_ = false;
            if (chunk.at(0) == '\0') {
                front.pos = 1;
                --waitingBytes_;
            }
        }
        const qsizetype cr = chunk.indexOf('\r', front.pos);
        if (cr < 0) {
            if (front.pos < chunk.size()) {
                keepLineBytes(chunk.constData() + front.pos, chunk.size() - front.pos);
                dropNul_ = false;
            }
            waitingBytes_ -= chunk.size() - front.pos;
            inbound_.pop_front();
            continue;
        }
        ++handled;
        keepLineBytes(chunk.constData() + front.pos, cr - front.pos);
        const bool dropped = overlong_;
        const bool silently = lostLine_;
        const qint64 droppedBytes = droppedBytes_;
        const QByteArray droppedHead = std::exchange(droppedHead_, QByteArray());
        QByteArray line;
        line.swap(rxBuffer_);
        overlong_ = false;
        lostLine_ = false;
        droppedBytes_ = 0;
        qsizetype next = cr + 1;
        if (next < chunk.size()) {
            if (chunk.at(next) == '\0')
                ++next;
            dropNul_ = false;
        } else {
            dropNul_ = true;
        }
        waitingBytes_ -= next - front.pos;
        front.pos = next;
        if (front.pos >= chunk.size())
            inbound_.pop_front();

        if (dropped) {
            if (!silently)
                reportDroppedLine(droppedBytes, droppedHead);
            continue;
        }
        try {
            AnalyzeCmd(QString::fromLatin1(line), true);
        } catch (...) {
            // The parser drops a faulty line itself; framing goes on with the next one.
        }
    }
}

} // namespace halvane
