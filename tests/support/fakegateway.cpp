/*
 * Plays a queue of script steps against whichever transport is current. The transport reports
 * bytes and peer changes; bytes are cut into lines, responders get the first chance at a line, and
 * the rest queue for expect steps. Arriving bytes, peer changes, newly added steps and timer
 * expiry all lead to advance(), which runs steps until one has to wait or fails. Signals and steps
 * can call back into the gateway, so state is updated before control is handed out.
 */
#include "support/fakegateway.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace halvane::test {

// --- transports -------------------------------------------------------------------------------

// One way of carrying bytes to and from the console. A transport reports what happens through
// the three protected calls; the script above it does not care which transport it runs on.
class FakeGateway::Transport : public QObject {
public:
    explicit Transport(FakeGateway *gw) : m_gw(gw) {}
    virtual bool hasPeer() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual void closePeer() = 0;
    virtual quint16 port() const { return 0; }
    virtual QString path() const { return QString(); }

    // Stops reporting (the gateway is going away or has picked another transport).
    void detach() { m_gw = nullptr; }

protected:
    void deliver(const QByteArray &bytes)
    {
        if (m_gw && !bytes.isEmpty())
            m_gw->onBytes(bytes);
    }
    void peerUp()
    {
        if (m_gw)
            m_gw->onPeerConnected();
    }
    void peerDown()
    {
        if (m_gw)
            m_gw->onPeerDisconnected();
    }

private:
    // Not owned. Null after detach(), which turns the three reporting calls into no-ops, so a
    // transport can close its connection during destruction without calling into the gateway.
    FakeGateway *m_gw;
};

namespace {

// What is still buffered in a socket; nothing (and no warning) once it is closed.
QByteArray drain(QTcpSocket *s)
{
    return s->isReadable() ? s->readAll() : QByteArray();
}

// TCP on the loopback: a server taking one peer at a time (a new connection replaces the
// current one), or a client of the console's own server.
class TcpTransport final : public FakeGateway::Transport {
public:
    using Transport::Transport;

    ~TcpTransport() override
    {
        // Must come before abort(), which can emit disconnected at once and would otherwise report
        // a lost peer.
        detach();
        if (m_peer)
            m_peer->abort();
    }

    bool listen()
    {
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections. Each replaces the one before,
            // so the last stays; adopt() reports the old peer's end before peerUp() announces the
            // new one.
            while (QTcpSocket *s = m_server->nextPendingConnection()) {
                s->setParent(this);
                adopt(s);
                peerUp();
            }
        });
        return m_server->listen(QHostAddress::LocalHost, 0);
    }

    void connectTo(quint16 port, const QHostAddress &host)
    {
        auto *s = new QTcpSocket(this);
        // Adopted before connecting, so the error handler is already in place if the attempt is
        // refused. The check in the connected handler ignores an attempt that a later one has
        // replaced.
        adopt(s);
        QObject::connect(s, &QTcpSocket::connected, this, [this, s] {
            if (s == m_peer)
                peerUp();
        });
        s->connectToHost(host, port);
    }

    bool hasPeer() const override { return m_peer && m_peer->state() == QAbstractSocket::ConnectedState; }

    void write(const QByteArray &bytes) override
    {
        if (!hasPeer())
            return;
        m_peer->write(bytes);
        // Hands the bytes to the system now instead of on a later pass of the event loop, which
        // keeps timed chunks apart.
        m_peer->flush();
    }

    void closePeer() override
    {
        QTcpSocket *s = m_peer;
        if (!s)
            return;
        // An attempt that is still connecting was never announced with peerUp(), so it gets no
        // peerDown() either.
        const bool wasUp = s->state() == QAbstractSocket::ConnectedState;
        // Cleared before anything is reported or closed: the disconnected handler then sees a
        // socket that is no longer the peer and does not report its end a second time. The last
        // bytes are delivered ahead of peerDown().
        m_peer = nullptr;
        deliver(drain(s));
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
        else
            s->disconnectFromHost(); // deleted on its disconnected signal, pending bytes sent first
        if (wasUp)
            peerDown();
    }

    quint16 port() const override { return m_server ? m_server->serverPort() : 0; }

