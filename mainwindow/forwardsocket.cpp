/*
 * Passes text lines between the gateway link and one TCP peer, as a server that waits for the peer
 * or as a client that calls it. mode_ tells which, and starting one mode first ends the other.
 * Both take their socket in through adoptPeer() and let it go through closePeer(); each raises
 * peerGeneration_, so late calls from an old socket are ignored. Bytes from the peer are cut into
 * lines for SendCommand, and lines for the peer leave through sendLine(). A line that carries a
 * password is stopped in either direction.
 */
#include "mainwindow/forwardsocket.h"

#include "controls/historylist.h"
#include "controls/ticktimer.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "link/secrets.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>

namespace halvane {

namespace {

// An IPv6 address has colons of its own, so brackets set the port apart: "::1" with port 5000
// gives "[::1]:5000".
QString endpoint(const QHostAddress &address, quint16 port)
{
    QString host = address.toString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        host = u'[' + host + u']';
    return host + u':' + QString::number(port);
}

} // namespace

ForwardSocket::ForwardSocket(ConsoleCore &core, HistoryList &clientHost, QObject *parent)
    : QObject(parent), core_(core), clientHost_(clientHost), server_(std::make_unique<QTcpServer>()),
      blink_(makeTimer()), check_(makeTimer())
{
    blink_->setInterval(kBlinkInterval);
    check_->setInterval(kClientCheckInterval);
    connect(blink_.get(), &TickTimer::tick, this, &ForwardSocket::onBlink);
    connect(check_.get(), &TickTimer::tick, this, &ForwardSocket::onClientCheck);
    connect(server_.get(), &QTcpServer::newConnection, this, &ForwardSocket::onNewConnection);
    // Registered last, so the core gets an object whose timers and server are already connected.
    core_.setForward(this);
}

ForwardSocket::~ForwardSocket()
{
    // Another forward may have been registered since, and that one has to stay.
    if (&core_.forward() == this)
        core_.setForward(nullptr);
    if (peer_) {
        // Signals are cut first, because abort() can emit disconnected and would call back into an
        // object being destroyed.
        disconnect(peer_, nullptr, this, nullptr);
        peer_->abort();
        delete peer_.data();
    }
    disconnect(server_.get(), nullptr, this, nullptr);
    server_->close();
}

// ---- what the tab shows -------------------------------------------------------------------------

bool ForwardSocket::blinking() const
{
    return blink_->isActive();
}

QString ForwardSocket::peerText() const
{
    if (!isConnected())
        return {};
    return endpoint(peer_->peerAddress(), peer_->peerPort());
}

quint16 ForwardSocket::listeningPort() const
{
    return server_->isListening() ? server_->serverPort() : 0;
}

QString ForwardSocket::banner() const
{
    return QStringLiteral("- Halvane server,  Version: ") + QStringLiteral("6") + QStringLiteral(" ready at ")
           + QLocale::system().toString(now(), QLocale::ShortFormat) + u'\r';
}

void ForwardSocket::setState(const QString &text)
{
    stateText_ = text;
    emit changed();
}

// Both flags are set because a blink stopped between two ticks could otherwise leave the lamp
// dark.
void ForwardSocket::ledSteady()
{
    blink_->stop();
    ledVisible_ = true;
    ledLit_ = true;
}

void ForwardSocket::ledOff()
{
    blink_->stop();
    ledLit_ = true;
    ledVisible_ = false;
}

void ForwardSocket::showError(const QString &description, int number)
{
    prompts().message({description, QStringLiteral("ERR: ") + QString::number(number), Prompt::Icon::Information,
                       Prompt::OkOnly, Prompt::Ok});
}

// There are two refusals, each with its own box: "0" gives no value, while "70000" gives port 0.
// Callers have to turn away both. The result of toInt32() is tested before the range, since a
// number that does not fit 32 bits leaves nothing to compare.
std::optional<quint16> ForwardSocket::portOf(const QString &box)
{
    const QString trimmed = text::trimBlanks(box);
    const double value = text::val(trimmed);
    if (value == 0) {
        prompts().message({QStringLiteral("Invalid Port number !"), QStringLiteral("info"), Prompt::Icon::None,
                           Prompt::OkOnly, Prompt::Ok});
        return std::nullopt;
    }
    const std::optional<std::int32_t> whole = text::toInt32(value);
    if (!whole || *whole < 1 || *whole > 65535) {
        showError(QStringLiteral("Invalid port number: ") + trimmed + QStringLiteral(" (1 to 65535)."),
                  kInvalidValueError);
        return quint16(0);
    }
    return quint16(*whole);
}

// ---- server mode --------------------------------------------------------------------------------

bool ForwardSocket::startListening(const QHostAddress &address, quint16 port, QString *error, int *errorNumber)
{
    // One peer at a time: nothing waits in the queue beside the one being accepted.
    server_->setMaxPendingConnections(1);
    if (server_->listen(address, port))
        return true;
    *error = server_->errorString();
    *errorNumber = int(server_->serverError());
    return false;
}

void ForwardSocket::cmdDBGListenStart_Click()
{
    // In client mode this call stops the client and leaves the mode idle, so the same click goes
    // on to listen. With a server running, the click only stops it.
    if (mode_ == Mode::Client)
        cmdDBGConnect_Click();

    if (mode_ == Mode::Server) {
        stopServer();
        return;
    }
    if (!allowed_)
        return;

    const std::optional<quint16> port = portOf(listenPort);
    if (!port || *port == 0)
        return;
    QHostAddress address;
    const QString addressText = text::trimBlanks(listenAddress);
    // A blank address means loopback, which other machines cannot reach.
    if (!address.setAddress(addressText.isEmpty() ? QStringLiteral("127.0.0.1") : addressText)) {
        showError(QStringLiteral("Invalid address to listen on: ") + addressText, kInvalidValueError);
        return;
    }
    QString why;
    int number = 0;
    if (!startListening(address, *port, &why, &number)) {
        showError(why, number);
        return;
    }
    // Kept for onPeerGone(), which listens again on these and not on what the boxes hold by then.
    serverAddress_ = address;
    serverPort_ = *port;
    mode_ = Mode::Server;
    ledSteady();
    setState(QStringLiteral("Listening on ") + endpoint(address, *port));
}

void ForwardSocket::stopServer()
{
    ledOff();
    // With the mode idle and the server closed before the peer is dropped, no new connection is
    // taken in between.
    mode_ = Mode::Idle;
    server_->close();
    closePeer();
    setState(QString());
}

void ForwardSocket::onNewConnection()
{
    QTcpSocket *socket = server_->nextPendingConnection();
    if (!socket)
        return;
    if (mode_ != Mode::Server || peer_) {
        // Served already (or stopped meanwhile): refused.
        socket->abort();
        socket->deleteLater();
        return;
    }
    // From now on nothing listens: a second peer is refused until this one leaves.
    server_->close();
    // peerText() and the banner below need peer_ in place.
    adoptPeer(socket);
    blink_->start();
    ledVisible_ = true;
    ledLit_ = true;
    setState(QStringLiteral("Peer ") + peerText());
    socket->write(banner().toLatin1());
}

void ForwardSocket::adoptPeer(QTcpSocket *socket)
{
    peer_ = socket;
    // The line state starts afresh, or half a line left by the last peer would be joined to the
    // first line of this one.
    peerLine_.clear();
    peerLineTooLong_ = false;
    peerLineDropped_ = 0;
    afterCr_ = false;
    afterCrNul_ = false;
    // What this socket reports later is about this peer only (a call still queued when another
    // peer came is dropped).
    const quint64 generation = ++peerGeneration_;
    connect(socket, &QTcpSocket::readyRead, this, &ForwardSocket::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, [this, generation] { peerGoneLater(generation); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket, generation](QAbstractSocket::SocketError) {
        // onPeerGone() later looks for the opening words of this text to keep the reason on show.
        // An error reported while the socket is still connected sets no text.
        if (generation == peerGeneration_ && mode_ == Mode::Client
            && socket->state() != QAbstractSocket::ConnectedState)
            setState(QStringLiteral("Connection to ") + clientTarget_ + QStringLiteral(" failed: ")
                     + socket->errorString());
        peerGoneLater(generation);
    });
}

void ForwardSocket::peerGoneLater(quint64 generation)
{
    // The socket is torn down only after its own signal has returned, hence the queue. One failure
    // can report both an error and a disconnect with the same generation; the first call to run
    // raises peerGeneration_ through closePeer(), and the second then does nothing.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == peerGeneration_)
                onPeerGone();
        },
        Qt::QueuedConnection);
}

