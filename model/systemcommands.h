// The command lines of the system page, the firmware tab and the handset test page, built from
// plain values the pages hand over: the clock write, the fill of the clock frame from SysTime and
// MailFlags (InitTime), the link-mode switch, the boot-load line of a controller and the handset
// dial line.
#pragma once

#include "model/gatewaydata.h"
#include "model/isdncommand.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace halvane {

// ---- Clock ----------------------------------------------------------------------------------------

// cmbDay's entries, "Sunday " to "Saturday " (each with a trailing blank), index 0 Sunday.
const QStringList &weekdayEntries();
// The weekday list index of a date: 0 Sunday to 6 Saturday; -1 for an invalid date.
int weekdayIndexOf(const QDate &date);

// What the clock write takes from the page.
struct ClockValues {
    QDate date;      // dtpDate
    QString hours;   // txtClock(0)
    QString minutes; // txtClock(1)
};

// "C_CLK" day "," month "," year "," weekday "," hours "," minutes: day, month, hours and minutes
// shorter than two characters get one "0" in front, the year is its last two digits and the weekday
// is the date's own (1 Sunday to 7 Saturday); an empty box goes out as "0". Refused: an invalid
// date, hours or minutes that are not digits only, an hour above 23 or a minute above 59.
BuiltCommand buildClockCommand(const ClockValues &values);

// InitTime: what the clock frame shows of the gateway's clock and notification mask; nullopt when
// the record names no day or month, or no date the picker can hold (nothing changes then).
struct ClockFill {
    QDate date;
    QString hours;   // as received
    QString minutes; // as received
    int weekday = -1; // from the date: 0 Sunday to 6 Saturday
    // chkEML(0) to chkEML(4) from the bits of MailFlags; nullopt when the mask is not a whole
    // number that fits (the boxes then stay as they were).
    std::optional<std::array<bool, 5>> mailFlags;
};
std::optional<ClockFill> clockFill(const SysTimeRec &clock, const QString &mailFlags);

// The e-mail notification boxes chkEML(0) to chkEML(4).
const QStringList &mailFlagCaptions();

// ---- Link mode and reset ----------------------------------------------------------------------------

// cmdConSwitch(0 to 4): "COM Port", "TCP/IP", "Modem", "Passwords", "Reset system".
const QStringList &conSwitchCaptions();
// The connection kind a link-mode button switches to ("COM", "NET", "MDM"); empty for 3 and 4.
QString conSwitchMode(int index);
// The lines a link-mode button sends: "C_COM"; "C_NET"; "C_MDM1" then "C_RSM"; none for others.
QStringList conSwitchLines(int index);

// ---- Firmware -------------------------------------------------------------------------------------

// The boot-load line of entry i of cmbBTLMcu (startup::btlMcuEntries): "C_MSU" for 0, "C_SLU" card MCU for 1 to 16 (card (i + 1) \ 2,
// MCU 1 for odd i and 2 for even i); empty for any other index.
QString bootLoadLine(int index);

// ---- Handset test ----------------------------------------------------------------------------------

// What a dial takes from the handset page.
struct HandsetDial {
    QString portKey; // the key of the chosen port, "11" to "84"; empty when none is chosen
    QString number;  // txtHSTNumber as typed
};
// "C_HST" port key "," the number without blanks at either end. Refused: an empty number box
// ("Error: The dial number is not correct"), no port ("Error: you must select port to test "), or a
// number that holds a comma or a line break (the first message); a number holding a character the
// link cannot carry gets the box naming them (uncarriedText).
BuiltCommand buildHandsetDial(const HandsetDial &dial);

} // namespace halvane