private:
    void adopt(QTcpSocket *s)
    {
        if (m_peer)
            closePeer();
        m_peer = s;
        // The handlers stay connected after a socket is replaced, so each compares it with m_peer
        // before reporting. A replaced socket still reaches deleteLater() through its disconnected
        // signal.
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s == m_peer)
                deliver(drain(s));
        });
        QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (s == m_peer) {
                deliver(drain(s));
                m_peer = nullptr;
                peerDown();
            }
            s->deleteLater();
        });
        QObject::connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError) {
            // A client connection that never came up (refused): forget it.
            if (s == m_peer && s->state() == QAbstractSocket::UnconnectedState) {
                m_peer = nullptr;
                s->deleteLater();
            }
        });
    }

    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_peer;
};

// A pseudo-terminal: the fake owns the master side and keeps one slave descriptor of its own
// open, so the master does not report a hang-up (EIO) while the console has the port closed.
class PtyTransport final : public FakeGateway::Transport {
public:
    using Transport::Transport;

    ~PtyTransport() override
    {
        detach();
        shut();
    }

    bool open()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return false;
        m_path = QString::fromLocal8Bit(name);
        // With echo left on, the terminal would return the fake's own output to it as received
        // lines. The master is made non-blocking below because readAll() reads until EAGAIN and
        // would otherwise hang the event loop.
        termios t{};
        if (::tcgetattr(m_slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_slave, TCSANOW, &t);
        }
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
        ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);

        m_reader = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        QObject::connect(m_reader, &QSocketNotifier::activated, this, [this] { readAll(); });
        m_writer = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
        // A terminal with room to write would fire this notifier continuously, so it is enabled
        // only while flushOut() has bytes the system refused.
        m_writer->setEnabled(false);
        QObject::connect(m_writer, &QSocketNotifier::activated, this, [this] { flushOut(); });
        return true;
    }

    // True while the master is open, whether or not the console has opened the slave, so
    // awaitPeer() passes at once on a pty.
    bool hasPeer() const override { return m_master >= 0; }

    void write(const QByteArray &bytes) override
    {
        if (m_master < 0)
            return;
        m_out += bytes;
        flushOut();
    }

    void closePeer() override
    {
        if (m_master < 0)
            return;
        // Reads what the console had already sent before the descriptors go. peerDown() comes
        // last, when hasPeer() is already false.
        readAll();
        shut();
        peerDown();
    }

    QString path() const override { return m_master >= 0 ? m_path : QString(); }

private:
    void readAll()
    {
        QByteArray got;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, qsizetype(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && m_reader)
                m_reader->setEnabled(false); // EIO: nobody at the other end any more
            break;
        }
        // Delivered once, after the loop, because a script step set off by these bytes may close
        // the terminal.
        deliver(got);
    }

    void flushOut()
    {
        while (!m_out.isEmpty() && m_master >= 0) {
            // A write may take only part of the queue: if 4 of 10 bytes are accepted, those 4 are
            // removed and the loop offers the other 6. On EAGAIN the rest stays in m_out until the
            // notifier calls back; other errors discard it.
            const ssize_t n = ::write(m_master, m_out.constData(), size_t(m_out.size()));
            if (n > 0) {
                m_out.remove(0, qsizetype(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN) {
                m_writer->setEnabled(true); // the console has not read yet: go on when it has
                return;
            }
            m_out.clear();
            break;
        }
        if (m_writer)
            m_writer->setEnabled(false);
    }

    void shut()
    {
        // The notifiers go before the descriptors they watch, since a closed number can be reused.
        // Resetting the members lets the destructor call this again after closePeer().
        delete m_reader;
        m_reader = nullptr;
        delete m_writer;
        m_writer = nullptr;
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
        m_master = m_slave = -1;
        m_out.clear();
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QByteArray m_out;
    QSocketNotifier *m_reader = nullptr;
    QSocketNotifier *m_writer = nullptr;
};

} // namespace

// --- the gateway --------------------------------------------------------------------------------

FakeGateway::FakeGateway(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timerStep = false;
        // The timer serves both waits and chunk delays. Expiry completes a wait, but a send stays
        // current so that runStep() writes its next chunk.
        if (m_next < m_steps.size() && m_steps[m_next].type == Step::Wait)
            ++m_next;
        advance();
    });
}

