/*
 * Stands in for a port or socket with a state number and a log of written bytes. Calls from the
 * link change the state and the counters; calls from the test play the far end by emitting the
 * transport's signals, after setting any new state so that receivers already see it. The factory's
 * functions all go through make(), which gives ownership to the caller and keeps only QPointers,
 * so a deleted transport reads as null.
 */
#include "support/faketransport.h"

namespace halvane::test {

FakeTransport::FakeTransport(Kind kind, QObject *parent) : Transport(parent), m_kind(kind) {}

bool FakeTransport::open(QString *error)
{
    ++m_opens;
    // A set failure is used up by one call: this open() leaves the state as it was, and the next
    // one succeeds.
    if (!m_openError.isEmpty()) {
        if (error)
            *error = m_openError;
        m_openError.clear();
        return false;
    }
    switch (m_kind) {
    case Kind::Serial: m_state = Open; break;
    // The client stays unconnected here, so write() returns false until makeConnected() runs.
    case Kind::TcpClient: m_state = Connecting; break;
    case Kind::TcpServer: m_state = Listening; break;
    }
    return true;
}

void FakeTransport::close()
{
    ++m_closes;
    m_state = Closed;
    m_peer.clear();
}

bool FakeTransport::write(const QByteArray &bytes)
{
    // Refused bytes are not logged, so written() shows only what went out while connected.
    if (!isConnected())
        return false;
    m_written += bytes;
    return true;
}

void FakeTransport::deliver(const QByteArray &chunk)
{
    emit dataReceived(chunk);
}

void FakeTransport::makeConnected()
{
    m_state = Connected;
    emit connected();
}

void FakeTransport::acceptPeer(const QString &address, quint16 port)
{
    m_state = Connected;
    m_peer = address;
    m_peerPort = port;
    emit connectionRequest(address);
}

void FakeTransport::closeByPeer()
{
    // A server goes on listening, so acceptPeer() can bring in another peer without a new open().
    m_state = m_kind == Kind::TcpServer ? Listening : Closed;
    m_peer.clear();
    m_peerPort = 0;
    emit peerClosed();
}

void FakeTransport::fail(const QString &description)
{
    emit errorOccurred(description);
}

void FakeTransport::toggleDsr()
{
    emit dsrChanged();
}

void FakeTransport::completeSend()
{
    emit sendComplete();
}

std::unique_ptr<Transport> FakeTransports::make(Transport::Kind kind)
{
    auto t = std::make_unique<FakeTransport>(kind);
    // The failure moves to the one transport made next, whatever its kind; later ones open
    // normally.
    if (!m_openError.isEmpty()) {
        t->failNextOpen(m_openError);
        m_openError.clear();
    }
    m_made.append(t.get());
    switch (kind) {
    case Transport::Kind::Serial: m_serial = t.get(); break;
    case Transport::Kind::TcpClient: m_client = t.get(); break;
    case Transport::Kind::TcpServer: m_server = t.get(); break;
    }
    return t;
}

TransportFactory FakeTransports::factory()
{
    TransportFactory f;
    f.serial = [this](const SerialSettings &s) {
        auto t = make(Transport::Kind::Serial);
        // The cast holds because make() builds nothing but FakeTransports.
        static_cast<FakeTransport *>(t.get())->serialSettings = s;
        return t;
    };
    f.tcpClient = [this](const TcpSettings &s) {
        auto t = make(Transport::Kind::TcpClient);
        static_cast<FakeTransport *>(t.get())->tcpSettings = s;
        return t;
    };
    f.tcpServer = [this](quint16 port) {
        auto t = make(Transport::Kind::TcpServer);
        static_cast<FakeTransport *>(t.get())->serverPort = port;
        return t;
    };
    return f;
}

} // namespace halvane::test
