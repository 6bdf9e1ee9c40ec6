/*
 * Edits a working copy of the port colours: the swatches are filled from the monitor, changed by
 * the dialog or the defaults, and reach the monitor and the settings only on saving. They hold
 * numbers, so saving replaces an unusable stored text with the colour that was painted for it.
 */
#include "monitor/colourlegend.h"

#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "monitor/monitorform.h"

namespace halvane {

QString ColourLegend::rowName(int row)
{
    static const char *const names[CellColours::kRoles] = {"Port Active",  "Port Not Active", "Port Connected",
                                                           "Port Problem", "Port Alerting",   "Port Connecting"};
    // The row is not checked here; it must be 0 to 5.
    return QString::fromLatin1(names[row]);
}

ColourLegend::ColourLegend(MonitorForm &monitor) : monitor_(monitor)
{
    LoadColorSwatches();
}

void ColourLegend::LoadColorSwatches()
{
    for (int i = 0; i < CellColours::kRoles; ++i)
        swatches_[std::size_t(i)] = monitor_.colours().colour(CellColours::Role(i));
}

void ColourLegend::lblColor_Click(int row)
{
    if (row < 0 || row >= CellColours::kRoles)
        return;
    // No choice leaves the swatch alone. The mask keeps 24 bits, since colour() would refuse a
    // larger saved number and paint the default.
    if (const auto c = prompts().colour(swatches_[std::size_t(row)]))
        swatches_[std::size_t(row)] = *c & 0xFFFFFFu;
}

void ColourLegend::cmdDefault_Click()
{
    for (int i = 0; i < CellColours::kRoles; ++i)
        swatches_[std::size_t(i)] = CellColours::defaultColour(CellColours::Role(i));
}

bool ColourLegend::cmdSave_Click()
{
    CellColours c;
    for (int i = 0; i < CellColours::kRoles; ++i)
        c.value[std::size_t(i)] = QString::number(swatches_[std::size_t(i)]);
    // Comes before the file is opened, so the monitor shows the new colours even when the write
    // fails.
    monitor_.setColours(c);
    SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));
    if (settings.isOpen() && c.save(settings))
        return true;
    prompts().message({QStringLiteral("The colors could not be saved to Setting.xml:\r\n") + settings.lastError(),
                       QStringLiteral("Color Legend"), Prompt::Icon::Warning, Prompt::OkOnly, Prompt::Ok});
    return false;
}

} // namespace halvane
