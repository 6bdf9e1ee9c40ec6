// The SIM write command: the "C_SIM" line that writes the settings of one SIM, built from the values
// the SIM page shows. Two builders share the work:
//   - BuildSimCommandEx for the one SIM the page shows;
//   - BuildSimCommand for a group's SIM slot: once on the group node as a check of the page, then
//     once per member SIM (model/groupwrites.h).
//
// The line is "C_" + key and nineteen fields, each after a comma (the single-SIM form adds one
// more, empty, field):
//
//    1 phone number           6 cost per interval    11/12 time line 1: MMHHMMHH, day mask
//    2 PIN                    7 BCCH cell lock       13/14 time line 2
//    3 recharge value         8 BCCH RSSI index      15/16 time line 3
//    4 caller-ID index        9 BCCH timer           17/18 time line 4
//    5 billing interval      10 BCCH operator id     19    top-up bundle value
//
// A cleared include box leaves its fields empty (the gateway keeps its value). The builders read no
// widget: the page hands its values over in SimPageValues and shows the one message a refused
// build returns.
#pragma once

#include "model/gatewaydata.h"

#include <QString>
#include <array>

namespace halvane {

// The include boxes chkIncGrpSim(0) to (9) by index.
namespace siminclude {
enum Box {
    Phone = 0,       // field 1
    Pin = 1,         // field 2
    CallerId = 2,    // field 4
    Network = 3,     // fields 7 to 10 (and their checks)
    TimeTable = 4,   // fields 11 to 18 (and their checks)
    BillingTime = 5, // field 5
    Recharge = 6,    // field 3
    TopUp = 7,       // field 19
    BillingCost = 8, // field 6
    SecondBilling = 9, // the hidden second billing time: never sent
};
inline constexpr int kCount = 10;
} // namespace siminclude

// The BCCH options optBcchLock(0) to (2).
enum class BcchOption { Lock = 0, Random = 1, Auto = 2 };

// One line of the time table: txtTimeIntFrom(k), txtTimeIntTo(k) and the seven day boxes, indexed
// by the one weekday mapping (weekday::Saturday = 0 ... weekday::Sunday = 6).
struct SimTimeLine {
    QString from;
    QString to;
    std::array<bool, weekday::kDays> days{};
};

// Everything the SIM page hands to the builders.
struct SimPageValues {
    std::array<bool, siminclude::kCount> include{true, true, true, true, true,
                                                 true, true, true, true, true};
    QString phone;           // txtPhoneNum
    QString pin;             // txtPIN
    QString monthlyContract; // txtMonthlyContract: the recharge value
    int callerIdIndex = 0;   // CmbCallID: 0 "By network", 1 "CLIR Hide", 2 "CLIR Show"
    QString callMinutes;     // txtCallMinutes (hidden; kept in the record, never sent)
    QString billingTime;     // txtBillingTime(0)
    QString billingCost;     // txtBillingCost
    BcchOption bcch = BcchOption::Auto;
    QString cellLock;        // txtCelLock
    int bcchRssiIndex = 0;   // cmbBcchRssi, -1 when nothing is selected
    QString bcchTimer;       // txtBcchTimer
    QString operatorId;      // txtBcchNetID
    std::array<SimTimeLine, 4> lines;
    QString topUpDay;        // txtBundleLoading(0): "Disabled", "Every Day" or "1" to "31"
    QString balanceRenew;    // txtBundleLoading(1): "By Addition" or "By Refill"
    QString disconnectAtZero; // txtBundleLoading(2): "Disabled" or "Enabled"
};

// What a builder gives back: the command, or (command empty) the one message to show, titled
// "Quintar message" with the information icon. BuildSimCommand's check of a group node gives "OK".
struct SimCommandResult {
    QString command;
    QString message;
    bool ok() const { return !command.isEmpty(); }
};

// The title of every builder message.
QString writeBuilderTitle();

// The group form. key: a SIM node key ("SIM" + card + module + SIM) or a group's SIM slot
// ("SMM" + group + slot), whose characters 4, 5 and 6 do not name a SIM: then, every check passed,
// the result is "OK". values: the page; an empty time box of an included time table is filled in
// ("00:00" from, "23:59" to), as the page then shows it. With store, the caller ID and call minutes
// of the SIM are kept in GatewayData (the group writes never store).
SimCommandResult BuildSimCommand(const QString &key, SimPageValues &values, bool validate, bool store);

// The single-SIM form: key must name a SIM. A blank phone or PIN is sent as one blank; the cell
// lock follows the Network box; the line ends with one more comma. Always stores the caller ID
// (empty when its box is cleared) and the call minutes of the SIM in GatewayData.
SimCommandResult BuildSimCommandEx(const QString &key, SimPageValues &values, bool validate);

// The top-up bundle value of the three top-up lists ("Disabled" 0, "Every Day" 32 or the day
// 1 to 31; 64 unless "By Addition"; 128 for "Enabled"); -1 when the top-up day is none of these.
int bundleValue(const QString &topUpDay, const QString &balanceRenew, const QString &disconnectAtZero);

} // namespace halvane
