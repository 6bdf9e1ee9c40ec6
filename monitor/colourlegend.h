// The colour legend (frmColors, "Color Legend") without its window: six swatches that start from
// the monitor's current colours, a colour dialog per swatch, "Default" (the six defaults, nothing
// stored), "Save" (the monitor takes the colours and Setting.xml section "Colors" keeps them) and
// "Cancel" (nothing changes).
#pragma once

#include "monitor/cellcolours.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvane {

class MonitorForm;

class ColourLegend {
public:
    // The row names, in row order ("Port Active" ... "Port Connecting").
    static QString rowName(int row);
    static QString hint() { return QStringLiteral("Click on the color to change  it"); }

    explicit ColourLegend(MonitorForm &monitor);

    // LoadColorSwatches: every swatch takes its monitor colour.
    void LoadColorSwatches();
    // Swatch i (0 to 5) as 24-bit colour (red in the low byte).
    std::uint32_t swatch(int row) const { return swatches_[std::size_t(row)]; }
    // A click on swatch i: the colour dialog starts from the swatch's colour; OK takes the chosen
    // colour, Cancel changes nothing.
    void lblColor_Click(int row);
    // "Default": the six defaults on the swatches only.
    void cmdDefault_Click();
    // "Save": the monitor takes the swatches' colours and the six keys are written. False when
    // Setting.xml could not be written (a box says so; the monitor keeps the colours all the same).
    bool cmdSave_Click();

private:
    MonitorForm &monitor_;
    std::array<std::uint32_t, CellColours::kRoles> swatches_{};
};

} // namespace halvane
