// The last five numbers dialled on each port, kept in History.xml through the history store
// (g_History): one section per gateway and port, "PORT" followed by the gateway serial and the
// port number ("PORT" & serial & "7"), keys "CALL0" to "CALL4" (one number each) and "index"
// (the slot the next number goes to; a value above 4 means slot 0). Every write is saved at once.
#pragma once

#include <QString>
#include <QStringList>

namespace halvane::lastcalls {

// The section of port n for the connected gateway.
QString sectionName(int port);

// INIT_lastCalls: the stored numbers of the port in slot order, up to the first empty slot, and
// "index" set to the next free slot. Once all five slots hold a number "index" is left where it
// points, so the ring goes on overwriting its oldest number. A failing store ends the reading
// quietly; what was read is returned.
QStringList INIT_lastCalls(int port);

// SAVE_LastCalls: stores sNum as the newest number of port numPort ("1" to "32"). Does nothing
// while the gateway serial is unknown. A failing store throws (the caller drops the event).
void SAVE_LastCalls(const QString &numPort, const QString &sNum);

// "Clear": deletes the port's section.
void clear(int port);

} // namespace halvane::lastcalls
