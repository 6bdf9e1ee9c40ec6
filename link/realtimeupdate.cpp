// The live-update routine of the reply parser and the field helpers of the reply handlers.

#include "link/realtimeupdate.h"

#include "link/connection.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/linklog.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"

#include <QDate>
#include <stdexcept>

namespace halvane {

namespace {

// Matched against whole elements, so a field that merely contains this text is never taken for the
// marker.
const QString kEndMarker = QStringLiteral("<end>");

// Element i of a record, "" beyond its end.
QString element(const QStringList &arrData, int i)
{
    return i >= 0 && i < arrData.size() ? arrData.at(i) : QString();
}

} // namespace

std::int32_t wholeNumber(const QString &s)
{
    // The range check rests on toInt32, which yields no value for a number outside 32 bits; that
    // becomes an exception, so a caller never stores a clipped number.
    const auto v = text::toInt32(text::val(s));
    if (!v)
        throw std::overflow_error("number out of range");
    return *v;
}

// ---- ReplyFields --------------------------------------------------------------------------------

ReplyFields::ReplyFields(const QStringList &split) : split_(split)
{
    // The end marker is the last "<end>": every element after it is empty.
    const qsizetype marker = split_.lastIndexOf(kEndMarker);
    // With two matches the last one wins: for "a", "<end>", "<end>", "" the marker is element 2,
    // two fields count as carried, and field 1 keeps its text. With no match the whole list counts
    // as carried.
    marked_ = marker >= 0;
    carried_ = int(marked_ ? marker : split_.size());
}

// The result is a reference into this object, or to the shared blank, so it must not be used after
// the ReplyFields is gone.
const QString &ReplyFields::at(int i) const
{
    static const QString blank;
    // The limit is the list's size, not carried_: a handler may ask for a field the reply left out
    // and gets "".
    if (i < 0 || i >= split_.size())
        throw std::out_of_range("field index");
    return marked_ && i == carried_ ? blank : split_.at(i);
}

const QStringList &ReplyFields::record() const
{
    // The copy is blanked, not split_, since at() and carried_ still rely on the marker's place.
    // The result is cached, so the method writes to the object although it is const.
    if (!record_) {
        record_ = split_;
        if (marked_)
            (*record_)[carried_].clear();
    }
    return *record_;
}

MonitorView &monitorOf(ConsoleCore &core)
{
    MonitorView &m = core.monitor();
    m.loadHidden();
    return m;
}

// The comparison is exact: 3, 4 or a fraction such as 1.5 gives "", which allocation() takes as a
// sign to leave the monitor's label alone.
QString allocationModeText(double mode)
{
    if (mode == 0)
        return QStringLiteral("Static allocation of B-channels and Ports");
    if (mode == 1)
        return QStringLiteral("Cyclic allocation of B-channels and Ports");
    if (mode == 2)
        return QStringLiteral("Random allocation of B-channels and Ports");
    if (mode == 5)
        return QStringLiteral("By Prefixes Cyclic allocation of B-channels and Ports");
    if (mode == 6)
        return QStringLiteral("By Prefixes Random allocation of B-channels and Ports");
    return QString();
}

// ---- RealTimeUpdate -----------------------------------------------------------------------------

void RealTimeUpdate::operator()(const QString &sKey, const QStringList &arrData) const
{
    try {
        apply(sKey, arrData);
    } catch (...) {
        // The remaining steps are skipped; the caller goes on.
        logDropped("live update", sKey);
    }
}

// Keys must match exactly, and a record with any other key is ignored without an error or a log
// entry. Exceptions from the branches are left to operator().
void RealTimeUpdate::apply(const QString &sKey, const QStringList &arrData) const
{
    if (sKey == u"CLM" || sKey == u"CLN") {
        monitorOf(*core_).showCells(arrData, sKey);
    } else if (sKey == u"CLK") {
        clock(arrData);
    } else if (sKey == u"BCH") {
        channel(arrData);
    } else if (sKey == u"PRT") {
        port(arrData);
    } else if (sKey == u"ALR" || sKey == u"SYS") {
        monitorOf(*core_).UpdateSimStatus(sKey, arrData);
    } else if (sKey == u"SEL") {
        allocation(arrData);
    }
}

void RealTimeUpdate::clock(const QStringList &arrData) const
{
    ConsoleCore &core = *core_;
    // Fetched before the branch, so the monitor is loaded even when the connection shows the
    // clock.
    MonitorView &monitor = monitorOf(core);

    // The clock labels of both windows: the connection keeps the main window's.
    if (Connection *c = Connection::of(core)) {
        c->showClockReport(arrData);
    } else {
        // The fields are joined as received, day first, as in "05/03/24". The record has no
        // seconds, hence the fixed "00" below.
        const QString dayFirst = element(arrData, 0) + u'/' + element(arrData, 1) + u'/' + element(arrData, 2);
        monitor.setClockLabels(element(arrData, 4), element(arrData, 5), QStringLiteral("00"), dayFirst);
    }

    // The system page's date picker (its weekday list follows the date), only for a date that
    // names a day and month.
    const QString day = element(arrData, 0);
    const QString month = element(arrData, 1);
    // A plain return, not an exception: a clock without a date is no failure, so nothing is logged
    // and the labels set above stand.
    if (text::val(day) == 0 || text::val(month) == 0)
        return;
    // The picker holds a four-digit year: "20" before a year that is not two digits (one digit,
    // three digits, none) makes a year it refuses.
    const std::int32_t year = wholeNumber(QStringLiteral("20") + element(arrData, 2));
    // "24" gives 2024 and passes; "5" gives 205, "124" gives 20124 and a blank gives 20, all
    // refused.
    if (year < 1000 || year > 9999)
        throw std::out_of_range("year");
    // Catches days the month does not have, such as 30 February, before the picker sees them.
    const QDate date(int(year), wholeNumber(month), wholeNumber(day));
    if (!date.isValid())
        throw std::invalid_argument("date");
    core.mainView().setDatePicker(date);
}

void RealTimeUpdate::channel(const QStringList &arrData) const
{
    const std::int32_t n = wholeNumber(element(arrData, 0));
    // Checked before either window is touched, so a bad channel changes nothing. Channels count
    // from 1 and rows from 0: channel 30 is row 29.
    if (n < 1 || n > 30)
        throw std::out_of_range("B-channel row");
    // Only bit 0 counts: 3 means enabled, 2 means disabled.
    const bool enabled = (wholeNumber(element(arrData, 1)) & 1) != 0;
    core_->mainView().setTslChannel(int(n - 1), enabled, element(arrData, 2));
    monitorOf(*core_).UpdateSimStatus(QStringLiteral("BCH"), arrData);
}

void RealTimeUpdate::port(const QStringList &arrData) const
{
    const QString key = element(arrData, 0);
    const double card = text::val(key.mid(0, 1));
    const double module = text::val(key.mid(1, 1));
    // Key "23" is card 2, module 3. The range is tested on the doubles, before the narrowing casts
    // below, so calcNumPort only gets a card and module that exist.
    if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard)
        throw std::out_of_range("port row");
    const int port = calcNumPort(std::int16_t(card), std::int16_t(module));

