// One port and group tree as a node list that a tree widget mirrors: nodes by key with their
// children in display order, a selected node and the port marks. The main window keeps two of them
// (mainwindow/grouptrees.h draws them and handles their clicks and drops); nothing here needs a
// widget or the link.
//
// Node keys (c card 1-8, m module 1-4, s SIM 1-4, nn group 01-32, j 1-4) and their icons:
//
//   "MOD"cm  "Port " n     GSM module            "GRP"nn  group caption     group, top level
//   "CDM"cm  "Port " n     CDMA module           "SMM"nnj "Group Sim " j    group's SIM slot j
//   "ERR"cm  "Port " n     no module             "MDD"nn  "Group Port "     group's port settings
//   "SIM"cms "SIM " s      SIM of a GSM module   "PRT"nn  "Ports(" k ")"    group's member folder
//
// The icon of a node is named by the first three letters of its key.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace halvane {

// Icon names of the trees.
namespace treeicon {
inline constexpr const char *kGroup = "GRP";
inline constexpr const char *kGroupSim = "SMM";
inline constexpr const char *kGroupPort = "MDD";
inline constexpr const char *kGroupPorts = "PRT";
inline constexpr const char *kGsm = "MOD";
inline constexpr const char *kCdma = "CDM";
inline constexpr const char *kAbsent = "ERR";
inline constexpr const char *kSim = "SIM";
} // namespace treeicon

struct TreeNode {
    QString key;
    QString text;
    QString icon;    // one of the treeicon names
    QString parent;  // key of the parent node; empty at the top level
    bool marked = false;
    bool operator==(const TreeNode &) const = default;
};

// What a node is, for assistive technology (the icon says it on screen), and whether it is
// marked: "GSM module", "CDMA module", "No module", "SIM", "Group", ... with ", marked".
QString treeNodeDescription(const TreeNode &node);

// One tree: nodes by key, each with its children in display order; a selected node; marks. Every
// change is announced so that a view can follow it node by node.
class GroupTree : public QObject {
    Q_OBJECT
public:
    explicit GroupTree(QObject *parent = nullptr);

    void clear();
    // Adds a node as the last child of parentKey (empty: the last top-level node). Nodes are added
    // collapsed and unmarked. False, and nothing added, when the key is empty or already in the
    // tree, or the parent is not in it.
    bool add(const QString &key, const QString &text, const QString &icon, const QString &parentKey = QString());

    bool contains(const QString &key) const { return nodes_.contains(key); }
    // Null when the tree has no such node.
    const TreeNode *node(const QString &key) const;
    QString textOf(const QString &key) const;
    QString parentOf(const QString &key) const;
    int count() const { return int(order_.size()); }
    bool isEmpty() const { return order_.isEmpty(); }
    // Every key in the order the nodes were added (the first is the tree's "first node").
    QStringList keys() const { return order_; }
    // The nodes in the order they were added.
    QList<TreeNode> nodes() const;
    // The children of parentKey (empty: the top-level nodes) in display order.
    QStringList children(const QString &parentKey = QString()) const;
    // Every node in display order (depth first).
    QList<TreeNode> displayOrder() const;

    bool setText(const QString &key, const QString &text);
    // Makes key (with its children) the last child of newParent. False when either is missing or
    // newParent is key itself or lies below it.
    bool move(const QString &key, const QString &newParent);

    bool setMarked(const QString &key, bool marked);
    bool isMarked(const QString &key) const;
    // The marked keys in the order the nodes were added.
    QStringList markedKeys() const;

    QString selectedKey() const { return selected_; }
    // A key the tree does not hold, or an empty one, leaves no node selected.
    void select(const QString &key);

signals:
    void cleared();
    void nodeAdded(const QString &key);
    void nodeTextChanged(const QString &key);
    void nodeMoved(const QString &key);
    void nodeMarkChanged(const QString &key);
    void selectionChanged(const QString &key);

private:
    struct Entry {
        TreeNode node;
        QStringList children;
    };
    void appendDisplay(const QString &key, QList<TreeNode> &out) const;

    QStringList order_;
    QHash<QString, Entry> nodes_;
    QStringList top_;
    QString selected_;
};

} // namespace halvane
