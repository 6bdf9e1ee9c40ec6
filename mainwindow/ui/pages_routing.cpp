#include "mainwindow/ui/pages_routing.h"

namespace halvane {

RoutingPage::RoutingPage(QWidget *parent)
    : MainPageBase(7, tr("B-Ch / Port"),
                   tr("Routing tables: B-channel and port allocation, number modification, prefixes and access lists."),
                   parent)
{
}

} // namespace halvane