void ForwardSocket::closePeer()
{
    if (!peer_)
        return;
    QTcpSocket *socket = peer_;
    // peer_ is emptied before the abort, so isConnected() is false from here on. deleteLater() is
    // used because a line handled inside the socket's own readyRead can lead here.
    peer_ = nullptr;
    ++peerGeneration_; // whatever it still had queued is dropped
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void ForwardSocket::onPeerGone()
{
    if (!peer_)
        return;
    // Read now because stopClient() empties the state. Only a text that begins with "Connection to
    // " is put back, so a failed attempt stays readable while "Connected to ..." gives way to a
    // blank.
    const QString failure = stateText_;
    ledLit_ = true;
    closePeer();
    blink_->stop();
    if (mode_ == Mode::Server) {
        // Back to listening on the same address and port, without a box.
        QString why;
        int number = 0;
        // mode_ stays Server throughout, as onNewConnection() refuses a peer in any other mode. If
        // the port can no longer be had, the server stops for good with a line in the log.
        if (startListening(serverAddress_, serverPort_, &why, &number)) {
            ledSteady();
            setState(QStringLiteral("Listening on ") + endpoint(serverAddress_, serverPort_));
        } else {
            qCWarning(lcLink) << "forwarding socket: cannot listen again:" << why;
            stopServer();
        }
    } else if (mode_ == Mode::Client) {
        stopClient();
        if (failure.startsWith(QStringLiteral("Connection to ")))
            setState(failure);
    }
}

// ---- client mode --------------------------------------------------------------------------------

void ForwardSocket::cmdDBGConnect_Click()
{
    clientHost_.writeToReg();
    // In server mode the listen button's handler only stops the server and returns, so the mode is
    // idle and this click goes on to connect.
    if (mode_ == Mode::Server)
        cmdDBGListenStart_Click();

    if (mode_ == Mode::Client) {
        stopClient();
        return;
    }
    if (!allowed_)
        return;

    const std::optional<quint16> port = portOf(clientPort);
    if (!port || *port == 0)
        return;
    closePeer();

    const QString host = text::trimBlanks(clientHost_.text());
    auto *socket = new QTcpSocket(this);
    // adoptPeer() raises peerGeneration_, so it has to run before the connected handler below
    // captures the number. mode_ is set before connectToHost() because the error handler tests it.
    adoptPeer(socket);
    clientTarget_ = host + u':' + QString::number(*port);
    mode_ = Mode::Client;
    ledSteady();
    check_->start();
    setState(QStringLiteral("Connecting to ") + clientTarget_);
    connect(socket, &QTcpSocket::connected, this, [this, generation = peerGeneration_] {
        if (generation == peerGeneration_)
            setState(QStringLiteral("Connected to ") + peerText());
    });
    socket->connectToHost(host, *port);
}

void ForwardSocket::stopClient()
{
    ledOff();
    check_->stop();
    mode_ = Mode::Idle;
    closePeer();
    setState(QString());
}

void ForwardSocket::onClientCheck()
{
    // Each attempt gets one tick: the timer is stopped first, and the banner goes out only if the
    // peer is connected at that moment.
    check_->stop();
    if (mode_ != Mode::Client || !isConnected())
        return;
    blink_->start();
    ledLit_ = true;
    peer_->write(banner().toLatin1());
    emit changed();
}

void ForwardSocket::onBlink()
{
    ledLit_ = !ledLit_;
    emit changed();
}

// ---- both modes ---------------------------------------------------------------------------------

void ForwardSocket::stop()
{
    if (mode_ == Mode::Server)
        stopServer();
    else if (mode_ == Mode::Client)
        stopClient();
}

void ForwardSocket::setAllowed(bool allowed)
{
    // Withdrawing the permission ends a running mode at once; granting it starts nothing.
    allowed_ = allowed;
    if (!allowed)
        stop();
}

bool ForwardSocket::isConnected() const
{
    return peer_ && peer_->state() == QAbstractSocket::ConnectedState;
}

void ForwardSocket::sendLine(const QString &line)
{
    // With no peer connected the line is dropped silently, not kept for a later one.
    if (!isConnected() || carriesPassword(line))
        return;
    if (peer_->bytesToWrite() > kMaxPeerBacklog) {
        // The peer does not read what it is sent: it is dropped rather than kept in memory.
        qCWarning(lcLink) << "forwarding socket: the peer stopped reading; it is disconnected";
        // The generation is passed on before abort(), whose disconnected signal may queue a second
        // call; whichever runs first makes the other void.
        peerGoneLater(peerGeneration_);
        peer_->abort();
        return;
    }
    peer_->write(line.toLatin1() + '\r');
}

void ForwardSocket::onReadyRead()
{
    if (!peer_)
        return;
    takePeerBytes(peer_->readAll());
}

// The state lives in members, so a line or its end may be split between calls: "AB\r" and then
// "\nC\r" give the lines "AB" and "C". Two CRs in a row also pass on an empty line, and an LF
// without a CR before it stays in the line.
void ForwardSocket::takePeerBytes(const QByteArray &bytes)
{
    for (const char b : bytes) {
        if (afterCr_) {
            // A NUL and then an LF right after a CR belong to the line end.
            if (b == '\0' && !afterCrNul_) {
                afterCrNul_ = true;
                continue;
            }
            afterCr_ = false;
            afterCrNul_ = false;
            if (b == '\n')
                continue;
        }
        if (b == '\r') {
            afterCr_ = true;
            afterCrNul_ = false;
            if (peerLineTooLong_) {
                qCWarning(lcLink) << "forwarding socket: dropped a peer line of" << peerLineDropped_ << "bytes";
            } else {
                // Copied and cleared before the call, so the line is not taken twice if handling
                // it leads back here.
                const QByteArray line = peerLine_;
                peerLine_.clear();
                peerLine(line);
                if (!peer_)
                    return; // the line ended the connection
            }
            peerLine_.clear();
            peerLineTooLong_ = false;
            peerLineDropped_ = 0;
            continue;
        }
        if (peerLineTooLong_) {
            ++peerLineDropped_;
            continue;
        }
        // A line of exactly kMaxPeerLine bytes still passes. The next byte discards it, and the
        // count starts at the stored size plus that byte. Everything up to the next CR is then
        // only counted, and that CR logs the total.
        if (peerLine_.size() >= kMaxPeerLine) {
            // Longer than any command: nothing of it reaches the gateway.
            peerLineTooLong_ = true;
            peerLineDropped_ = peerLine_.size() + 1;
            peerLine_ = QByteArray();
            continue;
        }
        peerLine_.append(b);
    }
}

void ForwardSocket::peerLine(const QByteArray &bytes)
{
    // Latin-1 gives one character for each byte, so a byte is neither lost nor merged with its
    // neighbour on the way to the gateway.
    const QString line = QString::fromLatin1(bytes);
    if (carriesPassword(line)) {
        logDropped("forward peer (password line refused)", line);
        return;
    }
    core_.objSpool.SendCommand(line, true);
}

} // namespace halvane
