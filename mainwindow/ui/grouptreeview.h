// The port and group trees on screen. GroupTreeView mirrors one GroupTree (model/grouptree.h) node
// by node and passes the operator's clicks, marks, drops and keys back to GroupTrees
// (mainwindow/grouptrees.h); it decides nothing itself. AutoSelectPortRow is the "Auto Select
// Port :" list above either tree; PortTreePanel is the tree of the main page with that list and the
// "Expand all" / "Collapse all" buttons.
//
// Hosting on the main page (page 0):
//
//     auto *panel = new PortTreePanel(trees, parentWidget);   // GroupTrees &trees, owned by the window
//     layout->addWidget(panel);                                  // the tree clicks go to
//                                                                // trees.tvGroups_Click(0)
//
// The view of the group editor's tree (index 1) lives inside GroupEditorPage.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace halvane {

class GroupTree;
class GroupTrees;

// The icon of a tree node: "GRP", "SMM", "MDD", "PRT", "MOD", "CDM", "ERR" or "SIM" (drawn as
// vectors, sharp at any pixel density). An unknown name gives an empty icon.
QIcon treeIcon(const QString &name);

class GroupTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // index 0: the ports tree of the main page (a click shows or reads the node); 1: the group
    // editor's tree (marking, dragging ports into groups, the Delete key, label editing).
    GroupTreeView(GroupTrees &trees, int index, QWidget *parent = nullptr);

    int treeIndex() const { return index_; }
    GroupTree &model() const;

    QTreeWidgetItem *itemFor(const QString &key) const { return items_.value(key); }
    static QString keyOf(const QTreeWidgetItem *item);

    // Starts editing the label of a node (the group editor's new or renamed group). The editor
    // takes at most 15 characters, the width of the caption in the groups file.
    void editLabel(const QString &key);
    bool isEditingLabel() const { return state() == QAbstractItemView::EditingState; }

    // Expand all / Collapse all.
    void expandAllNodes();
    void collapseAllNodes();

    // The key of the node highlighted as the drop target of a dragged port (empty when none).
    QString dropTargetKey() const;

signals:
    // The Delete key was released in the group editor's tree.
    void deleteReleased();
    // A label edit ended with this text; the view shows it only once the model takes it.
    void labelEdited(const QString &key, const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void rebuildFromModel();
    void onCleared();
    void onAdded(const QString &key);
    void onTextChanged(const QString &key);
    void onMoved(const QString &key);
    void onMarkChanged(const QString &key);
    void onModelSelection(const QString &key);
    void onViewSelection();
    void onItemClicked(QTreeWidgetItem *item);
    void paintMark(QTreeWidgetItem *item, bool marked);
    void setDropTarget(QTreeWidgetItem *item);
    void startPortDrag();

    GroupTrees &trees_;
    int index_;
    QHash<QString, QTreeWidgetItem *> items_;
    bool syncing_ = false;
    // A mouse press is moving the selection (its click shows the node).
    bool mousePressing_ = false;
    // Drag state of the group editor's tree.
    QString dragKey_;
    QPoint pressPos_;
    bool ctrlAtPress_ = false;
    QPersistentModelIndex dropTarget_;
};

// The "Auto Select Port :" row above a tree: its caption, the port list cmbGRPSelectPort(index)
// ("Port 1" to "Port 32" unless the window gives other names) and what choosing a port does
// (GroupTrees::autoSelectPort for that tree, then the tree takes the focus).
class AutoSelectPortRow : public QWidget {
    Q_OBJECT
public:
    AutoSelectPortRow(GroupTrees &trees, GroupTreeView *tree, QWidget *parent = nullptr);

    QComboBox *chooser() const { return chooser_; }
    void fill(const QStringList &names);

private:
    QPointer<GroupTrees> trees_;
    QPointer<GroupTreeView> tree_;
    QComboBox *chooser_ = nullptr;
};

// The main page's tree with its "Auto Select Port :" list and "Expand all" / "Collapse all".
class PortTreePanel : public QWidget {
    Q_OBJECT
public:
    PortTreePanel(GroupTrees &trees, QWidget *parent = nullptr);

    GroupTreeView *tree() const { return tree_; }
    // cmbGRPSelectPort(0).
    QComboBox *portChooser() const { return row_->chooser(); }
    void fillPortChooser(const QStringList &names) { row_->fill(names); }

private:
    GroupTreeView *tree_ = nullptr;
    AutoSelectPortRow *row_ = nullptr;
};

// The "Port 1" to "Port 32" list of the port choosers.
QStringList portChooserNames();

} // namespace halvane
