/*
 * Moves bytes over TCP for both ends of a link, on top of Qt's event-driven sockets. Incoming data
 * goes from readyRead through a drain loop that emits dataReceived, and a peer's close drains once
 * more before it is reported. Slots may call back into the transport while a signal is being
 * emitted, so state is changed before the emit and tested again after it. The client filters
 * events with flags that open() resets; the server does so by comparing sockets with peer_.
 */
#include "link/tcptransport.h"

#include <QMetaObject>

namespace halvane {

namespace {

// Without a default label, a value outside the listed states falls through to Error.
int linkState(QAbstractSocket::SocketState s)
{
    switch (s) {
    case QAbstractSocket::UnconnectedState: return Transport::Closed;
    case QAbstractSocket::HostLookupState: return Transport::Resolving;
    case QAbstractSocket::ConnectingState: return Transport::Connecting;
    case QAbstractSocket::ConnectedState: return Transport::Connected;
    case QAbstractSocket::BoundState: return Transport::Open;
    case QAbstractSocket::ListeningState: return Transport::Listening;
    case QAbstractSocket::ClosingState: return Transport::Closing;
    }
    return Transport::Error;
}

} // namespace

QString addressText(const QHostAddress &address)
{
    bool isV4 = false;
    // Also succeeds for an IPv4-mapped IPv6 address, so ::ffff:a.b.c.d comes out as a.b.c.d.
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    return address.toString();
}

// --- client -------------------------------------------------------------------------------------

TcpClientTransport::TcpClientTransport(const TcpSettings &settings, QObject *parent)
    : Transport(parent), settings_(settings)
{
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        if (!closing_)
            emit connected();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &TcpClientTransport::onReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, &TcpClientTransport::onDisconnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &TcpClientTransport::onError);
    // bytesWritten can fire for part of the buffer: with 1000 bytes queued and 600 written, 400
    // remain and nothing is emitted until they have gone too.
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this](qint64) {
        if (!closing_ && socket_.bytesToWrite() == 0)
            emit sendComplete();
    });
}

TcpClientTransport::~TcpClientTransport()
{
    // abort() can emit disconnected() synchronously, which must not reach the handlers of an
    // object being destroyed.
    disconnect(&socket_, nullptr, this, nullptr);
    if (socket_.state() != QAbstractSocket::UnconnectedState) {
        socket_.flush(); // what was written still goes out, as far as it can without waiting
        socket_.abort();
    }
}

bool TcpClientTransport::open(QString *error)
{
    // A socket still closing from the last connection is dropped at once.
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
    // Cleared only after the abort above: following a close(), closing_ is still true there and
    // silences the disconnected() that abort() raises.
    closing_ = false;
    ended_ = false;
    opening_ = true;
    socket_.connectToHost(settings_.host, settings_.port);
    opening_ = false;
    return true;
}

void TcpClientTransport::close()
{
    // Set before the socket is touched, because disconnectFromHost() and abort() may emit
    // disconnected() before they return. It stays set until the next open().
    closing_ = true;
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        return;
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.disconnectFromHost(); // pending bytes still go out
    else
        socket_.abort();
}

bool TcpClientTransport::isConnected() const
{
    return socket_.state() == QAbstractSocket::ConnectedState && !closing_;
}

int TcpClientTransport::state() const
{
    // While pending bytes drain after close(), the socket's own state may not show the closing
    // yet, so the flag decides.
    if (closing_ && socket_.state() != QAbstractSocket::UnconnectedState)
        return Closing;
    return linkState(socket_.state());
}

bool TcpClientTransport::write(const QByteArray &bytes)
{
    if (!isConnected())
        return false;
    // True means the socket took all the bytes into its buffer, not that the peer has them.
    return socket_.write(bytes) == bytes.size();
}

QString TcpClientTransport::peerAddress() const
{
    return isConnected() ? addressText(socket_.peerAddress()) : QString();
}

quint16 TcpClientTransport::peerPort() const
{
    return isConnected() ? socket_.peerPort() : 0;
}

void TcpClientTransport::drain()
{
    // Qt does not raise readyRead again while a handler of it is still running (a modal box spins
    // the event loop inside the parser); whatever arrived meanwhile is taken here afterwards.
    while (!closing_ && socket_.isReadable() && socket_.bytesAvailable() > 0) {
        const QByteArray chunk = socket_.readAll();
        // Stops the loop if a read yields nothing although bytes were announced; otherwise it
        // could spin forever.
        if (chunk.isEmpty())
            break;
        emit dataReceived(chunk);
    }
}

void TcpClientTransport::onReadyRead()
{
    drain();
}

void TcpClientTransport::endByPeer()
{
    if (closing_ || ended_)
        return;
    drain(); // the last bytes before the close are framed first
    // A dataReceived slot may have closed the link, or run an event loop in which the end was
    // already reported.
    if (closing_ || ended_)
        return;
    // Set before the signal, so a slot that calls open() again keeps the flag that open() cleared.
    ended_ = true;
    emit peerClosed();
}

void TcpClientTransport::onDisconnected()
{
    endByPeer();
}

