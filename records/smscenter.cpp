/*
 * Passes incoming SMS events and replies on to where they belong and keeps track of the open SMS
 * windows. A reply with the status flags goes to the window of its port, other replies and the
 * events go to the SmsReceipt object, and log rows go to the database that CallRecords supplies.
 * Windows are held through QPointer, so an entry turns null when its window is destroyed, and the
 * lookups skip such entries.
 */
#include "records/smscenter.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/hosts.h"
#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "records/smscommands.h"
#include "records/smsreceipt.h"
#include "records/smswindow.h"

#include <QLoggingCategory>
#include <algorithm>

namespace halvane {

Q_DECLARE_LOGGING_CATEGORY(lcRecords)

namespace {

// The module's SMS status in a reply: the service centre, IMEI, IMSI and module status fields.
constexpr int kSmscField = 3;
constexpr int kImeiField = 4;
constexpr int kImsiField = 5;
constexpr int kStatusField = 10;

} // namespace

// Members are built in the order of their declaration, so receipt_ gets *this before windows_
// exists; the SmsReceipt constructor may keep the reference but must not look up windows through
// it.
SmsCenter::SmsCenter(ConsoleCore &core, CallRecords &records, QObject *parent)
    : QObject(parent), core_(core), records_(records), receipt_(std::make_unique<SmsReceipt>(core, *this))
{
    // The tag of an SMS write lasts as long as that write: an "ERROR#" or a module's send report
    // that comes later must not settle the item of another write.
    connect(&core_, &ConsoleCore::writeRunFinished, this, [] {
        // Only the SMS tag is cleared; an expectation that some other kind of write has set stays
        // in place.
        if (WriteCmds.Expect == kSmsWriteTag)
            WriteCmds.Expect.clear();
    });
}

SmsCenter::~SmsCenter()
{
    // Sent while receipt_ and windows_ still exist, so a window that reacts directly can still
    // call removeWindow.
    emit closing();
}

CallRecordDb &SmsCenter::database()
{
    return records_.database();
}

void SmsCenter::smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields)
{
    receipt_->smsEvent(card, module, sim, fields);
}

void SmsCenter::smsReply(std::int16_t card, std::int16_t module, std::int32_t flags, const QStringList &fields)
{
    const int port = calcNumPort(card, module);
    // All bits of the mask must be set; a reply with only some of them is handled as a message
    // reply.
    if ((flags & kSmsStatusFlags) == kSmsStatusFlags)
        statusReply(port, fields);
    else
        receipt_->messageReply(port, flags, fields);
}

void SmsCenter::statusReply(int port, const QStringList &fields)
{
    // The lookup ignores letter case, so "PORT 7" finds the window captioned "Port 7".
    SmsWindow *w = FindFormByCaption(QStringLiteral("PORT ") + QString::number(port));
    if (!w)
        return; // no window asked for it
    // QStringList::value gives an empty text for an index past the end, so a short reply shows
    // empty fields instead of failing.
    w->setStatusReply(fields.value(kSmscField), fields.value(kImeiField), fields.value(kImsiField),
                      fields.value(kStatusField));
    log(QStringLiteral("Received IMEI/IMSI from the port."), port, QStringLiteral("0"));
}

bool SmsCenter::log(const QString &text, int port, const QString &sim)
{
    CallRecordDb &db = database();
    if (db.insertLog({QString::number(port), sim, text, smsTimeText(now())}))
        return true;
    qCWarning(lcRecords) << "SMS log row of port" << port << "not stored";
    return false;
}

QString SmsCenter::defaultSmscNumber()
{
    SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));
    return settings.get(QStringLiteral("SMS"), QStringLiteral("DefaultSmscNumber"));
}

SmsWindow *SmsCenter::FindFormByCaption(const QString &caption) const
{
    for (const QPointer<SmsWindow> &w : windows_) {
        // The null test is needed because a destroyed window stays in the list as a null entry
        // until the next sweep by removeWindow.
        if (w && w->caption().compare(caption, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

SmsWindow *SmsCenter::window(int port) const
{
    for (const QPointer<SmsWindow> &w : windows_) {
        if (w && w->port() == port)
            return w;
    }
    return nullptr;
}

void SmsCenter::addWindow(SmsWindow *w)
{
    // With nullptr no live window matches, so this call only sweeps out the entries of destroyed
    // windows before the list grows.
    removeWindow(nullptr);
    windows_.emplace_back(w);
}

void SmsCenter::removeWindow(SmsWindow *w)
{
    // Each removal also drops the null entries; a window that is not in the list changes nothing
    // else.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [w](const QPointer<SmsWindow> &p) { return p.isNull() || p.data() == w; }),
                   windows_.end());
}

} // namespace halvane
