#include "settings/inifile.h"

#include "settings/xmltext.h"

namespace Configs::detail {

namespace {

bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Code points of bytes 0x80 to 0x9F in code page 1252; the five unassigned bytes map to the
// C1 controls of the same value, as the Windows conversion does.
constexpr char32_t kCp1252High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string fromCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kCp1252High[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

} // namespace

std::string_view stripBlanks(std::string_view text)
{
    while (!text.empty() && isSpaceOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpaceOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<IniSection> parseIni(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    std::vector<IniSection> sections;
    std::string converted;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        // Each line is read as UTF-8 when it is UTF-8, else as code page 1252: a file edited with
        // tools of both kinds keeps every line readable.
        std::string_view raw = bytes.substr(pos, end - pos);
        if (!isUtf8(raw)) {
            converted = fromCp1252(raw);
            raw = converted;
        }
        const std::string_view line = stripBlanks(raw);
        pos = end;
        if (pos < bytes.size())
            pos += (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;

        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        if (sections.empty() || line.empty() || line.front() == ';')
            continue;
        IniEntry entry;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            entry.key = line;
        } else {
            entry.key = stripBlanks(line.substr(0, equals));
            entry.value = stripBlanks(line.substr(equals + 1));
        }
        sections.back().entries.push_back(std::move(entry));
    }
    return sections;
}

} // namespace Configs::detail
