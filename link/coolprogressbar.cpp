#include "link/coolprogressbar.h"

#include "model/textrules.h"

namespace halvane {

namespace {

constexpr int kModes = 4;
// Strip geometry, in twips. The left cap starts 75 twips left of the strip, so the rounded part
// of a cap shows; the built-in caps are 240 twips (16 pixels) wide.
constexpr int kLeftCapLeft = -75;
constexpr int kBuiltInCapWidth = 240;
constexpr int kFullSectionWidth = 2475;
// 2475 / 100 to the nearest whole number.
constexpr int kTwipsPerPercent = 25;
// Mode 3 tick interval when the per-item time gives none.
constexpr int kFallbackInterval = 500;

bool validMode(std::int32_t n) { return n >= 0 && n < kModes; }

// Ticks per queue item: 100 / count to the nearest whole number (halves to even). A count above
// 199 (or below 0) would give 0 or less; one tick per item is taken then, so the interval never
// divides by zero and every item still gets its own tick.
std::int32_t ticksPerItem(int count)
{
    const double r = text::roundHalfEven(100.0 / count);
    return r < 1 ? 1 : static_cast<std::int32_t>(r);
}

int roundedInterval(std::int32_t timeOut, std::int32_t perItem)
{
    return static_cast<int>(text::roundHalfEven(static_cast<double>(timeOut) / perItem));
}

} // namespace

CoolProgressBar::CoolProgressBar(QObject *parent) : QObject(parent)
{
    for (int n = 0; n < kModes; ++n) {
        timers_[n] = makeTimer();
        connect(timers_[n].get(), &TickTimer::tick, this, [this, n] { onTick(n); });
    }
    // A placed instance: the properties (defaults) are applied at once.
    UpdateCtl();
}

CoolProgressBar::~CoolProgressBar() = default;

// --- properties ---

void CoolProgressBar::setBorderColour(std::uint32_t c)
{
    borderColour_ = c;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setTextBackColor(std::uint32_t c)
{
    textBackColor_ = c;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setTextColour(std::uint32_t c)
{
    textColour_ = c;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setProgressBackColour(std::uint32_t c)
{
    progressBackColour_ = c;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setDivisionLineColour(std::uint32_t c)
{
    divisionLineColour_ = c;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setText(const QString &t)
{
    text_ = t;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setSkin(std::int32_t s)
{
    skin_ = s;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setTextFont(const Font &f)
{
    font_ = f;
    propertyChanged_ = true;
    UpdateCtl();
}

void CoolProgressBar::setVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    emit changed();
}

// --- members ---

void CoolProgressBar::UpdateCtl()
{
    // The skin pictures: a Skin outside 0 to 4 keeps the pictures shown before.
    if (skin_ >= 0 && skin_ <= 4)
        shownSkin_ = skin_;
    // Caption and colours are applied whatever the skin did (the view reads them from here).
    caption_ = text_;
    emit changed();
}

void CoolProgressBar::SetProgress(int percent)
{
    if (percent <= 0) {
        // Empty bar (a negative percentage, which no caller should give, draws empty too).
        strip_.visible = false;
        emit changed();
        return;
    }
    strip_.visible = true;
    strip_.leftCapLeft = kLeftCapLeft;
    strip_.sectionLeft = strip_.leftCapLeft + kBuiltInCapWidth;
    strip_.sectionWidth = percent < 99 ? percent * kTwipsPerPercent : kFullSectionWidth;
    strip_.rightCapLeft = strip_.sectionLeft + strip_.sectionWidth;
    emit changed();
}

void CoolProgressBar::stopAll()
{
    for (auto &t : timers_)
        t->stop();
}

void CoolProgressBar::RestoreSpeed(int index)
{
    if (validMode(index))
        timers_[index]->setInterval(interval_);
}

void CoolProgressBar::EndProgress(std::int32_t prog)
{
    if (validMode(prog))
        timers_[prog]->stop();
    if (g_Pause) {
        // Ended while paused: the resume neither restarts the ended mode nor performs a start of
        // it that waited for the resume.
        if (pendingStart_.set && pendingStart_.key == prog)
            pendingStart_.set = false;
        if (prog == g_PROG_MOD)
            pausedModeEnded_ = true;
    }
    SetProgress(0);
}

void CoolProgressBar::StartProgress(std::int32_t sKey, std::int32_t pTimeOut, int pCount)
{
    if (g_Pause) {
        // Not lost: the latest start given while paused runs when the bar is resumed.
        pendingStart_ = {true, sKey, pTimeOut, pCount};
        return;
    }
    start(sKey, pTimeOut, pCount);
}

void CoolProgressBar::start(std::int32_t sKey, std::int32_t pTimeOut, int pCount)
{
    stopAll();
    if (pCount == 0)
        pCount = 1;
    if (!validMode(sKey)) {
        emit changed();
        return;
    }
    TickTimer &t = *timers_[sKey];
    switch (sKey) {
    case 0:
    case 1:
        g_PROG_MOD = sKey;
        g_PROG_PERCENT = 0;
        SetProgress(0);
        t.setInterval(pTimeOut);
        caption_ = QStringLiteral("Please Wait...");
        break;
    case 2:
        g_PROG_MOD = 2;
        g_PROG_PERCENT = 0;
        SetProgress(0);
        writeStop = ticksPerItem(pCount);
        tickCounter_ = 0;
        interval_ = roundedInterval(pTimeOut, writeStop);
        t.setInterval(interval_);
        break;
    case 3:
        itemCount_ = pCount;
        itemsStepped_ = 0;
        g_PROG_MOD = 3;
        g_PROG_PERCENT = 0;
        SetProgress(0);
        writeStop = ticksPerItem(pCount);
        tickCounter_ = 0;
        interval_ = roundedInterval(pTimeOut, writeStop);
        if (interval_ <= 0)
            interval_ = kFallbackInterval;
        t.setInterval(interval_);
        break;
    }
    t.start();
    emit changed();
}

void CoolProgressBar::setProgressSpeed(std::int32_t tCode, int speed)
{
    if (!validMode(tCode) || !timers_[tCode]->isActive())
        return;
    TickTimer &t = *timers_[tCode];
    t.stop();
    t.setInterval(speed);
    t.start();
}

void CoolProgressBar::PauseProgress(bool p)
{
    if (p) {
        // A second pause while paused changes nothing; the next resume resumes.
        if (g_Pause_Happen || !validMode(g_PROG_MOD) || !timers_[g_PROG_MOD]->isActive())
            return;
        timers_[g_PROG_MOD]->stop();
        g_Pause = true;
        g_Pause_Happen = true;
        pausedModeEnded_ = false;
        emit changed();
        return;
    }
    if (!g_Pause_Happen)
        return;
    g_Pause = false;
    g_Pause_Happen = false;
    const bool ended = pausedModeEnded_;
    pausedModeEnded_ = false;
    if (pendingStart_.set) {
        const PendingStart s = pendingStart_;
        pendingStart_.set = false;
        start(s.key, s.timeOut, s.count);
        return;
    }
    // The paused mode goes on with the interval it had, from the percentage where it stood.
    if (!ended && validMode(g_PROG_MOD))
        timers_[g_PROG_MOD]->start();
    emit changed();
}

void CoolProgressBar::onTick(int n)
{
    if (n <= 1) {
        if (g_PROG_PERCENT >= 99) {
            g_PROG_PERCENT = 100;
            SetProgress(100);
            timers_[n]->stop();
            emit progressTimeEnd(n);
            return;
        }
        ++g_PROG_PERCENT;
        SetProgress(g_PROG_PERCENT);
        emit progressTime(n, g_PROG_PERCENT);
        return;
    }

    ++tickCounter_;
    if (n == 2) {
        if (g_PROG_PERCENT >= 99) {
            SetProgress(100);
            g_PROG_PERCENT = 100;
            // The timer keeps running: every later tick ends again until the host ends the bar.
            emit progressTimeEnd(2);
        } else {
            ++g_PROG_PERCENT;
            SetProgress(g_PROG_PERCENT);
        }
    } else {
        if (g_PROG_PERCENT >= 100) {
            SetProgress(100);
            g_PROG_PERCENT = 100;
            if (itemsStepped_ >= itemCount_)
                emit progressTimeEnd(3);
        } else {
            ++g_PROG_PERCENT;
            SetProgress(g_PROG_PERCENT);
        }
    }
    // One item's share of ticks has passed. ">=" so that a host lowering writeStop mid-run does
    // not leave the counter past it for good.
    if (tickCounter_ >= writeStop) {
        tickCounter_ = 0;
        if (n == 3)
            ++itemsStepped_;
        emit progressTime(n, g_PROG_PERCENT);
    }
}

} // namespace halvane
