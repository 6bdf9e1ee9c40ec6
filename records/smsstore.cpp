/*
 * Holds the parts of long messages in table SMSPART until the last one comes, then turns them into
 * one row of table SMS. Nothing is kept in memory between calls: a fresh joiner is filled from the
 * stored rows of one message each time, so waiting parts outlive a restart. Storing a part reads
 * the earlier ones, then either writes the joined row and deletes the parts or adds the new part,
 * all in one transaction. Listing what still waits goes through the same reading code. Single
 * messages skip all this and go straight from the port's slot to the database.
 */
#include "records/smsstore.h"

#include "records/smscommands.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace halvane {

namespace {

// No uniqueness rule guards against a repeated part; storePart looks for the sequence number among
// the stored rows before it inserts.
const QString kCreatePartTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS SMSPART (\"port\" TEXT, \"sim\" TEXT, \"sender\" TEXT, \"smsc\" TEXT, "
    "\"reference\" INTEGER, \"wide\" INTEGER, \"total\" INTEGER, \"seq\" INTEGER, \"stamp\" TEXT, \"MSG\" TEXT)");
const QString kCreatePartIndex = QStringLiteral("CREATE INDEX IF NOT EXISTS \"SMSPART_port\" ON SMSPART(\"port\")");

// What names one long message: where it came from, who sent it and its concatenation values.
struct PartKey {
    QString port;
    QString sim;
    QString sender;
    int reference = 0;
    // Part of the key because the same reference number in the wide and the narrow form names two
    // different messages.
    bool wide = false;
    int total = 0;
};

// The placeholders are positional: their order must stay that of bindKey, and a column added here
// needs a value there.
const QString kKeyWhere = QStringLiteral(
    " WHERE \"port\" = ? AND \"sim\" = ? AND \"sender\" = ? AND \"reference\" = ? AND \"wide\" = ? AND \"total\" = ?");

void bindKey(QSqlQuery &q, const PartKey &k)
{
    q.addBindValue(k.port);
    q.addBindValue(k.sim);
    q.addBindValue(k.sender);
    q.addBindValue(k.reference);
    q.addBindValue(k.wide ? 1 : 0);
    q.addBindValue(k.total);
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Run before reading as well as before writing, so a database that never held a long message reads
// as having none waiting instead of failing on a missing table.
bool ensureTable(QSqlDatabase c)
{
    QSqlQuery q(c);
    return q.exec(kCreatePartTable) && q.exec(kCreatePartIndex);
}

// The stored parts of one message fed into a joiner of their own (at most 255 rows).
bool loadParts(QSqlDatabase c, const PartKey &k, sms::SmsJoiner &joiner, std::vector<int> *sequences)
{
    QSqlQuery q(c);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT \"seq\",\"stamp\",\"MSG\",\"smsc\" FROM SMSPART") + kKeyWhere
                   + QStringLiteral(" ORDER BY rowid")))
        return false;
    bindKey(q, k);
    if (!q.exec())
        return false;
    // Must be built exactly as storePart builds it for the new part, "5/2" for port 5 and SIM 2,
    // so that stored and new parts reach the joiner under one channel.
    const QString channel = k.port + u'/' + k.sim;
    while (q.next()) {
        sms::DecodedPdu part;
        part.address = k.sender;
        part.smsc = text(q.value(3));
        // A part that came without a valid time was stored with an empty stamp, which gives an
        // invalid date again here.
        part.timestamp = QDateTime::fromString(text(q.value(1)), Qt::ISODateWithMs);
        part.text = text(q.value(2));
        part.concat = sms::Concat{k.reference, k.total, q.value(0).toInt(), k.wide};
        // A row whose number lies outside 1 to total, such as 4 of 3, is passed over rather than
        // failing the load. It is not reported in sequences either, and goes when deleteParts
        // clears the key.
        if (part.concat->sequence < 1 || part.concat->sequence > k.total)
            continue;
        if (sequences)
            sequences->push_back(part.concat->sequence);
        // The result can be ignored: the part that completes a message is never written to
        // SMSPART, so the stored rows alone do not make a whole one.
        joiner.add(part, channel);
    }
    return true;
}

bool deleteParts(QSqlDatabase c, const PartKey &k)
{
    QSqlQuery q(c);
    if (!q.prepare(QStringLiteral("DELETE FROM SMSPART") + kKeyWhere))
        return false;
    bindKey(q, k);
    return q.exec();
}

SmsRow rowOf(const PartKey &k, const sms::JoinedMessage &m)
{
    return {k.port, k.sim, smsTimeText(m.timestamp), m.sender, m.text};
}

// Uses the connection it is given, so within storePart the row belongs to the open transaction and
// is undone with it.
bool insertRow(QSqlDatabase c, const SmsRow &row)
{
    QSqlQuery q(c);
    if (!q.prepare(QStringLiteral("INSERT INTO SMS (\"port\",\"sim\",\"recvTime\",\"resvNum\",\"MSG\") VALUES (?,?,?,?,?)")))
        return false;
    // A null QString would be bound as SQL NULL; an empty text is stored instead. The order of
    // this list is that of the columns above.
    for (const QString *v : {&row.port, &row.sim, &row.recvTime, &row.resvNum, &row.MSG})
        q.addBindValue(v->isNull() ? QStringLiteral("") : *v);
    return q.exec();
}

