/*
 * Keeps up to five numbers per gateway and port as a ring in the history store: CALL0 to CALL4
 * hold them, and "index" names the slot to overwrite next. Reading returns slot order, not
 * dialling order, and rewrites "index" to match what it found.
 */
#include "monitor/lastcalls.h"

#include "link/linklog.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"

#include <stdexcept>

namespace halvane::lastcalls {

namespace {

constexpr int kSlots = 5;

std::string std8(const QString &s) { return s.toStdString(); }

Configs::_cPlexsets &store()
{
    if (!g_History)
        throw std::runtime_error("history store not open");
    return *g_History;
}

QString slotKey(int i) { return QStringLiteral("CALL") + QString::number(i); }

// The slot a stored "index" names: its value to the nearest whole number, above 4 meaning 0.
int slotOf(const QString &index)
{
    const auto v = text::toInt32(text::val(index));
    // After CALL4 is written the stored index is 5, which becomes 0 here, so the sixth number
    // replaces CALL0.
    if (!v || *v > kSlots - 1 || *v < 0)
        return 0;
    return *v;
}

} // namespace

QString sectionName(int port)
{
    return QStringLiteral("PORT") + GatewayData.GatewayESN + QString::number(port);
}

QStringList INIT_lastCalls(int port)
{
    QStringList numbers;
    if (!g_History)
        return numbers; // no history store: nothing is kept
    // A store failure is logged and the numbers read so far are still returned.
    try {
        Configs::_cPlexsets &s = store();
        const std::string section = std8(sectionName(port));
        for (int i = 0; i < kSlots; ++i) {
            const QString v = QString::fromStdString(s.GetSetting(section, std8(slotKey(i))));
            // The first blank slot ends the list: with only CALL0 and CALL1 filled, "index"
            // becomes 2 and the next save fills CALL2.
            if (text::trimBlanks(v).isEmpty())
                break;
            numbers << v;
        }
        if (numbers.size() < kSlots)
            s.SaveSetting(section, "index", std8(QString::number(numbers.size())));
        else
            s.SaveSetting(section, "index", std8(QString::number(slotOf(QString::fromStdString(s.GetSetting(section, "index"))))));
    } catch (...) {
        logDropped("last dialled numbers", QStringLiteral("PORT"));
    }
    return numbers;
}

void SAVE_LastCalls(const QString &numPort, const QString &sNum)
{
    // With an empty GatewayESN, port 3 of any gateway would share the section "PORT3".
    if (GatewayData.GatewayESN.isEmpty())
        return;
    // Store errors reach the caller here, unlike in INIT_lastCalls.
    Configs::_cPlexsets &s = store();
    const std::string section = std8(QStringLiteral("PORT") + GatewayData.GatewayESN + numPort);
    const int slot = slotOf(QString::fromStdString(s.GetSetting(section, "index")));
    s.SaveSetting(section, std8(slotKey(slot)), std8(sNum));
    s.SaveSetting(section, "index", std8(QString::number(slot + 1)));
}

void clear(int port)
{
    // Numbers and "index" share one section, so they go together; throws when no store is open.
    store().DeleteSection(std8(sectionName(port)));
}

} // namespace halvane::lastcalls
