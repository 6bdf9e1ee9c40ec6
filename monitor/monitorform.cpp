/*
 * Ties the console core to the parts of the monitor window: the constructor builds them and wires
 * their signals, then replies arrive through the MonitorView calls and go on to the interpreter, a
 * panel or the model's header. Calls that deliver something to display load the window first, so
 * an early reply meets cells already reset. Timers and the core's progress bar drive the call
 * total, the animations and the panels' waits. Loading and showing are separate states, kept in
 * loaded_ and shown_ and passed to the widget by signals. A reset of the gateway data unloads the
 * window.
 */
#include "monitor/monitorform.h"

#include "controls/ticktimer.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "model/textrules.h"
#include "monitor/cellinfo.h"
#include "monitor/lastcalls.h"
#include "monitor/monitormodel.h"
#include "monitor/portactions.h"
#include "monitor/statistics.h"
#include "monitor/statusinterpreter.h"
#include "monitor/timetablechart.h"

namespace halvane {

namespace {

constexpr int kTotalCounterMs = 1000;
constexpr int kAnimationMs = 200;

// The numeric value of a text to the nearest whole number, 0 when it does not fit.
std::int64_t wholeOf(const QString &s)
{
    const auto v = text::toInt32(text::val(s));
    return v ? *v : 0;
}

} // namespace

MonitorForm::MonitorForm(ConsoleCore &core, QObject *parent)
    : QObject(parent), core_(core), colours_(CellColours::defaults()), model_(std::make_unique<MonitorModel>())
{
    // The order matters: the model and both panels must exist before the objects that are handed
    // references to them. The members are declared in the same order, so PortActions is destroyed
    // before the panels it was given.
    interpreter_ = std::make_unique<StatusInterpreter>(*model_, colours_);
    cellInfo_ = std::make_unique<CellInfoPanel>(core_);
    statistics_ = std::make_unique<StatisticsPanel>(core_);
    actions_ = std::make_unique<PortActions>(core_, *model_, *cellInfo_, *statistics_);
    chart_ = std::make_unique<TimeTableChart>();
    // rights_ starts false, so the actions stay disabled until setRightsEnabled(true).
    statistics_->actionsEnabled = rights_;
    actions_->actionsEnabled = rights_;

    interpreter_->saveLastCall = [](const QString &numPort, const QString &sNum) {
        lastcalls::SAVE_LastCalls(numPort, sNum);
    };
    // Read from the core's panel at each call, so the interpreter gets the time shown at that
    // moment.
    interpreter_->statusTime = [this] { return core_.ucProgress.getPanelText(QStringLiteral("time")); };

    totalTimer_ = makeTimer();
    totalTimer_->setInterval(kTotalCounterMs);
    connect(totalTimer_.get(), &TickTimer::tick, this, &MonitorForm::tmrTotalCounter_Timer);
    for (int i = 0; i < 32; ++i) {
        auto &t = animationTimers_[std::size_t(i)];
        t = makeTimer();
        t->setInterval(kAnimationMs);
        // A copy for each turn of the loop: the lambda keeps its own port number, 1 for i = 0 up
        // to 32 for i = 31.
        const int port = i + 1;
        connect(t.get(), &TickTimer::tick, this, [this, port] { interpreter_->animationTick(port); });
    }
    // The timers follow the cell's animating flag: when an edit changes it, the model raises this
    // signal and the timer of that port starts or stops.
    connect(model_.get(), &MonitorModel::animationChanged, this, [this](int n, bool running) {
        TickTimer &t = animationTimer(n);
        if (running)
            t.start();
        else
            t.stop();
    });

    connect(&core_.monitorBar, &CoolProgressBar::progressTime, this, &MonitorForm::progressTime);
    connect(&core_.monitorBar, &CoolProgressBar::progressTimeEnd, this, &MonitorForm::progressTimeEnd);
    // The chart: its "Get Data" is the panel's SIM-settings batch, and every end of a batch draws
    // the chosen day again.
    connect(chart_.get(), &TimeTableChart::getDataRequested, this, [this] { statistics_->cmdGetASRSimData_Click(); });
    // The chart draws before the signal goes out, so receivers find it already redrawn.
    connect(statistics_.get(), &StatisticsPanel::chartRedrawRequested, this, [this] {
        chart_->cmdASRefresh_Click();
        emit chartRedrawRequested();
    });
    connect(actions_.get(), &PortActions::dialerRequested, this, &MonitorForm::dialerRequested);
    connect(actions_.get(), &PortActions::smsWindowRequested, this, &MonitorForm::openPortSMS);

    // A new connection empties the gateway data: the opening reads run again at the next "sim"
    // key, and the window is unloaded.
    resetToken_ = onGatewayDataReset([this] {
        // Cleared here and not in unload(), which returns early when the window is not loaded; the
        // flag must fall in that case too.
        mon_ = false;
        unload();
    });
}

MonitorForm::~MonitorForm()
{
    // The handler captures this, so it has to go before the form does. The bar is cut off next, so
    // that ending a running batch cannot call back into a form being destroyed.
    removeGatewayDataResetHandler(resetToken_);
    disconnect(&core_.monitorBar, nullptr, this, nullptr);
    if (statistics_)
        statistics_->endIfRunning();
}

void MonitorForm::ensureLoaded()
{
    if (!loaded_)
        load();
}

void MonitorForm::load()
{
    SmsSeq = 0;
    {
        // The colours are read before the model is reset, because the reset fills the cells with
        // the NotActive colour.
        SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));
        colours_ = CellColours::load(settings);
    }
    model_->reset(colours_.colour(CellColours::NotActive));
    // The reset clears the animating flags without raising animationChanged, so the timers have to
    // be stopped directly.
    for (auto &t : animationTimers_)
        t->stop();
    cellInfo_->reset();
    statistics_->reset();
    core_.monitorBar.setVisible(false);
    // The chart set up afresh (its colours read again), Monday pressed as the operator would.
    chart_->initStatisticsTab();
    chart_->cmdDay_MouseDown(TimeTableChart::kMonday);
    totalTimer_->start();
    // Set before the signal: a receiver that calls back into the form finds it loaded and does not
    // start a second load.
    loaded_ = true;
    emit loadedChanged(true);
}

