// QtTonePlayer: plays the dialler's tones on the default audio output through Qt Multimedia. The
// tones go into one ToneStream that the output pulls from (pull mode, so playing never blocks):
// each tone plays once, in the order asked, however quickly the keys follow one another. The
// output is opened at the first tone and kept open, running on silence between tones, until the
// dialler is hidden (releaseOutput); the next tone opens it again. Where there is no output, or
// it cannot take 16-bit mono at 11025 samples a second, nothing plays and nothing is reported.
//
// The output is made by an opener, so tests put a reader of their own in its place:
//
//     QtTonePlayer player;                                   // the default audio output
//     QtTonePlayer player([&] { return std::make_unique<MyOutput>(); });
//
// The default output lives in the audio module (halvane_audio, the only code that uses Qt
// Multimedia): ToneOutputModule loads it when the first tone asks for an output, so the console
// starts without the multimedia libraries and loads them only once a tone is to sound.
#pragma once

#include "monitor/dtmf.h"
#include "monitor/tonestream.h"
#include "monitor/toneoutput.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace halvane {

// The audio module, looked for in a list of folders and loaded at the first open; once loaded it
// stays loaded. Where it is missing, will not load or lacks the factory, every open gives null
// (nothing plays) and the failure is logged once.
class ToneOutputModule {
public:
    explicit ToneOutputModule(QStringList folders);

    // The default output for the tones' format, or null.
    std::unique_ptr<ToneOutput> open();
    // Whether the module is loaded and its factory found (false before the first open).
    bool isLoaded() const { return factory_ != nullptr; }

    // Where the console looks for the module: beside the executable, its install location, and
    // the build tree's (the program at its top, the tests and benchmarks one folder down).
    static QStringList defaultFolders();

private:
    void load();

    QStringList folders_;
    ToneOutputFactory factory_ = nullptr;
    bool tried_ = false;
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
