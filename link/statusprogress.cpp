/*
 * Holds the state of the status bar and moves it on by timers. StartProgress stops the pacing
 * timers, sets panels, lamps and range for a key and, for a wait or a write batch, starts the
 * timer that paces it. onStatusTick then raises value_ by one per tick and reports the step by
 * signal, until the wait or batch ends. EndProgress puts the bar back to its minimum, and the
 * pause picture stops and restarts the timer at g_PROG_MOD. The tags in tags_ tell these apart:
 * empty is ready to pause, "P" is paused and "S" is ended.
 */
#include "link/statusprogress.h"

#include "link/cmdqueue.h"
#include "link/coolprogressbar.h"
#include "model/textrules.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace halvane {

namespace {

constexpr int kAnimationFrames = 4;
constexpr int kAnimateInterval = 500;
constexpr int kServerBlinkInterval = 500;
constexpr int kConnectWaitInterval = 1000;

// Panel indexes.
constexpr int kConnect = 0;
constexpr int kTime = 1;
constexpr int kReady = 2;

// The order must match the panel indexes above, because panelIndex returns a position in this list
// and the callers use it on panels_ and toolTips_.
const char *const kPanelKeys[StatusProgress::kPanelCount] = {"connect", "time", "ready", "progres"};

// g_FILE_LOAD of a write-family key, or -1 for any other key.
int fileLoadOf(const QString &key)
{
    // The position of a key is its g_FILE_LOAD code, so the order must follow the FileLoad enum:
    // "backup" stands at 2, which is LoadBackup. The bound of the loop has to grow with the list.
    static const char *const keys[] = {"write", "file", "backup", "bcch", "wait", "server", "start"};
    for (int i = 0; i < 7; ++i)
        if (key == QLatin1String(keys[i]))
            return i;
    return -1;
}

// Guards each use of a caller's number as an index into timers_ and tags_. g_PROG_MOD needs it
// too, since it is public and a write batch sets it to whatever writeMode holds.
bool validTimer(std::int32_t n) { return n >= 0 && n < 8; }

// The percentage of value in max as the "ready" panel shows it ("33%"), and its whole part.
double percentOf(int value, int max) { return max > 0 ? value * 100.0 / max : 0.0; }
QString percentText(double pct)
{
    return QString::number(static_cast<long long>(text::roundHalfEven(pct))) + QLatin1Char('%');
}

} // namespace

StatusProgress::StatusProgress(QObject *parent) : QObject(parent)
{
    // All eight timers exist, even those whose tick does nothing, so an index that passes
    // validTimer never meets a null pointer. The lambda takes n by value because the loop variable
    // is gone when a tick arrives.
    for (int n = 0; n < 8; ++n) {
        timers_[n] = makeTimer();
        connect(timers_[n].get(), &TickTimer::tick, this, [this, n] { onStatusTick(n); });
    }
    server_ = makeTimer();
    server_->setInterval(kServerBlinkInterval);
    connect(server_.get(), &TickTimer::tick, this, &StatusProgress::onServerTick);
    animate_ = makeTimer();
    animate_->setInterval(kAnimateInterval);
    connect(animate_.get(), &TickTimer::tick, this, &StatusProgress::onAnimateTick);

    panels_[kConnect] = {QStringLiteral("Disconnected"), PanelPicture::Disconnected};
    panels_[kTime] = {QStringLiteral("Time"), PanelPicture::None};
    panels_[kReady] = {QStringLiteral("Ready"), PanelPicture::None};
    panels_[3] = {QString(), PanelPicture::None};
    SetTimeOut();
}

StatusProgress::~StatusProgress() = default;

QString StatusProgress::panelKey(int i) const
{
    return (i >= 0 && i < kPanelCount) ? QString::fromLatin1(kPanelKeys[i]) : QString();
}

int StatusProgress::panelIndex(const QString &key) const
{
    for (int i = 0; i < kPanelCount; ++i)
        if (key == QLatin1String(kPanelKeys[i]))
            return i;
    return -1;
}

void StatusProgress::setPausedBars(CoolProgressBar *cdrBar, CoolProgressBar *monitorBar)
{
    cdrBar_ = cdrBar;
    monitorBar_ = monitorBar;
}

