/*
 * Keeps the port colours as the texts found in the settings and makes a number of one only when it
 * is asked for. Loading keeps a stored text as it stands, even an unusable one, and colour() falls
 * back to the default at each call.
 */
#include "monitor/cellcolours.h"

#include "model/settingsfile.h"
#include "model/textrules.h"


namespace halvane {

namespace {

const QString kSection = QStringLiteral("Colors");

struct RoleInfo {
    const char *key;
    std::uint32_t colour;
};

// Indexed by Role, so the rows must keep the enum's order. A respelt key would no longer find its
// stored value.
constexpr std::array<RoleInfo, CellColours::kRoles> kRoleInfo = {{
    {"PORT_ACTIVE", 12251024},
    {"PORT_NOT_ACTIVE", 12238992},
    {"PORT_CONNECTED", 14811110},
    {"PORT_PROBLEM", 1101823},
    {"PORT_ALARTING", 14408586},
    {"PORT_CALL", 8840850},
}};

} // namespace

QString CellColours::key(Role r)
{
    return QString::fromLatin1(kRoleInfo[std::size_t(r)].key);
}

std::uint32_t CellColours::defaultColour(Role r)
{
    return kRoleInfo[std::size_t(r)].colour;
}

CellColours CellColours::defaults()
{
    CellColours c;
    for (int i = 0; i < kRoles; ++i)
        c.value[std::size_t(i)] = QString::number(defaultColour(Role(i)));
    return c;
}

CellColours CellColours::load(SettingsFile &settings)
{
    CellColours c;
    for (int i = 0; i < kRoles; ++i) {
        const QString v = settings.get(kSection, key(Role(i)));
        c.value[std::size_t(i)] = v.isEmpty() ? QString::number(defaultColour(Role(i))) : v;
    }
    return c;
}

bool CellColours::save(SettingsFile &settings) const
{
    bool ok = true;
    // The write stands left of &&, so it still runs after an earlier one failed.
    for (int i = 0; i < kRoles; ++i)
        ok = settings.save(kSection, key(Role(i)), value[std::size_t(i)]) && ok;
    return ok;
}

std::uint32_t CellColours::colour(Role r) const
{
    const QString t = text::trimBlanks(value[std::size_t(r)]);
    // Eight digits reach 99999999 at most, so the sum below cannot overflow 32 bits.
    if (t.isEmpty() || t.size() > 8)
        return defaultColour(r);
    std::uint32_t v = 0;
    for (const QChar ch : t) {
        if (ch < u'0' || ch > u'9')
            return defaultColour(r);
        v = v * 10 + std::uint32_t(ch.unicode() - u'0');
    }
    return v > 0xFFFFFFu ? defaultColour(r) : v;
}

QString colourWords(std::uint32_t colour)
{
    // 12251024 is 0xBAEF90: red 0x90 = 144, green 0xEF = 239, blue 0xBA = 186.
    return QStringLiteral("red %1, green %2, blue %3")
        .arg(colour & 0xFF)
        .arg((colour >> 8) & 0xFF)
        .arg((colour >> 16) & 0xFF);
}

} // namespace halvane
