// GatewayData: the one program-wide record of everything the connected gateway has reported, its
// parts, the node keys shared by the trees, group lists and read commands, and the other
// program-wide values of the data module.
//
// Indexing: card 1 to 8, module 1 to 4, SIM 1 to 4, B-channel 1 to 32 (31 and 32 are the two
// reserved outgoing numbers). The tables are indexed from 1 in every dimension and every access
// is bounds-checked: a bad index throws std::out_of_range, the same "subscript out of range" the
// reply parser traps to drop a bad line. The time table of a SIM is the exception: its intervals
// count from 0 (TimeFrom / TimeTo 0 to 4, day flags interval 0 to 4 by day 0 to 7).
//
// Every member is text (numbers as the decimal digits the gateway sent); an empty text means
// nothing has been reported yet. Everything here lives on the user-interface thread; nothing is
// locked.
#pragma once

#include "settings/cplexsets.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace halvane {

inline constexpr int kCards = 8;
inline constexpr int kModulesPerCard = 4;
inline constexpr int kSimsPerModule = 4;
inline constexpr int kPorts = kCards * kModulesPerCard; // 32
inline constexpr int kBChannels = 32;                   // 1 to 30 E1 timeslots, 31 / 32 reserved
inline constexpr int kTimeIntervals = 5;                // 0 to 3 on the wire, 4 kept empty
inline constexpr int kDaySlots = 8;                     // 0 to 6 on the wire, 7 kept zero

namespace detail {
// Throws std::out_of_range unless 1 <= index <= size.
void checkOneBased(int index, int size, const char *what);
// Throws std::out_of_range unless 0 <= index < size.
void checkZeroBased(int index, int size, const char *what);
} // namespace detail

// A table indexed from 1 in one dimension, bounds-checked.
template <typename T, int N>
class Table1 {
public:
    T &operator()(int i)
    {
        detail::checkOneBased(i, N, "index");
        return items_[std::size_t(i - 1)];
    }
    const T &operator()(int i) const
    {
        detail::checkOneBased(i, N, "index");
        return items_[std::size_t(i - 1)];
    }
    // Walks every element in index order (for resets, copies and checks).
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const Table1 &) const = default;

private:
    std::array<T, N> items_{};
};

// A table indexed from 1 by card and module, bounds-checked.
template <typename T>
class CardModuleTable {
public:
    T &operator()(int card, int module)
    {
        return items_[offset(card, module)];
    }
    const T &operator()(int card, int module) const
    {
        return items_[offset(card, module)];
    }
    // Walks every element in port order (card 1 module 1, card 1 module 2, ...).
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const CardModuleTable &) const = default;

private:
    static std::size_t offset(int card, int module)
    {
        detail::checkOneBased(card, kCards, "card");
        detail::checkOneBased(module, kModulesPerCard, "module");
        return std::size_t((card - 1) * kModulesPerCard + (module - 1));
    }
    std::array<T, kPorts> items_{};
};

// A table indexed from 1 by card, module and SIM, bounds-checked.
template <typename T>
class CardModuleSimTable {
public:
    T &operator()(int card, int module, int sim)
    {
        return items_[offset(card, module, sim)];
    }
    const T &operator()(int card, int module, int sim) const
    {
        return items_[offset(card, module, sim)];
    }
    // Walks every element in SIM-key order ("111", "112", ... "844").
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const CardModuleSimTable &) const = default;

private:
    static std::size_t offset(int card, int module, int sim)
    {
        detail::checkOneBased(card, kCards, "card");
        detail::checkOneBased(module, kModulesPerCard, "module");
        detail::checkOneBased(sim, kSimsPerModule, "SIM");
        return std::size_t(((card - 1) * kModulesPerCard + (module - 1)) * kSimsPerModule
                           + (sim - 1));
    }
    std::array<T, kPorts * kSimsPerModule> items_{};
};

// The 40 day-flag bytes of a SIM: interval k (0 to 4) by day d (0 to 7), byte (k, d) at position
// d * 5 + k; 1 = the SIM may work in interval k on day d. Elements are reached only through
// (k, d), so nobody has to remember the layout.
class DayFlagTable {
public:
    static constexpr int kSize = kTimeIntervals * kDaySlots; // 40

    std::uint8_t &operator()(int interval, int day)
    {
        return bytes_[position(interval, day)];
    }
    std::uint8_t operator()(int interval, int day) const
    {
        return bytes_[position(interval, day)];
    }
    // The 40 bytes in their stored order (read only).
    const std::array<std::uint8_t, kSize> &bytes() const { return bytes_; }
    bool operator==(const DayFlagTable &) const = default;

