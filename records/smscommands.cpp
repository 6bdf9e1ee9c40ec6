/*
 * Builds the command lines for sending, reading and deleting short messages and hands out the
 * sequence numbers they carry. BuildSmsCommands has the message encoded into PDUs, takes a number
 * for each through takeSmsSeq and appends the lines as queue entries. The read and delete lines
 * get their number from the caller, and the status request carries a fixed 0. SmsSeq is shared
 * state, so each number taken moves it on for the next command.
 */
#include "records/smscommands.h"

#include "model/gatewaydata.h"

#include <limits>

namespace halvane {

namespace {

// A PDU text up to this length goes in one line; a longer one in two.
constexpr qsizetype kLinePduChars = 160;

QString numberText(int v)
{
    return QString::number(v);
}

} // namespace

const QStringList &SmsStorageNames()
{
    // The position in this list is the code that smsStorageCode returns and that the read and
    // delete lines add to, so the order must stay. The quotes belong to the names: ME without them
    // is not found.
    static const QStringList names = {QStringLiteral("\"ME\""), QStringLiteral("\"SM\""), QStringLiteral("\"BM\""),
                                      QStringLiteral("\"SR\"")};
    return names;
}

std::optional<int> smsStorageCode(const QString &name)
{
    const QString upper = name.toUpper();
    const qsizetype i = SmsStorageNames().indexOf(upper);
    if (i < 0)
        return std::nullopt;
    return int(i);
}

std::int16_t takeSmsSeq()
{
    // Returns the old value and stores the next one: 32767 is handed out and leaves 0 behind,
    // while -5 is handed out as 0 and leaves 1.
    std::int16_t seq = SmsSeq;
    if (seq < 0)
        seq = 0;
    SmsSeq = seq == std::numeric_limits<std::int16_t>::max() ? std::int16_t(0) : std::int16_t(seq + 1);
    return seq;
}

QString smsTimeText(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

const QStringList &smsFormatTexts()
{
    static const QStringList texts = {QStringLiteral("7-bit default"), QStringLiteral("8-bit data"),
                                      QStringLiteral("Unicode (UCS2)")};
    return texts;
}

QString smsSendCaption(const QString &destination)
{
    return QStringLiteral("SMS Message to: ") + destination;
}

QString smsStatusReadLine(int port)
{
    return QStringLiteral("R_SMS") + PortKeyDigits(port) + QStringLiteral(",0,122,,");
}

QString smsReadLine(const QString &portKey, std::int16_t seq, int storageCode, const QString &index)
{
    // Key "23", number 5, code 1 ("SM") and index "12" give "R_SMS23,5,137,12".
    return QStringLiteral("R_SMS") + portKey + u',' + numberText(seq) + u',' + numberText(storageCode + 136) + u','
           + index;
}

QString smsDeleteLine(const QString &portKey, std::int16_t seq, int storageCode, const QString &index)
{
    // The same message is deleted with "C_SMS23,5,17,12,"; unlike the read line, this one ends
    // with a comma.
    return QStringLiteral("C_SMS") + portKey + u',' + numberText(seq) + u',' + numberText(storageCode + 16) + u','
           + index + u',';
}

sms::SmsError BuildSmsCommands(int port, const QString &destination, const QString &text, int format,
                               const QString &smsc, QVector<QueueEntry> &items)
{
    sms::SubmitRequest request;
    request.smsc = smsc;
    request.messageReference = 0;
    request.protocolId = 0;
    request.destination = destination;
    request.dataCoding = sms::codingOfFormat(format);
    request.validity = 255;
    request.text = text;
    // The parts of one message share a reference; the next message (the next destination of a
    // bulk send among them) starts at a later sequence number and so gets another one.
    request.concatReference = SmsSeq < 0 ? 0 : SmsSeq;
    // The whole message is encoded before the loop starts, which is why a refusal leaves items and
    // SmsSeq untouched.
    const sms::EncodeResult encoded = sms::encodeSubmit(request);
    if (!encoded.ok())
        return encoded.error;

    const QString prefix = QStringLiteral("C_SMS") + PortKeyDigits(port) + u',';
    const QString caption = smsSendCaption(destination);
    for (const sms::SubmitPdu &pdu : encoded.pdus) {
        // Taken once for each PDU, not for each line, so both halves of a long PDU carry the same
        // number.
        const QString seq = numberText(takeSmsSeq());
        // The length is the one the encoder reports for the TPDU, not the number of characters in
        // the hex text.
        const QString length = numberText(pdu.tpduLength);
        if (pdu.hex.size() <= kLinePduChars) {
            items.append({prefix + seq + QStringLiteral(",392,,") + length + QStringLiteral(",,,,,,") + pdu.hex, caption,
                          QString()});
        } else {
            // A PDU text of 200 characters is split into 160 here and 40 in the next entry. The
            // halves must be queued in this order; only the first has the tag, and only the second
            // carries the length.
            items.append({prefix + seq + QStringLiteral(",216,,,,,,,,") + pdu.hex.left(kLinePduChars), caption,
                          kSmsWriteTag});
            items.append({prefix + seq + QStringLiteral(",232,,") + length + QStringLiteral(",,,,,,")
                               + pdu.hex.mid(kLinePduChars),
                           caption, QString()});
        }
    }
    return sms::SmsError::None;
}

} // namespace halvane
