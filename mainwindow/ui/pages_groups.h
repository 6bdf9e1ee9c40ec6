// Page 4 (toolbar key "groups"): the group editor.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QStringList>

namespace halvane {

class GroupsPage : public MainPageBase {
    Q_OBJECT
public:
    explicit GroupsPage(QWidget *parent = nullptr);

    // Start-up: the default tree of the 32 ports in the group editor's tree.
    void buildDefaultTree() {}
    // Start-up: the port choosers cmbGRPSelectPort(0) and (1), "Port 1" to "Port 32".
    void fillPortChoosers(const QStringList &portNames) {}
};

} // namespace halvane
