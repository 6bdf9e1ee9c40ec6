// Group writes: the write queue filled with one command per member of a port group, built from the
// values of the port page or the SIM page, so that every member receives the same settings. The
// members come from the committed group list SavedGroupList: changes made in the group editor and
// not saved yet take no part.
//
// Both routines send nothing. The caller sends item 0 and starts the write run; with no item
// queued it shows "There is no ports in this group!!" instead.
#pragma once

#include "model/cmdlist.h"
#include "model/portcommand.h"
#include "model/simcommand.h"

#include <QString>

namespace halvane {

// key: a group node "GRP" + nn, its port settings "MDD" + nn or its member folder "PRT" + nn; it is
// replaced by "PRT" + nn. queue is emptied, its Tag set to text2 from its eighth character on, and
// given one port command per member module (whatever its type) in list order, built by WriteMod
// with the key "MDD" + card + module (no gains, no CDMA flag, no range checks but the
// no-registration timer), captioned "Port " + the port number. A member WriteMod refuses is left
// out. Any other key leaves queue and key untouched.
void QueueGroupPortWrites(QString &key, const QString &text2, const PortPageValues &values, CmdList &queue);

// key: a group's SIM slot "SMM" + nn + slot; it is replaced by "PRT" + nn. queue is emptied and
// given, for every GSM member module in list order, the SIM command (BuildSimCommand, checks on,
// nothing stored) of its SIM in that slot, captioned "Port " + the port number. A member the builder
// refuses is left out. Any other key leaves queue and key untouched.
void QueueGroupSimWrites(QString &key, const SimPageValues &values, CmdList &queue);

} // namespace halvane
