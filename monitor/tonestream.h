// ToneStream: the dialler's tones as one endless stream of PCM samples (16-bit mono, 11025 a
// second) for an audio output to pull from: the tones queued, in the order they were asked for,
// then silence while none waits. The output stays open and running between tones, so no tone is
// lost or cut by an output that stops and starts again.
//
//     ToneStream stream;
//     stream.open(QIODevice::ReadOnly);
//     stream.enqueue(dtmfTone(u'1'));
//     sink->start(&stream);            // pull mode: the sink reads tones and silence as it plays
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <deque>

namespace halvane {

class ToneStream final : public QIODevice {
    Q_OBJECT
public:
    // Samples queued beyond this (about 12 s of tones) are not taken.
    static constexpr qsizetype kMaxQueuedBytes = 256 * 1024;

    explicit ToneStream(QObject *parent = nullptr);

    // Queues one tone's samples after the tones queued before; false when the queue is full.
    bool enqueue(const QByteArray &pcm);
    // Drops every sample not read yet.
    void clear();
    // Samples of tones not read yet, in bytes.
    qsizetype queuedBytes() const { return queued_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    std::deque<QByteArray> tones_;
    qsizetype head_ = 0; // bytes of the first tone already read
    qsizetype queued_ = 0;
};

} // namespace halvane