FakeGateway::~FakeGateway()
{
    if (m_transport)
        m_transport->detach();
    m_transport.reset();
}

void FakeGateway::startTransport(std::unique_ptr<Transport> t)
{
    // Detached before the assignment below destroys it, so switching transports emits no
    // peerDisconnected().
    if (m_transport)
        m_transport->detach();
    m_transport = std::move(t);
}

bool FakeGateway::listen()
{
    auto t = std::make_unique<TcpTransport>(this);
    TcpTransport *tcp = t.get();
    startTransport(std::move(t));
    m_mode = Mode::TcpServer;
    return tcp->listen();
}

quint16 FakeGateway::port() const
{
    return m_transport ? m_transport->port() : 0;
}

void FakeGateway::connectTo(quint16 port, const QHostAddress &host)
{
    // A repeated call keeps the transport, and adopt() closes the previous connection. Unlike a
    // switch of transport, this does report the old peer's end.
    if (m_mode == Mode::TcpClient && m_transport) {
        static_cast<TcpTransport *>(m_transport.get())->connectTo(port, host);
        return;
    }
    auto t = std::make_unique<TcpTransport>(this);
    TcpTransport *tcp = t.get();
    startTransport(std::move(t));
    m_mode = Mode::TcpClient;
    tcp->connectTo(port, host);
}

bool FakeGateway::openPty()
{
    auto t = std::make_unique<PtyTransport>(this);
    PtyTransport *pty = t.get();
    startTransport(std::move(t));
    m_mode = Mode::Pty;
    if (!pty->open()) {
        m_transport.reset();
        m_mode = Mode::Idle;
        return false;
    }
    // Opening a pty raises no connection event, so it is announced here by hand.
    onPeerConnected();
    return true;
}

QString FakeGateway::ptyPath() const
{
    return m_transport ? m_transport->path() : QString();
}

bool FakeGateway::hasPeer() const
{
    return m_transport && m_transport->hasPeer();
}

bool FakeGateway::waitForPeer(int ms)
{
    return QTest::qWaitFor([this] { return hasPeer(); }, ms);
}

void FakeGateway::dropPeer()
{
    if (m_transport)
        m_transport->closePeer();
}

void FakeGateway::sendNow(const QByteArray &bytes)
{
    if (m_transport)
        m_transport->write(bytes);
}

// --- script -------------------------------------------------------------------------------------

FakeGateway &FakeGateway::addStep(Step s)
{
    m_steps.push_back(std::move(s));
    // Adding a step arms scriptFinished() again. Steps start as they are added, so a chain whose
    // first step completes at once can emit the signal before its second step exists.
    m_finishedSignalled = false;
    advance();
    return *this;
}

FakeGateway &FakeGateway::expect(const QString &lineOrPattern)
{
    Step s;
    s.type = Step::Expect;
    s.pattern = lineOrPattern;
    return addStep(std::move(s));
}

FakeGateway &FakeGateway::send(const QByteArray &bytes, int chunkSize, int delayMs)
{
    Step s;
    s.type = Step::Send;
    s.bytes = bytes;
    s.chunk = chunkSize;
    s.delayMs = delayMs;
    return addStep(std::move(s));
}

