/*
 * Holds the ISDN page's values between the gateway's data and the write command. ShowIsdnSetting
 * fills them, the setters change them and emit changed() only on a real difference, and
 * CmdWriteISDN_Click builds one line from them. A code missing from a list's table is kept twice:
 * in values_ as the current choice, and in offered_ so that it can be picked again.
 */
#include "mainwindow/isdnform.h"

#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/transferprompts.h"
#include "model/gatewaydata.h"

namespace halvane {

IsdnForm::IsdnForm(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core) {}

QString IsdnForm::keptEntryText(const QString &code)
{
    return code + QStringLiteral(" (not in list)");
}

QStringList IsdnForm::entriesOf(IsdnList list) const
{
    QStringList out = isdn::entries(list);
    if (!offered_[std::size_t(list)].isEmpty())
        out << keptEntryText(offered_[std::size_t(list)]);
    return out;
}

int IsdnForm::selectedPosition(IsdnList list) const
{
    const IsdnChoice &c = values_[list];
    if (c.index >= 0)
        return c.index;
    // The kept code sits just past the table: with 4 table entries it is position 4.
    if (!c.kept.isEmpty())
        return int(isdn::entries(list).size());
    return -1;
}

void IsdnForm::setChoice(IsdnList list, int position)
{
    // With 4 table entries, positions 0 to 3 store an index and drop the kept text; position 4
    // counts only while a code is offered.
    const int tableSize = int(isdn::entries(list).size());
    const QString &offered = offered_[std::size_t(list)];
    IsdnChoice next;
    if (position >= 0 && position < tableSize)
        next = {position, QString()};
    else if (position == tableSize && !offered.isEmpty())
        next = {-1, offered}; // the kept code stays offered until the next fill
    else
        return;
    if (values_[list] == next)
        return;
    values_[list] = next;
    emit changed();
}

void IsdnForm::setLocalNumber(const QString &text)
{
    if (values_.localNumber == text)
        return;
    values_.localNumber = text;
    emit changed();
}

void IsdnForm::setSubAddress(const QString &text)
{
    if (values_.subAddress == text)
        return;
    values_.subAddress = text;
    emit changed();
}

void IsdnForm::setAlertTimer(const QString &text)
{
    if (values_.alertTimer == text)
        return;
    values_.alertTimer = text;
    emit changed();
}

void IsdnForm::ShowIsdnSetting()
{
    showIsdnSetting(GatewayData.IsdnSetting, values_);
    // offered_ needs its own copy because picking a table entry clears kept in values_. A list
    // whose code was found gets an empty string, which removes the extra entry left by an earlier
    // fill.
    for (int i = 0; i < kIsdnListCount; ++i) {
        const IsdnChoice &c = values_.lists[std::size_t(i)];
        offered_[std::size_t(i)] = c.index < 0 ? c.kept : QString();
    }
    emit changed();
}

void IsdnForm::cmdIsdnRefresh_Click()
{
    startMainRead(core_, {{QStringLiteral("R_ISD"), QStringLiteral("ISDN"), QString()}}, 500);
}

void IsdnForm::CmdWriteISDN_Click()
{
    // A write beside a running transfer would replace its queue half-way.
    if (!transferprompts::mayStart(core_))
        return;
    const QString line = BuildIsdnCommand(values_, false);
    // An empty line means there is no command to send, so no write starts.
    if (line.isEmpty())
        return;
    startWrite(core_, {{line, QStringLiteral("ISDN"), QString()}});
}

} // namespace halvane
