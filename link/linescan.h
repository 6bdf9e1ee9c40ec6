// Exact substring tests for the marker texts the link looks for in every line (password codes,
// the hash markers, the relay and modem words, the firmware progress text).
//
// Gateway lines are short runs of upper-case codes, digits and commas. Each marker is searched by
// one of its characters that such lines seldom hold (its "anchor"), with Qt's vectorised search
// for one character, and compared whole only where that character stands. A line without the
// anchor costs one pass of that search; the answer is always that of a plain substring search:
// a marker anywhere in the line is found, also inside other text.
//
//     linescan::holds(line, u"Master Updating", 7)   // searched by its "U"
#pragma once

#include <QStringView>

namespace halvane::linescan {

// The position of the first `marker` in `line`, or -1; the search looks for marker[anchor] first.
inline qsizetype find(QStringView line, QStringView marker, qsizetype anchor)
{
    const QChar key = marker[anchor];
    const qsizetype after = marker.size() - anchor; // the anchor and what follows it
    for (qsizetype at = line.indexOf(key, anchor); at >= 0 && at + after <= line.size();
         at = line.indexOf(key, at + 1)) {
        if (line.sliced(at - anchor, marker.size()) == marker)
            return at - anchor;
    }
    return -1;
}

// Whether `line` holds `marker` anywhere; the search looks for marker[anchor] first.
inline bool holds(QStringView line, QStringView marker, qsizetype anchor)
{
    return find(line, marker, anchor) >= 0;
}

// The index in `markers` (each ending with `last`) of the first one listed that `line` holds
// anywhere, or -1: one search for that character serves every marker.
template <typename Markers>
qsizetype firstEndingIn(QStringView line, const Markers &markers, QChar last)
{
    qsizetype best = -1;
    for (qsizetype at = line.indexOf(last); at >= 0 && best != 0; at = line.indexOf(last, at + 1)) {
        const QStringView upTo = line.first(at + 1);
        qsizetype i = 0;
        for (QStringView marker : markers) {
            if (best >= 0 && i >= best)
                break;
            if (upTo.endsWith(marker)) {
                best = i;
                break;
            }
            ++i;
        }
    }
    return best;
}

// Whether `line` holds one of `markers` (each ending with `last`) anywhere.
template <typename Markers>
bool holdsAnyEndingIn(QStringView line, const Markers &markers, QChar last)
{
    return firstEndingIn(line, markers, last) >= 0;
}

} // namespace halvane::linescan
