// QtTonePlayer: plays the dialler's tones on the default audio output through Qt Multimedia
// (QAudioSink, pull mode, so playing never blocks). The output is looked for on the first tone;
// where there is none, or it cannot take 16-bit mono at 11025 samples a second, the player stays
// silent for its whole life and reports nothing.
#pragma once

#include "monitor/dtmf.h"

#include <QBuffer>
#include <QObject>
#include <QPointer>

class QAudioSink;

namespace halvane {

class QtTonePlayer final : public QObject, public TonePlayer {
    Q_OBJECT
public:
    explicit QtTonePlayer(QObject *parent = nullptr);
    ~QtTonePlayer() override;

    void playTone(QChar key) override;
    void stopTones() override;

    // Whether an audio output was found (false until the first tone asked for one).
    bool hasOutput() const { return sink_ != nullptr; }

private:
    QAudioSink *sink();

    QAudioSink *sink_ = nullptr; // a child of the player
    QBuffer buffer_;
    bool looked_ = false;
};

} // namespace halvane
