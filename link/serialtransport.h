// The serial link (direct cable or modem) over QSerialPort.
//
// The settings text "<rate>,<parity>,<data bits>,<stop bits>" ("115200,n,8,1") is parsed when the
// port opens; a malformed text makes open() fail with a description. Every failure to open names
// the port (serialOpenFailureText). After opening, RTS is raised
// and every arriving batch of bytes is reported whole as one chunk. Qt does not signal a change of
// the DSR line, so it is found by polling the pinout signals while the port is open; a device that
// cannot report its modem lines (a pseudo-terminal, some adapters) simply gets no DSR events.
#pragma once

#include "link/transport.h"

#include <QSerialPort>
#include <QTimer>
#include <optional>

namespace halvane {

struct SerialLineSettings {
    qint32 baudRate = 115200;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Parses "115200,n,8,1": a positive whole bit rate; parity n, e, o, m or s (either case); data bits
// 5 to 8; stop bits 1, 1.5 or 2. Blanks around the fields are allowed. nullopt (with a description
// in *error) for anything else.
std::optional<SerialLineSettings> parseSerialSettings(const QString &text, QString *error = nullptr);

// What the box says when a serial port cannot be opened: the port and the reason; for a port the
// user may not use, also how to get the right ("Permission denied" alone tells nobody what to do).
QString serialOpenFailureText(const QString &portName, QSerialPort::SerialPortError error, const QString &reason);

class SerialTransport : public Transport {
    Q_OBJECT
public:
    // How often the DSR line is polled while the port is open.
    static constexpr int kDsrPollMs = 200;

    explicit SerialTransport(const SerialSettings &settings, QObject *parent = nullptr);
    ~SerialTransport() override;

    Kind kind() const override { return Kind::Serial; }
    bool open(QString *error) override;
    void close() override;
    bool isConnected() const override;
    int state() const override;
    bool write(const QByteArray &bytes) override;

    const SerialSettings &settings() const { return settings_; }
    // Whether the DSR line is being watched (false on devices without modem lines).
    bool pollingDsr() const { return dsrPoll_.isActive(); }

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError e);
    void pollDsr();
    // Reads the DSR line without reporting a failure; nullopt when the device cannot tell.
    std::optional<bool> readDsr();

    SerialSettings settings_;
    QSerialPort port_;
    QTimer dsrPoll_;
    bool lastDsr_ = false;
    bool quiet_ = false; // errors of optional operations (RTS, pinout) are not reported
};

} // namespace halvane
