#include "records/smsreceipt.h"

#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/realtimeupdate.h"
#include "model/gatewaydata.h"
#include "model/smspdu.h"
#include "model/textrules.h"
#include "records/callrecorddb.h"
#include "records/smscenter.h"
#include "records/smscommands.h"

#include <QLoggingCategory>
#include <algorithm>
#include <stdexcept>

namespace halvane {

namespace {

// Messages that arrive in the modules: what the receipt could not act on.
Q_LOGGING_CATEGORY(lcSms, "halvane.records.sms", QtWarningMsg)

// Flags of a message reply: the first of two lines, the last of two.
constexpr std::int32_t kFirstPart = 0x50;
constexpr std::int32_t kLastPart = 0x60;

// Event values: field 2 value 1, field 3 value 2 (the send result or the storage), field 4 value 3.
constexpr int kValue1 = 2;
constexpr int kValue2 = 3;
constexpr int kValue3 = 4;
// The PDU of a message reply.
constexpr int kPduField = 5;

QString numberText(int v)
{
    return QString::number(v);
}

// The text a decoded PDU is kept with: the message's text; 8-bit data as hexadecimal; a status
// report as what it reports.
QString messageText(const sms::DecodedPdu &d)
{
    if (d.kind == sms::PduKind::StatusReport)
        return QStringLiteral("Status report: message %1 to %2, status %3")
            .arg(d.messageReference)
            .arg(d.address)
            .arg(d.status);
    if (d.alphabet == sms::Alphabet::Data8 || d.compressed)
        return QString::fromLatin1(d.data.toHex().toUpper());
    return d.text;
}

} // namespace

SmsReceipt::SmsReceipt(ConsoleCore &core, SmsCenter &center, QObject *parent)
    : QObject(parent), core_(core), center_(center)
{
}

SmsReceipt::~SmsReceipt() = default;

SmsReceipt::PortState &SmsReceipt::state(int port)
{
    if (port < 1 || port > int(ports_.size()))
        throw std::out_of_range("SMS port");
    return ports_[std::size_t(port - 1)];
}

const SmsPart &SmsReceipt::slot(int port) const
{
    return const_cast<SmsReceipt *>(this)->state(port).slot;
}

bool SmsReceipt::reading(int port) const
{
    return const_cast<SmsReceipt *>(this)->state(port).reading;
}

int SmsReceipt::queued(int port) const
{
    return int(const_cast<SmsReceipt *>(this)->state(port).queue.size());
}

TickTimer &SmsReceipt::readTimer(int port)
{
    PortState &st = state(port);
    if (!st.timer) {
        st.timer = makeTimer();
        st.timer->setInterval(kReadTimeoutMs);
        connect(st.timer.get(), &TickTimer::tick, this, [this, port] { readTimedOut(port); });
    }
    return *st.timer;
}

void SmsReceipt::reset()
{
    for (PortState &st : ports_) {
        st.reading = false;
        st.attempts = 0;
        st.queue.clear();
        if (st.timer)
            st.timer->stop();
    }
}

void SmsReceipt::smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields)
{
    const int port = calcNumPort(card, module);
    const QString simText = numberText(sim);
    const QString value2 = fields.value(kValue2);
    const double result = text::val(value2);

    // The module's report of a send.
    if (result == 2) {
        center_.log(QStringLiteral("Sending SMS success."), port, simText);
        return;
    }
    if (result == 3) {
        center_.log(QStringLiteral("SMS ERROR:") + fields.value(kValue3), port, simText);
        return;
    }
    if (text::val(fields.value(kValue1)) != 0 || result == 1)
        return;

    // A new message in the module's storage.
    const std::optional<int> code = smsStorageCode(value2);
    if (!code) {
        // The message stays in the module: nothing here can name it to the read.
        qCWarning(lcSms) << "SMS announcement of port" << port << "dropped: I_ALR (storage not known)";
        return;
    }
    const Announcement a{simText, *code, text::normalized(fields.value(kValue3))};
    PortState &st = state(port);
    const auto same = [&](const QString &sim2, int code2, const QString &index2) {
        return sim2 == a.sim && code2 == a.code && index2 == a.index;
    };
    // The module repeating an announcement of a message already on its way changes nothing.
    if (st.reading && same(st.slot.sim, int(text::val(st.slot.memoryCode)), st.slot.index))
        return;
    if (std::any_of(st.queue.begin(), st.queue.end(),
                    [&](const Announcement &q) { return same(q.sim, q.code, q.index); }))
        return;

    if (st.reading) {
        if (int(st.queue.size()) >= kMaxQueued) {
            // The message stays in the module; the announcement is not kept.
            qCWarning(lcSms) << "SMS announcements of port" << port << "dropped: too many waiting";
            return;
        }
        st.queue.push_back(a);
    } else {
        startRead(port, a);
    }
    center_.log(QStringLiteral("SMS Message was received"), port, simText);
}

