// The SMS command lines the console sends and the small rules around them: the module storage
// names of new-message events, the running sequence number every SMS command carries, the
// "C_SMS" lines of a send (one PDU in one line, a longer one in two halves) and the read and
// delete requests of a received message.
//
//     QVector<QueueEntry> items;
//     if (BuildSmsCommands(7, "+15550100", "Hello", 0, QString(), items) == sms::SmsError::None)
//         startWrite(core, items, "write", 30000);   // "C_SMS23,<seq>,392,,<L>,,,,,,<PDU>"
#pragma once

#include "link/queues.h"
#include "model/smspdu.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

namespace halvane {

// The module storage names as new-message events carry them, double quotes included, in code
// order: "ME" 0, "SM" 1, "BM" 2, "SR" 3.
const QStringList &SmsStorageNames();
// The code of a storage name, letter case ignored; nullopt for a name that is not one of the four.
std::optional<int> smsStorageCode(const QString &name);

// Takes the current SmsSeq for one command and raises it. After 32767 it goes back to 0 (and a
// value outside 0 to 32767 is taken as 0), so the 16-bit field never overflows.
std::int16_t takeSmsSeq();

// Date and time as the SMS and LOG tables keep them: "yyyy-MM-dd HH:mm:ss" in the time's own
// clock (a received time stamp keeps the sender's offset); "" for an invalid time.
QString smsTimeText(const QDateTime &t);

// The entries of the SMS window's format list ("7-bit default", "8-bit data", "Unicode (UCS2)").
const QStringList &smsFormatTexts();

// The caption of the write items of a send (their tag is kSmsWriteTag).
QString smsSendCaption(const QString &destination);

// The status request of a port's module: "R_SMS" & key & ",0,122,," (port 7: "R_SMS23,0,122,,").
QString smsStatusReadLine(int port);
// The read of a stored message: "R_SMS" & key & "," & seq & "," & (code + 136) & "," & index.
QString smsReadLine(const QString &portKey, std::int16_t seq, int storageCode, const QString &index);
// Its delete: "C_SMS" & key & "," & seq & "," & (code + 16) & "," & index & ",".
QString smsDeleteLine(const QString &portKey, std::int16_t seq, int storageCode, const QString &index);

// Appends the write items of one message to one destination: each PDU of the message (one, or one
// per part of a long text) takes the next sequence number and goes out as one "392" line, or, when
// its text is longer than 160 characters, as a "216" line with its first 160 characters (tagged
// "SMS1": the gateway confirms it with "OK#") and a "232" line with the rest. The destination is
// used as typed; the service centre "" lets the module use its own. Nothing is appended (and no
// sequence number taken) when the encoder refuses the number or the text.
sms::SmsError BuildSmsCommands(int port, const QString &destination, const QString &text, int format,
                               const QString &smsc, QVector<QueueEntry> &items);

} // namespace halvane
