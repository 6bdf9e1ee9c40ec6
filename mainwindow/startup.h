// The parts of the main window's start-up that need no widgets: the captions and fixed lists the
// window shows, the data folder, the settings read from Setting.xml, the history store on
// History.xml and the debug filter the console starts with. The window (mainwindow/ui) runs these
// steps in its initialiser and puts the results into its controls; tests run them directly.
#pragma once

#include "model/prompt.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace halvane {

class SettingsFile;

namespace startup {

// The main window's caption once loaded: "Velmora Dododad Halvane Software ver 6.9".
QString mainCaption();
// The splash window's version label: " version: 6.9" (it begins with a blank). Inline: the program
// shows the splash before the module holding the rest of start-up is loaded.
inline QString splashVersionText()
{
    return QStringLiteral(" version: ") + QStringLiteral("6") + QStringLiteral(".") + QStringLiteral("9");
}

// The About box's text, every line ended by CR LF; the last line carries the gateway's system
// version (empty until the gateway reported it).
QString aboutText(const QString &systemVersion);

// Firmware targets of the system page: "MASTER", then "CARD: c ,MCU: m" for card 1 to 8 and MCU
// 1 and 2 (17 entries).
QStringList btlMcuEntries();
// RSSI levels of the SIM page: "-111 db" up to "-80 db" (32 entries).
QStringList bcchRssiEntries();
// "Port 1" to "Port 32" in port order (card 1 to 8, module 1 to 4).
QStringList portNames();
// The port keys "11" to "84" in the same order: entry i is the key of portNames()[i].
QStringList portKeys();
// Entries of the system page's date-format list.
QStringList dateFormatEntries();

// The box that tells the operator, once at start, that the home folder (or its "Data" folder)
// cannot be made or written: the folder, the system's reason, and what that means for this
// session. nullopt when both folders are usable.
std::optional<Prompt::Message> homeFolderWarning();

// Creates the folder "Data" in the home folder when it is missing; true when it exists afterwards.
bool ensureDataFolder();

// Creates the history store g_History on History.xml (held until exit). False when the settings
// library or the file failed; g_History is then left empty.
bool openHistoryStore();
// Releases g_History.
void releaseHistoryStore();

// What the calls page and the system page show of the call-record settings.
struct CdrPageValues {
    int dateFormatIndex = -1;   // index for cmbDateFormat; -1 leaves the combo at its first entry
    QString downLimit;          // txtCDRDownLimit
    QString recordLimit;        // txtCDRRecordLimit
    QString path;               // txtCDRPath
    bool includeHeader = false; // chkCDRIncludeHeader ticked
    int formatIndex = -1;       // optCDRFormat: 0 "Access", 1 "CSV", 2 "XML"; -1 none
    bool headerEnabled = false; // "Include header" usable only for CSV
};

// Reads the debug font and the call-record settings of Setting.xml into DbgFontSetting and the
// Cdr* values, writing the call-record defaults back in their order (DateFormat, DownLimit, Max,
// Format, Path, Mode). The debug font defaults and the Header default stay in memory. Each value
// stands alone: a store failure leaves the value its default and the next value is still read.
void loadSettings(SettingsFile &settings);

// The calls page's and system page's view of the values loadSettings left.
CdrPageValues cdrPageValues();

// The debug filter's default, used when its history holds nothing.
QString defaultDebugFilter();
// The text the debug filter box starts with: the newest entry of the "DBGFilter" history in
// Data.xml, or the default filter when that history is empty.
QString initialDebugFilter(SettingsFile &data);

} // namespace startup
} // namespace halvane
