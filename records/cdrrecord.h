// The call detail record as the console keeps it: the sixteen columns of table CDR (their names,
// the captions the calls list and the exports show), the record in hand of one slave controller
// (unit) during a download, and the small numbering rules of units and ports.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>

namespace halvane {

// The sixteen columns of table CDR, in table (and list) order.
enum CdrColumn : int {
    ColPort,
    ColSim,
    ColDirection,
    ColTypeOfCall,
    ColSimID,
    ColDialedCli,
    ColCallingRedirect,
    ColOriginateTime,
    ColAnswerTime,
    ColDisconnectTime,
    ColDuration,
    ColClearCause,
    ColReleaseCause,
    ColRssi,
    ColBcch,
    ColOperatorId,
};
inline constexpr int kCdrColumns = 16;

// The sixteen texts of one call, indexed by CdrColumn.
using CdrColumns = std::array<QString, kCdrColumns>;

// The column name in table CDR ("port", "sim", "Direction", ... "OperatorID"). SQL only ever
// names a column through this fixed list. Throws std::out_of_range outside 0 to 15.
QString cdrColumnName(int column);
// The caption of the calls list's column ("Port", "Sim", ... "Operator ID"); the exports write
// these as they stand. Throws std::out_of_range outside 0 to 15.
QString cdrColumnCaption(int column);
QStringList cdrColumnCaptions();

// The call record being fetched from one unit.
struct CDRRecord {
    // 0 before the unit's first acknowledged record, 1 while the acknowledgement of the stored
    // record waits for the gateway's "OK#", 2 once it was confirmed.
    std::int32_t AckState = 0;
    // Records the unit still holds according to the gateway; -1 when it takes no part in the pass
    // or is finished.
    std::int32_t Remaining = 0;
    // Record number of the last record reply, echoed in the acknowledgement.
    QString RecordId;
    // The sixteen CDR columns of the last record reply.
    CdrColumns Columns;

    QString &col(CdrColumn c) { return Columns[std::size_t(c)]; }
    const QString &col(CdrColumn c) const { return Columns[std::size_t(c)]; }
};

// Number of CDRRecord slots kept (units 1 to 16 use slots 0 to 15; slot 16 is never used).
inline constexpr int kMcuSlots = 17;
// The gateway's slave controllers.
inline constexpr int kUnits = 16;

// The port number (card - 1) * 4 + position of a module position 1 to 4 on a card 1 to 8.
constexpr std::int16_t PortPosition(std::int16_t card, std::int16_t position)
{
    return static_cast<std::int16_t>(card * 4 + position - 4);
}

// The unit number 1 to 16 of a unit key's card and slot digit: 2 * card - 1 for slot 1, 2 * card
// for slot 3 ((card - 1) * 2 + (slot + 2) / 2 in whole numbers).
constexpr std::int16_t McuIndex(std::int16_t card, std::int16_t slot)
{
    return static_cast<std::int16_t>((card - 1) * 2 + (slot + 2) / 2);
}

// The unit key of unit n: card digit n / 2 rounded up, then "1" for odd n and "3" for even n
// (1 -> "11", 2 -> "13", 16 -> "83"). "" for n outside 1 to 16.
QString getMCU_XY(int n);

// The unit (0-based slot index) of a two-digit unit key ("11" .. "83", slot digit 1 or 3); throws
// std::invalid_argument for anything else.
int unitSlotOfKey(QStringView key);

} // namespace halvane
