// A small writer of rich-text (RTF) files: runs of text, each in one colour and one font, on a
// dark background, as the debug console's log shows them. Word processors open the result.
//
//     std::vector<rtf::Run> runs = {{"R_SIM111\n", 0x00FF00, "Courier New", 11, true}};
//     const QByteArray file = rtf::document(runs);
//
// The file is 7-bit ASCII: "\", "{" and "}" are escaped, LF ends a paragraph, a tab is a tab,
// other control characters are written as hexadecimal escapes and every character above 127 as a
// Unicode escape (with "?" for readers that cannot show it).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace halvane::rtf {

struct Run {
    QString text;              // lines ended by LF
    std::uint32_t colour = 0;  // 24-bit, red in the low byte
    QString fontName;
    double fontSize = 11;      // points
    bool bold = false;
};

// The colour behind every run (black, as the log shows it).
inline constexpr std::uint32_t kBackground = 0x000000;

// The whole file.
QByteArray document(const std::vector<Run> &runs);

// The text of a run written as RTF (escapes only, no control words for the format).
QByteArray escaped(const QString &text);

} // namespace halvane::rtf
