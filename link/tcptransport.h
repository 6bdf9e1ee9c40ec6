// The TCP links: the console as a client of the gateway (QTcpSocket), and the console as a server
// the gateway connects to (QTcpServer, one peer at a time).
//
// A peer that closes the connection is always reported as peerClosed(), never as an error,
// whichever order Qt reports RemoteHostClosedError and disconnected() in; any other failure is
// reported once as errorOccurred(). Closing from this side reports nothing.
#pragma once

#include "link/transport.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace halvane {

// The text of a peer's address: an IPv4 peer reached through a dual-stack socket as "a.b.c.d".
QString addressText(const QHostAddress &address);

class TcpClientTransport : public Transport {
    Q_OBJECT
public:
    explicit TcpClientTransport(const TcpSettings &settings, QObject *parent = nullptr);
    ~TcpClientTransport() override;

    Kind kind() const override { return Kind::TcpClient; }
    // Starts connecting; the outcome arrives as connected() or errorOccurred() from the event loop.
    bool open(QString *error) override;
    // A graceful close: bytes already written still go out.
    void close() override;
    bool isConnected() const override;
    int state() const override;
    bool write(const QByteArray &bytes) override;
    QString peerAddress() const override;
    quint16 peerPort() const override;

    const TcpSettings &settings() const { return settings_; }

private:
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError e);
    void endByPeer();
    void drain();

    TcpSettings settings_;
    QTcpSocket socket_;
    bool closing_ = false; // this side closed: nothing more is reported
    bool ended_ = false;   // the end of this connection was reported
    bool opening_ = false; // inside open(): an error is reported from the event loop
};

class TcpServerTransport : public Transport {
    Q_OBJECT
public:
    TcpServerTransport(quint16 port, QObject *parent = nullptr);
    ~TcpServerTransport() override;

    Kind kind() const override { return Kind::TcpServer; }
    // Listens on every local address: the gateway connects from the network.
    bool open(QString *error) override;
    // Drops the peer (gracefully) and stops listening.
    void close() override;
    bool isConnected() const override;
    int state() const override;
    bool write(const QByteArray &bytes) override;
    QString peerAddress() const override;
    quint16 peerPort() const override;

    quint16 port() const { return port_; }
    // The port actually listened on (differs from port() only when port() is 0).
    quint16 listeningPort() const { return server_.serverPort(); }

private:
    void onNewConnection();
    void onPeerReadyRead();
    void onPeerDisconnected();
    void onPeerError(QAbstractSocket::SocketError e);
    void releasePeer(bool graceful);
    void drainPeer();

    quint16 port_;
    QTcpServer server_;
    QPointer<QTcpSocket> peer_;
};

} // namespace halvane
