// Colours of the drawn controls. A control colour is a 32-bit value: an RGB value with red in the
// lowest byte (red + 256 green + 65536 blue), or, with the top bit set, a system colour named by
// the index in its low byte (0x8000000F button face, 0x80000012 button text). Drawing resolves a
// system colour to RGB first; the arithmetic of each control works on the RGB values.
#pragma once

#include <QColor>

#include <cstdint>

namespace halvane::colour {

using Ole = std::uint32_t; // a control colour: RGB or a system-colour reference
using Rgb = std::uint32_t; // an RGB value, red in the lowest byte

constexpr Ole kButtonFace = 0x8000000F;
constexpr Ole kButtonText = 0x80000012;
constexpr Ole kHighlight = 0x8000000D;
constexpr Ole kWindowText = 0x80000008;

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kGrey = 0x808080;

constexpr Rgb rgb(int r, int g, int b)
{
    return Rgb(r & 0xFF) | (Rgb(g & 0xFF) << 8) | (Rgb(b & 0xFF) << 16);
}
constexpr int red(Rgb c) { return int(c & 0xFF); }
constexpr int green(Rgb c) { return int((c >> 8) & 0xFF); }
constexpr int blue(Rgb c) { return int((c >> 16) & 0xFF); }

constexpr bool isSystem(Ole c) { return (c & 0x80000000u) != 0; }

// The RGB of a control colour: a system colour is looked up in the application's palette (with
// the system-colour table's values where there is no application or no matching palette role); an RGB
// value passes unchanged.
Rgb resolve(Ole c);

// The system-colour table's value of index i (0 to 30), used where no palette answers.
Rgb tableSystemColour(int index);

inline QRgb toQRgb(Rgb c) { return qRgb(red(c), green(c), blue(c)); }
inline QColor toQColor(Rgb c) { return QColor(red(c), green(c), blue(c)); }
inline Rgb fromQRgb(QRgb c) { return rgb(qRed(c), qGreen(c), qBlue(c)); }
inline Rgb fromQColor(const QColor &c) { return rgb(c.red(), c.green(), c.blue()); }

} // namespace halvane::colour