    // Position of byte (interval, day); throws std::out_of_range outside 0..4 / 0..7.
    static std::size_t position(int interval, int day)
    {
        detail::checkZeroBased(interval, kTimeIntervals, "interval");
        detail::checkZeroBased(day, kDaySlots, "day");
        return std::size_t(day * kTimeIntervals + interval);
    }

private:
    std::array<std::uint8_t, kSize> bytes_{};
};

// The weekdays of a SIM's time table. One mapping serves every place that reads or writes the days
// of a time-table interval (the SIM reply and the fed-back SIM write, the SIM page's day boxes, the
// SIM write command, the monitor's chart): day index d, 0 to 6, is bit 2^(6 - d) of the interval's
// day mask, so Saturday is 64 and Sunday 1. DayFlags(k, d) holds day d of interval k; day slot 7
// is never set. A day mask read and written back unchanged is the mask received.
namespace weekday {
enum Day { Saturday = 0, Friday, Thursday, Wednesday, Tuesday, Monday, Sunday };
inline constexpr int kDays = 7;
// The bit of day d (0 to 6) in a day mask.
constexpr int maskBit(int day) { return 1 << (6 - day); }
} // namespace weekday

// One port's row of the port allocation table.
struct PrtEntry {
    QString Enabled;  // number text; bit 0 set = port enabled for allocation
    QString BChannel; // "1" to "30", or "31" / "32" for the reserved numbers
    QString Prefix;   // the port's prefix group digits
    bool operator==(const PrtEntry &) const = default;
};

// One B-channel's row of the channel table.
struct BchEntry {
    QString Enabled; // number text; bit 0 set = channel enabled
    QString Number;  // the number assigned to the channel
    bool operator==(const BchEntry &) const = default;
};

// All settings of one SIM (the member SimInfo of GatewayRecord).
struct SimInfoRec {
    QString BillingTime;     // 0 to 255 s
    QString BillingCost;     // 0 to 255 units per billing interval
    QString PhoneNumber;     // shown under "Predial "
    QString PIN;             // 1 to 8 digits
    QString MonthlyContract; // periodic recharge value, 0 to 65535
    QString CallerId;        // 0 by network, 1 CLIR hide, 2 CLIR show; non-empty = SIM was read
    QString CallMinutes;     // call-minutes limit, stored only by the SIM write builders
    QString Bundle;          // balance bit mask (0x1F top-up day, 0x20, 0x40, 0x80)
    QString CellLock;        // BCCH channel, "0" = no lock
    QString BcchTimer;       // 30 to 65535 s
    QString BcchRssi;        // index of the page's RSSI list
    QString OperatorId;      // 1 to 999999, 0 = any
    std::array<QString, kTimeIntervals> TimeFrom; // "hh:mm", interval 0 to 4
    std::array<QString, kTimeIntervals> TimeTo;   // "hh:mm", interval 0 to 4
    DayFlagTable DayFlags;

    // The day flag of interval k (0 to 4) on day d (0 to 7; days 0 to 6 as in namespace weekday).
    std::uint8_t &dayFlag(int interval, int day) { return DayFlags(interval, day); }
    std::uint8_t dayFlag(int interval, int day) const { return DayFlags(interval, day); }

    // The day mask of interval k: the bits of the days 0 to 6 whose flag is set.
    int dayMask(int interval) const
    {
        int mask = 0;
        for (int d = 0; d < weekday::kDays; ++d) {
            if (DayFlags(interval, d) != 0)
                mask |= weekday::maskBit(d);
        }
        return mask;
    }
    // Sets the flags of days 0 to 6 of interval k from a day mask (other bits are ignored).
    void setDayMask(int interval, std::int32_t mask)
    {
        for (int d = 0; d < weekday::kDays; ++d)
            DayFlags(interval, d) = (mask & weekday::maskBit(d)) != 0 ? 1 : 0;
    }

    bool operator==(const SimInfoRec &) const = default;
};

// Type and dialling settings of one GSM or CDMA module (the member PortInfo of GatewayRecord).
struct PortInfoRec {
    QString NoRegTimer;   // 60 to 255 s, "0" = off
    QString Make;         // "1" second make, "0" first make; non-empty = port was read
    QString Type;         // "GSM", "CDM" or "ERR"
    QString CdmaNumber;   // phone number of a CDMA module
    QString DayRestore;   // day of restoring the call limit, 1 to 250
    QString TxGain;       // slider position (first make) or gain value (second make)
    QString RxGain;       // slider position (first make) or gain value (second make)
    QString MinDigits;    // 2 to 7
    QString MaxDigits;    // 5 to 32
    QString IntDigPause;  // 1 to 200 units of 50 ms
    QString SendComplete; // 0 omit, 1 hash
    QString RelaxTime;    // seconds as text, "0.5" to "5"
    QString SimSwitch;    // bit mask: 0x38 switching mode, 0x40 reject calls
    QString SimSwap;      // 1 to 255 min
    bool operator==(const PortInfoRec &) const = default;
};

