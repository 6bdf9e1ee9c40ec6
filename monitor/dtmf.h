// The dialler's tones, made in code: one PCM tone per keypad key (16-bit signed little-endian
// samples, mono, 11025 samples a second) holding the key's pair of the standard DTMF table
// (ITU-T Q.23), 80 ms long ("4" and "5" 60 ms), and the seam through which the dialler plays them.
//
//     const QByteArray pcm = dtmfTone(u'5');        // 661 samples, 770 Hz + 1336 Hz
//     player.playTone(u'5');                       // QtTonePlayer: on the default audio output
//
// The program plays through QtTonePlayer (monitor/dtmfplayer.h) where an audio output exists;
// without one, and in tests, nothing is played and nothing fails.
#pragma once

#include <QByteArray>
#include <QChar>
#include <optional>

namespace halvane {

inline constexpr int kDtmfSampleRate = 11025;
// The silence the dialler leaves after each tone of a dialled text.
inline constexpr int kDtmfGapMs = 80;

struct DtmfPair {
    int low = 0;  // row frequency, Hz
    int high = 0; // column frequency, Hz
};

// The frequency pair of a keypad key ("0" to "9", "*", "#", "A" to "D"); nullopt for any other
// character.
std::optional<DtmfPair> dtmfPair(QChar key);
// Whether the character is a keypad key.
inline bool isDtmfKey(QChar key) { return dtmfPair(key).has_value(); }
// The tone's length in milliseconds: 60 for "4" and "5", 80 for the other keys, 0 for a character
// that is not a keypad key.
int dtmfToneMs(QChar key);
// The tone of a keypad key as PCM samples; empty for a character that is not a keypad key.
QByteArray dtmfTone(QChar key);

// Plays the tones of the dialler. Playing never blocks and never fails: a player that cannot
// play stays silent.
class TonePlayer {
public:
    virtual ~TonePlayer() = default;
    // Plays the tone of a keypad key once, after the tones asked for before it.
    virtual void playTone(QChar key) = 0;
    // Drops the tones not yet played.
    virtual void stopTones() = 0;
    // The dialler is hidden: the player may let its audio output go until the next tone.
    virtual void releaseOutput() {}
};

// The player that plays nothing.
class SilentTonePlayer final : public TonePlayer {
public:
    void playTone(QChar) override {}
    void stopTones() override {}
};

} // namespace halvane
