// The gateway's routing tables as the console writes them: the write builders of the routing
// page's five tabs (plain values in, command lines with their captions out), the drag-and-drop
// rule of the B-channel labels, the port list of the prefix-group "Set" and the small rules the
// page and the parser share (row numbers, the caption of a port's B-channel).
//
// Nothing here touches a window or the link: the page fills the value structs from its controls
// and hands the commands to the write queue.
//
// Command layouts (fields after the code, "," between them):
//   C_SEL  mode digit (0 static, 1 cyclic, 2 random, 5 / 6 by prefixes), prefix length, MNP flag
//   C_WTP  waiting time for a free port in tenths of a second
//   C_PRT  card digit and module digit together, enabled, B-channel in two digits, prefix group
//   C_EDN  "00" and the mode, or the line 01 to 16, ignored digits, added digits
//   C_BCH  channel in two digits (31 / 32 the reserved ports' numbers), enabled, number
//   C_CCC  16 clearing causes (no comma after the code)
//   C_PRF  "00" and the prefix length; block 01 to 64 and 8 rows of prefix, high, low, MNP code
//   C_IIL  "000", mode, unlisted; block 001 to 064 and 8 rows of flag, number
//   C_ICL  "000", access mode, number list, unlisted, callback; blocks as C_IIL
//   C_RBT  the gateway's routing reset, last of every port or channel write
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

