/*
 * Turns rows of pixel runs into a region. Each output row gathers the grown runs of the source
 * rows within reach, merged() puts them in order, and equal neighbouring rows collect in one band.
 * flush() turns a finished band into rectangles, which come out sorted by top and then left
 * without overlap, as QRegion::setRects() requires.
 */
#include "controls/regionruns.h"

#include <QRect>

#include <algorithm>

namespace halvane {

namespace {

// Sorts and joins overlapping or touching runs.
RowRuns merged(RowRuns runs)
{
    std::sort(runs.begin(), runs.end());
    RowRuns out;
    for (const auto &r : runs) {
        if (r.second <= r.first)
            continue;
        // Touching counts as overlapping, so [0, 3) and [3, 5) become [0, 5).
        if (!out.empty() && r.first <= out.back().second)
            out.back().second = std::max(out.back().second, r.second);
        else
            out.push_back(r);
    }
    return out;
}

} // namespace

QRegion regionFromRuns(const std::vector<RowRuns> &rows, int firstRow, int grow)
{
    if (grow < 0)
        grow = 0;
    const int n = int(rows.size());
    std::vector<QRect> rects;
    RowRuns band;   // runs of the band being built
    int bandTop = 0, bandRows = 0;
    auto flush = [&] {
        for (const auto &r : band)
            rects.emplace_back(r.first, bandTop, r.second - r.first, bandRows);
        band.clear();
        bandRows = 0;
    };
    for (int out = -grow; out < n + grow; ++out) {
        RowRuns row;
        // With grow 1, output row 2 takes source rows 1 to 3.
        for (int src = std::max(0, out - grow); src <= std::min(n - 1, out + grow); ++src)
            for (const auto &r : rows[std::size_t(src)])
                row.emplace_back(r.first - grow, r.second + grow);
        row = merged(std::move(row));
        if (bandRows > 0 && row == band) {
            ++bandRows;
            continue;
        }
        flush();
        if (!row.empty()) {
            band = std::move(row);
            bandTop = firstRow + out;
            bandRows = 1;
        }
    }
    // The last band has no differing row after it to end it.
    flush();
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace halvane
