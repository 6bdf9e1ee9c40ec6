// The status-event interpreter of the monitor window: what the gateway's status events do to the
// port cells, the B-channel rows, the system lamps and the count of calls in progress.
//
// The reply parser hands each event as a record (link/realtimeupdate.h lists the kinds):
//   "SYS"  0 system version, 1 to 3 the Com Port, Network and ISDN line lamp (0 red, 1 yellow,
//          2 green; any other value leaves the lamp)
//   "PRT"  0 port key (card digit, module digit), 1 enable (bit 0), 2 B-channel ("31" / "32" the
//          reserved numbers, or empty)
//   "BCH"  0 B-channel 1 to 30, 1 enable (bit 0)
//   "ALR"  0 card, 1 module, 2 SIM (decimal; all 0 for a system event), 3 code as sent, 4 to 6
//          the event's values 1 to 3 (any other kind is taken as "ALR")
// A port-status reply ("A_STS") goes to updateSTS, which turns it into a series of "ALR" records.
//
// The interpreter only changes the monitor's model; it sends nothing. A dial event (code 2) adds
// the dialled number to the port's last-dialled list through saveLastCall.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace halvane {

class MonitorModel;
struct CellColours;
enum class CellPicture : std::uint8_t;

// colStatus: the words shown for a status code (the code as text, compared exactly).
std::optional<QString> statusText(const QString &code);
// The stock picture of a picture key ("IMG4", "IMG250" ... "IMG254", "IMG22", "IMG23", "IMG24");
// nullopt for a key without a picture.
std::optional<CellPicture> stockPicture(const QString &key);

class StatusInterpreter {
public:
    StatusInterpreter(MonitorModel &model, const CellColours &colours);

    // Applies one record. Never fails: a failing step ends the event there, and what it already
    // changed stays.
    void UpdateSimStatus(const QString &sKey, const QStringList &arrData);
    // The records of one "A_STS" reply (its split fields), in order. A malformed port key throws.
    void updateSTS(const QStringList &arrData);
    // The cells of CDMA modules (PortInfo Type "CDM") show "CDMA" and hide their SIM parts.
    void UpdateCDMA();
    // The new-SMS picture of port numPort ("1" to "32") shown or removed; another port throws.
    void haveSMS(bool vNewValue, const QString &numPort);

    // A cell back to "no info" (clearPortCell).
    void clearPortCell(int port);
    // One tick of a cell's registration animation (tmrAnimation).
    void animationTick(int port);

    // SAVE_LastCalls(port number, text): stores a dialled number. May throw; the event then ends.
    std::function<void(const QString &numPort, const QString &sNum)> saveLastCall;
    // The status bar's time panel, added to a stored dialled number.
    std::function<QString()> statusTime;

private:
    void apply(const QString &sKey, const QStringList &arrData);
    void system(const QStringList &arrData);
    void port(const QStringList &arrData);
    void channel(const QStringList &arrData);
    void systemEvent(const QStringList &arrData);
    void portEvent(const QStringList &arrData);

    MonitorModel &model_;
    const CellColours &colours_;
};

} // namespace halvane
