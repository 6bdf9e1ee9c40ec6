#include "mainwindow/ui/pages_ports.h"

#include "link/consolecore.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/pagewrite.h"
#include "mainwindow/portpage.h"
#include "mainwindow/simpage.h"
#include "mainwindow/ui/grouptreeview.h"
#include "mainwindow/ui/portframe.h"
#include "mainwindow/ui/simframe.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace halvane {

namespace {

// The tree's width on the page: room for "Ports(32)" two levels down and the port list.
constexpr int kTreeWidth = 230;

} // namespace

PortsPage::PortsPage(GroupTrees &trees, QWidget *parent)
    : MainPageBase(0, tr("Ports and SIMs"), parent), trees_(&trees)
{
    frames_ = new SettingsFrames(trees.core(), trees, this);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    body()->addLayout(row, 1);

    // The tree column: the backup wizard's button above the tree.
    auto *treeColumn = new QVBoxLayout;
    treeColumn->setSpacing(6);
    cmdBackup_ = new QPushButton(QStringLiteral("Backup \\ Restore"), this);
    cmdBackup_->setObjectName(QStringLiteral("cmdBackup"));
    cmdBackup_->setFixedWidth(kTreeWidth);
    cmdBackup_->setEnabled(false);
    treeColumn->addWidget(cmdBackup_);
    panel_ = new PortTreePanel(trees, this);
    panel_->setFixedWidth(kTreeWidth);
    treeColumn->addWidget(panel_, 1);
    row->addLayout(treeColumn);

    // The SIM and port frames in one place.
    auto *place = new QFrame(this);
    place->setObjectName(QStringLiteral("framPortSettings"));
    place->setFrameShape(QFrame::StyledPanel);
    place->setFrameShadow(QFrame::Sunken);
    place_ = place;
    stack_ = new QStackedLayout(place);
    // The port frame is the one shown at start (start-up shows the first port node before the
    // window appears); the SIM frame waits until it is first to be seen.
    portFrame_ = new PortFrame(frames_->port(), place);
    stack_->addWidget(portFrame_);
    row->addWidget(place, 1);

    connect(frames_, &SettingsFrames::changed, this, &PortsPage::showShownFrame);
    showShownFrame();

    connect(&trees, &GroupTrees::paneChanged, this, &PortsPage::enablePlace);
    enablePlace();
}

void PortsPage::enablePlace()
{
    place_->setEnabled(trees_ && trees_->paneShowsSelection() && !valuesForgotten_);
}

void PortsPage::showEvent(QShowEvent *event)
{
    MainPageBase::showEvent(event);
    // The tree was redrawn behind another page: the pane catches up with the highlight.
    if (trees_ && !trees_->paneShowsSelection())
        trees_->highlightMoved();
    // The SIM frame chosen while the page was hidden is built now, before it is drawn.
    if (frames_->simFrameShown() && !simFrame_)
        simFrame();
    readShownNodeAgain();
}

void PortsPage::forgetShownValues()
{
    if (!trees_ || !trees_->paneShowsSelection())
        return; // the pane waits for a node to be shown anyway
    const std::optional<PaneNode> node = paneNodeOf(trees_->tree(0).selectedKey());
    if (!node || (node->kind != u"MOD" && node->kind != u"CDM" && node->kind != u"SIM"))
        return;
    valuesForgotten_ = true;
    enablePlace();
}

void PortsPage::readShownNodeAgain()
{
    if (!valuesForgotten_ || !trees_ || !trees_->paneShowsSelection())
        return;
    ConsoleCore &core = trees_->core();
    if (core.objSpool.isConnected())
        pagewrite::readSelectedPort(core, *trees_);
}

PortsPage::~PortsPage() = default;

SimFrame *PortsPage::simFrame() const
{
    if (!simFrame_ && trees_) {
        // It draws its form as it stands (the form took every value from start-up on).
        simFrame_ = new SimFrame(frames_->sim(), place_);
        stack_->insertWidget(0, simFrame_);
        if (frames_->simFrameShown())
            stack_->setCurrentWidget(simFrame_);
    }
    return simFrame_;
}

void PortsPage::showShownFrame()
{
    if (!frames_->simFrameShown())
        stack_->setCurrentWidget(portFrame_);
    else if (simFrame_ || isVisible())
        stack_->setCurrentWidget(simFrame());
    // Else the SIM frame is built when the page is next shown (showEvent): a port node shown
    // before that (as start-up's first node is) puts the port frame back without it.
}

void PortsPage::selectFirstEntries()
{
    frames_->sim().selectFirstEntries();
    frames_->port().selectFirstEntries();
}

void PortsPage::selectBcchOption(int index)
{
    if (index >= 0 && index <= 2)
        frames_->sim().selectBcchOption(static_cast<BcchOption>(index));
}

void PortsPage::fillBcchRssi(const QStringList &entries)
{
    frames_->sim().fillBcchRssi(entries);
}

void PortsPage::fillPortChooser(const QStringList &names)
{
    panel_->fillPortChooser(names);
}

void PortsPage::ShowData(const QString &sKey, const std::vector<std::int16_t> &andx)
{
    QString kind = sKey;
    valuesForgotten_ = false; // what the pane shows now comes from the gateway's record
    frames_->ShowData(kind, andx);
    enablePlace();
}

} // namespace halvane
