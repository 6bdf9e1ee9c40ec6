// MonitorForm: the logic of the gateway monitor window (frmSimStatus, "Gateway Monitor"), the
// MonitorView the reply parser reaches. It owns the window's model, the status-event interpreter,
// the port actions, the cell-information panel, the statistics panel and the window's timers (the
// one-second total of call minutes and each cell's registration animation), and keeps the window's
// life: loaded hidden at start-up or by its first use, shown by the main window's "sim" key,
// hidden by "Hide" or the close box, unloaded at each new connection (the data-model reset).
// The widget (monitor/ui/frmsimstatus.h) draws it and calls its handlers.
//
// The time-table chart of the statistics panel (TimeTableChart, monitor/timetablechart.h) is the
// form's too: set up and drawn for Monday at every load, its "Get Data" starts the panel's
// SIM-settings batch, and every end of a batch draws it again. The dialler (zDial) is a widget the
// window hosts; the form reaches it only through its signals: dialerRequested,
// dialerHideRequested, dialerEndProgressRequested. A port's SMS window is asked for with
// smsWindowRequested; the main window opens it (it holds the call records).
#pragma once

#include "link/hosts.h"
#include "monitor/cellcolours.h"

#include <QObject>

#include <array>
#include <memory>

namespace halvane {

class CellInfoPanel;
class ConsoleCore;
class MonitorModel;
class PortActions;
class StatisticsPanel;
class StatusInterpreter;
class TickTimer;
class TimeTableChart;

class MonitorForm : public QObject, public MonitorView {
    Q_OBJECT
public:
    explicit MonitorForm(ConsoleCore &core, QObject *parent = nullptr);
    ~MonitorForm() override;

    ConsoleCore &core() { return core_; }
    MonitorModel &model() { return *model_; }
    StatusInterpreter &interpreter() { return *interpreter_; }
    PortActions &actions() { return *actions_; }
    CellInfoPanel &cellInfo() { return *cellInfo_; }
    StatisticsPanel &statistics() { return *statistics_; }
    TimeTableChart &chart() { return *chart_; }

    // --- life of the window ------------------------------------------------------------------------
    bool isLoaded() const { return loaded_; }
    // The window's load: SmsSeq 0, the colours read, every cell and row as at load, the bar and
    // the panels hidden, the total-minutes timer started.
    void load();
    // The window unloaded: timers stopped, a running batch ended, hidden. The next use loads it.
    void unload();
    // Shown (loaded first when needed) / hidden by "Hide"; the cells keep their state.
    void show();
    void hide();
    bool isShown() const { return shown_; }
    // The close box: the cell-information panel and the dialler hidden, the window hidden, the
    // close refused.
    void closeBox();

    // --- colours -----------------------------------------------------------------------------------
    const CellColours &colours() const { return colours_; }
    // The legend's Save: the colours the next painted cells take.
    void setColours(const CellColours &c);

    // --- rights ------------------------------------------------------------------------------------
    // The monitor's actions on the gateway follow the login's rights, like the main window's pages.
    void setRightsEnabled(bool on);
    bool rightsEnabled() const { return rights_; }

    // --- timers ------------------------------------------------------------------------------------
    // tmrTotalCounter: the total of the cells' call-time counters into lblTotalCounter.
    void tmrTotalCounter_Timer();
    TickTimer &totalCounterTimer() { return *totalTimer_; }
    TickTimer &animationTimer(int port) { return *animationTimers_.at(std::size_t(port - 1)); }

    // --- window buttons that only reach the form ---------------------------------------------------
    // "DTMF Dialer": the dialler shown with the port it last had.
    void cmdDTMF_Click();
    // The port menu's "SMS..." and a click on a cell's new-message picture: the SMS window of
    // port n (1 to 32) is asked for.
    void openPortSMS(int n);

    // --- MonitorView -------------------------------------------------------------------------------
    void UpdateSimStatus(const QString &sKey, const QStringList &arrData) override;
    void showCells(const QStringList &arrData, const QString &sKey) override;
    void UpdateCDMA() override;
    void updateSTS(const QStringList &arrData) override;
    void updateSTR(const QStringList &arrData) override;
    void updateAllSTR(const QStringList &arrData) override;
    void updateAllSID(const QStringList &arrData) override;
    void haveSMS(bool vNewValue, const QString &numPort) override;
    bool g_GetAllASR() const override;
    bool g_GetAllSID() const override;
    bool g_MON() const override { return mon_; }
    void setG_MON(bool on) override { mon_ = on; }
    void setEsnLabel(const QString &text) override;
    void setClockLabels(const QString &hour, const QString &minute, const QString &second,
                        const QString &date) override;
    void setSysStatusLabel(const QString &text) override;
    void setIsdnStatusLabel(int index, const QString &text) override;
    void dialerEndProgress() override;
    void loadHidden() override;
    void linkChanged() override { emit linkStateChanged(); }

signals:
    // The window is to be shown (true) or hidden (false).
    void visibilityRequested(bool shown);
    // The window was loaded (true: every part as at load) or unloaded (false).
    void loadedChanged(bool loaded);
    void rightsChanged(bool enabled);
    // --- the hosted dialler and chart ---
    // Show the dialler for a port 1 to 32 (SelectPort), or with the port it last had (0).
    void dialerRequested(int port);
    void dialerHideRequested();
    // The parser's "A_TGN": the dialler's EndProgress_AfterClick.
    void dialerEndProgressRequested();
    // The connection opened or closed the link: the dialler follows it (DtmfDialler::linkChanged).
    void linkStateChanged();
    // The chart draws the chosen day again (cmdASRefresh_Click; the form's chart has done so).
    void chartRedrawRequested();
    // The SMS window of port n (1 to 32) is to be shown: the open one, else a new one.
    void smsWindowRequested(int port);

private:
    void ensureLoaded();
    void progressTime(int code, int value);
    void progressTimeEnd(int code);

    ConsoleCore &core_;
    CellColours colours_;
    std::unique_ptr<MonitorModel> model_;
    std::unique_ptr<StatusInterpreter> interpreter_;
    std::unique_ptr<CellInfoPanel> cellInfo_;
    std::unique_ptr<StatisticsPanel> statistics_;
    std::unique_ptr<PortActions> actions_;
    std::unique_ptr<TimeTableChart> chart_;
    std::unique_ptr<TickTimer> totalTimer_;
    std::array<std::unique_ptr<TickTimer>, 32> animationTimers_;
    int resetToken_ = 0;
    bool loaded_ = false;
    bool shown_ = false;
    bool mon_ = false;
    bool rights_ = false;
};

} // namespace halvane