void SmsReceipt::startRead(int port, const Announcement &a)
{
    PortState &st = state(port);
    SmsPart &r = st.slot;
    r.sim = a.sim;
    r.port = numberText(port);
    r.memoryCode = numberText(a.code);
    r.index = a.index;
    r.pdu.clear();
    st.reading = true;
    st.attempts = 0;
    sendRead(port);
}

void SmsReceipt::sendRead(int port)
{
    PortState &st = state(port);
    SmsPart &r = st.slot;
    const std::int16_t seq = takeSmsSeq();
    r.sequence = numberText(seq);
    ++st.attempts;
    readTimer(port).start();
    core_.objSpool.SendCommand(smsReadLine(PortKeyDigits(port), seq, int(text::val(r.memoryCode)), r.index));
}

void SmsReceipt::finishRead(int port)
{
    PortState &st = state(port);
    st.reading = false;
    st.attempts = 0;
    if (st.timer)
        st.timer->stop();
    if (st.queue.empty())
        return;
    const Announcement next = st.queue.front();
    st.queue.pop_front();
    startRead(port, next);
}

void SmsReceipt::readTimedOut(int port)
{
    PortState &st = state(port);
    readTimer(port).stop();
    if (!st.reading)
        return;
    if (!core_.objSpool.isConnected()) {
        // The link is gone: so are the announcements it brought.
        reset();
        return;
    }
    if (st.attempts < kReadAttempts) {
        sendRead(port);
        return;
    }
    center_.log(QStringLiteral("No answer to the SMS read; the message stays in the module memory."), port,
                st.slot.sim);
    finishRead(port);
}

void SmsReceipt::messageReply(int port, std::int32_t flags, const QStringList &fields)
{
    PortState &st = state(port);
    SmsPart &r = st.slot;
    const QString part = fields.value(kPduField);

    // The first of two lines: kept until the last one comes.
    if ((flags & kFirstPart) == kFirstPart) {
        r.pdu = part.left(kMaxPduChars);
        return;
    }
    QString pdu = (flags & kLastPart) == kLastPart ? r.pdu + part : part;
    pdu.truncate(kMaxPduChars);
    r.pdu = pdu;

    // A reply that no read of this console asked for (a late one, after its read was given up) is
    // still kept, but nothing is deleted: which message of the module it is, is not known.
    const bool announced = st.reading;
    r.port = numberText(port);

    const sms::DecodeResult d = sms::decodePdu(pdu);
    if (!d.ok()) {
        // Kept nowhere as text, and left in the module: a PDU cut short or mangled on its way is
        // no message, and once deleted the message would be gone.
        const QString code = QString::fromLatin1(sms::errorCode(d.error));
        qCWarning(lcSms).noquote().nospace() << "received SMS of port " << port << " not decoded (" << code << ", "
                                             << pdu.size() << " characters); it stays in the module";
        center_.log(QStringLiteral("The SMS could not be decoded (") + code
                        + QStringLiteral("); it stays in the module memory."),
                    port, r.sim);
        if (announced)
            finishRead(port);
        return;
    }
    r.recvTime = smsTimeText(d.pdu.timestamp.isValid() ? d.pdu.timestamp : center_.now());
    r.sender = d.pdu.address;
    r.text = messageText(d.pdu);
    if (!r.text.isEmpty())
        core_.objSpool.ShowCommand(r.text);

    // Stored first: only a stored message is deleted in the module.
    CallRecordDb &db = center_.database();
    std::vector<SmsRow> added;
    bool stored = false;
    if (d.pdu.concat && d.pdu.concat->total > 1) {
        sms::DecodedPdu kept = d.pdu;
        kept.text = r.text;
        stored = SmsPartStore::storePart(db, r.port, r.sim, kept, &added);
        if (stored) {
            r.port.clear();
            r.sim.clear();
            r.recvTime.clear();
            r.sender.clear();
            r.text.clear();
        }
    } else {
        added.push_back({r.port, r.sim, r.recvTime, r.sender, r.text});
        stored = AddSmsRecord(r, db);
    }
    if (!stored) {
        qCWarning(lcSms) << "received SMS of port" << port << "not stored; it stays in the module";
        if (announced)
            finishRead(port);
        return;
    }

    center_.log(QStringLiteral("Pick the SMS from the module."), port, QStringLiteral("0"));
    if (!added.empty()) {
        monitorOf(core_).haveSMS(true, numberText(port));
        emit center_.smsStored(port);
    }

    if (announced) {
        core_.objSpool.SendCommand(
            smsDeleteLine(PortKeyDigits(port), takeSmsSeq(), int(text::val(r.memoryCode)), r.index));
        center_.log(QStringLiteral("Clear the SMS from the module memory."), port, QStringLiteral("0"));
        finishRead(port);
    }
}

} // namespace halvane