void MonitorForm::unload()
{
    if (!loaded_)
        return;
    // The model is left as it is; its old contents are replaced by the reset in the next load().
    statistics_->endIfRunning();
    cellInfo_->close();
    totalTimer_->stop();
    for (auto &t : animationTimers_)
        t->stop();
    loaded_ = false;
    if (shown_) {
        shown_ = false;
        emit visibilityRequested(false);
    }
    emit dialerHideRequested();
    emit loadedChanged(false);
}

void MonitorForm::show()
{
    // Loading comes first, so the widget is asked to appear only once the cells are set up. The
    // request is sent even when the window is already shown.
    ensureLoaded();
    shown_ = true;
    emit visibilityRequested(true);
}

void MonitorForm::hide()
{
    // Only visibility changes here: the window stays loaded, its timers run on and events still
    // update the cells.
    if (!shown_)
        return;
    shown_ = false;
    emit visibilityRequested(false);
}

void MonitorForm::closeBox()
{
    cellInfo_->close();
    emit dialerHideRequested();
    hide();
}

void MonitorForm::setColours(const CellColours &c)
{
    // Held in memory only: the next load() reads the colours from Setting.xml again. Cells already
    // painted keep their background.
    colours_ = c;
}

void MonitorForm::setRightsEnabled(bool on)
{
    // Kept apart from the loaded state: load() and unload() leave the rights as they are.
    rights_ = on;
    actions_->actionsEnabled = on;
    statistics_->actionsEnabled = on;
    emit rightsChanged(on);
}

void MonitorForm::tmrTotalCounter_Timer()
{
    // Minutes and seconds are summed separately and the carry is made once at the end. Cells with
    // 3:50 and 4:30 give 7 minutes and 80 seconds, shown as "8 :20".
    std::int64_t seconds = 0;
    std::int64_t minutes = 0;
    for (int n = 1; n <= MonitorModel::kPorts; ++n) {
        const QString &limit = model_->cell(n).limit;
        seconds += wholeOf(limit.right(2));
        // The last eight characters are five for the minutes, one separator and two for the
        // seconds. The initial "Count:" has six, so from is -2 and no minutes are taken.
        const qsizetype from = limit.size() - 8;
        if (from >= 0)
            minutes += wholeOf(limit.mid(from, 5));
    }
    MonitorHeader h = model_->header();
    h.totalCounter = QString::number(minutes + seconds / 60) + QStringLiteral(" :")
                     + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // A total equal to the last one raises no headerChanged, so idle ticks cause no repaint.
    model_->setHeader(h);
}

