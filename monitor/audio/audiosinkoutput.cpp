// The audio module (halvane_audio): the one piece of the console that uses Qt Multimedia. The
// console loads it when the first tone is asked for, so a session that never sounds a tone never
// loads the multimedia libraries and the sound server's client behind them.
#include "monitor/toneoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <new>
#include <type_traits>

namespace {

class AudioSinkOutput final : public halvane::ToneOutput {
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

extern "C" Q_DECL_EXPORT halvane::ToneOutput *HALVANE_TONE_OUTPUT_FACTORY(int sampleRate)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return nullptr;
    return new (std::nothrow) AudioSinkOutput(device, format);
}

// The factory has the type the console calls it through.
static_assert(std::is_same_v<decltype(&HALVANE_TONE_OUTPUT_FACTORY), halvane::ToneOutputFactory>);