// The ISDN line settings and the gateway's versions (the member IsdnSetting of GatewayRecord).
struct IsdnSettingRec {
    QString IncomingMode;    // "0" real, "1" imitation processing
    QString AlertTimer;      // 0 to 250 tenths of a second
    QString Framing;         // "1" CRC4, "2" CRC4 extended
    QString Haul;            // "0" short, "1" long
    QString IsmVersion;      // version of the ISDN module
    QString NetworkAccess;   // "8" NT, "4" TE
    QString Synchronization; // "4" MASTER, "1" SLAVE
    QString IncomingCalls;   // "2" in block, "130" overlap
    QString Country;         // country code
    QString IsdnVersion;     // protocol variant code
    QString LocalNumber;     // 0 to 9 digits
    QString SubAddress;      // 0 or 1 digit
    QString Reserved7;       // number text; non-empty = ISDN settings were read
    QString SystemVersion;   // the gateway's system version
    QString TypeOfNumber;    // list index 0 to 7
    QString NumberingPlan;   // numbering plan id
    bool operator==(const IsdnSettingRec &) const = default;
};

// The gateway clock (the member SysTime of GatewayRecord).
struct SysTimeRec {
    QString Day;
    QString Month;
    QString Year;    // two digits
    QString WeekDay; // 1 to 7
    QString Hour;
    QString Minute;
    QString Second;  // kept by the console's one-second tick
    bool operator==(const SysTimeRec &) const = default;
};

// Everything the connected gateway has reported.
struct GatewayRecord {
    QString AllocMode; // "0" static, "1" cyclic, "2" random, "5"/"6" by prefixes
    CardModuleTable<PrtEntry> PrtTable;
    Table1<BchEntry, kBChannels> BchTable;
    CardModuleSimTable<SimInfoRec> SimInfo;
    CardModuleTable<PortInfoRec> PortInfo;
    IsdnSettingRec IsdnSetting;
    SysTimeRec SysTime;
    QString GatewayESN;  // the gateway serial as received; empty until known
    QString MailFlags;   // e-mail notification mask, decimal
    QString FeatureMask; // the user's rights mask, decimal
    QString PortFlags;   // one character per port 1 to 32, "1" = module present
    QString SrvId;       // the relay server's id for this connection

    // Named accessors, the same as calling the tables (1-based, bounds-checked).
    SimInfoRec &sim(int card, int module, int simNo) { return SimInfo(card, module, simNo); }
    const SimInfoRec &sim(int card, int module, int simNo) const
    {
        return SimInfo(card, module, simNo);
    }
    PortInfoRec &port(int card, int module) { return PortInfo(card, module); }
    const PortInfoRec &port(int card, int module) const { return PortInfo(card, module); }
    PrtEntry &prt(int card, int module) { return PrtTable(card, module); }
    const PrtEntry &prt(int card, int module) const { return PrtTable(card, module); }
    BchEntry &bch(int channel) { return BchTable(channel); }
    const BchEntry &bch(int channel) const { return BchTable(channel); }

    bool operator==(const GatewayRecord &) const = default;
};

// ---- Program-wide state of the data module ---------------------------------------------------

extern GatewayRecord GatewayData;

struct DbgFont {
    QString FontSize;
    QString FontName;
    QString FontBold;
};

extern std::int16_t SmsSeq;        // running reference of SMS commands
extern DbgFont DbgFontSetting;     // the debug console's font
extern QString CdrDateFormat;      // "0" yy-mm-dd, "1" dd-mm-yy
extern QString CdrDownLimit;       // minutes between automatic downloads, "0" = off
extern QString CdrMode;            // always "0"
extern QString CdrMax;             // records per automatic export file
extern QString CdrFormat;          // "0" database copy, "1" CSV, "2" XML
extern QString CdrPath;            // export folder
extern std::int16_t CdrHeader;     // flag: header line in CSV exports
extern std::int16_t CdrMinuteCount; // minutes since the last automatic download
extern std::unique_ptr<Configs::_cPlexsets> g_History; // the store on History.xml
extern QString CDRDbPath;          // the connected gateway's call-record database
extern QString GroupsFileName;     // below the program folder; "\data\groups.grp" at start

