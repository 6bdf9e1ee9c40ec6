// Page 0 (toolbar key "main"): the port and group tree on the left; on the right, in one place, the
// SIM settings frame and the port settings frame, of which ShowData fills and shows one.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPushButton;
class QStackedLayout;

namespace halvane {

class GroupTrees;
class PortFrame;
class PortTreePanel;
class SettingsFrames;
class SimFrame;

class PortsPage : public MainPageBase {
    Q_OBJECT
public:
    explicit PortsPage(GroupTrees &trees, QWidget *parent = nullptr);
    ~PortsPage() override;

    // The tree with its "Auto Select Port :" list and "Expand all" / "Collapse all".
    PortTreePanel *treePanel() const { return panel_; }
    // cmdBackup "Backup \ Restore" above the tree: opens the backup wizard (the main window
    // connects it and enables it with the Backup / Restore right).
    QPushButton *backupButton() const { return cmdBackup_; }

    // The two frames' logic and their widgets.
    SettingsFrames &frames() { return *frames_; }
    // The SIM frame is built when it is first to be seen with a SIM node (or first asked for).
    SimFrame *simFrame() const;
    PortFrame *portFrame() const { return portFrame_; }

    // Start-up: every list of both frames on its first entry.
    void selectFirstEntries() override;
    // Start-up: the SIM frame's BCCH option index (2: "Auto BCCH Lock") selected, its rule run.
    void selectBcchOption(int index);
    // Start-up: the RSSI list cmbBcchRssi, first entry selected.
    void fillBcchRssi(const QStringList &entries);
    // Start-up: cmbGRPSelectPort(0).
    void fillPortChooser(const QStringList &names);
    // Shows the node of kind sKey ("MOD", "CDM", "ERR", "SIM", "SMM" or "MDD") whose key digits
    // are andx.
    void ShowData(const QString &sKey, const std::vector<std::int16_t> &andx);

    // A restore ended: the port or SIM the pane shows holds values no longer known to be the
    // gateway's. The pane is out of use until it shows a node again (a group's pane, which holds
    // the operator's values, stays as it is).
    void forgetShownValues();
    // The pane's port or SIM left by forgetShownValues is read again, as its Refresh reads it,
    // while the link is up (the page does so itself when it is next shown).
    void readShownNodeAgain();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showShownFrame();
    // The pane is usable only while it shows the node highlighted in the tree and what it shows
    // is not left to be read again.
    void enablePlace();

    QPointer<GroupTrees> trees_;
    PortTreePanel *panel_ = nullptr;
    QPushButton *cmdBackup_ = nullptr;
    SettingsFrames *frames_ = nullptr;
    QStackedLayout *stack_ = nullptr;
    QWidget *place_ = nullptr;
    mutable SimFrame *simFrame_ = nullptr; // built on first use
    PortFrame *portFrame_ = nullptr;
    // The port or SIM shown is to be read again (forgetShownValues).
    bool valuesForgotten_ = false;
};

} // namespace halvane
