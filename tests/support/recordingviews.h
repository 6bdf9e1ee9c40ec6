// The one fake of each seam between the link and the windows (link/hosts.h) and of the connection
// dialog: recorders that write every call they get into one ordered call log, so a test sees
// what the console did to every window in the order it did it. Also a console around them
// (manual timers, no link) into which a test feeds lines.
//
//     ParserRig rig;
//     rig.monitor.allSid = true;                        // the monitor's slave-version batch runs
//     QCOMPARE(rig.feed("A_SID11,,,,,,,2.07"), QStringList{"monitor.updateAllSID(11,,,,,,,2.07)"});
//
// A call is logged as "<window>.<name>(<arguments>)"; a record is logged as its elements up to its
// last non-empty one, joined by ",". A call named in `throwing` (for example "main.setTslPort")
// throws std::runtime_error after it is logged. The recorders act as the windows would where the
// link depends on it: the main view shows and hides the loading bar it is given and passes the
// rights mask to the connection it is given; the backup sink refuses lines while it is closed.
#pragma once

#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/connectionchoice.h"
#include "link/consolecore.h"
#include "link/coolprogressbar.h"
#include "link/hosts.h"
#include "model/gatewaydata.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/temphome.h"

#include <QDate>
#include <QSet>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

namespace halvane::test {

struct CallLog {
    QStringList calls;
    QSet<QString> throwing;
    // Runs before each call is logged (a test that interleaves events of its own, such as the
    // link's sends) and after it, with the call's name.
    std::function<void()> beforeCall;
    std::function<void(const QString &method)> afterCall;

    void add(const QString &method, const QString &args = QString())
    {
        if (beforeCall)
            beforeCall();
        calls << method + u'(' + args + u')';
        if (afterCall)
            afterCall(method);
        if (throwing.contains(method))
            throw std::runtime_error("recorded failure");
    }

    // The calls of one method ("main.ShowData"), in order.
    QStringList of(const QString &method) const
    {
        QStringList out;
        const QString head = method + u'(';
        for (const QString &c : calls) {
            if (c.startsWith(head))
                out << c;
        }
        return out;
    }
    // Every call but those of one method.
    QStringList without(const QString &method) const
    {
        QStringList out;
        const QString head = method + u'(';
        for (const QString &c : calls) {
            if (!c.startsWith(head))
                out << c;
        }
        return out;
    }
    // The arguments of the last call of a method; a null text when it was never called.
    QString lastArgs(const QString &method) const
    {
        const QStringList mine = of(method);
        if (mine.isEmpty())
            return QString();
        const QString &c = mine.last();
        return c.mid(method.size() + 1, c.size() - method.size() - 2);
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

    void FormEnableProgress(bool value) override
    {
        if (loadingBar)
            loadingBar->setVisible(!value);
        log.add(QStringLiteral("main.FormEnableProgress"), QString::number(int(value)));
    }
    // The first three key digits (card, module, SIM; or the group number and slot).
    void ShowData(const QString &sKey, const std::vector<std::int16_t> &andx) override
    {
        QStringList digits;
        for (std::size_t i = 0; i < 3; ++i)
            digits << QString::number(i < andx.size() ? andx[i] : 0);
        log.add(QStringLiteral("main.ShowData"), sKey + u'|' + digits.join(u','));
    }
    void ShowIsdnSetting() override { log.add(QStringLiteral("main.ShowIsdnSetting")); }
    void InitTime() override { log.add(QStringLiteral("main.InitTime")); }
    void ShowTslSettings() override { log.add(QStringLiteral("main.ShowTslSettings")); }
    void ApplyFeatureMask() override
    {
        log.add(QStringLiteral("main.ApplyFeatureMask"), GatewayData.FeatureMask);
        if (connection)
            connection->ApplyFeatureMask();
    }
    void setToolbarButtonCaption(const QString &key, const QString &caption) override
    {
        captions[key] = caption;
        log.add(QStringLiteral("main.setToolbarButtonCaption"), key + u',' + caption);
    }
    void setToolbarButtonEnable(const QString &key, bool enable) override
    {
        log.add(QStringLiteral("main.setToolbarButtonEnable"), key + u',' + QString::number(int(enable)));
    }
    void setEsnLabel(const QString &text) override { log.add(QStringLiteral("main.lblESN"), text); }
    void setUpdateStatus(const QString &text) override { log.add(QStringLiteral("main.lblUpdateStatus"), text); }
    bool callsPageVisible() const override { return callsVisible; }
    void refreshCallsReport() override { log.add(QStringLiteral("main.refreshCallsReport"), CDRDbPath); }
    void setCaption(const QString &caption) override
    {
        title = caption;
        log.add(QStringLiteral("main.setCaption"), caption);
    }
    QString caption() const override { return title; }
    void setSystemVersion(const QString &text) override { log.add(QStringLiteral("main.TxtSystemVer"), text); }
    void setDatePicker(const QDate &date) override
    {
        log.add(QStringLiteral("main.dtpDate"), date.toString(QStringLiteral("yyyy-MM-dd")));
    }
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
    // The window's caption as it would show now.
    QString title = QStringLiteral("before");
    // The toolbar captions as the window would show them now.
    QHash<QString, QString> captions;
    // Shown while a read runs, as the window's loading bar (the parser takes replies as answers
    // only then); null: nothing is shown.
    CoolProgressBar *loadingBar = nullptr;
    // Receives the rights mask, as the window's ApplyFeatureMask passes it on; null: nobody.
    Connection *connection = nullptr;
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
    bool g_MON() const override { return mon; }
    void setG_MON(bool on) override { mon = on; }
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
    void dialerEndProgress() override { log.add(QStringLiteral("monitor.dialerEndProgress")); }
    // Counted, not logged: every handler that reaches the monitor loads it first.
    void loadHidden() override { ++loads; }
    // Counted, not logged: the connection's word that the link opened or closed.
    void linkChanged() override { ++linkChanges; }

    CallLog &log;
    bool allAsr = false;
    bool allSid = false;
    bool mon = false;
    int loads = 0;
    int linkChanges = 0;
    int lastRecordSize = 0;
};

class RecordingRecords : public RecordsHooks {
public:
    explicit RecordingRecords(CallLog &log) : log(log) {}
    void hashLine(const QString &line, const QString &marker) override
    {
        log.add(QStringLiteral("records.hashLine"), marker + u'|' + line);
    }
    void smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields) override
    {
        log.add(QStringLiteral("records.smsEvent"),
                QStringLiteral("%1%2%3|").arg(card).arg(module).arg(sim) + CallLog::record(fields));
    }
    void smsReply(std::int16_t card, std::int16_t module, std::int32_t flags, const QStringList &fields) override
    {
        log.add(QStringLiteral("records.smsReply"),
                QStringLiteral("%1%2|%3|").arg(card).arg(module).arg(flags) + CallLog::record(fields));
    }

