// FakeGateway: a scripted stand-in for the gateway at the far end of the console's link.
//
// It speaks over one of three transports:
//   - listen():      a TCP server on 127.0.0.1, port 0 (port() tells which); the console connects
//                    as a client. One peer at a time: a new connection replaces the current one.
//   - connectTo(p):  a TCP client to a port the console listens on (the console's server mode).
//   - openPty():     a pseudo-terminal; the console opens ptyPath() with QSerialPort. The slave is
//                    in raw mode, so CR, LF and NUL pass untouched both ways.
//
// The script is a list of steps run in order, as soon as each can run; nothing blocks:
//   expect(p)        the next line the console sends must match p (exact text, or a pattern where
//                    "*" stands for any run of characters). Lines are the console's bytes cut at
//                    each CR (CR removed, LF kept). Lines that arrive early are kept in order and
//                    consumed by later expect steps. A line that does not match fails the script
//                    (stepFailed), unless setSkipUnmatched(true): then it is passed over.
//   send(b, n, ms)   sends raw bytes b (split lines, NULs, LF, several lines at once), in chunks of
//                    n bytes (0: all at once) with ms milliseconds between chunks. A delay of 10 ms
//                    or more makes each chunk a receive event of its own; with 0 the chunks are
//                    written in separate event-loop passes but may be read together. A send waits
//                    for a peer when none is connected.
//   sendLine(t)      t in Latin-1 followed by one CR.
//   wait(ms)         pauses the script.
//   closePeer()      closes the connection (TCP: graceful close after pending bytes; pty: the
//                    master side goes away, the console's port sees a hang-up and ptyPath() is
//                    dead; openPty() makes a new one).
//   awaitPeer()      waits until a peer is connected (after closePeer: the console's reconnect).
//   call(fn)         runs fn at that point of the script.
// Responders (respond(pattern, bytes)) answer every matching line at any time, before the script
// sees it; lines they answer are not given to expect steps. emulateModem() adds the usual ones.
//
//     FakeGateway gw;
//     QVERIFY(gw.listen());
//     gw.expect("C_CPW*").sendLine("OK")
//       .expect("R_ESN").send("R_ESN,12345\r", 4, 20)   // four bytes every 20 ms
//       .expect("R_CLK").send(QByteArrayLiteral("OK\r\0OK\r"));
//     console.connectTo("127.0.0.1", gw.port());
//     QVERIFY2(gw.waitForDone(2000), qPrintable(gw.failure()));
//     QCOMPARE(gw.lines().first(), QStringLiteral("C_CPW1234"));
//
// Serial ports on a pty: QSerialPort::open() and the bit-rate, data-bit, parity, stop-bit and
// flow-control setters work; setRequestToSend(), setDataTerminalReady() and pinoutSignals() fail
// with UnsupportedOperationError ("Inappropriate ioctl for device"), and QSerialPort reports that
// through errorOccurred. A pty has no modem lines, so a DSR change cannot be made here: the link's
// DSR handling is tested through its transport interface instead.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace halvane::test {

class FakeGateway : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, TcpServer, TcpClient, Pty };

    explicit FakeGateway(QObject *parent = nullptr);
    ~FakeGateway() override;

    // --- transports (one at a time; choosing one ends the previous) ---------------------------
    bool listen();
    quint16 port() const;
    void connectTo(quint16 port, const QHostAddress &host = QHostAddress(QHostAddress::LocalHost));
    bool openPty();
    QString ptyPath() const;
    Mode mode() const { return m_mode; }

    bool hasPeer() const;
    // Connections made so far (TCP), or 1 once the pty is open.
    int peerCount() const { return m_peerCount; }
    bool waitForPeer(int ms = 2000);
    // Outside the script: drop the peer now, or send bytes now (dropped without a peer).
    void dropPeer();
    void sendNow(const QByteArray &bytes);

    // --- script ---------------------------------------------------------------------------------
    FakeGateway &expect(const QString &lineOrPattern);
    FakeGateway &send(const QByteArray &bytes, int chunkSize = 0, int delayMs = 0);
    FakeGateway &sendLine(const QString &line);
    FakeGateway &wait(int ms);
    FakeGateway &closePeer();
    FakeGateway &awaitPeer();
    FakeGateway &call(std::function<void()> fn);

    void setSkipUnmatched(bool skip) { m_skipUnmatched = skip; }

    // Answers every line matching pattern with bytes, at once, whatever the script is doing.
    // The first matching responder wins.
    FakeGateway &respond(const QString &pattern, const QByteArray &bytes);
    // A modem: "ATD*" gets dialReply, every other "AT*" line gets "OK" CR.
    FakeGateway &emulateModem(const QByteArray &dialReply = QByteArrayLiteral("CONNECT\r"));
    void clearResponders();

    // --- state ----------------------------------------------------------------------------------
    // Every step has run (and no step failed).
    bool isDone() const;
    bool hasFailed() const { return m_failed; }
    QString failure() const { return m_failure; }
    // Spins the event loop until the script is done or failed, for at most ms.
    bool waitForDone(int ms = 2000);
    // Spins until at least count lines have been received.
    bool waitForLines(int count, int ms = 2000);

    // Everything received, raw, over all peers.
    QByteArray received() const { return m_received; }
    // Every complete line received (responders' and the script's alike).
    QStringList lines() const { return m_lines; }
    // Lines received that no expect step or responder has taken yet.
    QStringList unconsumedLines() const;
    // Lines passed over by expect steps under setSkipUnmatched(true).
    QStringList skippedLines() const { return m_skipped; }
    void clearReceived();

    // "*" stands for any run of characters; everything else must match exactly.
    static bool matches(const QString &line, const QString &pattern);

    class Transport; // internal

signals:
    void peerConnected();
    void peerDisconnected();
    void bytesReceived(const QByteArray &bytes);
    void lineReceived(const QString &line);
    void scriptFinished();
    void stepFailed(const QString &why);

private:
    struct Step {
        enum Type { Expect, Send, Wait, Close, AwaitPeer, Call } type = Expect;
        QString pattern;
        QByteArray bytes;
        int chunk = 0;
        int delayMs = 0;
        std::function<void()> fn;
    };
    struct Responder {
        QString pattern;
        QByteArray bytes;
    };

    FakeGateway &addStep(Step s);
    void advance();
    bool runStep(Step &s); // true: the step is complete
    void fail(const QString &why);
    void startTransport(std::unique_ptr<Transport> t);

    // Called by the transports.
    void onBytes(const QByteArray &bytes);
    void onPeerConnected();
    void onPeerDisconnected();

    Mode m_mode = Mode::Idle;
    std::unique_ptr<Transport> m_transport;
    int m_peerCount = 0;

    std::deque<Step> m_steps;     // a deque: call() steps may add steps while they run
    std::size_t m_next = 0;       // index of the step running or waiting
    int m_sendPos = 0;            // bytes of the current send step already written
    QTimer m_timer;               // wait steps and chunk delays
    bool m_timerStep = false;     // the current step waits for m_timer
    bool m_advancing = false;
    bool m_again = false;
    bool m_failed = false;
    bool m_finishedSignalled = false;
    QString m_failure;
    bool m_skipUnmatched = false;

    std::vector<Responder> m_responders;
    QByteArray m_rx;              // received bytes after the last CR
    QByteArray m_received;
    QStringList m_lines;
    std::deque<QString> m_pending;
    QStringList m_skipped;
};

} // namespace halvane::test