// ---- Reset ------------------------------------------------------------------------------------

// Empties GatewayData (every text "", every day flag 0), then runs the reset handlers in the
// order they subscribed. The windows that keep gateway state of their own subscribe here; their
// handlers must do, in this order of subscription at start-up:
//   - the monitor: set g_MON to false and unload the monitor window, so that its opening reads
//     run again at its next use;
//   - the routing page: empty the data cells of the routing grids (rows 1 to 512, columns 1 and
//     2 of both access lists; rows 1 to 512, columns 1 to 4 of the prefix table; rows 1 to 16,
//     columns 1 and 2 of the number-modification grid; rows 1 to 16, column 2 of the
//     clearing-cause grid) and set the Tag of both access lists and of the prefix table to ""
//     (a Tag "OK" counts as loaded); the Tags of the number-modification and clearing-cause grids
//     are left alone;
//   - the system page: empty the version box TxtSystemVer (so the page reads clock and version
//     again).
// A handler that throws is skipped over; the later handlers still run and nothing is reported.
void ResetGatewayData();

// Forgets the gateway's settings the record holds, as a new connection does, but keeps what the
// login read. The ports' and SIMs' settings, the ISDN settings, the allocation mode and the port
// and B-channel allocation tables go; the serial, the present ports, the module kinds (with a
// CDMA module's number), the clock, the rights and the system version stay. Each page then reads
// what it shows again (a port or SIM node when chosen, the ISDN and routing pages when shown).
// Used when a restore run ends: what the gateway now holds is no longer known. No reset handler
// runs.
void ForgetGatewaySettings();

// Subscribes a handler to ResetGatewayData; returns a token for removal (never 0).
int onGatewayDataReset(std::function<void()> handler);
// Removes a handler; an unknown token is ignored. A handler removed while a reset is running is
// not called by that reset if it has not run yet.
void removeGatewayDataResetHandler(int token);

// ---- Small routines ---------------------------------------------------------------------------

// While text is shorter than width, puts padChar in front of it (side false) or behind it (side
// true); stores the result in text and returns it. A text already at or above width comes back
// unchanged. An empty padChar would never lengthen the text: the text comes back unchanged.
// A padChar of several characters is added whole each round, so the result may exceed width.
QString &PadString(QString &text, int width, const QString &padChar, bool side);

// The trimmed Type of the module named by a "MODxy" key: card = numeric value of the key's 4th
// character, module = numeric value of its last character. "" for a key shorter than five
// characters, a card outside 1 to 8 or a module outside 1 to 4.
QString GetModuleType(const QString &key);

// The port key of port number 1 to 32: card digits followed by module digits (1 -> "11",
// 4 -> "14", 5 -> "21", 32 -> "84"). Other numbers are not checked; they give whatever the
// card / module formula yields.
QString PortKeyDigits(int port);

// ---- Node keys ----------------------------------------------------------------------------------

namespace nodekey {
inline constexpr QStringView kGsmModule = u"MOD";  // + port key; every module in the group lists
inline constexpr QStringView kCdmaModule = u"CDM"; // + port key, in a tree
inline constexpr QStringView kNoModule = u"ERR";   // + port key, an absent module in a tree
inline constexpr QStringView kSim = u"SIM";        // + SIM key
inline constexpr QStringView kGroup = u"GRP";      // + two-digit group number
inline constexpr QStringView kGroupPorts = u"PRT"; // + group number: the group's member folder
inline constexpr QStringView kGroupPort = u"MDD";  // + group number: the group's port settings
inline constexpr QStringView kGroupSim = u"SMM";   // + group number + slot digit
inline constexpr int kMaxGroups = 32;
} // namespace nodekey

// "11" to "84"; throws std::out_of_range for a card outside 1 to 8 or a module outside 1 to 4.
QString portKey(int card, int module);
// "111" to "844"; throws std::out_of_range like portKey, and for a SIM outside 1 to 4.
QString simKey(int card, int module, int sim);
// prefix + port key, e.g. nodeKey(nodekey::kGsmModule, 2, 4) = "MOD24".
QString nodeKey(QStringView prefix, int card, int module);
// "SIM" + SIM key, e.g. "SIM243".
QString simNodeKey(int card, int module, int sim);
// prefix + two-digit group number "01" to "32" (GRP, PRT, MDD); throws std::out_of_range
// outside 1 to 32.
QString groupNodeKey(QStringView prefix, int group);
// "SMM" + two-digit group number + slot digit 1 to 4, e.g. "SMM053".
QString groupSimNodeKey(int group, int slot);

} // namespace halvane