// The keys of the waiting messages of one port (all ports: ""), oldest first.
std::optional<std::vector<PartKey>> waitingKeys(QSqlDatabase c, const QString &port)
{
    QSqlQuery q(c);
    q.setForwardOnly(true);
    // One result row per message. MIN(rowid) is the row of its earliest stored part, so with rows
    // 3 and 5 of message A and row 4 of message B, A counts as older.
    QString sql = QStringLiteral("SELECT \"port\",\"sim\",\"sender\",\"reference\",\"wide\",\"total\",MIN(rowid) AS first "
                                 "FROM SMSPART");
    if (!port.isEmpty())
        sql += QStringLiteral(" WHERE \"port\" = ?");
    sql += QStringLiteral(" GROUP BY \"port\",\"sim\",\"sender\",\"reference\",\"wide\",\"total\" ORDER BY first");
    if (!q.prepare(sql))
        return std::nullopt;
    // The value is bound under the same condition that added the placeholder; the two tests must
    // stay alike.
    if (!port.isEmpty())
        q.addBindValue(port);
    if (!q.exec())
        return std::nullopt;
    std::vector<PartKey> keys;
    while (q.next())
        keys.push_back({text(q.value(0)), text(q.value(1)), text(q.value(2)), q.value(3).toInt(), q.value(4).toInt() != 0,
                        q.value(5).toInt()});
    return keys;
}

} // namespace

bool AddSmsRecord(SmsPart &slot, CallRecordDb &db)
{
    if (!db.insertSms({slot.port, slot.sim, slot.recvTime, slot.sender, slot.text}))
        return false;
    slot.port.clear();
    slot.sim.clear();
    slot.recvTime.clear();
    slot.sender.clear();
    slot.text.clear();
    return true;
}

bool SmsPartStore::storePart(CallRecordDb &db, const QString &port, const QString &sim, const sms::DecodedPdu &pdu,
                             std::vector<SmsRow> *added)
{
    if (!pdu.concat)
        return false;
    const sms::Concat &c = *pdu.concat;
    const PartKey key{port, sim, pdu.address, c.reference, c.wideReference, c.total};
    // Filled inside the transaction but handed to the caller only after it succeeded, so added
    // never names a row that was rolled back.
    std::vector<SmsRow> rows;
    const bool ok = db.transaction([&] {
        QSqlDatabase conn = db.connection();
        if (!ensureTable(conn))
            return false;

        sms::SmsJoiner joiner(1); // one message: its own parts only
        std::vector<int> arrived;
        if (!loadParts(conn, key, joiner, &arrived))
            return false;
        // Success without a new row: the caller can then delete the repeated copy in the module
        // without announcing a message.
        if (std::find(arrived.begin(), arrived.end(), c.sequence) != arrived.end())
            return true; // already kept

        // With parts 1 and 2 of 3 stored and part 3 arriving, this returns the joined message, and
        // part 3 goes directly into it without passing through SMSPART.
        const std::vector<sms::JoinedMessage> done = joiner.add(pdu, port + u'/' + sim);
        if (!done.empty()) {
            rows.push_back(rowOf(key, done.front()));
            return insertRow(conn, rows.back()) && deleteParts(conn, key);
        }

        QSqlQuery q(conn);
        if (!q.prepare(QStringLiteral("INSERT INTO SMSPART (\"port\",\"sim\",\"sender\",\"smsc\",\"reference\",\"wide\","
                                      "\"total\",\"seq\",\"stamp\",\"MSG\") VALUES (?,?,?,?,?,?,?,?,?,?)")))
            return false;
        q.addBindValue(key.port);
        q.addBindValue(key.sim);
        q.addBindValue(key.sender);
        q.addBindValue(pdu.smsc.isNull() ? QStringLiteral("") : pdu.smsc);
        q.addBindValue(key.reference);
        q.addBindValue(key.wide ? 1 : 0);
        q.addBindValue(key.total);
        q.addBindValue(c.sequence);
        q.addBindValue(pdu.timestamp.isValid() ? pdu.timestamp.toString(Qt::ISODateWithMs) : QStringLiteral(""));
        q.addBindValue(pdu.text.isNull() ? QStringLiteral("") : pdu.text);
        if (!q.exec())
            return false;

        // Too many messages waiting: the oldest goes to the list as far as it came.
        const std::optional<std::vector<PartKey>> keys = waitingKeys(conn, QString());
        if (!keys)
            return false;
        // Written as a sum because the sizes are unsigned: keys->size() - kMaxPending would wrap
        // round below 64. With 65 waiting, i = 0 passes (64 < 65) and i = 1 does not, so just the
        // oldest message is moved out.
        for (std::size_t i = 0; i + kMaxPending < keys->size(); ++i) {
            const PartKey &old = (*keys)[i];
            sms::SmsJoiner partial(1);
            if (!loadParts(conn, old, partial, nullptr))
                return false;
            for (const sms::JoinedMessage &m : partial.takePending()) {
                rows.push_back(rowOf(old, m));
                if (!insertRow(conn, rows.back()))
                    return false;
            }
            if (!deleteParts(conn, old))
                return false;
        }
        return true;
    });
    if (ok && added)
        added->insert(added->end(), rows.begin(), rows.end());
    return ok;
}

std::optional<std::vector<PendingSms>> SmsPartStore::pending(CallRecordDb &db, const QString &port)
{
    // nullopt means the waiting messages could not be read; an empty list means there are none.
    if (!db.isOpen())
        return std::nullopt;
    QSqlDatabase conn = db.connection();
    if (!ensureTable(conn))
        return std::nullopt;
    const std::optional<std::vector<PartKey>> keys = waitingKeys(conn, port);
    if (!keys)
        return std::nullopt;
    std::vector<PendingSms> out;
    for (const PartKey &k : *keys) {
        sms::SmsJoiner joiner(1);
        if (!loadParts(conn, k, joiner, nullptr))
            return std::nullopt;
        for (sms::JoinedMessage &m : joiner.takePending())
            out.push_back({k.sim, std::move(m)});
    }
    return out;
}

} // namespace halvane
