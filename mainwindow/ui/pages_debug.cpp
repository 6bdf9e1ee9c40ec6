#include "mainwindow/ui/pages_debug.h"

namespace halvane {

DebugPage::DebugPage(QWidget *parent)
    : MainPageBase(5, tr("Debug"), tr("The traffic with the gateway, its filter, the command line and the log files."),
                   parent)
{
}

void DebugPage::loadHistories()
{
    filter_.init(QStringLiteral("DBGFilter"));
    client_.init(QStringLiteral("DBGClient"));
}

} // namespace halvane
