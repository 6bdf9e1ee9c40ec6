#include "monitor/dialler.h"

#include "controls/ticktimer.h"
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "model/textrules.h"
#include "monitor/dtmf.h"

#include <algorithm>

namespace halvane {

namespace {

const QString kSection = QStringLiteral("DTMF");
// Keys pressed while a text runs wait in this many places at most; later presses are dropped.
constexpr int kMaxWaitingKeys = 64;
// The sent-digits box keeps this many of the latest digits.
constexpr int kMaxSentDigits = 4096;

QString settingsPath()
{
    return home::resolve(QStringLiteral("Setting.xml"));
}

QString storedKey(int i)
{
    return QStringLiteral("number") + QString::number(i);
}

} // namespace

QString DtmfDialler::keypadKeys()
{
    return QStringLiteral("123A456B789C*0#D");
}

bool DtmfDialler::isDialText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'P' || isDtmfKey(c); });
}

DtmfDialler::Chunks DtmfDialler::cutText(const QString &text)
{
    Chunks out;
    int current = 0;
    bool previousPause = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'P') {
            if (previousPause)
                ++current;
            if (current < kChunks)
                out.entries[std::size_t(current)] += c;
            previousPause = false;
            continue;
        }
        if (!previousPause && i != 0)
            ++current;
        if (current < kChunks) {
            QString &entry = out.entries[std::size_t(current)];
            entry = text::numberText(text::val(entry) + 1);
        }
        if (i == 0)
            out.startsWithPause = true;
        previousPause = true;
    }
    return out;
}

QString DtmfDialler::errorText()
{
    return QStringLiteral("Error send number!!");
}

