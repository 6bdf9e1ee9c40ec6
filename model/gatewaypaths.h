// The names of the connected gateway's own files, taken from its serial number: the call-record
// database and the groups file. The serial reply and the relay server's identification line set
// them; the disconnection puts back the names used while no serial is known, so that the next
// gateway cannot write into the previous gateway's files when its serial reply is missed.
#pragma once

#include <QString>
#include <QStringView>

namespace halvane {

// The groups file used while no gateway serial is known (home-relative, as the groups routines
// take it).
inline constexpr QStringView kNoSerialGroupsFile = u"\\data\\groups.grp";

// Names the gateway's files from its serial: CDRDbPath "<home>/Data/CDR<serial>.db" and
// GroupsFileName "\data\groups<serial>.dat", the serial reduced to letters, digits, "-" and "_".
// An empty serial names nothing: both stay as they are and the result is false.
bool applyGatewaySerial(QStringView serial);

// Back to the no-serial names: CDRDbPath empty (the call-record storage then uses its no-serial
// database) and GroupsFileName "\data\groups.grp".
void clearGatewaySerialPaths();

} // namespace halvane
