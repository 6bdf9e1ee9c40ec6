#include "monitor/dtmf.h"

#include <QtEndian>

#include <cmath>
#include <numbers>

namespace halvane {

namespace {

// Each of the two sines at this share of full scale, so their sum never clips.
constexpr double kAmplitude = 0.4 * 32767.0;
// The tone fades in and out over this many milliseconds, so it starts and ends without a click.
constexpr int kRampMs = 3;

} // namespace

std::optional<DtmfPair> dtmfPair(QChar key)
{
    static constexpr int kRows[4] = {697, 770, 852, 941};
    static constexpr int kColumns[4] = {1209, 1336, 1477, 1633};
    // Rows of the keypad: 1 2 3 A / 4 5 6 B / 7 8 9 C / * 0 # D.
    static constexpr char kKeys[4][4] = {{'1', '2', '3', 'A'},
                                         {'4', '5', '6', 'B'},
                                         {'7', '8', '9', 'C'},
                                         {'*', '0', '#', 'D'}};
    const char16_t c = key.unicode();
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 4; ++col) {
            if (c == char16_t(kKeys[r][col]))
                return DtmfPair{kRows[r], kColumns[col]};
        }
    }
    return std::nullopt;
}

int dtmfToneMs(QChar key)
{
    if (!isDtmfKey(key))
        return 0;
    return key == u'4' || key == u'5' ? 60 : 80;
}

QByteArray dtmfTone(QChar key)
{
    const std::optional<DtmfPair> pair = dtmfPair(key);
    if (!pair)
        return {};
    const int samples = kDtmfSampleRate * dtmfToneMs(key) / 1000;
    const int ramp = kDtmfSampleRate * kRampMs / 1000;
    QByteArray pcm(qsizetype(samples) * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(pcm.data());
    const double wLow = 2.0 * std::numbers::pi * pair->low / kDtmfSampleRate;
    const double wHigh = 2.0 * std::numbers::pi * pair->high / kDtmfSampleRate;
    for (int n = 0; n < samples; ++n) {
        double gain = 1.0;
        if (n < ramp)
            gain = double(n) / ramp;
        else if (samples - 1 - n < ramp)
            gain = double(samples - 1 - n) / ramp;
        const double v = kAmplitude * gain * (std::sin(wLow * n) + std::sin(wHigh * n));
        qToLittleEndian<qint16>(qint16(std::lround(v)), out + 2 * n);
    }
    return pcm;
}

} // namespace halvane
