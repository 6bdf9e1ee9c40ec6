// The check a firmware file passes before any of it goes to the gateway: Intel HEX, record by
// record. A record is ":" followed by hexadecimal pairs (either letter case): byte count, 16-bit
// address, record type, the data and a checksum that brings the sum of all its bytes to 0 modulo 256.
// Types 00 (data), 01 (end of file, no data), 02 and 04 (two bytes of segment or linear address),
// 03 and 05 (four bytes of start address) are known. The file holds exactly one end record, and it
// is its last record. Blank lines are allowed anywhere (the loader skips them); any other line,
// leading or trailing blanks included, must be one whole record, because it is sent as read.
#pragma once

#include <QString>
#include <QStringList>

namespace halvane {

struct HexCheck {
    bool ok = false;
    int line = 0;     // the 1-based line of the first fault; 0 when the fault is the file's as a whole
    QString reason;   // what is wrong, for the message
    int records = 0;  // records seen when the file is good
};

// Checks the lines of a file (as the command-file reader splits them; line i + 1 is lines[i]).
HexCheck checkIntelHex(const QStringList &lines);

// The box text for a refused file: "The firmware file is not a valid HEX file (line n: reason)."
QString hexRefusalText(const HexCheck &check);

} // namespace halvane
