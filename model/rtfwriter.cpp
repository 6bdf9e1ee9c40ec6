/*
 * Turns formatted text runs into one RTF byte string in two passes. The first pass gathers the
 * distinct fonts and colours and gives each run its table indices; the second writes the text.
 * Both tables stand in the header, ahead of the text that refers to them, so they must be complete
 * before the first run is written. In the body a control word appears only where a run's format
 * differs from that of the run before it.
 */
#include "model/rtfwriter.h"

#include <cmath>

namespace halvane::rtf {

namespace {

QByteArray number(long long v)
{
    return QByteArray::number(v);
}

// A font name as the font table holds it: ";" ends an entry there, so it is left out.
QByteArray fontEntryName(const QString &name)
{
    QString n = name;
    n.remove(u';');
    // Tested after the removal, so a name made only of ";" and blanks also gets the fallback.
    if (n.trimmed().isEmpty())
        n = QStringLiteral("Courier New");
    return escaped(n);
}

// RTF gives font sizes in half points: 10.5 becomes 21. The negated test also catches NaN, which a
// plain "size <= 0" would let through; a refused size becomes 22, which is 11 points.
int halfPoints(double size)
{
    if (!(size > 0) || size > 1638)
        return 22;
    return int(std::lround(size * 2));
}

} // namespace

QByteArray escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        case u'\n':
            out += "\\par\r\n";
            continue;
        case u'\t':
            out += "\\tab ";
            // The blank ends the control word and is not shown; without it a following letter
            // would be read as part of the word.
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else if (c < 0x80) {
            out += char(c);
        } else {
            // \uN takes a signed 16-bit number; "?" stands in for readers without Unicode.
            out += "\\u";
            // The cast turns units from 0x8000 up negative: 0x20AC is written as 8364, but 0xFFFD
            // as -3. A character outside the 16-bit range arrives as two surrogates and gives two
            // escapes.
            out += number(static_cast<std::int16_t>(c));
            out += '?';
        }
    }
    return out;
}

QByteArray document(const std::vector<Run> &runs)
{
    // The tables: fonts and colours in order of first use; colour 1 is the background.
    std::vector<QString> fonts;
    std::vector<std::uint32_t> colours{kBackground};
    auto fontIndex = [&fonts](const QString &name) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == name)
                return int(i);
        fonts.push_back(name);
        return int(fonts.size() - 1);
    };
    auto colourIndex = [&colours](std::uint32_t c) {
        c &= 0xFFFFFF;
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c)
                return int(i) + 1; // entry 0 of the table is the reader's default colour
        colours.push_back(c);
        // The size after the push is already the index plus one: the first colour other than the
        // background gets 2.
        return int(colours.size());
    };

    struct Format {
        int font = -1;
        int colour = -1;
        int size = -1;
        int bold = -1;
    };
    std::vector<Format> formats;
    formats.reserve(runs.size());
    for (const Run &r : runs)
        formats.push_back({fontIndex(r.fontName), colourIndex(r.colour), halfPoints(r.fontSize), r.bold ? 1 : 0});
    // Without runs the font table would be empty, although \deff0 in the header refers to font 0.
    if (fonts.empty())
        fonts.push_back(QStringLiteral("Courier New"));

    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n";
    out += "{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + number(static_cast<long long>(i)) + "\\fmodern " + fontEntryName(fonts[i]) + ";}";
    out += "}\r\n";
    out += "{\\colortbl ;";
    for (std::uint32_t c : colours)
        out += "\\red" + number(c & 0xFF) + "\\green" + number((c >> 8) & 0xFF) + "\\blue" + number((c >> 16) & 0xFF) + ";";
    out += "}\r\n";
    out += "\\pard\\plain\\highlight1 ";

    // Starts with -1 throughout, which no run's format holds, so the first run writes all four
    // control words.
    Format current;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Format &f = formats[i];
        QByteArray words;
        if (f.font != current.font)
            words += "\\f" + number(f.font);
        if (f.size != current.size)
            words += "\\fs" + number(f.size);
        if (f.bold != current.bold)
            words += f.bold ? "\\b" : "\\b0";
        if (f.colour != current.colour)
            words += "\\cf" + number(f.colour);
        current = f;
        if (!words.isEmpty())
            out += words + ' ';
        out += escaped(runs[i].text);
    }
    out += "}\r\n";
    return out;
}

} // namespace halvane::rtf
