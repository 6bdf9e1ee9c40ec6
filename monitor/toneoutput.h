// ToneOutput: an audio output the dialler's tones play on. It stands on its own (Qt Core only) so
// the audio module, loaded at the first tone, needs nothing else from the console.
//
// The module exports one C function, HALVANE_TONE_OUTPUT_FACTORY (of type ToneOutputFactory, looked
// up by the name kToneOutputFactory): it opens the default output for 16-bit mono samples at the
// given rate and hands it over (the caller deletes it), or returns null where there is no output
// that takes that format. The name carries the version of this interface: a module built against
// another one is not used.
#pragma once

class QIODevice;

namespace halvane {

// An audio output that plays what it pulls from a stream until it is destroyed.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    // Starts pulling from source; false when the output cannot play.
    virtual bool start(QIODevice *source) = 0;
};

#define HALVANE_TONE_OUTPUT_FACTORY halvane_open_tone_output_v1
#define HALVANE_TONE_OUTPUT_NAME_(name) #name
#define HALVANE_TONE_OUTPUT_NAME(name) HALVANE_TONE_OUTPUT_NAME_(name)

using ToneOutputFactory = ToneOutput *(*)(int sampleRate);
inline constexpr char kToneOutputFactory[] = HALVANE_TONE_OUTPUT_NAME(HALVANE_TONE_OUTPUT_FACTORY);

} // namespace halvane
