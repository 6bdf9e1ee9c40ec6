// LevelMeterModel: the level meter (ucEqualizer) without its window: 30 segments of 5 x 12 pixels
// from green through yellow to red inside a thin frame on white. The host names how many
// segments, from the left, are lit; the others are hidden.
//
//     LevelMeterModel meter;
//     meter.ShowEqualizer(12);        // segments 1..12 lit
//     QImage img = meter.render(QSize(152, 13));
#pragma once

#include "controls/controlcolour.h"

#include <QImage>
#include <QRect>

#include <array>

namespace halvane {

class LevelMeterModel {
public:
    static constexpr int kSegments = 30;

    LevelMeterModel() { LoadEqualizer(); }

    // Builds the 30 segments and the frame (done at creation).
    void LoadEqualizer();
    // Segments 1..nCount shown, the rest hidden; 0 or less hides all, 30 or more shows all.
    void ShowEqualizer(int nCount);

    // Segment i (1..30): its colour (RGB, red in the low byte), rectangle and whether it is lit.
    colour::Rgb colourOf(int i) const;
    QRect rectOf(int i) const;
    bool isShown(int i) const;
    // The number of lit segments.
    int count() const;
    // The frame around the segments.
    QRect frame() const { return frame_; }

    // The meter drawn on a white surface of the given size.
    QImage render(QSize size) const;

private:
    struct Segment {
        QRect rect;
        colour::Rgb colour = 0;
        bool shown = false;
    };
    std::array<Segment, kSegments> segments_{};
    QRect frame_;
};

} // namespace halvane