    CallLog &log;
};

class RecordingConnection : public ConnectionControl {
public:
    explicit RecordingConnection(CallLog &log) : log(log) {}
    void ConnectChange(const QString &sKey, bool fShowDialog) override
    {
        log.add(QStringLiteral("connection.ConnectChange"), sKey + u',' + QString::number(int(fShowDialog)));
    }
    void RecievingChange() override { log.add(QStringLiteral("connection.RecievingChange")); }
    void StartLogin(const QString &sKey, const QString &sRespons, const QString &sText, std::int32_t nTime) override
    {
        log.add(QStringLiteral("connection.StartLogin"),
                QStringLiteral("%1|%2|%3|%4").arg(sKey, sRespons, sText).arg(nTime));
    }
    bool connectionOpen() const override { return open; }
    bool awaitsLoginReply() const override { return loggingIn; }

    CallLog &log;
    bool open = false;
    bool loggingIn = false; // the login waits for its rights reply
};

class RecordingForward : public ForwardSink {
public:
    explicit RecordingForward(CallLog &log) : log(log) {}
    bool isConnected() const override { return connected; }
    void sendLine(const QString &line) override { log.add(QStringLiteral("forward.sendLine"), line); }

    CallLog &log;
    bool connected = false;
};

class RecordingBackup : public BackupSink {
public:
    explicit RecordingBackup(CallLog &log) : log(log) {}
    bool isOpen() const override { return open; }
    void writeLine(const QString &line) override
    {
        if (!open)
            throw std::runtime_error("backup file not open");
        log.add(QStringLiteral("backup.writeLine"), line);
    }
    void complete() override { log.add(QStringLiteral("backup.complete")); }
    void close() override
    {
        open = false;
        log.add(QStringLiteral("backup.close"));
    }
    void setProgress(int value) override { log.add(QStringLiteral("backup.setProgress"), QString::number(value)); }

    CallLog &log;
    bool open = false;
};

// The connection dialog: answers each show from a queue of choices, then as if closed ("ERR").
class ScriptedDialog : public ConnectionDialogSeam {
public:
    ConnectionChoice show() override
    {
        ++shown;
        if (whileOpen)
            whileOpen();
        if (choices.empty())
            return repeat ? *repeat : ConnectionChoice{};
        ConnectionChoice c = choices.front();
        choices.pop_front();
        return c;
    }
    void saveHistories() override { ++saved; }

    // Queues one answer; always(c) answers every show with c once the queue is empty.
    ScriptedDialog &answer(const ConnectionChoice &c)
    {
        choices.push_back(c);
        return *this;
    }
    ScriptedDialog &always(const ConnectionChoice &c)
    {
        repeat = c;
        return *this;
    }

    std::deque<ConnectionChoice> choices;
    std::optional<ConnectionChoice> repeat;
    // Runs while the dialog is open (the nested event loop of a modal dialog).
    std::function<void()> whileOpen;
    int shown = 0;
    int saved = 0;
};

// A console without a link whose windows are recorders, in a private home folder;
// acknowledgements are logged as "ack(1)" / "ack(0)".
struct ParserRig {
    ProgramState state;
    TempHome home;
    ManualTimerFactory timers;
    ConsoleCore core;
    CallLog log;
    RecordingMainView main{log};
    RecordingMonitor monitor{log};
    RecordingRecords records{log};

    ParserRig()
    {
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
