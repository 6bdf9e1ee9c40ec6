// The group editor (the main window's page 4): the groups tree with its buttons "Create Group",
// "Rename", "Delete", "Move To Group", "Save Groups", "Export Groups", "Import Groups", "Refresh"
// and "Reset", the port-selection links, the "Auto Select Port :" list and the Ctrl hint. Every
// button calls GroupEditor (mainwindow/groupeditor.h); the page only lays them out and supplies the
// "Select Group" window and the label editing.
//
// Hosting: the window's groups page puts one into its body,
//
//     auto *editor = new GroupEditorPage(trees, this);   // GroupTrees &trees, owned by the window
//     body()->addWidget(editor);
//
// and nothing more: the page wires its own buttons, keys and drops.
#pragma once

#include "mainwindow/groupeditor.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace halvane {

class ctlHyperLink;

class AutoSelectPortRow;
class GroupTrees;
class GroupTreeView;

class GroupEditorPage : public QWidget {
    Q_OBJECT
public:
    explicit GroupEditorPage(GroupTrees &trees, QWidget *parent = nullptr);

    GroupTreeView *tree() const { return tree_; }
    GroupEditor &editor() { return editor_; }
    // cmbGRPSelectPort(1): "Port 1" to "Port 32" unless the window gives other names.
    QComboBox *portChooser() const;
    void fillPortChooser(const QStringList &names);

    // The buttons by their caption ("Create Group", ...), and the links by index 0 to 3.
    QPushButton *button(const QString &caption) const;
    ctlHyperLink *link(int i) const;

private:
    QPushButton *addButton(const QString &caption, const char *name, void (GroupEditor::*handler)());

    GroupEditor editor_;
    GroupTreeView *tree_ = nullptr;
    AutoSelectPortRow *row_ = nullptr;
    QList<QPushButton *> buttons_;
    QList<ctlHyperLink *> links_;
};

} // namespace halvane
