// FakeTransport: a Transport for unit tests. It records what the link writes and lets the test
// play the far end: deliver chunks, make or refuse the connection, close as the peer, fail, or
// toggle DSR. Nothing touches a real device or socket and nothing waits.
//
//     FakeTransports fakes;                       // must outlive the console
//     ConsoleCore core(fakes.factory());
//     core.objSpool.InitNET("10.0.0.1", "4001");
//     core.objSpool.FillBuffer();
//     fakes.client()->makeConnected();           // the socket reports its connection
//     core.objSpool.SendCommand("R_CLK");
//     QCOMPARE(fakes.client()->written(), QByteArray("R_CLK\r"));
//     fakes.client()->deliver("OK\r");           // one receive event
#pragma once

#include "link/transport.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVector>

namespace halvane::test {

class FakeTransport : public Transport {
    Q_OBJECT
public:
    explicit FakeTransport(Kind kind, QObject *parent = nullptr);

    Kind kind() const override { return m_kind; }
    // Serial: the port is open at once. TCP client: connecting (makeConnected() completes it).
    // TCP server: listening. A failure set with failNextOpen() is returned once.
    bool open(QString *error) override;
    void close() override;
    bool isConnected() const override { return m_state == Connected || (m_kind == Kind::Serial && m_state == Open); }
    int state() const override { return m_state; }
    bool write(const QByteArray &bytes) override;
    QString peerAddress() const override { return m_peer; }
    quint16 peerPort() const override { return m_peerPort; }

    // --- what the link did ------------------------------------------------------------------------
    QByteArray written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    int openCount() const { return m_opens; }
    int closeCount() const { return m_closes; }

    // What the factory was given.
    SerialSettings serialSettings;
    TcpSettings tcpSettings;
    quint16 serverPort = 0;

    // --- playing the far end --------------------------------------------------------------------
    void failNextOpen(const QString &description) { m_openError = description; }
    // One receive event carrying these bytes.
    void deliver(const QByteArray &chunk);
    // TCP client: the connection is made (state 7, connected()).
    void makeConnected();
    // TCP server: a peer connects and is accepted (state 7, connectionRequest(address)).
    void acceptPeer(const QString &address = QStringLiteral("192.0.2.7"), quint16 port = 40001);
    // TCP: the peer closes (client: state 0; server: back to listening), peerClosed().
    void closeByPeer();
    // A socket or port error.
    void fail(const QString &description);
    void toggleDsr();
    void completeSend();
    // Sets the state directly (for states the calls above do not reach).
    void setState(int s) { m_state = s; }

private:
    Kind m_kind;
    int m_state = Closed;
    QByteArray m_written;
    QString m_openError;
    QString m_peer;
    quint16 m_peerPort = 0;
    int m_opens = 0;
    int m_closes = 0;
};

// Makes FakeTransports for a ConsoleCore and keeps track of them. The link may replace a
// transport (a new serial port, a switch between client and server); the accessors give the
// latest one of each kind, or null once the link has let it go.
class FakeTransports {
public:
    FakeTransports() = default;
    FakeTransports(const FakeTransports &) = delete;
    FakeTransports &operator=(const FakeTransports &) = delete;

    TransportFactory factory();

    FakeTransport *serial() const { return m_serial; }
    FakeTransport *client() const { return m_client; }
    FakeTransport *server() const { return m_server; }
    // Every transport made, in order (null entries: released and deleted since).
    QVector<QPointer<FakeTransport>> made() const { return m_made; }
    int madeCount() const { return int(m_made.size()); }

    // The next open() of a transport made from now on fails with this description.
    void failOpens(const QString &description) { m_openError = description; }

private:
    std::unique_ptr<Transport> make(Transport::Kind kind);

    QPointer<FakeTransport> m_serial;
    QPointer<FakeTransport> m_client;
    QPointer<FakeTransport> m_server;
    QVector<QPointer<FakeTransport>> m_made;
    QString m_openError;
};

} // namespace halvane::test
