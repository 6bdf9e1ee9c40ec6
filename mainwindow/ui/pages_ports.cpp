#include "mainwindow/ui/pages_ports.h"

namespace halvane {

PortsPage::PortsPage(QWidget *parent)
    : MainPageBase(0, tr("Ports and SIMs"),
                   tr("The tree of ports, SIMs and groups, with the settings of the selected port or SIM."),
                   parent)
{
}

} // namespace halvane
