/*
 * Turns each key into PCM bytes and queues them on one stream, from which an output opened at the
 * first tone reads. By default the opener goes through a single module object shared by every
 * player. Failure is remembered at two levels: the module tries its load once, while a player asks
 * its opener again after releaseOutput.
 */
#include "monitor/dtmfplayer.h"

#include "model/modulelibrary.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAudio, "halvane.monitor.audio", QtWarningMsg)

namespace halvane {

ToneOutputModule::ToneOutputModule(QStringList folders) : folders_(std::move(folders)) {}

QStringList ToneOutputModule::defaultFolders()
{
    return moduleFolders();
}

void ToneOutputModule::load()
{
    // Set before the load, so a failed load is not repeated at later opens.
    tried_ = true;
    QStringList failures;
    factory_ = reinterpret_cast<ToneOutputFactory>(
        loadModuleEntry(folders_, QStringLiteral("halvane_audio"), kToneOutputFactory, &failures));
    if (!factory_)
        qCWarning(lcAudio).noquote() << "no audio module, the dialler's tones stay silent:"
                                     << failures.join(QStringLiteral("; "));
}

std::unique_ptr<ToneOutput> ToneOutputModule::open()
{
    if (!tried_)
        load();
    if (!factory_)
        return nullptr;
    return std::unique_ptr<ToneOutput>(factory_(kDtmfSampleRate));
}

std::unique_ptr<ToneOutput> QtTonePlayer::openDefaultOutput()
{
    // Loaded at the first tone of the session, kept for the rest of it.
    static ToneOutputModule module(ToneOutputModule::defaultFolders());
    return module.open();
}

QtTonePlayer::QtTonePlayer(OutputOpener opener, QObject *parent)
    : QObject(parent), opener_(opener ? std::move(opener) : OutputOpener(&QtTonePlayer::openDefaultOutput))
{
    stream_.open(QIODevice::ReadOnly);
}

QtTonePlayer::~QtTonePlayer()
{
    // The output reads from stream_, so it has to go while the stream still exists.
    output_.reset();
}

void QtTonePlayer::playTone(QChar key)
{
    const QByteArray pcm = dtmfTone(key);
    if (pcm.isEmpty())
        return;
    // The output opens with the first tone and stays open: the tones follow each other on it.
    if (!output_) {
        if (noOutput_)
            return;
        std::unique_ptr<ToneOutput> out = opener_();
        // Drops leftover bytes, so a newly opened output begins with this key's tone.
        stream_.clear();
        if (!out || !out->start(&stream_)) {
            noOutput_ = true;
            return;
        }
        output_ = std::move(out);
    }
    if (!stream_.enqueue(pcm))
        qCWarning(lcAudio) << "tone dropped: the output has not played the tones before it";
}

void QtTonePlayer::stopTones()
{
    stream_.clear();
}

void QtTonePlayer::releaseOutput()
{
    // The reader goes before its stream is emptied. Resetting noOutput_ lets the next tone call
    // the opener again, though the default one keeps returning null once its module has failed to
    // load.
    output_.reset();
    stream_.clear();
    noOutput_ = false;
}

} // namespace halvane
