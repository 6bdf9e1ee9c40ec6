// CSpooling: the one object that carries the console's traffic with the gateway. It binds a
// transport, opens and closes the link, sends command lines, cuts the received stream into lines
// at each CR and runs every line through the reply parser (AnalyzeCmd).
#pragma once

#include "link/transport.h"
#include "model/textrules.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace halvane {

class ConsoleCore;
class ReplyParser;

class CSpooling : public QObject {
    Q_OBJECT
public:
    explicit CSpooling(ConsoleCore &core, QObject *parent = nullptr);
    ~CSpooling() override;

    // --- public fields ---
    Flag IsPortOpen = kFalse;
    QString sComSet;        // serial settings last given to InitCOM
    QString PortName;       // serial device last given to InitCOM
    QString ConnectMode;    // "COM", "NET" or empty
    std::int16_t eRLine = 1;

    // The host a TCP link uses before InitNET names one (a setting).
    static QString defaultHost();

    // --- members ---
    void InitCOM(const QString &portName, const QString &strComSet = QStringLiteral("115200,n,8,1"),
                 int inBuf = 1024, int outBuf = 512);
    void InitNET(const QString &sIP = defaultHost(), const QString &sPort = QStringLiteral("4001"));
    bool isConnected() const;
    void FillBuffer();
    // Sends one command line followed by CR and echoes it in the debug console. Nothing is sent
    // while the link is down, for an empty line, or for a line holding a CR or LF inside or a
    // character the link has no byte for (refused: no caller can smuggle a second command, and no
    // character reaches the gateway as "?"). Password lines are never echoed. False when the line
    // was refused (it is logged, never sent); true otherwise, the link down included, where the
    // line is lost as any line sent into a dropped link.
    bool SendCommand(const QString &strCmd, bool fRemote = false);
    // Shows a text in the debug console without sending it.
    void ShowCommand(const QString &text);
    // Writes bytes to the serial port exactly as given (the debug console's Binary), whatever link
    // is in use: no CR is added and nothing is echoed. False when the serial port is not open.
    bool sendRawSerial(const QByteArray &bytes);
    void Disconnect();

    // The reply parser's one entry: every received line, and the debug console's Analyze.
    void AnalyzeCmd(const QString &strLine, bool fShowInDBG = true);
    // A queued command the gateway accepted, applied to the model: it raises no WriteResult, sends
    // nothing, copies nothing to the forwarding peer and runs no acknowledgement stage.
    void FeedBackAccepted(const QString &strLine);

    static QStringList splitString(const QString &str, const QString &sCH = QStringLiteral(","));
    static std::vector<std::int16_t> getIndexs(const QString &str);
    static std::int16_t calcNumPort(std::int16_t card, std::int16_t module);

    // --- receive side (public so tests can feed chunks directly) ---
    // The longest line kept: gateway lines are short. The bytes of a longer line are dropped up
    // to its CR, and the debug console shows one line saying how many were dropped.
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    // The most received bytes that wait while a line is being handled (a box of the parser is
    // open). Bytes beyond it are dropped, with the line they cut into; the debug console says how
    // many.
    static constexpr qsizetype kMaxWaitingBytes = 4 * 1024 * 1024;
    // The work one pass of the event loop gives what the link received: at most kPassLines lines
    // (and link events), and none more once kPassMs have gone by (the clock is read every
    // kClockLines lines, so a receive event of fewer lines is always parsed whole). The rest waits
    // for the next pass, in order, so a burst never keeps the windows from answering.
    static constexpr int kPassLines = 1000;
    static constexpr int kPassMs = 8;
    static constexpr int kClockLines = 64;
    void receiveChunk(const QByteArray &chunk);
    // Received bytes or link events wait their turn (behind a box of the parser, or for the next
    // pass of the event loop).
    bool hasWaitingInput() const { return !inbound_.empty(); }

    QString hostIP() const { return hostIP_; }
    std::int32_t hostPort() const { return hostPort_; }
    Transport *transport() const;
    ReplyParser &parser() { return *parser_; }

signals:
    void onSplAction(std::int32_t splCode);
    void WriteResult(bool isOK);

private:
    friend class ReplyParser;
    void bindTransport(std::unique_ptr<Transport> t);

    // What the link received or reported, waiting its turn: received bytes are framed and parsed
    // one line at a time; events of the transport run in order with them.
    struct Inbound {
        QByteArray bytes;             // a received chunk (events: empty)
        qsizetype pos = 0;            // bytes of the chunk already framed
        std::function<void()> event;  // a link event (chunks: empty)
        quint64 generation = 0;       // the link's generation when the event arrived
        qint64 lost = 0;              // bytes dropped here because too many were waiting
    };
    void post(std::function<void()> event);
    void drainInbound();
    void resumeNextPass();
    void drainIfNoPassAsked();
    void resetFraming();
    // The link was opened, closed or bound anew: what the old one sent and is still waiting (bytes,
    // events, the line in progress) is forgotten.
    void newGeneration();
    // Adds bytes to the line being received, or only counts them once the line is too long.
    void keepLineBytes(const char *from, qsizetype count);
    // The first bytes of the line being received, with `count` more from `from`: what the log of a
    // dropped line names (its code).
    QByteArray lineHead(const char *from, qsizetype count) const;
    void reportDroppedLine(qint64 bytes, const QByteArray &head);
    void reportLostBytes(qint64 bytes, const QByteArray &head);
    static constexpr qsizetype kLoggedHeadBytes = 5;
    bool isServerMode() const;
    Transport *netTransport(bool server, QString *error);
    void onPeerClosed();
    void onConnectionRequest(const QString &peer);

    ConsoleCore &core_;
    std::unique_ptr<ReplyParser> parser_;
    std::unique_ptr<Transport> serial_;
    std::unique_ptr<Transport> net_;
    QByteArray rxBuffer_;
    QString hostIP_;
    std::int32_t hostPort_ = 4001;
    SerialSettings serialSettings_;
    std::deque<Inbound> inbound_;
    bool draining_ = false;
    bool resumePosted_ = false;       // the next pass is asked for
    bool dropNul_ = false;            // the last chunk ended with CR: a NUL opening the next is dropped
    bool overlong_ = false;           // the line being received passed kMaxLineBytes: dropped to its CR
    qint64 droppedBytes_ = 0;         // bytes of that line so far
    QByteArray droppedHead_;          // its first bytes, for the log
    bool lostLine_ = false;           // the line being received lost bytes while waiting: dropped silently
    qsizetype waitingBytes_ = 0;      // received bytes in inbound_ not framed yet (its chunks past pos)
    quint64 generation_ = 0;          // raised whenever the link is opened, closed or re-bound
    QString netHost_;                 // parameters the current net_ was made with
    quint16 netPort_ = 0;
};

} // namespace halvane
