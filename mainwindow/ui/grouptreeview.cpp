/*
 * Draws the tree icons, mirrors a GroupTree in a QTreeWidget and turns mouse, key and drag input
 * into calls on GroupTrees. Model signals reach the slots, which find a row by its key in items_;
 * the row carries the same key in its item data for the way back. Row and selection changes made
 * on the model's behalf run with syncing_ set, so they are not returned to the model as the
 * operator's choice. An edited label or a dropped port leaves the rows alone until the model
 * signals the change. A port drag depends on state kept from press to move to drop: the pressed
 * key, the start position and the highlighted target.
 */
#include "mainwindow/ui/grouptreeview.h"

#include "mainwindow/grouptrees.h"
#include "model/groups.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace halvane {

namespace {

// Item data role holding the model key of a row. Everything that starts from a row or index, such
// as clicks, label edits and the drop target, gets back to the model through it.
constexpr int kKeyRole = Qt::UserRole + 1;
// Format of a dragged port: its node key as UTF-8. The drag and drop handlers test for this
// format, so files or text dragged in from elsewhere are turned away.
const char *const kPortMime = "application/x-halvane-port-key";

// ---- icons ---------------------------------------------------------------------------------------------
//
// Each icon is drawn on a 16 x 16 grid and scaled to whatever size and pixel density is asked for.

void fillShape(QPainter &p, const QPainterPath &path, const QColor &base)
{
    // The gradient follows the bounds of the shape, so a small card and a large one both run from
    // the lighter tone at the top to the base colour at the bottom.
    QLinearGradient g(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(QPen(base.darker(160), 0.9));
    p.drawPath(path);
}

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// A module: a rounded box with an antenna and signal bars.
void drawModule(QPainter &p, const QColor &body, qreal dx = 0, qreal dy = 0, bool bars = true)
{
    // The offset and the pens set below must not leak into what the caller draws next, hence the
    // save and restore pair.
    p.save();
    p.translate(dx, dy);
    p.setPen(QPen(body.darker(170), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 1.8));
    p.setBrush(body.darker(140));
    p.drawEllipse(QPointF(11.5, 1.7), 1.1, 1.1);
    // Drawn after the antenna so that the body covers the round cap at the foot of the mast.
    fillShape(p, roundRect(1.5, 5.5, 13, 9, 2), body);
    if (bars) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        for (int i = 0; i < 3; ++i) {
            // The bars are 1.6, 3.1 and 4.6 high. Subtracting the height from 12.6 puts them on
            // one baseline, as y grows downwards.
            const qreal h = 1.6 + i * 1.5;
            p.drawRoundedRect(QRectF(3.8 + i * 2.6, 12.6 - h, 1.7, h), 0.4, 0.4);
        }
    }
    p.restore();
}

QPainterPath simShape(qreal x, qreal y, qreal w, qreal h)
{
    // The cut corner at the top right scales with the width: a card 9.6 wide loses about 3.1 units
    // on both edges. The other three corners keep a fixed rounding of 1 unit.
    const qreal cut = w * 0.32;
    QPainterPath path;
    path.moveTo(x + 1, y);
    path.lineTo(x + w - cut, y);
    path.lineTo(x + w, y + cut);
    path.lineTo(x + w, y + h - 1);
    path.quadTo(x + w, y + h, x + w - 1, y + h);
    path.lineTo(x + 1, y + h);
    path.quadTo(x, y + h, x, y + h - 1);
    path.lineTo(x, y + 1);
    path.quadTo(x, y, x + 1, y);
    path.closeSubpath();
    return path;
}

void drawSim(QPainter &p, qreal x, qreal y, qreal w, qreal h)
{
    const QColor gold(222, 167, 52);
    fillShape(p, simShape(x, y, w, h), gold);
    // The chip is placed in fractions of the card, so it fits each size used here. For the card at
    // 3.2, 1.5 of 9.6 x 13 it starts at 5.12, 6.96 and measures 5.76 x 5.46.
    const QRectF chip(x + w * 0.2, y + h * 0.42, w * 0.6, h * 0.42);
    p.setPen(QPen(QColor(150, 104, 18), 0.7));
    p.setBrush(QColor(250, 232, 172));
    p.drawRoundedRect(chip, 0.9, 0.9);
    p.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.right(), chip.center().y()));
    p.drawLine(QPointF(chip.center().x(), chip.top()), QPointF(chip.center().x(), chip.bottom()));
}

