// Regions built from horizontal runs of pixels, as the shaped controls need them: a picture's
// transparent (or opaque) pixels, row by row. Building is linear in the number of runs: rows with
// the same runs are merged into one band, so a large picture gives a compact region.
#pragma once

#include <QRegion>

#include <utility>
#include <vector>

namespace halvane {

// One row's runs: [start, end) pixel columns, in any order, possibly overlapping.
using RowRuns = std::vector<std::pair<int, int>>;

// The region covered by the runs; rows[i] lies at y = firstRow + i. With grow > 0 every run is
// taken grown by that many pixels on every side (the rectangle (start - grow, y - grow,
// end + grow, y + 1 + grow)).
QRegion regionFromRuns(const std::vector<RowRuns> &rows, int firstRow = 0, int grow = 0);

// Collects one row's runs from its pixels, left to right: pixel(x, match) for each column, then
// end(width) to close a run that reaches the row's end.
class RunCollector {
public:
    explicit RunCollector(RowRuns &row) : row_(row) {}
    void pixel(int x, bool match)
    {
        if (match) {
            if (start_ < 0)
                start_ = x;
        } else if (start_ >= 0) {
            row_.emplace_back(start_, x);
            start_ = -1;
        }
    }
    void end(int width) { pixel(width, false); }

private:
    RowRuns &row_;
    int start_ = -1;
};

} // namespace halvane
