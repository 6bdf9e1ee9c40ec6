// Page 4 (toolbar key "groups"): the group editor.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QStringList>

namespace halvane {

class GroupEditorPage;
class GroupTrees;

class GroupsPage : public MainPageBase {
    Q_OBJECT
public:
    explicit GroupsPage(GroupTrees &trees, QWidget *parent = nullptr);

    GroupEditorPage *editor() const { return editor_; }
    // Start-up: cmbGRPSelectPort(1).
    void fillPortChooser(const QStringList &names);

private:
    GroupEditorPage *editor_ = nullptr;
};

} // namespace halvane
