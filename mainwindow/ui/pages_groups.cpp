/*
 * Hosts a GroupEditorPage over the caller's group trees as main page 4, and hands the port names
 * straight on to it.
 */
#include "mainwindow/ui/pages_groups.h"

#include "mainwindow/ui/groupeditorpage.h"

#include <QVBoxLayout>

namespace halvane {

GroupsPage::GroupsPage(GroupTrees &trees, QWidget *parent)
    : MainPageBase(4, tr("Groups"), parent)
{
    editor_ = new GroupEditorPage(trees, this);
    body()->addWidget(editor_);
}

void GroupsPage::fillPortChooser(const QStringList &names)
{
    editor_->fillPortChooser(names);
}

} // namespace halvane