void DtmfDialler::showError()
{
    prompts().message({errorText(), boxTitle(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

QString DtmfDialler::refusedText()
{
    return QStringLiteral("The number to dial may hold only the digits 0 to 9, *, #, A to D and P for a "
                          "pause of one second.");
}

QString DtmfDialler::boxTitle()
{
    return QStringLiteral("DTMF");
}

DtmfDialler::DtmfDialler(ConsoleCore &core, TonePlayer *player, QObject *parent)
    : QObject(parent), core_(core), player_(player), tmrProgres_(makeTimer()), tmrPauseSend_(makeTimer()),
      tmrTone_(makeTimer())
{
    tmrProgres_->setInterval(kProgressMs);
    connect(tmrProgres_.get(), &TickTimer::tick, this, &DtmfDialler::tmrProgres_Timer);
    connect(tmrPauseSend_.get(), &TickTimer::tick, this, &DtmfDialler::tmrPauseSend_Timer);
    connect(tmrTone_.get(), &TickTimer::tick, this, &DtmfDialler::tmrTone_Timer);
    loadStoredNumbers();
    tmrPauseSend_->stop();
}

DtmfDialler::~DtmfDialler()
{
    if (player_)
        player_->stopTones();
}

// ---- public members -----------------------------------------------------------------------------

void DtmfDialler::SelectPort(const QString &NumPort)
{
    const std::optional<std::int32_t> n = text::toInt32(text::val(NumPort));
    if (n && *n >= 1 && *n <= kPorts)
        setPortIndex(*n - 1);
}

bool DtmfDialler::Dial(const QString &Number)
{
    if (Number.isEmpty() || !std::all_of(Number.cbegin(), Number.cend(), isDtmfKey) || !linkOpen())
        return false;
    DtmfDone = kFalse;
    DtmfError = kFalse;
    DtmfPending = kTrue;
    sentText_ = Number;
    core_.objSpool.SendCommand(QStringLiteral("C_TGN") + portKey() + QStringLiteral(",1,") + Number
                               + QStringLiteral(","));
    StartProgress();
    keypadSend_ = false;
    sendTones(Number);
    return true;
}

void DtmfDialler::StartProgress()
{
    tmrProgres_->stop();
    progressStep_ = 1;
    progress_ = 0;
    tmrProgres_->setInterval(kProgressMs);
    tmrProgres_->start();
    sending_ = true;
    DisableForm(false);
}

void DtmfDialler::EndProgress_AfterClick()
{
    // The gateway stopped the tones: neither this send's finish nor the rest of the text follows.
    EndProgress();
    tmrPauseSend_->stop();
    stopTones();
    waitingKeys_.clear();
    ++epoch_;
    DisableForm(true);
}

void DtmfDialler::EndProgress()
{
    progress_ = 0;
    tmrProgres_->stop();
    sending_ = false;
    keypadSend_ = false;
    emit changed();
}

void DtmfDialler::setProgressSpeed(int speed)
{
    if (!tmrProgres_->isActive())
        return;
    progressStep_ = 10;
    tmrProgres_->setInterval(speed);
}

void DtmfDialler::DisableForm(bool fEnb)
{
    enabled_ = fEnb;
    emit changed();
}

// ---- the operator's actions ---------------------------------------------------------------------

void DtmfDialler::cmdDial_Click(int k)
{
    // Refused while a send runs and while there is no link to send on.
    if (k < 0 || k > kStoredNumbers || sending_ || finishing_ || !linkOpen())
        return;
    const QString text = k == 0 ? dialText_ : stored_[std::size_t(k - 1)];
    if (!isDialText(text)) {
        prompts().message({refusedText(), boxTitle(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        return;
    }
    tmrPauseSend_->stop();
    const Chunks cut = cutText(text);
    chunks_ = cut.entries;
    chunkIndex_ = 0;
    if (chunks_[0].isEmpty()) {
        emit changed();
        sendNextWaitingKey();
        return;
    }
    if (cut.startsWithPause)
        startPause(chunks_[0]);
    else
        Dial(chunks_[0]);
    emit changed();
}

void DtmfDialler::ucNumber_MouseDown(QChar key)
{
    if (!isDtmfKey(key) || !linkOpen())
        return;
    if (sending_ || finishing_ || tmrPauseSend_->isActive()) {
        // Its turn comes when the running text has ended.
        if (waitingKeys_.size() < kMaxWaitingKeys)
            waitingKeys_ += key;
        emit changed();
        return;
    }
    sendKey(key);
}

void DtmfDialler::cmdStorNumber_Click(int i)
{
    if (i < 0 || i >= kStoredNumbers)
        return;
    SettingsFile settings(settingsPath());
    if (!settings.save(kSection, storedKey(i), stored_[std::size_t(i)])) {
        prompts().message({QStringLiteral("Can't store the number in the settings file:\r\n") + settings.path()
                               + QStringLiteral("\r\n") + settings.lastError(),
                           boxTitle(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    }
}

void DtmfDialler::cmdExit_Click()
{
    EndProgress();
    tmrPauseSend_->stop();
    stopTones();
    waitingKeys_.clear();
    ++epoch_;
    sentDigits_.clear();
    DisableForm(true);
    emit OnExit();
}

void DtmfDialler::hidden()
{
    if (player_)
        player_->releaseOutput();
}

bool DtmfDialler::linkOpen() const
{
    return core_.objSpool.isConnected();
}

void DtmfDialler::linkChanged()
{
    if (!linkOpen() && (sending_ || tmrPauseSend_->isActive() || !waitingKeys_.isEmpty())) {
        // Nothing goes out on a link that is gone: the running text ends here, without its finish,
        // and the operator hears of it as of any failed send. The box is queued, so it never opens
        // inside the code that closed the link: after the toolbar's disconnection, the peer's
        // close or the DSR line it opens once that code has returned; after a socket error it
        // opens while the failure box (Retry, Cancel) is still open, from that box's own event
        // loop, and stands over it.
        EndProgress_AfterClick();
        QMetaObject::invokeMethod(this, [] { showError(); }, Qt::QueuedConnection);
        return;
    }
    emit changed();
}

QChar DtmfDialler::soundOf(QChar key, bool fromKeypad)
{
    if (!isDtmfKey(key))
        return {};
    if (key >= u'A' && key <= u'D')
        return fromKeypad ? QChar(u'*') : QChar();
    return key;
}

void DtmfDialler::loadStoredNumbers()
{
    SettingsFile settings(settingsPath());
    for (int i = 0; i < kStoredNumbers; ++i)
        stored_[std::size_t(i)] = settings.get(kSection, storedKey(i)).left(kTextLength);
    emit changed();
}

// ---- what the control shows ---------------------------------------------------------------------

void DtmfDialler::setDialText(const QString &t)
{
    const QString v = t.left(kTextLength);
    if (v == dialText_)
        return;
    dialText_ = v;
    emit changed();
}

QString DtmfDialler::storedNumber(int i) const
{
    return i >= 0 && i < kStoredNumbers ? stored_[std::size_t(i)] : QString();
}

void DtmfDialler::setStoredNumber(int i, const QString &t)
{
    if (i < 0 || i >= kStoredNumbers)
        return;
    const QString v = t.left(kTextLength);
    if (v == stored_[std::size_t(i)])
        return;
    stored_[std::size_t(i)] = v;
    emit changed();
}

void DtmfDialler::setPortIndex(int index)
{
    if (index < 0 || index >= kPorts || index == portIndex_)
        return;
    portIndex_ = index;
    emit changed();
}

QString DtmfDialler::portKey() const
{
    return QString::number(portIndex_ / 4 + 1) + QString::number(portIndex_ % 4 + 1);
}

QString DtmfDialler::portCaption(int index)
{
    return QStringLiteral("Port ") + QString::number(index + 1);
}

// ---- ticks ----------------------------------------------------------------------------------------

void DtmfDialler::tmrProgres_Timer()
{
    if (finishing_ || !sending_)
        return;
    if (!linkOpen()) {
        // The link went while the send waited for the gateway's answer.
        linkChanged();
        return;
    }
    if (progress_ >= 99) {
        // The send ends only once its last tone has played.
        if (tonesLeft_.isEmpty())
            finish();
        return;
    }
    progress_ = std::min(100, progress_ + progressStep_);
    if (isSet(DtmfDone) || isSet(DtmfError))
        setProgressSpeed(1);
    emit changed();
}

void DtmfDialler::finish()
{
    finishing_ = true;
    const int epoch = epoch_;
    const bool keypad = keypadSend_;
    tmrProgres_->stop();
    sending_ = false;
    keypadSend_ = false;
    progress_ = 100;
    DisableForm(true);
    if (!isSet(DtmfError) && isSet(DtmfDone)) {
        sentDigits_ += sentText_;
        if (sentDigits_.size() > kMaxSentDigits)
            sentDigits_ = sentDigits_.right(kMaxSentDigits);
        emit changed();
    } else {
        showError();
    }
    finishing_ = false;
    // Closed or stopped by the gateway while the box was open: nothing more follows.
    if (epoch != epoch_)
        return;
    if (!keypad) {
        ++chunkIndex_;
        if (chunkIndex_ < kChunks && !chunks_[std::size_t(chunkIndex_)].isEmpty())
            startPause(chunks_[std::size_t(chunkIndex_)]);
        else
            tmrPauseSend_->stop();
    }
    sendNextWaitingKey();
    emit changed();
}

void DtmfDialler::tmrPauseSend_Timer()
{
    tmrPauseSend_->stop();
    ++chunkIndex_;
    if (chunkIndex_ >= kChunks || chunks_[std::size_t(chunkIndex_)].isEmpty() || !Dial(chunks_[std::size_t(chunkIndex_)]))
        sendNextWaitingKey();
    emit changed();
}

void DtmfDialler::tmrTone_Timer()
{
    if (!tonesLeft_.isEmpty())
        tonesLeft_.remove(0, 1);
    if (tonesLeft_.isEmpty()) {
        tmrTone_->stop();
        // A send whose bar already stands at its end finishes now.
        if (sending_ && progress_ >= 99)
            tmrProgres_Timer();
        return;
    }
    playFirstTone();
}

// ---- helpers --------------------------------------------------------------------------------------

void DtmfDialler::sendTones(const QString &keys)
{
    // The tones of an earlier send still playing are left to end: each key sounds once, in order.
    tmrTone_->stop();
    tonesLeft_ = keys;
    if (tonesLeft_.isEmpty())
        return;
    playFirstTone();
    tmrTone_->start();
}

void DtmfDialler::playFirstTone()
{
    const QChar c = tonesLeft_.at(0);
    emit keyFocused(c);
    const QChar sound = soundOf(c, keypadSend_);
    if (player_ && !sound.isNull())
        player_->playTone(sound);
    tmrTone_->setInterval(dtmfToneMs(sound) + kDtmfGapMs);
}

void DtmfDialler::stopTones()
{
    tmrTone_->stop();
    tonesLeft_.clear();
    if (player_)
        player_->stopTones();
}

void DtmfDialler::sendKey(QChar key)
{
    if (!linkOpen())
        return;
    DtmfDone = kFalse;
    DtmfError = kFalse;
    DtmfPending = kTrue;
    sentText_ = key;
    core_.objSpool.SendCommand(QStringLiteral("C_TGN") + portKey() + QStringLiteral(",1,") + key + QStringLiteral(","));
    StartProgress();
    keypadSend_ = true;
    sendTones(QString(key));
}

void DtmfDialler::sendNextWaitingKey()
{
    if (waitingKeys_.isEmpty() || sending_ || finishing_ || tmrPauseSend_->isActive())
        return;
    const QChar key = waitingKeys_.at(0);
    waitingKeys_.remove(0, 1);
    sendKey(key);
}

void DtmfDialler::startPause(const QString &count)
{
    const double seconds = std::clamp(text::val(count), 0.0, double(kChunks * kTextLength));
    tmrPauseSend_->setInterval(int(seconds) * kPauseMs);
    tmrPauseSend_->start();
}

} // namespace halvane
