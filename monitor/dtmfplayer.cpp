#include "monitor/dtmfplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace halvane {

QtTonePlayer::QtTonePlayer(QObject *parent) : QObject(parent) {}

QtTonePlayer::~QtTonePlayer()
{
    if (sink_)
        sink_->stop();
}

QAudioSink *QtTonePlayer::sink()
{
    if (looked_)
        return sink_;
    looked_ = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(kDtmfSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return nullptr;
    sink_ = new QAudioSink(device, format, this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // The tone has run out (or the output failed): let the output go until the next tone.
        if (state == QAudio::IdleState && sink_)
            sink_->stop();
    });
    return sink_;
}

void QtTonePlayer::playTone(QChar key)
{
    const QByteArray pcm = dtmfTone(key);
    if (pcm.isEmpty())
        return;
    QAudioSink *out = sink();
    if (!out)
        return;
    out->stop();
    buffer_.close();
    buffer_.setData(pcm);
    if (!buffer_.open(QIODevice::ReadOnly))
        return;
    out->start(&buffer_);
}

void QtTonePlayer::stopTones()
{
    if (sink_)
        sink_->stop();
    buffer_.close();
}

} // namespace halvane
