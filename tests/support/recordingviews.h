// Recording windows for the reply parser's tests: a main window, a monitor window and the records
// hooks that write every call they get into one ordered call log, and a console around them
// (manual timers, no link) into which a test feeds lines.
//
//     ParserRig rig;
//     rig.monitor.allSid = true;                        // the monitor's slave-version batch runs
//     QCOMPARE(rig.feed("A_SID11,,,,,,,2.07"), QStringList{"monitor.updateAllSID(11,,,,,,,2.07)"});
//
// A record is logged as its elements up to its last non-empty one, joined by ",". A method named in
// `throwing` (for example "main.setTslPort") throws std::runtime_error after it is logged.
#pragma once

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/hosts.h"
#include "model/gatewaydata.h"
#include "support/manualtimer.h"
#include "support/temphome.h"

#include <QDate>
#include <QSet>
#include <QStringList>
#include <stdexcept>

namespace halvane::test {

struct CallLog {
    QStringList calls;
    QSet<QString> throwing;

    void add(const QString &method, const QString &args)
    {
        calls << method + u'(' + args + u')';
        if (throwing.contains(method))
            throw std::runtime_error("recorded failure");
    }

    // Elements up to the last non-empty one, joined by ",".
    static QString record(const QStringList &arrData)
    {
        qsizetype n = arrData.size();
        while (n > 0 && arrData.at(n - 1).isEmpty())
            --n;
        return QStringList(arrData.mid(0, n)).join(u',');
    }
};

class RecordingMainView : public MainWindowView {
public:
    explicit RecordingMainView(CallLog &log) : log(log) {}

    void setEsnLabel(const QString &text) override { log.add(QStringLiteral("main.lblESN"), text); }
    void setUpdateStatus(const QString &text) override { log.add(QStringLiteral("main.lblUpdateStatus"), text); }
    bool callsPageVisible() const override { return callsVisible; }
    void refreshCallsReport() override { log.add(QStringLiteral("main.refreshCallsReport"), CDRDbPath); }
    void setSystemVersion(const QString &text) override { log.add(QStringLiteral("main.TxtSystemVer"), text); }
    void setDatePicker(const QDate &date) override
    {
        log.add(QStringLiteral("main.dtpDate"), date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    void setWeekdayIndex(int index) override { log.add(QStringLiteral("main.cmbDay"), QString::number(index)); }
    void setTslPort(int port, bool enabled, const QString &bchTag, const QString &bchCaption,
                    const QString &prefix) override
    {
        log.add(QStringLiteral("main.setTslPort"),
                QStringLiteral("%1,%2,%3,%4,%5").arg(port).arg(int(enabled)).arg(bchTag, bchCaption, prefix));
    }
    void setTslChannel(int index, bool enabled, const QString &number) override
    {
        log.add(QStringLiteral("main.setTslChannel"), QStringLiteral("%1,%2,%3").arg(index).arg(int(enabled)).arg(number));
    }
    void setTslAllocation(bool byPrefix, bool staticEnabled, int mode) override
    {
        log.add(QStringLiteral("main.setTslAllocation"),
                QStringLiteral("%1,%2,%3").arg(int(byPrefix)).arg(int(staticEnabled)).arg(mode));
    }

    CallLog &log;
    bool callsVisible = false;
};

class RecordingMonitor : public MonitorView {
public:
    explicit RecordingMonitor(CallLog &log) : log(log) {}

    void UpdateSimStatus(const QString &sKey, const QStringList &arrData) override
    {
        lastRecordSize = int(arrData.size());
        log.add(QStringLiteral("monitor.UpdateSimStatus"), sKey + u'|' + CallLog::record(arrData));
    }
    void showCells(const QStringList &arrData, const QString &sKey) override
    {
        log.add(QStringLiteral("monitor.showCells"), sKey + u'|' + CallLog::record(arrData));
    }
    void UpdateCDMA() override { log.add(QStringLiteral("monitor.UpdateCDMA"), QString()); }
    void updateSTS(const QStringList &arrData) override { log.add(QStringLiteral("monitor.updateSTS"), CallLog::record(arrData)); }
    void updateSTR(const QStringList &arrData) override { log.add(QStringLiteral("monitor.updateSTR"), CallLog::record(arrData)); }
    void updateAllSTR(const QStringList &arrData) override
    {
        log.add(QStringLiteral("monitor.updateAllSTR"), CallLog::record(arrData));
    }
    void updateAllSID(const QStringList &arrData) override
    {
        log.add(QStringLiteral("monitor.updateAllSID"), CallLog::record(arrData));
    }
    void haveSMS(bool vNewValue, const QString &numPort) override
    {
        log.add(QStringLiteral("monitor.haveSMS"), QStringLiteral("%1,%2").arg(int(vNewValue)).arg(numPort));
    }
    bool g_GetAllASR() const override { return allAsr; }
    bool g_GetAllSID() const override { return allSid; }
    void setEsnLabel(const QString &text) override { log.add(QStringLiteral("monitor.lblESN"), text); }
    void setClockLabels(const QString &hour, const QString &minute, const QString &second,
                        const QString &date) override
    {
        log.add(QStringLiteral("monitor.clock"), QStringLiteral("%1:%2:%3 %4").arg(hour, minute, second, date));
    }
    void setSysStatusLabel(const QString &text) override { log.add(QStringLiteral("monitor.lblSYS_Status"), text); }
    void setIsdnStatusLabel(int index, const QString &text) override
    {
        log.add(QStringLiteral("monitor.lblIsdnStatus"), QStringLiteral("%1,%2").arg(index).arg(text));
    }
    // Counted, not logged: every handler that reaches the monitor loads it first.
    void loadHidden() override { ++loads; }

    CallLog &log;
    bool allAsr = false;
    bool allSid = false;
    int loads = 0;
    int lastRecordSize = 0;
};

class RecordingRecords : public RecordsHooks {
public:
    explicit RecordingRecords(CallLog &log) : log(log) {}
    void smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields) override
    {
        log.add(QStringLiteral("records.smsEvent"),
                QStringLiteral("%1%2%3|").arg(card).arg(module).arg(sim) + CallLog::record(fields));
    }

    CallLog &log;
};

// A console without a link whose windows are recorders, in a private home folder;
// acknowledgements are logged as "ack(1)" / "ack(0)".
struct ParserRig {
    TempHome home;
    ManualTimerFactory timers;
    ConsoleCore core;
    CallLog log;
    RecordingMainView main{log};
    RecordingMonitor monitor{log};
    RecordingRecords records{log};

    ParserRig()
    {
        resetQueueState();
        ResetGatewayData();
        core.setMainView(&main);
        core.setMonitor(&monitor);
        core.setRecords(&records);
        core.vars.g_Receiving = kTrue;
        QObject::connect(&core.objSpool, &CSpooling::WriteResult,
                         [this](bool ok) { log.calls << (ok ? QStringLiteral("ack(1)") : QStringLiteral("ack(0)")); });
    }
    ~ParserRig()
    {
        core.setMainView(nullptr);
        core.setMonitor(nullptr);
        core.setRecords(nullptr);
        resetQueueState();
        ResetGatewayData();
    }

    // Runs a received line through the parser; returns the calls it made.
    QStringList feed(const QString &line)
    {
        log.calls.clear();
        core.objSpool.AnalyzeCmd(line, false);
        return log.calls;
    }
    // Runs an accepted write command through the parser as the write queue feeds it back.
    QStringList feedBack(const QString &line)
    {
        log.calls.clear();
        core.objSpool.FeedBackAccepted(line);
        return log.calls;
    }
};

} // namespace halvane::test