void StatusProgress::setWritePosition(int pos)
{
    // pos is a step from the present value, not a position: at 10 of 20, a pos of 5 gives 15 and a
    // pos of 11 changes nothing. The sum is made in long long so that a large pos cannot overflow
    // int.
    const long long v = static_cast<long long>(value_) + pos;
    if (v < minimum() || v > max_)
        return; // outside the bar's range: the value stays
    value_ = static_cast<int>(v);
    emit changed();
}

void StatusProgress::setProgresIndex(int v)
{
    if (v < minimum() || v > max_)
        return;
    value_ = v;
    emit changed();
}

void StatusProgress::stopAllTimers()
{
    // Ends the lamp blinking of StartServer as well. The animation timer is left out, so
    // StartProgress starts or stops it for each key.
    server_->stop();
    for (auto &t : timers_)
        t->stop();
}

void StatusProgress::resumePausedBars()
{
    if (!barsPaused_)
        return;
    // Cleared before the bars are called, so a nested call finds nothing left to resume.
    barsPaused_ = false;
    if (cdrBar_)
        cdrBar_->PauseProgress(false);
    if (monitorBar_)
        monitorBar_->PauseProgress(false);
}

void StatusProgress::StartProgress(const QString &sKey, int pCount, std::int32_t writeMode,
                                   std::int32_t pTimeToWrite)
{
    stopAllTimers();
    // Back to the percentage range before the key is looked at, since a write batch may have left
    // another maximum. After a batch of 250 that stood at 180, the value is cut to 100.
    max_ = 100;
    if (value_ > max_)
        value_ = max_;

    auto startAnimation = [this] {
        frame_ = 0;
        panels_[kReady].picture = PanelPicture::Animation;
        animate_->start();
    };

    const int fileLoad = fileLoadOf(sKey);
    if (sKey == QLatin1String("connecting")) {
        g_PROG_MOD = 0;
        // One tick a second from 0 makes the connect wait end on its 100th tick, after about 100
        // seconds.
        timers_[0]->setInterval(kConnectWaitInterval);
        timers_[0]->start();
        value_ = minimum();
        panels_[kConnect].text = QStringLiteral("Connecting...");
        imOK_ = Lamp::Dark;
        imWorking_ = Lamp::Busy;
        startAnimation();
    } else if (sKey == QLatin1String("connected")) {
        value_ = minimum();
        panels_[kConnect] = {QStringLiteral("Connected        "), PanelPicture::Connected};
        panels_[kReady] = {QString(), PanelPicture::Empty};
        imOK_ = Lamp::Connected;
        imWorking_ = Lamp::Dark;
        animate_->stop();
    } else if (sKey == QLatin1String("receive")) {
        g_PROG_MOD = 2;
        timers_[2]->setInterval(tRec_);
        timers_[2]->start();
        value_ = minimum();
        panels_[kConnect].text = QStringLiteral("Waiting for Data...");
        startAnimation();
    } else if (sKey == QLatin1String("disconnect")) {
        value_ = minimum();
        panels_[kConnect] = {QStringLiteral("Disconnected"), PanelPicture::Disconnected};
        panels_[kReady] = {QString(), PanelPicture::Empty};
        panels_[kTime].text.clear();
        imOK_ = Lamp::Dark;
        imWorking_ = Lamp::Busy;
        animate_->stop();
        // The link is gone: a write batch that paused the other bars is over.
        resumePausedBars();
    } else if (fileLoad >= 0) {
        // The bar's maximum must exceed its minimum: a count of 0 (or less) starts nothing.
        if (pCount <= minimum()) {
            // The pacing timers are already stopped and the maximum is 100 again, but g_PROG_MOD,
            // the tags and the paused bars stay as they were.
            emit changed();
            return;
        }
        // Timer 3 paces the batch whatever writeMode is; writeMode is the code that statusProgress
        // carries on each step.
        g_PROG_MOD = writeMode;
        g_FILE_LOAD = static_cast<std::int16_t>(fileLoad);
        backupArmed_ = fileLoad == LoadBackup;
        max_ = pCount;
        value_ = minimum();
        panels_[kConnect].text = QStringLiteral("Sending Data...");
        if (cdrBar_)
            cdrBar_->PauseProgress(true);
        if (monitorBar_)
            monitorBar_->PauseProgress(true);
        barsPaused_ = true;
        WriteErrors.clear();
        // Kept so that RestoreSpeed can bring back the batch's own pace after setProgressSpeed has
        // changed it.
        writeInterval_ = pTimeToWrite;
        timers_[3]->setInterval(pTimeToWrite);
        timers_[3]->start();
        startAnimation();
    } else if (sKey == QLatin1String("logon")) {
        g_PROG_MOD = 1;
        // Half of tCon_ per tick: the default of 100 gives 50 ms, so the 100 ticks of the logon
        // wait take about 5 seconds.
        timers_[1]->setInterval(tCon_ / 2);
        timers_[1]->start();
        value_ = minimum();
        panels_[kConnect].text = QStringLiteral("Admin Logon...");
        imOK_ = Lamp::Dark;
        imWorking_ = Lamp::Busy;
        startAnimation();
    }

    // Arms the pause picture for the timer of this progress.
    if (validTimer(g_PROG_MOD))
        tags_[g_PROG_MOD].clear();
    // "connected" and "disconnect" do not set g_PROG_MOD, so they clear the tag of the progress
    // before them, including an "S" that EndProgress has just set.
    emit changed();
}

