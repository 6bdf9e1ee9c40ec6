// Where received messages go: the assembly slot of each port (SmsPart), the row writer of table SMS
// (AddSmsRecord), and the parts of long messages that have not all arrived yet. Those wait in table
// SMSPART of the same database, so a part already deleted from its module is never lost; the
// part that completes a message replaces them by one joined row of table SMS in one transaction.
//
//     SmsPart &slot = ...;                 // filled from an announcement and a decoded reply
//     if (!AddSmsRecord(slot, records.database())) ...   // the message stays in the module
#pragma once

#include "model/smsjoiner.h"
#include "model/smspdu.h"
#include "records/callrecorddb.h"

#include <QString>
#include <optional>
#include <vector>

namespace halvane {

// The assembly slot of one port's received message (every field a text).
struct SmsPart {
    QString port;       // the port number
    QString sim;        // the SIM digit of the announcement
    QString sequence;   // SmsSeq of the read request
    QString memoryCode; // 0 to 3, the module storage
    QString index;      // the message's place in that storage
    QString recvTime;   // the message's time stamp as text
    QString sender;
    QString text;
    QString pdu;        // the PDU text gathered from the reply's lines
};

// Appends one row to table SMS from the slot's port, SIM, time, sender and text and empties those
// five fields (the sequence, storage, index and PDU stay). False when the row was not stored: the
// slot is left as it was.
bool AddSmsRecord(SmsPart &slot, CallRecordDb &db);

// A long message still waiting for parts.
struct PendingSms {
    QString sim;
    sms::JoinedMessage message; // the parts so far, joined (partsReceived of partsExpected)
};

class SmsPartStore {
public:
    // Messages waiting for parts in one database; past this the oldest is stored as it is.
    static constexpr int kMaxPending = 64;

    // Stores one part of a long message (pdu.concat set, text already the part's text) that
    // arrived on port and SIM. When the part completes its message, or when more than kMaxPending
    // messages would wait, the joined message (the oldest incomplete one as far as it came) goes
    // to table SMS and its parts leave table SMSPART. A part that already arrived changes nothing.
    // Everything in one transaction: false (nothing changed) on failure. The rows added to table
    // SMS are appended to added.
    static bool storePart(CallRecordDb &db, const QString &port, const QString &sim, const sms::DecodedPdu &pdu,
                          std::vector<SmsRow> *added);

    // The messages of one port still waiting for parts, oldest first.
    static std::optional<std::vector<PendingSms>> pending(CallRecordDb &db, const QString &port);
};

} // namespace halvane
