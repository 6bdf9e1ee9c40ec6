// frmColors ("Color Legend"): the six cell colours of the monitor as swatches. A click on a
// swatch opens the colour dialog; "Save" stores and applies them, "Default" shows the defaults,
// "Cancel" (or the close box) leaves everything as it was. Opened modally by the monitor's
// "Legend" button; the logic is ColourLegend (monitor/colourlegend.h).
#pragma once

#include "monitor/colourlegend.h"

#include <QDialog>

#include <array>

class QPushButton;

namespace halvane {

class MonitorForm;

class FrmColors : public QDialog {
    Q_OBJECT
public:
    FrmColors(MonitorForm &monitor, QWidget *parent = nullptr);

    ColourLegend &legend() { return legend_; }
    QPushButton *swatch(int row) const { return swatches_[std::size_t(row)]; }
    QPushButton *saveButton() const { return cmdSave_; }
    QPushButton *defaultButton() const { return cmdDefault_; }
    QPushButton *cancelButton() const { return cmdClose_; }

    // Shows the legend modally over parent; it is gone afterwards.
    static void showLegend(MonitorForm &monitor, QWidget *parent);

private:
    void syncSwatches();

    ColourLegend legend_;
    std::array<QPushButton *, CellColours::kRoles> swatches_{};
    QPushButton *cmdSave_ = nullptr;
    QPushButton *cmdDefault_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
};

} // namespace halvane