// Paints one icon in grid coordinates from 0 to 16; the caller has already set the scale. A name
// without a branch paints nothing, so a new icon needs a branch here and an entry in the list in
// treeIcon.
void drawIcon(QPainter &p, const QString &name)
{
    const QColor gsm(46, 150, 88);
    const QColor cdma(110, 84, 196);
    const QColor group(52, 118, 204);
    if (name == QLatin1String(treeicon::kGsm)) {
        drawModule(p, gsm);
    } else if (name == QLatin1String(treeicon::kCdma)) {
        drawModule(p, cdma);
    } else if (name == QLatin1String(treeicon::kAbsent)) {
        // An empty slot: a dashed outline with a red cross.
        p.setBrush(QColor(236, 236, 236));
        QPen pen(QColor(140, 140, 140), 1.0, Qt::DashLine);
        // Dash lengths count in pen widths. With a pen of 1.0 they equal grid units: 2 drawn, 1.6
        // left open.
        pen.setDashPattern({2.0, 1.6});
        p.setPen(pen);
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 9), 2, 2);
        p.setPen(QPen(QColor(206, 52, 52), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.8, 7.8), QPointF(10.2, 12.2));
        p.drawLine(QPointF(10.2, 7.8), QPointF(5.8, 12.2));
    } else if (name == QLatin1String(treeicon::kSim)) {
        drawSim(p, 3.2, 1.5, 9.6, 13);
    } else if (name == QLatin1String(treeicon::kGroup)) {
        // Three stacked cards.
        fillShape(p, roundRect(5.5, 1.5, 9, 7.5, 1.6), group.lighter(150));
        // The cards go from back to front, each covering part of the one before, with the full
        // group colour on top.
        fillShape(p, roundRect(3.5, 4, 9, 7.5, 1.6), group.lighter(122));
        fillShape(p, roundRect(1.5, 6.5, 9, 8, 1.6), group);
        p.setPen(QPen(QColor(255, 255, 255, 230), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.8, 9.6), QPointF(8.2, 9.6));
        p.drawLine(QPointF(3.8, 12), QPointF(6.8, 12));
    } else if (name == QLatin1String(treeicon::kGroupSim)) {
        // A SIM of every port of the group: a card with another behind it.
        p.setOpacity(0.55);
        // The rear card must come first; the opaque front card then hides the part where they
        // overlap.
        drawSim(p, 5.8, 0.8, 8.6, 11.6);
        p.setOpacity(1);
        drawSim(p, 1.8, 3.6, 8.6, 11.6);
    } else if (name == QLatin1String(treeicon::kGroupPort)) {
        // The port settings of every port of the group: a module with another behind it.
        p.setOpacity(0.5);
        fillShape(p, roundRect(3.5, 3.5, 11, 7.5, 1.8), gsm);
        p.setOpacity(1);
        fillShape(p, roundRect(1.5, 6.5, 11, 8, 1.8), gsm);
        p.setPen(QPen(QColor(255, 255, 255, 235), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 10.5), QPointF(10, 10.5));
        p.setBrush(Qt::white);
        p.setPen(QPen(gsm.darker(160), 0.8));
        p.drawEllipse(QPointF(6.2, 10.5), 1.3, 1.3);
    } else if (name == QLatin1String(treeicon::kGroupPorts)) {
        // A folder.
        const QColor folder(232, 180, 62);
        QPainterPath back;
        back.moveTo(1.5, 3.5);
        back.lineTo(6, 3.5);
        back.lineTo(7.5, 5);
        back.lineTo(14.5, 5);
        back.lineTo(14.5, 13.5);
        back.lineTo(1.5, 13.5);
        back.closeSubpath();
        fillShape(p, back, folder.darker(112));
        fillShape(p, roundRect(1.5, 6.5, 13, 7, 1), folder);
    }
}