FakeGateway &FakeGateway::sendLine(const QString &line)
{
    return send(line.toLatin1() + '\r');
}

FakeGateway &FakeGateway::wait(int ms)
{
    Step s;
    s.type = Step::Wait;
    s.delayMs = ms;
    return addStep(std::move(s));
}

FakeGateway &FakeGateway::closePeer()
{
    Step s;
    s.type = Step::Close;
    return addStep(std::move(s));
}

FakeGateway &FakeGateway::awaitPeer()
{
    Step s;
    s.type = Step::AwaitPeer;
    return addStep(std::move(s));
}

FakeGateway &FakeGateway::call(std::function<void()> fn)
{
    Step s;
    s.type = Step::Call;
    s.fn = std::move(fn);
    return addStep(std::move(s));
}

FakeGateway &FakeGateway::respond(const QString &pattern, const QByteArray &bytes)
{
    m_responders.push_back({pattern, bytes});
    return *this;
}

FakeGateway &FakeGateway::emulateModem(const QByteArray &dialReply)
{
    // The order matters because the first match wins: with "AT*" ahead, "ATDT5" would get OK
    // instead of dialReply. A matching responder registered earlier still takes precedence over
    // both.
    respond(QStringLiteral("ATD*"), dialReply);
    return respond(QStringLiteral("AT*"), QByteArrayLiteral("OK\r"));
}

void FakeGateway::clearResponders()
{
    m_responders.clear();
}

// False means the step is still waiting or has failed. A waiting step is entered again from the
// top on a later advance(), so its progress must live in members such as m_sendPos.
bool FakeGateway::runStep(Step &s)
{
    switch (s.type) {
    case Step::Expect:
        // With "A" and "B" queued, expecting "B" fails on "A"; under m_skipUnmatched, "A" moves to
        // m_skipped and "B" completes the step. An empty queue means waiting for more input.
        while (!m_pending.empty()) {
            const QString line = m_pending.front();
            m_pending.pop_front();
            if (matches(line, s.pattern))
                return true;
            if (m_skipUnmatched) {
                m_skipped << line;
                continue;
            }
            fail(QStringLiteral("step %1: expected \"%2\", received \"%3\"").arg(m_next + 1).arg(s.pattern, line));
            return false;
        }
        return false;
    case Step::Send: {
        if (!hasPeer())
            return false; // goes on when a peer connects
        if (s.bytes.isEmpty())
            return true;
        // Twelve bytes in chunks of 5 go out as 5, 5 and 2, with a delay after the first two only.
        // If the peer drops midway, m_sendPos is kept and the next peer gets the remainder.
        const int n = s.chunk > 0 ? s.chunk : int(s.bytes.size());
        const QByteArray piece = s.bytes.mid(m_sendPos, n);
        m_transport->write(piece);
        m_sendPos += int(piece.size());
        if (m_sendPos >= s.bytes.size()) {
            m_sendPos = 0;
            return true;
        }
        // Holds advance() back, so bytes arriving during the delay do not release the next chunk
        // early.
        m_timerStep = true;
        m_timer.start(s.delayMs);
        return false;
    }
    // Never returns true: the timer handler moves m_next past the wait. Running this step again
    // would start the delay afresh.
    case Step::Wait:
        m_timerStep = true;
        m_timer.start(s.delayMs);
        return false;
    case Step::Close:
        dropPeer();
        return true;
    case Step::AwaitPeer:
        return hasPeer();
    case Step::Call: {
        const std::function<void()> fn = s.fn; // the call may add steps
        if (fn)
            fn();
        return true;
    }
    }
    return true;
}