namespace halvane {

inline constexpr int kTslPorts = 32;
inline constexpr int kTslChannels = 30;        // B-channel rows (31 and 32 are the reserved numbers)
inline constexpr int kTslModificationLines = 16;
inline constexpr int kTslClearingCauses = 16;
inline constexpr int kTslTableRows = 512;       // prefix table and access lists
inline constexpr int kTslRowsPerBlock = 8;
inline constexpr int kTslBlocks = kTslTableRows / kTslRowsPerBlock; // 64

// One command of a routing write: the line without its CR, and the caption the status bar and the
// failure box show.
struct RoutingCommand {
    QString key;
    QString caption;
    bool operator==(const RoutingCommand &) const = default;
};
using RoutingCommands = QVector<RoutingCommand>;

// ---- B-channel labels ---------------------------------------------------------------------------

// A B-channel label of a port row or of the stock column: what the operator sees and the channel
// number it stands for ("1" to "32", or "" for none).
struct TslLabel {
    QString caption;
    QString tag;
    bool operator==(const TslLabel &) const = default;
};

// The caption of a port's B-channel as received: "RESERVED1" (31), "RESERVED2" (32), else
// "B-ch #" and the channel as it stands.
QString tslChannelCaption(const QString &bchannel);

// Drops source on the port row's label target: only an empty target takes a label that is not
// empty; the label then moves (caption and tag), leaving source empty. Returns whether it moved.
bool DropOnTslChannel(TslLabel &target, TslLabel &source);
// The same rule for a stock cell.
bool DropOnTslStock(TslLabel &target, TslLabel &source);

// The port row number (as text) of a card and a module position: (card - 1) * 4 + position, each
// read as a number.
QString TslPosition(const QString &card, const QString &position);

// ---- Prefix-group "Set" ---------------------------------------------------------------------------

// The ports a port list names, in the order it names them ("1-3,7" gives 1, 2, 3, 7): pieces
// between commas, each a port or a range "from-to" (blanks around the numbers allowed). The walk
// stops at the first piece that is neither (an empty piece, a word), at a port outside 1 to 32
// and at a range side that is not a number; what came before stays. A range whose start is above
// its end names nothing. At most 50 pieces are read.
QVector<int> prefixGroupPorts(const QString &portList);

// ---- Tab 1: allocation, ports and number modification ---------------------------------------------

struct TslPortRowValues {
    int enabled = 0;       // the row's check box: 0, 1 or 2 (grey)
    QString bchTag;        // the B-channel label's tag ("" for none)
    QString prefix;        // the prefix group as typed
};

struct TslPortsValues {
    QString waitTime;      // seconds, as typed
    QString prefixDigits;  // maximum prefix length, as typed
    int modeOption = -1;   // the selected allocation option: 0 Static, 1 Cyclic, 2 Random, -1 none
    bool byPrefix = false; // "By Prefixes"
    int mnp = 0;           // "MNP mode" check value
    std::array<TslPortRowValues, kTslPorts> ports{};
    int numModMode = -1;   // the list index of the modification mode (-1 nothing chosen)
    std::array<QString, kTslModificationLines> ignoredDigits{};
    std::array<QString, kTslModificationLines> addedDigits{};
};

// The 52 commands of tab 1, or none after one information box (title "info") when the waiting
// time is not 0 to 25, the prefix length is not 1 to 10, no allocation option is selected, or a
// port's prefix group or a modification cell holds a character the link cannot carry (beyond
// Latin-1 or a control character, model/linktext.h; the box names the field and the characters).
// The waiting time goes out in whole tenths of a second (2.5 s gives 25). None is always a refusal
// that has shown its box, as for every builder here; the page then says "No change in the data!!".
RoutingCommands WriteTslPorts(const TslPortsValues &v);

// ---- Tab 2: B-channels, reserved numbers and clearing causes ------------------------------------------

struct TslChannelsValues {
    std::array<int, kTslChannels> enabled{};          // check values
    std::array<QString, kTslChannels> numbers{};      // default numbers as typed
    std::array<QString, 2> outgoingNumbers{};         // reserved ports 1 and 2
    std::array<QString, kTslClearingCauses> causes{}; // column 2 of the clearing-cause grid
};

// The 34 commands of tab 2, or none after one information box (title "info") when a clearing cause
// is not empty or a number from 0 to 255 ("-Max number of cause is 255."), or a default or reserved
// number holds a character the link cannot carry.
RoutingCommands WriteTslChannels(const TslChannelsValues &v);

// ---- Tabs 3 to 5: prefix table and access lists --------------------------------------------------------

// One row of the prefix table: prefix, high priority, low priority, MNP routing code.
using PrefixRow = std::array<QString, 4>;
// One row of an access list: number (column 1), flag (column 2).
using AccessRow = std::array<QString, 2>;

// The prefix write: "C_PRF00," and the prefix digits (blanks trimmed), then 64 blocks of 8 rows.
// Rows beyond the 512th are not written; missing rows go out empty. 65 commands, or none after one
// information box (title "info"): prefix digits that are neither empty nor a whole number from 1
// to 10, a high or low priority or MNP routing code that is neither empty nor 0 to 255, or a
// prefix holding a character the link cannot carry (the box names the column and the row).
RoutingCommands WritePrefixTable(const QString &prefixDigits, const QVector<PrefixRow> &rows);
// The erase of the gateway's prefix table: one command "C_PRF00".
RoutingCommands ErasePrefixTable();
// "Access to GSM": header "C_IIL000," mode "," unlisted, then 64 blocks ("C_IIL001" ...) of
// flag "," number per row. 65 commands, or none after one information box (title "info") for a
// number longer than 14 characters or holding a character the link cannot carry, or a flag other
// than "", "0" and "1" (column and row named).
RoutingCommands WriteAccessToGsm(int modeIndex, int unlistedIndex, const QVector<AccessRow> &rows);
// "Access to E1": header "C_ICL000," access mode "," number list "," unlisted "," callback, then
// 64 blocks as "Access to GSM", with the same checks. 65 commands or none.
RoutingCommands WriteAccessToE1(int accessModeIndex, int numberList, int unlistedIndex, int callback,
                                const QVector<AccessRow> &rows);

// ---- Read requests ------------------------------------------------------------------------------------

// One read request: the command and the caption the loading bar shows.
struct RoutingRead {
    QString key;
    QString caption;
    bool operator==(const RoutingRead &) const = default;
};

// The reads of tab index + 1 (index 0 to 4).
QVector<RoutingRead> tslTabReads(int index);
// The "Refresh" of "Access to E1": "R_DAC", "R_DST", "R_ICL".
QVector<RoutingRead> accessToE1Refresh();

// ---- Page texts ----------------------------------------------------------------------------------------

// The 16 situations of the clearing-cause grid, row 1 first.
const QStringList &clearingCauseConditions();

} // namespace halvane