// Keeps just the icon name and paints the shape anew for each request, so no bitmap is ever
// enlarged.
class TreeIconEngine : public QIconEngine {
public:
    explicit TreeIconEngine(QString name) : name_(std::move(name)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Maps the 16-unit grid onto the requested rectangle: 32 pixels give a factor of 2. Width
        // and height scale separately, so a rectangle that is not square stretches the icon.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.45);
        drawIcon(*painter, name_);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size counts as logical pixels here. 16 x 16 at scale 2 allocates 32 x 32 device
        // pixels, and with the ratio set below the painter still works in a 16 x 16 rectangle.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        // A new pixmap has undefined contents; without this fill, the area around the icon could
        // show garbage.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new TreeIconEngine(name_); }
    QString key() const override { return QStringLiteral("halvane-tree-icon"); }
    bool isNull() override { return false; }

private:
    QString name_;
};

// The label editor: at most the caption width of the groups file; the text goes back through the
// view (the model decides, the view follows the model).
class LabelDelegate : public QStyledItemDelegate {
public:
    LabelDelegate(QObject *parent, std::function<void(const QModelIndex &, const QString &)> finished)
        : QStyledItemDelegate(parent), finished_(std::move(finished))
    {
    }

    // Only the editor widget is made here. The base delegate loads the current label into it,
    // through the line edit's text property.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("labelEditor"));
        edit->setMaxLength(kGroupCaptionWidth);
        return edit;
    }

    // The item model is deliberately left untouched. The text goes to the callback, and the row
    // keeps its old label until nodeTextChanged arrives, so a refused name needs no undoing in the
    // view.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            finished_(index, edit->text());
    }

private:
    std::function<void(const QModelIndex &, const QString &)> finished_;
};

QPushButton *smallButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog, a push button is an auto-default button and could be pressed by Return
    // while another widget has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

QIcon treeIcon(const QString &name)
{
    static const QStringList known{QLatin1String(treeicon::kGroup),     QLatin1String(treeicon::kGroupSim),
                                   QLatin1String(treeicon::kGroupPort), QLatin1String(treeicon::kGroupPorts),
                                   QLatin1String(treeicon::kGsm),       QLatin1String(treeicon::kCdma),
                                   QLatin1String(treeicon::kAbsent),    QLatin1String(treeicon::kSim)};
    // The engine reports itself as not null whatever its name is. Without this test an unknown
    // name would give a blank icon that still passes as a real one.
    if (!known.contains(name))
        return QIcon();
    // QIcon takes ownership of the engine.
    return QIcon(new TreeIconEngine(name));
}

// List row and port number differ by one: row 0 is "Port 1" and row 31 is "Port 32". The chooser
// passes on the row, not the number.
QStringList portChooserNames()
{
    QStringList names;
    for (int n = 1; n <= 32; ++n)
        names << QStringLiteral("Port ") + QString::number(n);
    return names;
}

// ---- GroupTreeView -------------------------------------------------------------------------------------

