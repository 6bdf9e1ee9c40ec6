#include "monitor/dtmfplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace halvane {

namespace {

class AudioSinkOutput final : public ToneOutput {
public:
    AudioSinkOutput(const QAudioDevice &device, const QAudioFormat &format) : sink_(device, format) {}
    ~AudioSinkOutput() override { sink_.stop(); }

    bool start(QIODevice *source) override
    {
        sink_.start(source);
        return sink_.error() == QAudio::NoError;
    }

private:
    QAudioSink sink_;
};

} // namespace

std::unique_ptr<ToneOutput> QtTonePlayer::openDefaultOutput()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(kDtmfSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return nullptr;
    return std::make_unique<AudioSinkOutput>(device, format);
}

QtTonePlayer::QtTonePlayer(OutputOpener opener, QObject *parent)
    : QObject(parent), opener_(opener ? std::move(opener) : OutputOpener(&QtTonePlayer::openDefaultOutput))
{
    stream_.open(QIODevice::ReadOnly);
}

QtTonePlayer::~QtTonePlayer()
{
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
        stream_.clear();
        if (!out || !out->start(&stream_)) {
            noOutput_ = true;
            return;
        }
        output_ = std::move(out);
    }
    stream_.enqueue(pcm);
}

void QtTonePlayer::stopTones()
{
    stream_.clear();
}

void QtTonePlayer::releaseOutput()
{
    output_.reset();
    stream_.clear();
    noOutput_ = false;
}

} // namespace halvane