void TcpClientTransport::onError(QAbstractSocket::SocketError e)
{
    if (closing_ || ended_)
        return;
    if (e == QAbstractSocket::RemoteHostClosedError) {
        endByPeer();
        return;
    }
    // The disconnected() that may follow an error then finds ended_ set and reports nothing.
    ended_ = true;
    const QString why = socket_.errorString();
    if (opening_) {
        // Reported from the event loop, as every other outcome of a connect is.
        QMetaObject::invokeMethod(
            this, [this, why] { if (!closing_) emit errorOccurred(why); }, Qt::QueuedConnection);
        return;
    }
    emit errorOccurred(why);
}

// --- server -------------------------------------------------------------------------------------

TcpServerTransport::TcpServerTransport(quint16 port, QObject *parent)
    : Transport(parent), port_(port)
{
    connect(&server_, &QTcpServer::newConnection, this, &TcpServerTransport::onNewConnection);
}

TcpServerTransport::~TcpServerTransport()
{
    if (peer_) {
        // The peer is a child of this object and outlives this destructor's body, so its signals
        // are cut first.
        disconnect(peer_, nullptr, this, nullptr);
        peer_->abort();
    }
    server_.close();
}

bool TcpServerTransport::open(QString *error)
{
    if (server_.isListening())
        return true;
    if (!server_.listen(QHostAddress::Any, port_)) {
        if (error)
            *error = server_.errorString();
        return false;
    }
    return true;
}

void TcpServerTransport::close()
{
    releasePeer(true);
    server_.close();
}

bool TcpServerTransport::isConnected() const
{
    return peer_ && peer_->state() == QAbstractSocket::ConnectedState;
}

int TcpServerTransport::state() const
{
    if (isConnected())
        return Connected;
    if (server_.isListening())
        return Listening;
    return Closed;
}

bool TcpServerTransport::write(const QByteArray &bytes)
{
    if (!isConnected())
        return false;
    return peer_->write(bytes) == bytes.size();
}

QString TcpServerTransport::peerAddress() const
{
    return peer_ ? addressText(peer_->peerAddress()) : QString();
}

quint16 TcpServerTransport::peerPort() const
{
    return peer_ ? peer_->peerPort() : 0;
}

void TcpServerTransport::onNewConnection()
{
    while (QTcpSocket *s = server_.nextPendingConnection()) {
        // Qt makes the socket a child of the server; from here it belongs to the transport.
        s->setParent(this);
        if (peer_) {
            // One peer at a time: a second one is turned away.
            s->abort();
            s->deleteLater();
            continue;
        }
        // Set before connectionRequest, so a slot can already write to the peer or close it.
        peer_ = s;
        connect(s, &QTcpSocket::readyRead, this, &TcpServerTransport::onPeerReadyRead);
        connect(s, &QTcpSocket::disconnected, this, &TcpServerTransport::onPeerDisconnected);
        connect(s, &QTcpSocket::errorOccurred, this, &TcpServerTransport::onPeerError);
        connect(s, &QTcpSocket::bytesWritten, this, [this, s](qint64) {
            if (peer_ == s && s->bytesToWrite() == 0)
                emit sendComplete();
        });
        emit connectionRequest(addressText(s->peerAddress()));
        // Bytes the peer sent before the accept was reported.
        if (peer_ == s)
            drainPeer();
    }
}

void TcpServerTransport::drainPeer()
{
    // A slot may drop this peer, and a nested event loop may delete it or accept another; the loop
    // ends in either case.
    QPointer<QTcpSocket> s = peer_;
    while (s && s == peer_ && s->isReadable() && s->bytesAvailable() > 0) {
        const QByteArray chunk = s->readAll();
        if (chunk.isEmpty())
            break;
        emit dataReceived(chunk);
    }
}

void TcpServerTransport::onPeerReadyRead()
{
    if (sender() == peer_)
        drainPeer();
}

void TcpServerTransport::onPeerDisconnected()
{
    if (!peer_ || sender() != peer_)
        return;
    drainPeer();
    if (!peer_)
        return;
    // Released before the signal, so a slot sees no peer and a new connection can take the place.
    releasePeer(false);
    emit peerClosed(); // still listening: the next peer is accepted
}

void TcpServerTransport::onPeerError(QAbstractSocket::SocketError e)
{
    if (!peer_ || sender() != peer_)
        return;
    if (e == QAbstractSocket::RemoteHostClosedError) {
        // sender() is still the peer in this direct call. Releasing it there cuts the later
        // disconnected().
        onPeerDisconnected();
        return;
    }
    // Read before releasePeer() clears peer_.
    const QString why = peer_->errorString();
    releasePeer(false);
    emit errorOccurred(why);
}

void TcpServerTransport::releasePeer(bool graceful)
{
    if (!peer_)
        return;
    QTcpSocket *s = peer_;
    peer_ = nullptr;
    // Cuts only connections to this transport; the deleteLater connection made below has the
    // socket itself as receiver.
    disconnect(s, nullptr, this, nullptr);
    if (graceful && s->state() == QAbstractSocket::ConnectedState) {
        // Bytes already written still go out; the socket goes when it is closed.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        s->disconnectFromHost();
        // With nothing left to send, the close may finish at once; a repeated deleteLater() is
        // harmless.
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
    } else {
        s->abort();
        s->deleteLater();
    }
}

} // namespace halvane
