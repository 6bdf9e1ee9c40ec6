/*
 * Lays out the group editing page and wires it to editor_, which carries out the commands. Buttons
 * and links call into the editor, and the tree reports finished label edits and delete requests to
 * it. In the other direction the editor asks the page for two things: a group choice, through the
 * selectGroup callback, and the opening of a label editor, through a signal. The tree, the port
 * row and the editor are all given the same GroupTrees. Commands hand the focus back to the tree
 * when they are done.
 */
#include "mainwindow/ui/groupeditorpage.h"

#include "controls/ui/hyperlink.h"
#include "mainwindow/ui/formsync.h"
#include "mainwindow/ui/frmselectgroup.h"
#include "mainwindow/ui/grouptreeview.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

GroupEditorPage::GroupEditorPage(GroupTrees &trees, QWidget *parent)
    : QWidget(parent), editor_(trees)
{
    setObjectName(QStringLiteral("groupEditor"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    // Left: the port chooser, the tree, Expand all / Collapse all.
    tree_ = new GroupTreeView(trees, 1, this);
    // The row is handed the tree, so the tree has to be created first.
    row_ = new AutoSelectPortRow(trees, tree_, this);
    grid->addWidget(row_, 0, 0);
    grid->addWidget(tree_, 1, 0);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    auto *expand = new QPushButton(QStringLiteral("Expand all"), this);
    expand->setObjectName(QStringLiteral("cmdExpand1"));
    auto *collapse = new QPushButton(QStringLiteral("Collapse all"), this);
    collapse->setObjectName(QStringLiteral("cmdCollapse1"));
    // Inside a dialog, push buttons are auto-default unless told otherwise, and Enter could then
    // press one of them.
    for (QPushButton *b : {expand, collapse}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    bottom->addStretch(1);
    grid->addLayout(bottom, 2, 0);

    // Right: the buttons, the links and the hint.
    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    auto *sideHost = new QWidget(this);
    sideHost->setLayout(side);
    side->setContentsMargins(0, 0, 0, 0);

    // addButton() creates each button as a child of the page. Adding it to this layout, already
    // installed on sideHost, moves it under sideHost, so the column's fixed width applies to it.
    auto add = [&](const QString &text, const char *name, void (GroupEditor::*handler)()) {
        side->addWidget(addButton(text, name, handler));
    };
    add(QStringLiteral("Create Group"), "cmdCreateGroup", &GroupEditor::cmdCreateGroup_Click);
    add(QStringLiteral("Rename"), "cmdRenameGroup", &GroupEditor::cmdRenameGroup_Click);
    add(QStringLiteral("Delete"), "cmdDeleteGroup", &GroupEditor::cmdDeleteGroup_Click);
    add(QStringLiteral("Move To Group"), "cmdMoveToGroup", &GroupEditor::cmdMoveToGroup_Click);
    side->addWidget(rule(sideHost));
    add(QStringLiteral("Save Groups"), "cmdSaveGroups", &GroupEditor::cmdSaveGroups_Click);
    add(QStringLiteral("Export Groups"), "cmdExportGroups", &GroupEditor::cmdExportGroups_Click);
    add(QStringLiteral("Import Groups"), "cmdImportGroups", &GroupEditor::cmdImportGroups_Click);
    side->addWidget(rule(sideHost));
    add(QStringLiteral("Refresh"), "cmdRefreshTree", &GroupEditor::cmdRefreshTree_Click);
    add(QStringLiteral("Reset"), "cmdResetTree", &GroupEditor::cmdResetTree_Click);
    side->addWidget(rule(sideHost));

    // The links, in the order the page shows them; the number is the link's index.
    const std::pair<int, QString> links[] = {{0, QStringLiteral("Select all ports")},
                                             {2, QStringLiteral("Unselect all ports")},
                                             {1, QStringLiteral("Select non group ports")},
                                             {3, QStringLiteral("Unselect non group ports")}};
    // Sized up front because the slots are filled out of order: the link shown second goes into
    // slot 2, the third into slot 1.
    links_.resize(4);
    for (const auto &[i, text] : links) {
        ctlHyperLink *link = formsync::link(text, "", sideHost);
        link->setObjectName(QStringLiteral("ucLinkSelectPorts%1").arg(i));
        // The capture i = i makes a plain copy, as a structured binding cannot be captured
        // directly in C++17. Unlike the buttons, a link runs its command within the click itself.
        connect(link, &ctlHyperLink::Click, this, [this, i = i] {
            editor_.ucLinkSelectPorts_Click(i);
            tree_->setFocus();
        });
        links_[i] = link;
        side->addWidget(link);
    }

    side->addSpacing(6);
    auto *hint = new QLabel(QStringLiteral("Hold down the \"Ctrl\" key to select more than one port."), this);
    hint->setObjectName(QStringLiteral("lblCtrlHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setEnabled(false); // the muted text colour
    side->addWidget(hint);
    side->addStretch(1);
    // As wide as the widest button or link; the hint wraps inside.
    int sideWidth = 170;
    // A button counts with 24 pixels added to its hint, a link with its hint alone. A widest
    // button of 160 gives 184 and replaces the minimum of 170; a link of 180 then changes nothing.
    for (QPushButton *b : buttons_)
        sideWidth = qMax(sideWidth, b->sizeHint().width() + 24);
    for (ctlHyperLink *l : links_)
        sideWidth = qMax(sideWidth, l->sizeHint().width());
    sideHost->setFixedWidth(sideWidth);
    // Spans all three rows, so the column stands beside the chooser, the tree and the expand
    // buttons. The stretches below give spare width and height to the tree's cell.
    grid->addWidget(sideHost, 0, 1, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    // What the window alone can do: the group choice and the label editing.
    editor_.selectGroup = [this] { return FrmSelectGroup::choose(this); };
    // First half of a round trip: the editor requests the edit, the tree opens its label editor,
    // and labelEdited below brings the key and the new text back.
    connect(&editor_, &GroupEditor::labelEditRequested, tree_, &GroupTreeView::editLabel);

    // Runs the same command as the Delete button, but directly from the signal instead of queued.
    connect(tree_, &GroupTreeView::deleteReleased, this, [this] {
        editor_.cmdDeleteGroup_Click();
        tree_->setFocus();
    });
    connect(tree_, &GroupTreeView::labelEdited, this,
            [this](const QString &key, const QString &text) { editor_.labelEdited(key, text); });
    connect(expand, &QPushButton::clicked, tree_, &GroupTreeView::expandAllNodes);
    connect(collapse, &QPushButton::clicked, tree_, &GroupTreeView::collapseAllNodes);
}

// Binds a button to one GroupEditor method through a member pointer, which the lambda keeps by
// value and calls on editor_. The caller must put the button into a layout.
QPushButton *GroupEditorPage::addButton(const QString &caption, const char *name, void (GroupEditor::*handler)())
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // Every button may open a modal window ("Select Group", a question, a file dialog): it runs
    // once the click has returned.
    connect(
        b, &QPushButton::clicked, this,
        [this, handler] {
            (editor_.*handler)();
            // The tree keeps the focus after an edit, unless a label editor has it now.
            if (!tree_->isEditingLabel())
                tree_->setFocus();
        },
        Qt::QueuedConnection);
    // Recorded for the column width and for the lookup in button().
    buttons_.append(b);
    return b;
}

void GroupEditorPage::fillPortChooser(const QStringList &names)
{
    row_->fill(names);
}

QComboBox *GroupEditorPage::portChooser() const
{
    return row_->chooser();
}

// Finds a command button by its exact, case-sensitive caption, or returns null. "Expand all" and
// "Collapse all" are not found here, because they are not made by addButton().
QPushButton *GroupEditorPage::button(const QString &caption) const
{
    for (QPushButton *b : buttons_) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// Takes the link's index, not its place on the page: 1 is "Select non group ports", shown third.
// An index out of range gives null.
ctlHyperLink *GroupEditorPage::link(int i) const
{
    return links_.value(i);
}

} // namespace halvane