void FakeGateway::advance()
{
    // A nested call, such as one from a step added inside call(), only leaves a note. The outer
    // loop then makes another pass, so steps never run inside one another and no event is missed.
    if (m_advancing) {
        m_again = true;
        return;
    }
    m_advancing = true;
    do {
        m_again = false;
        while (!m_failed && !m_timerStep && m_next < m_steps.size()) {
            const std::size_t at = m_next;
            if (!runStep(m_steps[at]))
                break;
            if (m_next == at) // a nested advance may already have moved on
                ++m_next;
        }
    } while (m_again && !m_failed);
    m_advancing = false;
    if (isDone() && !m_finishedSignalled) {
        // Set before the signal, so a slot that causes another advance() does not emit it twice. A
        // slot may add steps, since m_advancing is already cleared.
        m_finishedSignalled = true;
        emit scriptFinished();
    }
}

void FakeGateway::fail(const QString &why)
{
    // The first failure is kept and stops the script for good, as nothing resets m_failed.
    // Incoming lines are still recorded and answered by responders.
    if (m_failed)
        return;
    m_failed = true;
    m_failure = why;
    m_timer.stop();
    m_timerStep = false;
    emit stepFailed(why);
}

bool FakeGateway::isDone() const
{
    return !m_failed && !m_timerStep && m_next >= m_steps.size();
}

bool FakeGateway::waitForDone(int ms)
{
    (void)QTest::qWaitFor([this] { return isDone() || m_failed; }, ms);
    // A failed script ends the wait early and gives false, the same result as a timeout; failure()
    // tells them apart.
    return isDone();
}

bool FakeGateway::waitForLines(int count, int ms)
{
    return QTest::qWaitFor([this, count] { return m_lines.size() >= count; }, ms);
}

QStringList FakeGateway::unconsumedLines() const
{
    return QStringList(m_pending.begin(), m_pending.end());
}

void FakeGateway::clearReceived()
{
    // The unfinished line in m_rx is kept. If "AT" came before this call and "Z" with a CR after
    // it, lines() gains "ATZ" although received() holds only the later bytes.
    m_received.clear();
    m_lines.clear();
    m_pending.clear();
    m_skipped.clear();
}

// --- what arrives -------------------------------------------------------------------------------

void FakeGateway::onBytes(const QByteArray &bytes)
{
    m_received += bytes;
    emit bytesReceived(bytes);
    m_rx += bytes;
    qsizetype cr;
    // If m_rx holds "R_E" and "SN", CR, LF, "OK" arrive, the line is "R_ESN" and LF with "OK"
    // stays for the next one. The line leaves m_rx before lineReceived() is emitted, so a slot
    // that lets more bytes in does not see it twice.
    while ((cr = m_rx.indexOf('\r')) >= 0) {
        const QString line = QString::fromLatin1(m_rx.left(cr));
        m_rx.remove(0, cr + 1);
        m_lines << line;
        emit lineReceived(line);
        bool answered = false;
        // Copied after the signal, so a responder added by a slot can answer this very line, and
        // changes to the list during the loop do no harm.
        const std::vector<Responder> responders = m_responders;
        for (const Responder &r : responders) {
            if (matches(line, r.pattern)) {
                sendNow(r.bytes);
                answered = true;
                break;
            }
        }
        if (!answered)
            m_pending.push_back(line);
    }
    advance();
}

void FakeGateway::onPeerConnected()
{
    ++m_peerCount;
    // Drops the previous peer's unfinished line, which would otherwise be joined to the new peer's
    // first. Complete lines in m_pending survive for later expect steps.
    m_rx.clear();
    emit peerConnected();
    advance();
}

void FakeGateway::onPeerDisconnected()
{
    emit peerDisconnected();
    advance();
}

bool FakeGateway::matches(const QString &line, const QString &pattern)
{
    // Greedy "*" with backtracking to the last star.
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    // For "A*BC" against "ABBC", the star first takes nothing and the first B matches; the second
    // B is not C, so the star grows by one character and BC matches at the end.
    while (t < line.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == line[t]) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "C_CPW*" accepts plain "C_CPW"; any other leftover pattern
    // text means no match.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace halvane::test