GroupTreeView::GroupTreeView(GroupTrees &trees, int index, QWidget *parent)
    : QTreeWidget(parent), trees_(trees), index_(index)
{
    setObjectName(QStringLiteral("tvGroups%1").arg(index));
    setAccessibleName(index == 0 ? QStringLiteral("Ports and SIMs") : QStringLiteral("Groups"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    // Lets the view measure one row and use that height for the rest, which holds as long as rows
    // have one line of text and icons of the same size.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens a label editor by itself; editing starts through editLabel, which
    // calls editItem directly.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAnimated(false);
    // The delegate knows only an index; it is translated to the node key here, before the signal
    // leaves the view.
    setItemDelegate(new LabelDelegate(this, [this](const QModelIndex &i, const QString &text) {
        emit labelEdited(i.data(kKeyRole).toString(), text);
    }));
    if (index_ == 1) {
        // Ports are dragged by our own code (no item-model drag): only drops are taken here.
        setAcceptDrops(true);
        // In a scroll area the drag events arrive at the viewport, so the viewport has to accept
        // drops as well as the view.
        viewport()->setAcceptDrops(true);
    }

    GroupTree &m = model();
    // From here to selectionChanged the model drives the view. The two connections to QTreeWidget
    // signals after that go the other way.
    connect(&m, &GroupTree::cleared, this, &GroupTreeView::onCleared);
    connect(&m, &GroupTree::nodeAdded, this, &GroupTreeView::onAdded);
    connect(&m, &GroupTree::nodeTextChanged, this, &GroupTreeView::onTextChanged);
    connect(&m, &GroupTree::nodeMoved, this, &GroupTreeView::onMoved);
    connect(&m, &GroupTree::nodeMarkChanged, this, &GroupTreeView::onMarkChanged);
    connect(&m, &GroupTree::selectionChanged, this, &GroupTreeView::onModelSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &GroupTreeView::onViewSelection);
    connect(this, &QTreeWidget::itemClicked, this, &GroupTreeView::onItemClicked);

    // Nodes added before this view existed were announced to nobody here, so the present contents
    // are copied once.
    rebuildFromModel();
}

GroupTree &GroupTreeView::model() const
{
    return trees_.tree(index_);
}

QString GroupTreeView::keyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

// Relies on displayOrder listing a parent before its children, because onAdded puts a node whose
// parent has no row yet at the top level. The selection comes last, as its row must exist by then.
void GroupTreeView::rebuildFromModel()
{
    onCleared();
    for (const TreeNode &n : model().displayOrder())
        onAdded(n.key);
    onModelSelection(model().selectedKey());
}

void GroupTreeView::onCleared()
{
    // The old value is restored rather than false, so that a call made inside another guarded step
    // does not lift the outer guard too early.
    const bool was = syncing_;
    syncing_ = true;
    dropTarget_ = QPersistentModelIndex();
    // The map is emptied before clear() deletes the items; a lookup made during the clearing then
    // finds nothing instead of a dangling pointer.
    items_.clear();
    clear();
    syncing_ = was;
}

void GroupTreeView::onAdded(const QString &key)
{
    const TreeNode *n = model().node(key);
    // A key the model does not know, or one that already has a row, is skipped. A repeated
    // announcement therefore makes no second row.
    if (!n || items_.contains(key))
        return;
    auto *item = new QTreeWidgetItem;
    item->setText(0, n->text);
    item->setIcon(0, treeIcon(n->icon));
    item->setData(0, kKeyRole, key);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only the group editor's tree has editable rows, and there only those with "GRP" somewhere in
    // the key. editLabel tests this flag, so it does nothing for ports and SIMs.
    if (index_ == 1 && key.contains(QLatin1String("GRP")))
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // The node is complete before the view announces it: assistive technology reads a new row
    // once, when it arrives.
    paintMark(item, n->marked);
    item->setData(0, Qt::AccessibleDescriptionRole, treeNodeDescription(*n));
    items_.insert(key, item);
    // A parent key that is empty or has no row yields a null pointer here, and the node becomes a
    // top-level row.
    if (QTreeWidgetItem *parent = items_.value(n->parent))
        parent->addChild(item);
    else
        addTopLevelItem(item);
}

void GroupTreeView::onTextChanged(const QString &key)
{
    if (QTreeWidgetItem *item = items_.value(key))
        item->setText(0, model().textOf(key));
}

// Moves the existing item with its whole subtree, so the pointers in items_ stay valid. A new
// parent without a row, the top level included, leaves the tree as it is.
void GroupTreeView::onMoved(const QString &key)
{
    QTreeWidgetItem *item = items_.value(key);
    QTreeWidgetItem *newParent = items_.value(model().parentOf(key));
    if (!item || !newParent)
        return;

    // Taking an item out forgets which of its nodes were open; keep that.
    QList<QTreeWidgetItem *> open;
    std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *i) {
        if (i->isExpanded())
            open << i;
        for (int c = 0; c < i->childCount(); ++c)
            collect(i->child(c));
    };
    // Must run before the item is taken out, because the expanded state belongs to the view and is
    // lost with the removal. The moved node itself is included.
    collect(item);

    const bool was = syncing_;
    // Removing the selected row makes Qt change the selection. Without the guard, that passing
    // state would be written to the model as the operator's choice.
    syncing_ = true;
    if (QTreeWidgetItem *old = item->parent())
        old->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    newParent->addChild(item);
    // Expanding works only on items that are in a view again, so this follows addChild.
    for (QTreeWidgetItem *i : open)
        i->setExpanded(true);
    syncing_ = was;
    // Removal may have shifted the highlight to another row; the model's selection is put back.
    onModelSelection(model().selectedKey());
}

void GroupTreeView::onMarkChanged(const QString &key)
{
    QTreeWidgetItem *item = items_.value(key);
    const TreeNode *n = model().node(key);
    if (!item || !n)
        return;
    paintMark(item, n->marked);
    // The description is renewed with the mark, so that assistive technology learns of a change
    // that is otherwise shown by colour alone.
    item->setData(0, Qt::AccessibleDescriptionRole, treeNodeDescription(*n));
}

void GroupTreeView::paintMark(QTreeWidgetItem *item, bool marked)
{
    if (marked) {
        // The Active colours are named explicitly, so a marked row looks the same when the window
        // loses the focus.
        item->setBackground(0, palette().brush(QPalette::Active, QPalette::Highlight));
        item->setForeground(0, palette().brush(QPalette::Active, QPalette::HighlightedText));
    } else {
        // An invalid value drops the override and the row returns to the colours of the style,
        // which a fixed white or black would not follow.
        item->setData(0, Qt::BackgroundRole, QVariant());
        item->setData(0, Qt::ForegroundRole, QVariant());
    }
}

// Shows the model's selection in the view. An empty key, or one without a row, clears both the
// highlight and the current item, so the keyboard does not carry on from a stale row.
void GroupTreeView::onModelSelection(const QString &key)
{
    const bool was = syncing_;
    syncing_ = true;
    if (QTreeWidgetItem *item = items_.value(key)) {
        setCurrentItem(item);
        scrollToItem(item);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
    syncing_ = was;
}

void GroupTreeView::onViewSelection()
{
    // The change came from the model or from a rebuild, not from the operator.
    if (syncing_)
        return;
    const QList<QTreeWidgetItem *> chosen = selectedItems();
    if (chosen.isEmpty() && index_ == 0 && items_.contains(model().selectedKey())) {
        // The ports tree always keeps a selected node (a Ctrl-click or Ctrl+Space on it would
        // otherwise take it away, and every later click would find nothing to show).
        onModelSelection(model().selectedKey());
        return;
    }
    // An empty key tells the model that nothing is selected. That can come from the group editor's
    // tree, or from the ports tree when the model's selected node has no row.
    model().select(chosen.isEmpty() ? QString() : keyOf(chosen.first()));
    // The ports tree's highlight moved by the keyboard: the pane follows it (a mouse click shows the
    // node itself once it is released).
    if (index_ == 0 && !mousePressing_)
        trees_.highlightMoved();
}

void GroupTreeView::onItemClicked(QTreeWidgetItem *item)
{
    // Uses Ctrl as it was at the press: letting go of Ctrl before the mouse button still counts as
    // a Ctrl-click.
    if (index_ == 1)
        trees_.markOnClick(keyOf(item), ctrlAtPress_);
    trees_.tvGroups_Click(index_);
}

// Makes the node current without the syncing_ guard, so the model's selection follows to the node
// being edited. An unknown key or a row that is not editable does nothing.
void GroupTreeView::editLabel(const QString &key)
{
    QTreeWidgetItem *item = items_.value(key);
    if (!item || !(item->flags() & Qt::ItemIsEditable))
        return;
    scrollToItem(item);
    setCurrentItem(item);
    setFocus();
    editItem(item, 0);
}

void GroupTreeView::expandAllNodes()
{
    expandAll();
}

void GroupTreeView::collapseAllNodes()
{
    collapseAll();
}

QString GroupTreeView::dropTargetKey() const
{
    return dropTarget_.isValid() ? dropTarget_.data(kKeyRole).toString() : QString();
}

void GroupTreeView::setDropTarget(QTreeWidgetItem *item)
{
    // A persistent index follows its row when rows shift and turns invalid when the row goes. A
    // plain item pointer would dangle if the tree were rebuilt during a drag.
    const QPersistentModelIndex next = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    // Move events come in quick succession; the viewport is repainted only when the target really
    // changes.
    if (next == dropTarget_)
        return;
    dropTarget_ = next;
    viewport()->update();
}

// ---- mouse, keys, drag and drop ----------------------------------------------------------------------------

void GroupTreeView::mousePressEvent(QMouseEvent *event)
{
    if (index_ != 1) {
        // A Ctrl-click in the ports tree is a plain click: it selects, it never unselects.
        QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers() & ~Qt::ControlModifier,
                          event->pointingDevice());
        // Set just for the base call, in which the selection changes. onViewSelection then skips
        // highlightMoved, and the node is shown once, by the click on release.
        mousePressing_ = true;
        QTreeWidget::mousePressEvent(&plain);
        mousePressing_ = false;
        // The base class judged the copy, so its verdict has to be carried over to the real event.
        event->setAccepted(plain.isAccepted());
        return;
    }
    pressPos_ = event->position().toPoint();
    // Remembers the node under the press, as the pointer may be over another row by the time the
    // drag starts. A press on empty space gives an empty key.
    dragKey_ = keyOf(itemAt(pressPos_));
    setDropTarget(nullptr);
    // Taken from the original event, since the copy passed on below no longer carries Ctrl.
    ctrlAtPress_ = event->modifiers() & Qt::ControlModifier;
    // Ctrl marks and unmarks ports; the tree's own selection stays a plain single selection.
    QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers() & ~Qt::ControlModifier,
                      event->pointingDevice());
    QTreeWidget::mousePressEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

void GroupTreeView::mouseMoveEvent(QMouseEvent *event)
{
    // Both the pressed node and the model's selected node must be draggable. The distance adds
    // both axes: with a start distance of 10, a move of 6 across and 4 down starts the drag, 5 and
    // 4 does not.
    if (index_ == 1 && (event->buttons() & Qt::LeftButton) && GroupTrees::canDrag(dragKey_)
        && GroupTrees::canDrag(model().selectedKey())
        && (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        startPortDrag();
        // The base class does not see this move, so it cannot extend the selection or begin a drag
        // of its own.
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void GroupTreeView::startPortDrag()
{
    // The node may have gone between the press and this move.
    QTreeWidgetItem *item = items_.value(dragKey_);
    if (!item)
        return;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kPortMime), dragKey_.toUtf8());

    // The drag image: the port's icon and text.
    const QFontMetrics fm(font());
    const QString text = item->text(0);
    const qreal dpr = devicePixelRatioF();
    // Icon 16, gap 6, text and margin 8: a text 40 wide gives 70. A font 15 high needs 19, so the
    // minimum of 20 applies. The text starts at 24, which leaves 6 free at its right.
    const QSize size(16 + 6 + fm.horizontalAdvance(text) + 8, qMax(20, fm.height() + 4));
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        // The surrounding block ends the painter before the pixmap is handed to the drag.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QColor back = palette().color(QPalette::Highlight);
        back.setAlpha(210);
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
        treeIcon(QLatin1String(treeicon::kGsm)).paint(&p, QRect(4, (size.height() - 16) / 2, 16, 16));
        p.setPen(palette().color(QPalette::HighlightedText));
        p.setFont(font());
        p.drawText(QRect(24, 0, size.width() - 24, size.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(pm);
    drag->setHotSpot(QPoint(10, size.height() / 2));
    // Blocks until the drop or the cancel, while dropEvent may already have moved rows. The item
    // pointer from above is therefore not used after this line.
    drag->exec(Qt::MoveAction);
    // A cancelled drag may end without a drop, so the highlight is removed here too. With the key
    // emptied, the next drag needs a new press.
    setDropTarget(nullptr);
    dragKey_.clear();
}

void GroupTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (index_ == 1 && event->mimeData()->hasFormat(QLatin1String(kPortMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (index_ != 1 || !event->mimeData()->hasFormat(QLatin1String(kPortMime))) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();

    // Scroll while the pointer is near the top or bottom edge.
    const int edge = qMax(12, fontMetrics().height());
    if (pos.y() < edge)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - verticalScrollBar()->singleStep());
    else if (pos.y() > viewport()->height() - edge)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + verticalScrollBar()->singleStep());

    // Looked up after the scrolling, so the target is the row now under the pointer and not the
    // one that was there before.
    QTreeWidgetItem *item = itemAt(pos);
    if (item && GroupTrees::canTakePort(keyOf(item))) {
        setDropTarget(item);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        setDropTarget(nullptr);
        event->ignore();
    }
}

void GroupTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTarget(nullptr);
    event->accept();
}

void GroupTreeView::dropEvent(QDropEvent *event)
{
    // Read before the highlight is cleared, which would empty it. The port goes to the node
    // highlighted by the last move, not to one worked out from the drop position.
    const QString target = dropTargetKey();
    const QString port = QString::fromUtf8(event->mimeData()->data(QLatin1String(kPortMime)));
    setDropTarget(nullptr);
    if (index_ != 1 || target.isEmpty() || port.isEmpty()) {
        event->ignore();
        return;
    }
    // The base dropEvent is not called, so Qt moves no rows itself; the row moves when the model
    // reports nodeMoved.
    trees_.dropPort(port, target);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void GroupTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool target = dropTarget_.isValid() && index == QModelIndex(dropTarget_);
    if (target) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(60);
        // The tint goes under the row and the outline further down goes over it, so the text stays
        // readable and the frame is not painted over.
        painter->fillRect(option.rect, fill);
    }
    QTreeWidget::drawRow(painter, option, index);
    if (target) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter->setBrush(Qt::NoBrush);
        // Drawn 1 pixel inside the row: half of the 1.5 pen reaches 0.75 outwards, so the frame
        // stays clear of the neighbouring rows.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 3, 3);
        painter->restore();
    }
}

void GroupTreeView::keyPressEvent(QKeyEvent *event)
{
    // Return does for the current node what a click does. While a label is being edited, the key
    // is left to the base class.
    if (index_ == 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()
        && state() != QAbstractItemView::EditingState) {
        trees_.tvGroups_Click(0);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void GroupTreeView::keyReleaseEvent(QKeyEvent *event)
{
    // A held key sends repeated releases marked as auto-repeat. Skipping them gives one
    // deleteReleased per key press, and Delete inside a label editor does not count.
    if (index_ == 1 && event->key() == Qt::Key_Delete && !event->isAutoRepeat()
        && state() != QAbstractItemView::EditingState) {
        emit deleteReleased();
        event->accept();
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}

// ---- AutoSelectPortRow ---------------------------------------------------------------------------------------

AutoSelectPortRow::AutoSelectPortRow(GroupTrees &trees, GroupTreeView *tree, QWidget *parent)
    : QWidget(parent), trees_(&trees), tree_(tree)
{
    // Without a tree the row acts for the ports tree, index 0.
    const int index = tree ? tree->treeIndex() : 0;
    setObjectName(QStringLiteral("autoSelectPort%1").arg(index));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *caption = new QLabel(QStringLiteral("Auto Select Port :"), this);
    caption->setTextFormat(Qt::PlainText);
    row->addWidget(caption);
    chooser_ = new QComboBox(this);
    chooser_->setObjectName(QStringLiteral("cmbGRPSelectPort%1").arg(index));
    chooser_->addItems(portChooserNames());
    // Room for 8 characters, so "Port 32" with its 7 fits even if the list is refilled with
    // shorter names.
    chooser_->setMinimumContentsLength(8);
    caption->setBuddy(chooser_);
    row->addWidget(chooser_);
    row->addStretch(1);

    // Showing the port may open a box (a read with the link down): it runs once the choice has
    // returned.
    connect(
        chooser_, &QComboBox::activated, this,
        [this, index](int i) {
            // The call is queued, so either object may be gone when it runs; the QPointers are
            // then null. The tree is tested separately afterwards, because showing a port may take
            // it away. The argument is the list row, 0 for "Port 1".
            if (trees_)
                trees_->autoSelectPort(index, i);
            if (tree_)
                tree_->setFocus();
        },
        Qt::QueuedConnection);
}

// Refilling shows no port: activated fires for a choice by the operator, not for changes made in
// code. The earlier choice is lost and the first name becomes current.
void AutoSelectPortRow::fill(const QStringList &names)
{
    chooser_->clear();
    chooser_->addItems(names);
}

// ---- PortTreePanel -------------------------------------------------------------------------------------------

PortTreePanel::PortTreePanel(GroupTrees &trees, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("portTreePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    tree_ = new GroupTreeView(trees, 0, this);
    // Needs the finished tree, whose index it reads and whose pointer it keeps, although the row
    // is placed above the tree in the layout.
    row_ = new AutoSelectPortRow(trees, tree_, this);
    column->addWidget(row_);
    // The stretch gives the tree all spare height; the rows above and below keep their own.
    column->addWidget(tree_, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    auto *expand = smallButton(QStringLiteral("Expand all"), "cmdExpand0", this);
    auto *collapse = smallButton(QStringLiteral("Collapse all"), "cmdCollapse0", this);
    bottom->addWidget(expand);
    bottom->addWidget(collapse);
    bottom->addStretch(1);
    column->addLayout(bottom);

    // Opening and closing nodes concerns this view alone; the model is not told.
    connect(expand, &QPushButton::clicked, tree_, &GroupTreeView::expandAllNodes);
    connect(collapse, &QPushButton::clicked, tree_, &GroupTreeView::collapseAllNodes);
}

} // namespace halvane
