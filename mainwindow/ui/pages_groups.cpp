#include "mainwindow/ui/pages_groups.h"

namespace halvane {

GroupsPage::GroupsPage(QWidget *parent)
    : MainPageBase(4, tr("Groups"), tr("Custom groups of ports: create, rename, move, save, export and import."),
                   parent)
{
}

} // namespace halvane