void MonitorForm::cmdDTMF_Click()
{
    emit dialerRequested(0);
}

void MonitorForm::openPortSMS(int n)
{
    // Other port numbers are ignored quietly, where the model's cell() would throw.
    if (n < 1 || n > MonitorModel::kPorts)
        return;
    emit smsWindowRequested(n);
}

void MonitorForm::progressTime(int code, int /*value*/)
{
    // Code 2 (the status refresh) is stepped by the console core; code 3 is the panel's batch.
    if (code == 3)
        statistics_->progressTime();
}

void MonitorForm::progressTimeEnd(int code)
{
    // Codes 0 and 1 are the waits of the cell-information panel. Whatever its next step throws is
    // caught here, because an exception must not leave a slot through Qt's signal delivery.
    if (code == 0 || code == 1) {
        try {
            cellInfo_->waitEnded(code);
        } catch (...) {
            // A panel tag that names no port: the wait ends without a next step.
            logDropped("cell information step", code == 0 ? QStringLiteral("R_CLM") : QStringLiteral("R_CLN"));
        }
    }
}

// ---- MonitorView ------------------------------------------------------------------------------------

void MonitorForm::UpdateSimStatus(const QString &sKey, const QStringList &arrData)
{
    // Loading has to come before the event is applied: a load afterwards would reset the model and
    // lose what the event had set.
    ensureLoaded();
    interpreter_->UpdateSimStatus(sKey, arrData);
}

void MonitorForm::showCells(const QStringList &arrData, const QString &sKey)
{
    ensureLoaded();
    cellInfo_->showCells(arrData, sKey);
}

void MonitorForm::UpdateCDMA()
{
    ensureLoaded();
    interpreter_->UpdateCDMA();
}

void MonitorForm::updateSTS(const QStringList &arrData)
{
    ensureLoaded();
    interpreter_->updateSTS(arrData);
}

void MonitorForm::updateSTR(const QStringList &arrData)
{
    ensureLoaded();
    statistics_->updateSTR(arrData);
}

void MonitorForm::updateAllSTR(const QStringList &arrData)
{
    ensureLoaded();
    statistics_->updateAllSTR(arrData);
}

void MonitorForm::updateAllSID(const QStringList &arrData)
{
    ensureLoaded();
    statistics_->updateAllSID(arrData);
}

void MonitorForm::haveSMS(bool vNewValue, const QString &numPort)
{
    ensureLoaded();
    interpreter_->haveSMS(vNewValue, numPort);
}

// Asks the panel without loading the window, as g_GetAllSID does too.
bool MonitorForm::g_GetAllASR() const
{
    return statistics_->g_GetAllASR();
}

bool MonitorForm::g_GetAllSID() const
{
    return statistics_->g_GetAllSID();
}

void MonitorForm::setEsnLabel(const QString &text)
{
    // The header is changed as a whole: copy it, set the field, hand it back. setHeader compares
    // the two, so a repeated text raises no signal.
    ensureLoaded();
    MonitorHeader h = model_->header();
    h.esn = text;
    model_->setHeader(h);
}

void MonitorForm::setClockLabels(const QString &hour, const QString &minute, const QString &second, const QString &date)
{
    ensureLoaded();
    // The four texts go into one copy, so a clock update raises headerChanged at most once.
    MonitorHeader h = model_->header();
    h.hour = hour;
    h.minute = minute;
    h.second = second;
    h.date = date;
    model_->setHeader(h);
}

void MonitorForm::setSysStatusLabel(const QString &text)
{
    ensureLoaded();
    MonitorHeader h = model_->header();
    h.sysStatus = text;
    model_->setHeader(h);
}

void MonitorForm::setIsdnStatusLabel(int index, const QString &text)
{
    ensureLoaded();
    // isdn has five entries; an index outside 0 to 4 is dropped before it could reach past the
    // array.
    if (index < 0 || index > 4)
        return;
    MonitorHeader h = model_->header();
    h.isdn[std::size_t(index)] = text;
    model_->setHeader(h);
}

void MonitorForm::dialerEndProgress()
{
    // Passed on without loading the window, since no cell or label is touched.
    emit dialerEndProgressRequested();
}

void MonitorForm::loadHidden()
{
    // Loads without a visibility request, so the window collects events before it is first shown.
    ensureLoaded();
}

} // namespace halvane
