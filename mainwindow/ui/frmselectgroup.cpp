/*
 * Lets the operator pick one group and answers with that group's folder key. The constructor fills
 * the tree once from the shared GroupList, storing each group's key in its row. OK turns the
 * selected row's key into the answer in sGroupName_, and choose() reads it after the modal loop
 * ends. An empty answer means no group was picked.
 */
#include "mainwindow/ui/frmselectgroup.h"

#include "mainwindow/ui/dialogframe.h"
#include "mainwindow/ui/grouptreeview.h"
#include "model/groups.h"
#include "model/grouptree.h"
#include "model/textrules.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace halvane {

namespace {
// Holds the group's key beside the visible caption, so two groups with the same caption remain
// distinct.
constexpr int kKeyRole = Qt::UserRole + 1;
}

FrmSelectGroup::FrmSelectGroup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectGroup"));
    setWindowTitle(QStringLiteral("Select Group"));
    setWindowFlags(kFixedDialogFlags);
    setModal(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    tvGroups_ = new QTreeWidget(this);
    tvGroups_->setObjectName(QStringLiteral("tvGroups"));
    tvGroups_->setAccessibleName(QStringLiteral("Groups"));
    tvGroups_->setHeaderHidden(true);
    tvGroups_->setRootIsDecorated(false);
    tvGroups_->setIconSize(QSize(16, 16));
    tvGroups_->setUniformRowHeights(true);
    tvGroups_->setSelectionMode(QAbstractItemView::SingleSelection);
    tvGroups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(tvGroups_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);

    // Every group of the working list, by caption.
    const int n = int(qMin<qsizetype>(GroupList.Count, GroupList.Items.size()));
    const QIcon icon = treeIcon(QLatin1String(treeicon::kGroup));
    // The bound is the smaller of Count and the real list size: Count 5 with 4 items gives 4, so
    // at(i) stays in range.
    for (int i = 0; i < n; ++i) {
        const CmdQueueItem &g = GroupList.Items.at(i);
        // Other kinds are skipped, so a row number is not an index into GroupList.Items: for GRP,
        // PRT, GRP the third entry becomes row 1. This is why the row carries the key.
        if (text::trimBlanks(g.Kind) != QLatin1String("GRP"))
            continue;
        auto *item = new QTreeWidgetItem(tvGroups_);
        item->setText(0, g.Caption);
        item->setIcon(0, icon);
        item->setData(0, kKeyRole, g.Key);
    }
    // Selecting the first row lets OK answer straight away, without a click in the tree.
    if (tvGroups_->topLevelItemCount() > 0)
        tvGroups_->setCurrentItem(tvGroups_->topLevelItem(0));

    connect(ok_, &QPushButton::clicked, this, &FrmSelectGroup::cmdOK_Click);
    connect(cancel_, &QPushButton::clicked, this, &FrmSelectGroup::cmdCancel_Click);
    connect(tvGroups_, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });

    setFixedSize(300, 320);
    centreOnScreen(this, parent);
}

void FrmSelectGroup::cmdOK_Click()
{
    if (tvGroups_->topLevelItemCount() > 0) {
        const QList<QTreeWidgetItem *> chosen = tvGroups_->selectedItems();
        if (chosen.isEmpty())
            return; // nothing chosen yet: the window stays
        sGroupName_ = groupFolderKey(chosen.first()->data(0, kKeyRole).toString());
    }
    // Also reached with an empty tree, so an accepted dialog does not prove that a group was
    // chosen; callers must test the text.
    accept();
}

void FrmSelectGroup::cmdCancel_Click()
{
    // Closing the window by Esc goes to reject() without passing here; the answer is empty then
    // too, since only OK sets it, just before closing.
    sGroupName_.clear();
    reject();
}

QString FrmSelectGroup::choose(QWidget *parent)
{
    // The dialog lives on the stack and exec() blocks until it closes. Its result code is ignored
    // because the answer text alone tells the outcome.
    FrmSelectGroup dialog(parent);
    dialog.exec();
    return dialog.sGroupName();
}

} // namespace halvane