    const bool enabled = (wholeNumber(element(arrData, 1)) & 1) != 0;
    const QString bch = element(arrData, 2);
    QString caption;
    if (bch == u"31")
        caption = QStringLiteral("RESERVED1");
    else if (bch == u"32")
        caption = QStringLiteral("RESERVED2");
    else
        caption = QStringLiteral("B-ch #") + bch;
    // The main window is updated first; if that throws, the monitor does not get the record
    // either.
    core_->mainView().setTslPort(port, enabled, bch, caption, text::normalized(element(arrData, 3)));
    monitorOf(*core_).UpdateSimStatus(QStringLiteral("PRT"), arrData);
}

void RealTimeUpdate::allocation(const QStringList &arrData) const
{
    ConsoleCore &core = *core_;
    // The main window's choice comes from the model, not from the record, so the new mode must be
    // in GatewayData before this runs. Modes outside 0 to 2, 5 and 6 leave the choice as it was;
    // only the monitor's label below follows the record.
    const double v = text::val(GatewayData.AllocMode);
    if (v >= 0 && v <= 2)
        core.mainView().setTslAllocation(false, true, int(text::roundHalfEven(v)));
    else if (v == 5)
        core.mainView().setTslAllocation(true, false, 1);
    else if (v == 6)
        core.mainView().setTslAllocation(true, false, 2);

    const QString caption = allocationModeText(text::val(element(arrData, 0)));
    if (!caption.isEmpty())
        monitorOf(core).setSysStatusLabel(caption);
}

// ---- installation -------------------------------------------------------------------------------

void installRealTimeUpdate(ReplyParser &p)
{
    // Replaces whatever was installed before. The routine keeps a pointer to the console, which
    // must outlive it.
    p.realTimeUpdate = RealTimeUpdate(p.core());
}

void realTimeUpdate(ReplyParser &p, const QString &sKey, const QStringList &arrData)
{
    // RealTimeUpdate already traps its own failures; this second trap covers any other routine
    // installed in its place. With none installed the call does nothing.
    try {
        if (p.realTimeUpdate)
            p.realTimeUpdate(sKey, arrData);
    } catch (...) {
        // A failing live update never stops the handler.
        logDropped("live update", sKey);
    }
}

} // namespace halvane
