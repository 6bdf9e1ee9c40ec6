// Page 0 (toolbar key "main"): the port and group tree on the left, the settings of the port or
// SIM chosen in it on the right. The settings frames come with a later version; until then the
// right side names the node shown and says so.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace halvane {

class GroupTrees;
class PortTreePanel;

class PortsPage : public MainPageBase {
    Q_OBJECT
public:
    explicit PortsPage(GroupTrees &trees, QWidget *parent = nullptr);

    // The tree with its "Auto Select Port :" list and "Expand all" / "Collapse all".
    PortTreePanel *treePanel() const { return panel_; }
    // The area the port and SIM settings frames take.
    QFrame *settingsArea() const { return settings_; }
    // cmdBackup "Backup \ Restore" above the tree: opens the backup wizard, which is not part of
    // this version, so it stays disabled.
    QPushButton *backupButton() const { return cmdBackup_; }

    // Start-up: the SIM frame's BCCH option handler for option index (2: "Auto BCCH Lock").
    void selectBcchOption(int index) {}
    // Start-up: the RSSI list cmbBcchRssi, first entry selected.
    void fillBcchRssi(const QStringList &entries) {}
    // Start-up: cmbGRPSelectPort(0).
    void fillPortChooser(const QStringList &names);
    // Shows the node of kind sKey ("MOD", "CDM", "ERR", "SIM", "SMM" or "MDD") whose key digits
    // are andx.
    void ShowData(const QString &sKey, const std::vector<std::int16_t> &andx);

    // What the settings area names now (plain texts; empty before the first ShowData).
    QString shownTitle() const;
    QString shownDetail() const;

private:
    GroupTrees &trees_;
    PortTreePanel *panel_ = nullptr;
    QPushButton *cmdBackup_ = nullptr;
    QFrame *settings_ = nullptr;
    QLabel *icon_ = nullptr;
    QLabel *title_ = nullptr;
    QLabel *detail_ = nullptr;
};

// The heading and the line below it that the ports page shows for a node of kind sKey with key
// digits andx; groupCaption is the caption of the group a group node belongs to (empty: "Group "
// and its number). Both empty for a kind or digits that name nothing.
struct ShownNode {
    QString title;
    QString detail;
};
ShownNode describeShownNode(const QString &sKey, const std::vector<std::int16_t> &andx,
                            const QString &groupCaption = QString());

} // namespace halvane
