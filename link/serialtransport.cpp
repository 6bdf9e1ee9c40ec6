#include "link/serialtransport.h"

#include <QStringList>
#include <limits>

namespace halvane {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

std::optional<SerialLineSettings> parseSerialSettings(const QString &text, QString *error)
{
    const QString bad = QStringLiteral("Invalid port settings \"%1\"").arg(text);
    const QStringList f = text.split(QLatin1Char(','));
    if (f.size() != 4) {
        fail(error, bad);
        return std::nullopt;
    }
    SerialLineSettings s;

    const QString rate = f[0].trimmed();
    bool ok = false;
    const qint64 r = rate.toLongLong(&ok);
    if (!ok || r <= 0 || r > std::numeric_limits<qint32>::max() || rate.startsWith(QLatin1Char('+'))) {
        fail(error, bad);
        return std::nullopt;
    }
    s.baudRate = qint32(r);

    const QString parity = f[1].trimmed().toLower();
    if (parity == u"n")
        s.parity = QSerialPort::NoParity;
    else if (parity == u"e")
        s.parity = QSerialPort::EvenParity;
    else if (parity == u"o")
        s.parity = QSerialPort::OddParity;
    else if (parity == u"m")
        s.parity = QSerialPort::MarkParity;
    else if (parity == u"s")
        s.parity = QSerialPort::SpaceParity;
    else {
        fail(error, bad);
        return std::nullopt;
    }

    const QString data = f[2].trimmed();
    if (data == u"5")
        s.dataBits = QSerialPort::Data5;
    else if (data == u"6")
        s.dataBits = QSerialPort::Data6;
    else if (data == u"7")
        s.dataBits = QSerialPort::Data7;
    else if (data == u"8")
        s.dataBits = QSerialPort::Data8;
    else {
        fail(error, bad);
        return std::nullopt;
    }

    const QString stop = f[3].trimmed();
    if (stop == u"1")
        s.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5")
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        s.stopBits = QSerialPort::TwoStop;
    else {
        fail(error, bad);
        return std::nullopt;
    }
    return s;
}

QString serialOpenFailureText(const QString &portName, QSerialPort::SerialPortError error, const QString &reason)
{
    const QString crlf = QStringLiteral("\r\n");
    if (portName.trimmed().isEmpty())
        return QStringLiteral("No serial port is chosen: choose one in the connection dialog.");
    QString why = reason.trimmed();
    if (why.endsWith(u'.'))
        why.chop(1);
    QString text = QStringLiteral("Can't open the serial port %1:").arg(portName) + crlf +
                   (why.isEmpty() ? QStringLiteral("the system gave no reason") : why) + u'.';
    if (error == QSerialPort::PermissionError)
        text += crlf + crlf +
                QStringLiteral("This user must be allowed to use the device, for example as a member of the "
                               "\"dialout\" group (log in again after joining it).");
    return text;
}

SerialTransport::SerialTransport(const SerialSettings &settings, QObject *parent)
    : Transport(parent), settings_(settings)
{
    dsrPoll_.setInterval(kDsrPollMs);
    connect(&port_, &QSerialPort::readyRead, this, &SerialTransport::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransport::onError);
    connect(&dsrPoll_, &QTimer::timeout, this, &SerialTransport::pollDsr);
}

SerialTransport::~SerialTransport()
{
    dsrPoll_.stop();
    disconnect(&port_, nullptr, this, nullptr);
    if (port_.isOpen())
        port_.close();
}

bool SerialTransport::open(QString *error)
{
    if (port_.isOpen())
        return true;
    QString why;
    const auto line = parseSerialSettings(settings_.settings, &why);
    if (!line)
        return fail(error, serialOpenFailureText(settings_.portName, QSerialPort::UnsupportedOperationError, why));

    // Errors while opening are reported through the return value, not through errorOccurred.
    quiet_ = true;
    port_.setPortName(settings_.portName);
    const bool opened = port_.open(QIODevice::ReadWrite);
    if (!opened) {
        const QSerialPort::SerialPortError kind = port_.error();
        why = port_.errorString();
        port_.clearError();
        quiet_ = false;
        return fail(error, serialOpenFailureText(settings_.portName, kind, why));
    }
    const bool configured = port_.setBaudRate(line->baudRate) && port_.setDataBits(line->dataBits)
                            && port_.setParity(line->parity) && port_.setStopBits(line->stopBits)
                            && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        const QSerialPort::SerialPortError kind = port_.error();
        why = port_.errorString();
        port_.clearError();
        port_.close();
        quiet_ = false;
        return fail(error, serialOpenFailureText(settings_.portName, kind, why));
    }
    // Qt counts 0 as "unlimited"; the whole buffer is taken on every readyRead anyway.
    port_.setReadBufferSize(qMax(0, settings_.inBufferSize));
    // RTS on. A device without modem lines (a pseudo-terminal) refuses the request; the link
    // works without it, so that refusal is not an error.
    port_.setRequestToSend(true);
    port_.clearError();
    quiet_ = false;

    if (const auto dsr = readDsr()) {
        lastDsr_ = *dsr;
        dsrPoll_.start();
    }
    return true;
}

void SerialTransport::close()
{
    dsrPoll_.stop();
    if (!port_.isOpen())
        return;
    quiet_ = true;
    port_.flush();
    port_.close();
    port_.clearError();
    quiet_ = false;
}

bool SerialTransport::isConnected() const
{
    return port_.isOpen();
}

int SerialTransport::state() const
{
    return port_.isOpen() ? Open : Closed;
}

bool SerialTransport::write(const QByteArray &bytes)
{
    if (!port_.isOpen())
        return false;
    return port_.write(bytes) == bytes.size();
}

void SerialTransport::onReadyRead()
{
    // Everything waiting is one chunk. Qt does not raise readyRead again while a handler of it is
    // still running (a modal box spins the event loop inside the parser), so whatever arrived
    // meanwhile is taken here once the handler returns.
    while (port_.isOpen() && port_.bytesAvailable() > 0) {
        const QByteArray chunk = port_.readAll();
        if (chunk.isEmpty())
            break;
        emit dataReceived(chunk);
    }
}

void SerialTransport::onError(QSerialPort::SerialPortError e)
{
    if (e == QSerialPort::NoError || quiet_)
        return;
    const QString why = port_.errorString();
    port_.clearError();
    if (e == QSerialPort::ResourceError) {
        // The device went away (adapter unplugged, the far end of a pty closed): the port is of no
        // use any more, so it is closed and the link no longer counts as connected.
        dsrPoll_.stop();
        quiet_ = true;
        port_.close();
        port_.clearError();
        quiet_ = false;
    }
    emit errorOccurred(why);
}

std::optional<bool> SerialTransport::readDsr()
{
    if (!port_.isOpen())
        return std::nullopt;
    quiet_ = true;
    port_.clearError();
    const QSerialPort::PinoutSignals pins = port_.pinoutSignals();
    const bool failed = port_.error() != QSerialPort::NoError;
    port_.clearError();
    quiet_ = false;
    if (failed)
        return std::nullopt;
    return pins.testFlag(QSerialPort::DataSetReadySignal);
}

void SerialTransport::pollDsr()
{
    const auto dsr = readDsr();
    if (!dsr) {
        // The device cannot report its lines (or has gone): stop asking, silently.
        dsrPoll_.stop();
        return;
    }
    if (*dsr != lastDsr_) {
        lastDsr_ = *dsr;
        emit dsrChanged();
    }
}

} // namespace halvane
