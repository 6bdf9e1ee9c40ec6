// SoundingDialler: a dialler on a fake TCP link that is up (manual timers, private home folder),
// whose tones go through the audio player onto LoggedOutputs: outputs that play nothing and note in
// an OutputLog how many were opened and closed again and the stream the last one pulls from (a
// test reads it as the output would). The log also makes the opens fail: no output at all, or one
// that will not start (a device in use).
//
//     SoundingDialler rig;
//     rig.dial.ucNumber_MouseDown(u'5');
//     QCOMPARE(rig.outputs.opened, 1);
//     QCOMPARE(rig.outputs.source->read(n), dtmfTone(u'5').left(n));
#pragma once

#include "monitor/dialler.h"
#include "monitor/dtmfplayer.h"
#include "support/fakelinkconsole.h"

#include <QIODevice>

#include <memory>

namespace halvane::test {

struct OutputLog {
    bool found = true;  // false: the player finds no output to open
    bool starts = true; // false: the output found will not start
    int opened = 0;     // opens the player asked for
    int closed = 0;     // outputs found and let go again
    QIODevice *source = nullptr;
};

class LoggedOutput : public ToneOutput {
public:
    explicit LoggedOutput(OutputLog &log) : log_(log) {}
    ~LoggedOutput() override { ++log_.closed; }
    bool start(QIODevice *source) override
    {
        if (!log_.starts)
            return false;
        log_.source = source;
        return true;
    }

    // The player's opener: counts the open; an output, or none while log.found is false.
    static std::unique_ptr<ToneOutput> open(OutputLog &log)
    {
        ++log.opened;
        if (!log.found)
            return nullptr;
        return std::make_unique<LoggedOutput>(log);
    }

private:
    OutputLog &log_;
};

struct SoundingDialler : FakeLinkConsole {
    OutputLog outputs;
    QtTonePlayer player{[this] { return LoggedOutput::open(outputs); }};
    DtmfDialler dial{core, &player};

    SoundingDialler() { netUp(); }

    // A keypad key pressed and its send finished by the gateway's "END#".
    void press(QChar key)
    {
        dial.ucNumber_MouseDown(key);
        reply(QStringLiteral("END#"));
        timers.advance(400);
    }
};

} // namespace halvane::test
