#include "controls/controlcolour.h"

#include <QGuiApplication>
#include <QPalette>

namespace halvane::colour {

Rgb tableSystemColour(int index)
{
    // The system-colour table, by system-colour index.
    static constexpr Rgb table[] = {
        rgb(212, 208, 200), // 0 scroll bar
        rgb(58, 110, 165),  // 1 desktop
        rgb(10, 36, 106),   // 2 active caption
        rgb(128, 128, 128), // 3 inactive caption
        rgb(212, 208, 200), // 4 menu
        rgb(255, 255, 255), // 5 window
        rgb(0, 0, 0),       // 6 window frame
        rgb(0, 0, 0),       // 7 menu text
        rgb(0, 0, 0),       // 8 window text
        rgb(255, 255, 255), // 9 caption text
        rgb(212, 208, 200), // 10 active border
        rgb(212, 208, 200), // 11 inactive border
        rgb(128, 128, 128), // 12 application workspace
        rgb(10, 36, 106),   // 13 highlight
        rgb(255, 255, 255), // 14 highlight text
        rgb(212, 208, 200), // 15 button face
        rgb(128, 128, 128), // 16 button shadow
        rgb(128, 128, 128), // 17 grey text
        rgb(0, 0, 0),       // 18 button text
        rgb(212, 208, 200), // 19 inactive caption text
        rgb(255, 255, 255), // 20 button highlight
        rgb(64, 64, 64),    // 21 3-D dark shadow
        rgb(212, 208, 200), // 22 3-D light
        rgb(0, 0, 0),       // 23 tooltip text
        rgb(255, 255, 225), // 24 tooltip background
        rgb(181, 181, 181), // 25 (unused)
        rgb(0, 0, 128),     // 26 hot-tracked item
        rgb(166, 202, 240), // 27 gradient active caption
        rgb(192, 192, 192), // 28 gradient inactive caption
        rgb(49, 106, 197),  // 29 menu highlight
        rgb(236, 233, 216), // 30 menu bar
    };
    if (index < 0 || index >= int(sizeof table / sizeof table[0]))
        return kBlack;
    return table[index];
}

Rgb resolve(Ole c)
{
    if (!isSystem(c))
        return c & 0xFFFFFF;
    const int index = int(c & 0xFF);
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return tableSystemColour(index);
    const QPalette pal = QGuiApplication::palette();
    QPalette::ColorRole role;
    QPalette::ColorGroup group = QPalette::Active;
    switch (index) {
    case 5: role = QPalette::Base; break;
    case 6: case 7: case 8: role = QPalette::Text; break;
    case 4: case 15: case 22: case 30: role = QPalette::Button; break;
    case 13: case 29: role = QPalette::Highlight; break;
    case 14: role = QPalette::HighlightedText; break;
    case 16: role = QPalette::Dark; break;
    case 17: role = QPalette::Text; group = QPalette::Disabled; break;
    case 18: role = QPalette::ButtonText; break;
    case 20: role = QPalette::Light; break;
    case 21: role = QPalette::Shadow; break;
    case 23: role = QPalette::ToolTipText; break;
    case 24: role = QPalette::ToolTipBase; break;
    case 26: role = QPalette::Link; break;
    default: return tableSystemColour(index);
    }
    return fromQColor(pal.color(group, role));
}

} // namespace halvane::colour
