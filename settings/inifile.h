// The INI reader behind ConvertINIToXML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Configs::detail {

struct IniEntry {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;              // the header line without its brackets, not stripped further
    std::vector<IniEntry> entries; // in file order, duplicates kept
};

// Reads an INI file's bytes into its sections, in file order, with no limit on their size.
// - Text: UTF-8 (a byte order mark is skipped); a line that is not UTF-8 is read as the Windows
//   Western code page (1252) and converted. Each line is decided on its own. Lines end at LF,
//   CR LF or CR.
// - Each line is stripped of blanks (spaces and tabs) at both ends. A line that then starts
//   with "[" and ends with "]" starts a section; lines before the first section are ignored.
// - In a section, empty lines and comment lines (first character ";") are skipped. Every other
//   line is an entry: the key is the text before the first "=" and the value the text after it,
//   each stripped of the blanks next to the "="; a line without "=" is a key with an empty value.
// - A section that occurs more than once (names compared without regard to case) keeps each
//   occurrence with the entries that follow its own header.
std::vector<IniSection> parseIni(std::string_view bytes);

// The text stripped of spaces and tabs at both ends.
std::string_view stripBlanks(std::string_view text);

} // namespace Configs::detail
