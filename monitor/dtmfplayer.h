// QtTonePlayer: plays the dialler's tones on the default audio output through Qt Multimedia. The
// tones go into one ToneStream that a QAudioSink pulls from (pull mode, so playing never blocks):
// each tone plays once, in the order asked, however quickly the keys follow one another. The
// output is opened at the first tone and kept open, running on silence between tones, until the
// dialler is hidden (releaseOutput); the next tone opens it again. Where there is no output, or
// it cannot take 16-bit mono at 11025 samples a second, nothing plays and nothing is reported.
//
// The output is made by an opener, so tests put a reader of their own in its place:
//
//     QtTonePlayer player;                                   // the default audio output
//     QtTonePlayer player([&] { return std::make_unique<MyOutput>(); });
#pragma once

#include "monitor/dtmf.h"
#include "monitor/tonestream.h"

#include <QObject>

#include <functional>
#include <memory>

namespace halvane {

// An audio output that plays what it pulls from a stream until it is destroyed.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    // Starts pulling from source; false when the output cannot play.
    virtual bool start(QIODevice *source) = 0;
};

class QtTonePlayer final : public QObject, public TonePlayer {
    Q_OBJECT
public:
    using OutputOpener = std::function<std::unique_ptr<ToneOutput>()>;

    // opener: makes the output (null: the default audio output).
    explicit QtTonePlayer(OutputOpener opener = {}, QObject *parent = nullptr);
    ~QtTonePlayer() override;

    void playTone(QChar key) override;
    void stopTones() override;
    void releaseOutput() override;

    // Whether an output is open now.
    bool hasOutput() const { return output_ != nullptr; }
    ToneStream &stream() { return stream_; }

    // The default audio output (null where there is none that takes the tones' format).
    static std::unique_ptr<ToneOutput> openDefaultOutput();

private:
    OutputOpener opener_;
    ToneStream stream_;
    std::unique_ptr<ToneOutput> output_;
    bool noOutput_ = false; // none could be opened: no more tries until the output is released
};

} // namespace halvane
