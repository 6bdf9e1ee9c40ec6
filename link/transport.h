// The byte pipes under the gateway link: a serial port (also used for a modem), a TCP client, and
// a TCP server that serves one peer at a time. Bytes and text map one to one (Latin-1).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace halvane {

class Transport : public QObject {
    Q_OBJECT
public:
    enum class Kind { Serial, TcpClient, TcpServer };

    // Socket states as the link reports them: 0 closed, 7 connected; others in between.
    enum State { Closed = 0, Open = 1, Listening = 2, Pending = 3, Resolving = 4, Resolved = 5,
                 Connecting = 6, Connected = 7, Closing = 8, Error = 9 };

    explicit Transport(QObject *parent = nullptr) : QObject(parent) {}
    ~Transport() override = default;

    virtual Kind kind() const = 0;
    // Serial: opens the port. TCP client: starts connecting (the result arrives as connected() or
    // errorOccurred()). TCP server: starts listening. False with a description when it fails at once.
    virtual bool open(QString *error) = 0;
    virtual void close() = 0;
    // Serial: the port is open. TCP: a peer is connected.
    virtual bool isConnected() const = 0;
    virtual int state() const = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    // The peer's address and port of a TCP connection (empty and 0 otherwise).
    virtual QString peerAddress() const { return {}; }
    virtual quint16 peerPort() const { return 0; }

signals:
    void dataReceived(const QByteArray &chunk);
    // TCP client: the connection is made.
    void connected();
    // TCP: the peer closed the connection (client and server mode alike).
    void peerClosed();
    // TCP server: a peer connected and was accepted.
    void connectionRequest(const QString &peerAddress);
    void errorOccurred(const QString &description);
    void sendComplete();
    // Serial: the DSR line changed.
    void dsrChanged();
};

struct SerialSettings {
    QString portName;                               // device, e.g. /dev/ttyUSB0
    QString settings = QStringLiteral("115200,n,8,1"); // "<rate>,<parity>,<data bits>,<stop bits>"
    int inBufferSize = 1024;
    int outBufferSize = 512;
};

struct TcpSettings {
    QString host;
    quint16 port = 4001;
};

// Makes transports. The program uses the real ones; tests install fakes.
struct TransportFactory {
    std::function<std::unique_ptr<Transport>(const SerialSettings &)> serial;
    std::function<std::unique_ptr<Transport>(const TcpSettings &)> tcpClient;
    std::function<std::unique_ptr<Transport>(quint16 port)> tcpServer;

    static TransportFactory real();
};

} // namespace halvane
