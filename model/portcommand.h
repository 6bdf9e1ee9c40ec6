// The port write command: the "C_MOD" line that writes the dialling and module settings of one GSM or
// CDMA module, built from the values the port page shows (WriteMod). The group writes
// (model/groupwrites.h) build one per member port from the same values.
//
// The line is "C_" + "MOD" + card + module and sixteen fields, each after a comma:
//
//    1 "1" for a CDMA module     7 minimum digits         12 SIM switching code
//    2, 3 empty                  8 maximum digits         13 "0"
//    4 no-registration timer     9 inter-digit pause      14 SIM swapping time
//    5 TX gain code             10 send complete          15, 16 empty
//    6 RX gain code             11 relax time (20 ms units)
//
// A cleared include box leaves its fields empty (the gateway keeps its value). The builder reads
// no widget: the page hands its values over in PortPageValues and shows the one message a refused
// build returns.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace halvane {

// The include boxes chkIncGrpMod(0) to (7) by index.
namespace portinclude {
enum Box {
    MinDigits = 0,    // field 7
    MaxDigits = 1,    // field 8
    DigitPause = 2,   // field 9
    SendComplete = 3, // field 10
    RelaxTime = 4,    // field 11
    Gains = 5,        // fields 5 and 6
    NoRegTimer = 6,   // field 4
    SimSwitching = 7, // fields 12 and 14
};
inline constexpr int kCount = 8;
} // namespace portinclude

// Everything the port page hands to WriteMod.
struct PortPageValues {
    std::array<bool, portinclude::kCount> include{true, true, true, true, true, true, true, true};
    QString noRegTimer;        // txtNoRegTimer
    int txPosition = 3;        // SldTXvol, 0 to 6 (first make)
    int rxPosition = 3;        // SldRXvol, 0 to 6
    int txSePosition = 0;      // SldTX_SE, 0 to 4 (second make)
    int rxSePosition = 0;      // SldRX_SE, 0 to 4
    QString minDigits;         // TxtMinDigits
    QString maxDigits;         // TxtMaxDigits
    QString digitPause;        // TxtIntDigPause, units of 50 ms
    int sendCompleteIndex = 0; // CmbSendComplete: 0 "OMIT", 1 "HASH", -1 nothing selected
    QString relaxTime;         // cmbRelaxTime: "0.5" to "5" seconds
    int simSwitchingIndex = 0; // cmbSimSwitching (simSwitchingEntries()), -1 nothing selected
    int callRejectIndex = 0;   // cmbCallReject: 0 "Accept", 1 "Reject"
    QString simSwap;           // txtSimSwap, minutes
};

// The command, or (command empty) the one message to show, titled "Quintar message" with the
// information icon. Both empty: the page could not be read into a command (nothing to show).
struct PortCommandResult {
    QString command;
    QString message;
    bool ok() const { return !command.isEmpty(); }
};

// sKey: the node key, "MOD" or "CDM" + card + module for one port, a group key ("GRP", "PRT" or
// "MDD" + group) when the page is checked for a group, or "MDD" + card + module for one member of a
// group write. Gains are sent for "MOD" keys and CDMA ports only, by the make in GatewayData's
// PortInfo; every other key is written as "MOD" + its last two characters without gains. validate:
// the digit, pause and relax-time ranges (the no-registration timer is always checked, and so is
// the SIM swapping time, 1 to 255 minutes, while "SIM Swapping" is chosen; greyed in the other
// modes that box sends back what the gateway reported, unbounded and unchecked but for a comma or
// a line break).
PortCommandResult WriteMod(const QString &sKey, const PortPageValues &values, bool validate, bool isCdma);

// The entries of cmbSimSwitching: "Time Table", "SIM Swapping", "Purse with option 1", "Purse with
// option 2", "Purse with option 3".
const QStringList &simSwitchingEntries();
// The switching value of an entry (0, 32, 8, 40, 24), plus 64 when calls are rejected; -1 for an
// index without an entry.
int simSwitchingValue(int index, bool reject);
// The entry of a received switching value ((value AND 56) / 8 names the mode); -1 for the modes
// without an entry (codes 2, 6 and 7).
int simSwitchingIndexOf(int value);

// Gain codes of a first-make module by slider position 0 to 6; -1 outside.
int txGainCode(int position);
int rxGainCode(int position);

} // namespace halvane
