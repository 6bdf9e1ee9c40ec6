// SmsCenter: the short messages of one console. It is the call records' SMS side: it takes the
// reply parser's SMS events and replies (receipt, send results, the modules' SMS status), writes
// the SMS event log of each port, and keeps the open SMS windows, one per port, by their captions.
// CallRecords owns one; the windows reach the gateway's database through it.
//
//     SmsCenter &sms = records.sms();
//     if (SmsWindow *w = sms.FindFormByCaption("PORT 7")) ...   // the window "Port 7"
//     sms.log("Sending SMS success.", 7, "2");                  // one row of table LOG
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace halvane {

class CallRecordDb;
class CallRecords;
class ConsoleCore;
class SmsReceipt;
class SmsWindow;

class SmsCenter : public QObject {
    Q_OBJECT
public:
    SmsCenter(ConsoleCore &core, CallRecords &records, QObject *parent = nullptr);
    ~SmsCenter() override;
    SmsCenter(const SmsCenter &) = delete;
    SmsCenter &operator=(const SmsCenter &) = delete;

    ConsoleCore &core() { return core_; }
    CallRecords &records() { return records_; }
    SmsReceipt &receipt() { return *receipt_; }
    // The connected gateway's database (the no-serial one while no serial is known).
    CallRecordDb &database();

    // --- from the reply parser ---------------------------------------------------------------
    void smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields);
    void smsReply(std::int16_t card, std::int16_t module, std::int32_t flags, const QStringList &fields);

    // --- the SMS event log ---------------------------------------------------------------------
    // One row of table LOG for a port: the text, the time now, the SIM digit ("0": the whole
    // port). A failure is logged under "halvane.records" and returns false; it never stops the
    // caller (the message it concerns is already stored, or nothing was stored).
    bool log(const QString &text, int port, const QString &sim);

    // The clock of the log rows and of messages that carry no time of their own (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The service centre a send uses when the window's box is empty: "DefaultSmscNumber" of
    // section "SMS" in Setting.xml ("" lets the module use its own).
    static QString defaultSmscNumber();

    // --- the SMS windows ---------------------------------------------------------------------
    // The open window whose caption equals caption, letter case ignored; nullptr when none.
    SmsWindow *FindFormByCaption(const QString &caption) const;
    // The open window of a port; nullptr when none.
    SmsWindow *window(int port) const;
    // Called by the windows as they come and go.
    void addWindow(SmsWindow *w);
    void removeWindow(SmsWindow *w);

signals:
    // A received message went to table SMS for the port.
    void smsStored(int port);
    // The center is going (with the call records): the SMS windows close.
    void closing();

private:
    void statusReply(int port, const QStringList &fields);

    ConsoleCore &core_;
    CallRecords &records_;
    std::unique_ptr<SmsReceipt> receipt_;
    std::vector<QPointer<SmsWindow>> windows_;
};

} // namespace halvane
