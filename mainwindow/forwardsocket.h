// ForwardSocket: the debug console's forwarding socket (sckNetForward) with the "Network" tab's
// rules, without widgets. A remote tool connects to it (server mode) or is connected to
// (client mode); while a peer is connected every line handed to the reply parser is copied to it,
// followed by CR, and every CR-ended line the peer sends goes to the gateway as a command.
//
//     ForwardSocket fwd(core, page.clientBox());   // installs itself as the link's forward sink
//     fwd.listenPort = "5000";
//     fwd.cmdDBGListenStart_Click();               // listens on 127.0.0.1:5000
//
// Safety: the server listens on the loopback address unless the operator names another one; it
// serves one peer at a time (nothing listens while one is served); a peer's line is at most
// kMaxPeerLine bytes (a longer one is dropped whole, up to its CR); lines holding a password
// code go neither way; a peer that stops reading is dropped once kMaxPeerBacklog bytes wait for
// it; and the socket stops when the Debug right is withdrawn (setAllowed(false)).
#pragma once

#include "link/hosts.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace halvane {

class ConsoleCore;
class HistoryList;
class TickTimer;

class ForwardSocket : public QObject, public ForwardSink {
    Q_OBJECT
public:
    enum class Mode { Idle, Server, Client };

    static constexpr qsizetype kMaxPeerLine = 4096;
    static constexpr qint64 kMaxPeerBacklog = 1024 * 1024;
    static constexpr int kBlinkInterval = 300;
    static constexpr int kClientCheckInterval = 10000;
    static constexpr std::uint32_t kLedColour = 0x00FF00; // RGB(0, 255, 0)
    // The number in the title of a box about a value refused before the socket tried it.
    static constexpr int kInvalidValueError = 380;

    ForwardSocket(ConsoleCore &core, HistoryList &clientHost, QObject *parent = nullptr);
    ~ForwardSocket() override;

    // --- the tab's boxes ------------------------------------------------------------------------
    QString listenAddress = QStringLiteral("127.0.0.1"); // txtDBGListenAddress, beside the port
    QString listenPort;   // txtDBGPort(0) "Listen Port"
    QString clientPort;   // txtDBGPort(1) "Port"; the host is the history box txtDBGNetC

    // --- the buttons ------------------------------------------------------------------------------
    // "Start" / "Stop".
    void cmdDBGListenStart_Click();
    // "Connect" / "Disconnect".
    void cmdDBGConnect_Click();
    // Both modes off at once (the Debug right was withdrawn, the window goes).
    void stop();
    // Whether the operator may use the socket (the Debug right); false stops it.
    void setAllowed(bool allowed);

    // --- what the tab shows -----------------------------------------------------------------------
    Mode mode() const { return mode_; }
    QString listenCaption() const { return mode_ == Mode::Server ? QStringLiteral("Stop") : QStringLiteral("Start"); }
    QString connectCaption() const
    {
        return mode_ == Mode::Client ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
    }
    bool ledVisible() const { return ledVisible_; }
    // True: the LED shows its own colour; false: the window's background (the blinker's off phase).
    bool ledLit() const { return ledLit_; }
    bool blinking() const;
    // One line about the socket ("Listening on 127.0.0.1:5000", "Peer 127.0.0.1:40212", ...).
    QString stateText() const { return stateText_; }
    // The peer's address and port while one is connected, else empty.
    QString peerText() const;
    // The port the server listens on now (0 when it does not listen).
    quint16 listeningPort() const;

    TickTimer &blinkTimer() { return *blink_; }   // tmrDBGLED(0)
    TickTimer &checkTimer() { return *check_; }   // tmrDBGLED(1)

    // The greeting both modes send: "- Halvane server,  Version: 6 ready at <date and time>" CR.
    QString banner() const;
    // The clock of the banner (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // --- ForwardSink --------------------------------------------------------------------------------
    bool isConnected() const override;
    void sendLine(const QString &line) override;

signals:
    // Anything the tab shows changed.
    void changed();

private:
    void stopServer();
    void stopClient();
    bool startListening(const QHostAddress &address, quint16 port, QString *error, int *errorNumber);
    void onNewConnection();
    void adoptPeer(QTcpSocket *socket);
    void onPeerGone();
    void peerGoneLater(quint64 generation);
    void onClientCheck();
    void onBlink();
    void onReadyRead();
    void takePeerBytes(const QByteArray &bytes);
    void peerLine(const QByteArray &line);
    void closePeer();
    void ledSteady();
    void ledOff();
    void setState(const QString &text);
    void showError(const QString &description, int number);
    // The port box's value: nullopt with the "Invalid Port number !" box for an empty, zero or
    // non-numeric text; 0 with an error box for a number outside 1 to 65535.
    std::optional<quint16> portOf(const QString &box);

    ConsoleCore &core_;
    HistoryList &clientHost_;
    std::unique_ptr<QTcpServer> server_;
    QPointer<QTcpSocket> peer_;
    quint64 peerGeneration_ = 0;
    std::unique_ptr<TickTimer> blink_;
    std::unique_ptr<TickTimer> check_;
    Mode mode_ = Mode::Idle;
    bool allowed_ = true;
    bool ledVisible_ = false;
    bool ledLit_ = true;
    QString stateText_;
    QHostAddress serverAddress_;
    quint16 serverPort_ = 0;
    QString clientTarget_;

    // sNetFwdLine: the peer's line not yet ended by CR.
    QByteArray peerLine_;
    bool peerLineTooLong_ = false;
    qint64 peerLineDropped_ = 0;
    bool afterCr_ = false;     // the last byte taken was a CR: a NUL, then an LF, after it are dropped
    bool afterCrNul_ = false;  // ... and the NUL came
};

} // namespace halvane
