// The six colours with which the monitor paints its port cells, as the monitor window keeps them
// (COLOR_ACTIVE ... COLOR_CALL): decimal texts of a 24-bit colour with red in the low byte, read
// from Setting.xml section "Colors" when the window loads and written by the colour legend.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace halvane {

class SettingsFile;

struct CellColours {
    // In the legend's row order, which is also the order the legend saves them in.
    enum Role : int { Active = 0, NotActive, Connected, Problem, Alerting, Call };
    static constexpr int kRoles = 6;

    // The decimal texts (COLOR_ACTIVE, COLOR_NOT_ACTIVE, COLOR_PORT_CONNECTED, COLOR_PROBLEM,
    // COLOR_ALARTING, COLOR_CALL).
    std::array<QString, kRoles> value;

    // The settings key of a role ("PORT_ACTIVE" ... "PORT_CALL") and its default colour.
    static QString key(Role r);
    static std::uint32_t defaultColour(Role r);
    // Every role at its default.
    static CellColours defaults();
    // The six keys of section "Colors"; an empty or missing value takes its default. Nothing is
    // written.
    static CellColours load(SettingsFile &settings);
    // Writes the six keys in role order; false when any write failed (the others are still tried).
    bool save(SettingsFile &settings) const;

    // The colour of a role: the numeric value of its text; a text that is not a whole number from
    // 0 to 16777215 paints in the role's default.
    std::uint32_t colour(Role r) const;

    bool operator==(const CellColours &) const = default;
};

// A colour (red in the low byte) in words for assistive technology: "red 144, green 239, blue 186".
QString colourWords(std::uint32_t colour);

} // namespace halvane
