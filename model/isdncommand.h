// The ISDN line settings between the gateway record and the ISDN page: the code tables of the
// page's lists, the fill of the page from IsdnSetting (ShowIsdnSetting) and the ISDN write command
// (BuildIsdnCommand). Nothing here reads a widget: the page hands over an IsdnPageValues and gets
// one back.
//
//     IsdnPageValues page = IsdnPageValues::startUp();
//     showIsdnSetting(GatewayData.IsdnSetting, page);        // the lists follow the reply
//     const QString line = BuildIsdnCommand(page, false);    // "C_ISD8,4,2,..." or "" after a box
//
// A code the gateway reports that a list's table does not know is kept as it came: the list shows
// it as an extra entry and a write sends it back unchanged, instead of whatever the list showed
// before.
#pragma once

#include "model/gatewaydata.h"

#include <QString>
#include <QStringList>
#include <array>

namespace halvane {

// The coded lists of the ISDN page, in the order the write command carries them.
enum class IsdnList : int {
    NetworkAccess = 0, // CmbNetworkAccess: "NT" 8, "TE" 4
    Synchronization,   // CmbSynchronization: "MASTER" 4, "SLAVE" 1
    IncomingCalls,     // CmbIncomingCalls: "In block" 2, "Overlap" 130
    Country,           // CmbCountryCode (disabled): eight countries
    IsdnVersion,       // CmbISDNVersion (disabled): twelve protocol variants
    TypeOfNumber,      // cmbTypeOfNumber: index = code 0 to 7
    NumberingPlan,     // cmbNumIdentif: 0 to 4, then 6, 9, 12, 14, 15
    Framing,           // cmbISD(0): "CRC4" 1, "CRC4 extended" 2
    Haul,              // cmbISD(1): index = code, "Short" 0, "Long" 1
    IncomingMode,      // CmbIncomingCallsMode: index = code, "Real Processing" 0, "Imitation Processing" 1
};
inline constexpr int kIsdnListCount = 10;

namespace isdn {

// The entries of a list, in list order (exact texts, trailing blanks and the tab included).
const QStringList &entries(IsdnList list);
// The code of entry `index`; an empty text for an index outside the list.
QString codeOf(IsdnList list, int index);
// The entry a list text stands for (exact, case-sensitive), or -1.
int indexOfText(IsdnList list, const QString &text);
// The entry a code from the gateway selects, or -1 when the table has none. Network access,
// synchronization, country and ISDN version compare the code's text exactly; incoming calls, the
// numbering plan and the index lists compare its numeric value (framing selects code - 1).
int indexOfCode(IsdnList list, const QString &code);

} // namespace isdn

// One list of the page: the entry selected, or a code the table does not know, kept as the gateway
// sent it (shown as an extra entry after the table's own).
struct IsdnChoice {
    int index = -1;   // entry of the table; -1: none of the table's entries is selected
    QString kept;     // with index -1: the kept code, selected; empty: nothing is selected
    bool operator==(const IsdnChoice &) const = default;
};

// Everything the ISDN page shows (and the version box of the system page).
struct IsdnPageValues {
    std::array<IsdnChoice, kIsdnListCount> lists{};
    QString localNumber;   // TxtLocalNumber, at most 9 digits
    QString subAddress;    // TxtLocalSubAddress, at most 1 digit
    QString alertTimer;    // txtInCallMode(0), tenths of a second
    QString ismVersion;    // TxtISM_VER (read only)
    QString systemVersion; // TxtSystemVer of the system page (read only)

    IsdnChoice &operator[](IsdnList l) { return lists[std::size_t(l)]; }
    const IsdnChoice &operator[](IsdnList l) const { return lists[std::size_t(l)]; }
    bool operator==(const IsdnPageValues &) const = default;

    // The page at start-up: every list on its first entry, the boxes empty.
    static IsdnPageValues startUp();
    // The alert-timer box is usable only with "Imitation Processing" selected.
    bool alertTimerEnabled() const;
};

// ShowIsdnSetting: copies the record into the page values. Each step stands alone; a value that
// names no entry of a table is kept as that list's code; a local number over 9 characters or a
// sub-address over 1 leaves its box as it was.
void showIsdnSetting(const IsdnSettingRec &rec, IsdnPageValues &page);

// The outcome of a builder: the command line, or the one message it shows instead.
struct BuiltCommand {
    QString line;    // empty when refused
    QString message; // the box's text when refused
    QString title;   // the box's title when refused
    bool ok() const { return !line.isEmpty(); }
};

// The ISDN write command of the page, or the first refusal: a list with nothing selected, a local
// number over 9 characters or not all digits, a sub-address over 1 character or not a digit, an
// alert timer that is not all digits or is above 250 while its box is enabled (greyed, it goes out
// as the gateway reported it), or a kept code or greyed timer that would break the line. An alert timer
// shorter than three characters gets zeros in front; a longer one goes out as it stands.
BuiltCommand buildIsdnCommand(const IsdnPageValues &page);

// BuildIsdnCommand: the line of buildIsdnCommand, or an empty text after its box (information icon,
// OK). With store set, IsdnSetting takes every value the line carries, the two versions from the
// page, and an empty spare member.
QString BuildIsdnCommand(const IsdnPageValues &page, bool store);

} // namespace halvane