void StatusProgress::setProgressSpeed(std::int32_t tCode, std::int32_t speed)
{
    // Only a running timer changes speed. A paused or ended one must not be started by this call.
    if (!validTimer(tCode) || !timers_[tCode]->isActive())
        return;
    TickTimer &t = *timers_[tCode];
    t.stop();
    t.setInterval(speed);
    t.start();
}

void StatusProgress::RestoreSpeed(int index)
{
    // Sets the interval only; a stopped timer stays stopped.
    if (validTimer(index))
        timers_[index]->setInterval(writeInterval_);
}

void StatusProgress::setPanelText(const QString &sText, const QString &sPanel)
{
    const int i = panelIndex(sPanel);
    if (i < 0)
        throw std::invalid_argument("no status panel named \"" + sPanel.toStdString() + '"');
    panels_[i].text = sText;
    emit changed();
}

void StatusProgress::setPanelToolTip(const QString &sText, const QString &sPanel)
{
    const int i = panelIndex(sPanel);
    if (i < 0)
        throw std::invalid_argument("no status panel named \"" + sPanel.toStdString() + '"');
    if (toolTips_[i] == sText)
        return;
    toolTips_[i] = sText;
    emit changed();
}

QString StatusProgress::accessibleText() const
{
    QStringList parts;
    // Trimming drops the padding blanks of the "Connected" text, and a panel holding only blanks
    // adds no empty part.
    for (const QString &text : {panels_[kConnect].text, toolTips_[kConnect], panels_[kTime].text, panels_[kReady].text}) {
        const QString t = text.trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(QStringLiteral("; "));
}

QString StatusProgress::getPanelText(const QString &sPanel) const
{
    const int i = panelIndex(sPanel);
    if (i < 0)
        throw std::invalid_argument("no status panel named \"" + sPanel.toStdString() + '"');
    return panels_[i].text;
}

void StatusProgress::SetTimeOut(std::int32_t tCon, std::int32_t tRec, std::int32_t, std::int32_t, int)
{
    // Read only when StartProgress starts a logon or receive wait, so a wait already running keeps
    // its pace. The unnamed parameters have no effect.
    tCon_ = tCon;
    tRec_ = tRec;
}

void StatusProgress::EndProgress(std::int32_t prog)
{
    if (validTimer(prog)) {
        timers_[prog]->stop();
        // Makes the pause picture do nothing for this timer until StartProgress clears the tag.
        tags_[prog] = QStringLiteral("S");
    }
    animate_->stop();
    value_ = minimum();
    panels_[kReady] = {QString(), PanelPicture::Empty};
    // A backup batch closes its file once, at its first end; a later end before the next batch
    // leaves every file alone even while g_FILE_LOAD still reads 2.
    if (g_FILE_LOAD == LoadBackup && backupArmed_) {
        // Disarmed before the signal, so a slot that calls EndProgress again does not raise it
        // twice.
        backupArmed_ = false;
        emit backupRunEnded();
    }
    emit changed();
}

void StatusProgress::StartServer()
{
    server_->setInterval(kServerBlinkInterval);
    server_->start();
}

void StatusProgress::cmdEndProgress_Click()
{
    EndProgress(g_PROG_MOD);
    // Whatever ran is over; a write batch that paused the other bars lets them go on.
    resumePausedBars();
    // With no isLinkUp installed, the link counts as down.
    if (isLinkUp && isLinkUp())
        StartProgress(QStringLiteral("connected"));
    else
        StartProgress(QStringLiteral("disconnect"));
}

void StatusProgress::cmdPauseProgress_Click()
{
    const std::int32_t n = g_PROG_MOD;
    if (!validTimer(n))
        return;
    QString &tag = tags_[n];
    if (tag.isEmpty()) {
        // Remembered before the stop, because afterwards a running timer and an ended one look the
        // same.
        pausedRunning_[std::size_t(n)] = timers_[n]->isActive();
        timers_[n]->stop();
        tag = QStringLiteral("P");
    } else if (tag == QLatin1String("P")) {
        tag.clear();
        // Only a timer the pause actually stopped goes on: one that had ended (a finished write, a
        // wait that is over) stays ended, so its steps never run a second time.
        if (pausedRunning_[std::size_t(n)] && timers_[n]->interval() > 0)
            timers_[n]->start();
        pausedRunning_[std::size_t(n)] = false;
    } else {
        return;
    }
    emit changed();
}

void StatusProgress::onStatusTick(int n)
{
    if (n <= 2) {
        // The tick that finds 99 is the last one, so a wait started at 0 takes 100 ticks: 99 that
        // count and one that ends it.
        if (value_ >= 99) {
            value_ = max_;
            panels_[kReady].text = QStringLiteral("100%");
            animate_->stop();
            timers_[n]->stop();
            emit changed();
            // Sent last, with the timer already stopped, so a slot may start the next progress
            // without this tick undoing it.
            emit statusProgressEnd(n);
            return;
        }
        ++value_;
        const double pct = percentOf(value_, max_);
        panels_[kReady].text = percentText(pct);
        emit changed();
        emit statusProgress(n, static_cast<int>(std::floor(pct)));
        return;
    }
    if (n == 3) {
        // A batch of 3 reports items 1, 2 and 3 on its first three ticks, showing "33%", "67%" and
        // "100%", and ends on the fourth. The last item thus gets a full interval before the end.
        if (value_ >= max_) {
            // One tick after the last item: the batch ends by itself, without an event, and the
            // bars it paused go on (a host that never ends the batch must not leave them paused).
            value_ = max_;
            EndProgress(3);
            resumePausedBars();
            return;
        }
        ++value_;
        panels_[kReady].text = percentText(percentOf(value_, max_));
        emit changed();
        // Carries the item number, from 1 to max_, where the waits above send a percentage.
        emit statusProgress(g_PROG_MOD, value_);
    }
    // Timers 4 to 7 have nothing to do.
}

void StatusProgress::onServerTick()
{
    // The tag starts empty, so the first tick takes the other branch and lights the busy lamp
    // under imWorking_. The lamps then swap on every tick.
    if (serverTag_ == QLatin1String("1")) {
        imOK_ = Lamp::Busy;
        imWorking_ = Lamp::Dark;
        serverTag_ = QStringLiteral("2");
    } else {
        imOK_ = Lamp::Dark;
        imWorking_ = Lamp::Busy;
        serverTag_ = QStringLiteral("1");
    }
    emit changed();
}

void StatusProgress::onAnimateTick()
{
    // The frame is raised after this test, so the view sees 1, 2, 3, 4 and then 1 again; 0 shows
    // only between a start and its first tick.
    if (frame_ >= kAnimationFrames)
        frame_ = 0;
    panels_[kReady].picture = PanelPicture::Animation;
    ++frame_;
    emit changed();
}

} // namespace halvane
