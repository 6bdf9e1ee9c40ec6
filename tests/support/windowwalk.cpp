#include "support/windowwalk.h"

#include "support/shots.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace halvane::test {

namespace {

// Widgets of this window (not of windows it owns) that are on screen.
QList<QWidget *> shownWidgets(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() == window && w->isVisible())
            out << w;
    }
    return out;
}

QString quoted(const QString &text)
{
    QString t = text;
    t.replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral(" \"") + t.left(60) + u'"';
}

QString sizeText(int have, int need) { return QStringLiteral(" (%1 px for %2 px)").arg(have).arg(need); }

// The width of a caption as the control draws it (an "&" marks an access key, "&&" is one "&").
int captionWidth(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, fm.size(Qt::TextShowMnemonic, line).width());
    return widest;
}

QWidget *focusTarget(QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

bool takesTab(QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The other members of the group of exclusive option buttons w belongs to (empty for any other
// control). Tab enters such a group at one member and the arrow keys move within it.
QList<QWidget *> exclusiveGroupOf(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    QList<QWidget *> members;
    if (!b || !b->isCheckable())
        return members;
    if (b->group() && b->group()->exclusive()) {
        for (QAbstractButton *m : b->group()->buttons())
            members << m;
    } else if (b->autoExclusive() && b->parentWidget()) {
        for (QObject *o : b->parentWidget()->children()) {
            if (auto *other = qobject_cast<QAbstractButton *>(o); other && other->autoExclusive())
                members << other;
        }
    }
    members.removeAll(w);
    return members;
}

void checkLabel(QLabel *label, QStringList &out)
{
    if (label->text().isEmpty() || (label->pixmap().isNull() == false))
        return;
    if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height() + 1)
            out << describeWidget(label) + quoted(label->text()) + QStringLiteral(" wraps past its bottom") +
                       sizeText(label->height(), need);
        return;
    }
    const QSize need = label->minimumSizeHint();
    if (label->width() + 1 < need.width())
        out << describeWidget(label) + quoted(label->text()) + sizeText(label->width(), need.width());
    else if (label->height() + 2 < need.height())
        out << describeWidget(label) + quoted(label->text()) + QStringLiteral(" cut in height") +
                   sizeText(label->height(), need.height());
}

void checkButton(QAbstractButton *b, QStringList &out)
{
    if (b->text().isEmpty())
        return;
    const QFontMetrics fm(b->font());
    if (auto *tool = qobject_cast<QToolButton *>(b)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        const int text = captionWidth(fm, tool->text());
        const int icon = tool->icon().isNull() ? 0 : tool->iconSize().width();
        const int need = (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? text + icon + 4
                                                                                   : std::max(text, icon)) + 4;
        if (tool->width() < need)
            out << describeWidget(b) + quoted(b->text()) + sizeText(b->width(), need);
        return;
    }
    if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
        const QSize need = b->sizeHint();
        if (b->width() + 1 < need.width())
            out << describeWidget(b) + quoted(b->text()) + sizeText(b->width(), need.width());
        else if (b->height() + 2 < std::min(need.height(), fm.height()))
            out << describeWidget(b) + quoted(b->text()) + QStringLiteral(" cut in height") +
                       sizeText(b->height(), fm.height());
        return;
    }
    int need = captionWidth(fm, b->text());
    if (!b->icon().isNull())
        need += b->iconSize().width() + 4;
    int room = b->width() - 4;
    if (auto *push = qobject_cast<QPushButton *>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width();
    }
    if (room + 1 < need)
        out << describeWidget(b) + quoted(b->text()) + sizeText(room, need);
    else if (b->height() + 1 < fm.height())
        out << describeWidget(b) + quoted(b->text()) + QStringLiteral(" cut in height") +
                   sizeText(b->height(), fm.height());
}

void checkGroupBox(QGroupBox *box, QStringList &out)
{
    if (box->title().isEmpty())
        return;
    const QFontMetrics fm(box->font());
    int need = captionWidth(fm, box->title()) + 12;
    if (box->isCheckable())
        need += box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) + 4;
    if (box->width() < need)
        out << describeWidget(box) + quoted(box->title()) + QStringLiteral(" (title)") + sizeText(box->width(), need);
}

void checkHeader(QHeaderView *header, QStringList &out)
{
    QAbstractItemModel *model = header->model();
    if (!model)
        return;
    const QFontMetrics fm(header->font());
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    auto *view = qobject_cast<QAbstractItemView *>(header->parentWidget());
    const bool horizontal = header->orientation() == Qt::Horizontal;
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        int need = captionWidth(fm, text) + margin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            need += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        const int have = horizontal ? header->sectionSize(logical) : header->width();
        if (have + 1 < need) {
            out << describeWidget(header) + quoted(text) + QStringLiteral(" (heading)") + sizeText(have, need);
            continue;
        }
        // A heading past the edge of a view that cannot scroll to it is cut as well.
        if (horizontal && view && view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
            const int end = header->sectionViewportPosition(logical) + header->sectionSize(logical);
            if (end > header->viewport()->width() + 1)
                out << describeWidget(header) + quoted(text) + QStringLiteral(" (heading past the edge)") +
                           sizeText(header->viewport()->width(), end);
        }
    }
}

void checkTabBar(QTabBar *bar, QStringList &out)
{
    const QFontMetrics fm(bar->font());
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect r = bar->tabRect(i);
        const int need = captionWidth(fm, bar->tabText(i)) + space / 2;
        if (r.width() + 1 < need || r.right() > bar->width())
            out << describeWidget(bar) + quoted(bar->tabText(i)) + QStringLiteral(" (tab)") + sizeText(r.width(), need);
    }
}

// The widget is the content a scroll area moves under its viewport (it may run past it).
bool scrolledContent(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    const auto *area = p ? qobject_cast<const QAbstractScrollArea *>(p->parentWidget()) : nullptr;
    return area && area->viewport() == p;
}

// The visible children of p that are widgets of the same window, in creation order.
QList<QWidget *> shownChildren(QWidget *p)
{
    QList<QWidget *> out;
    for (QObject *o : p->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && w->isVisible())
            out << w;
    }
    return out;
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The height of one whole row of a list or table.
int oneRowHeight(QAbstractItemView *view)
{
    int row = 0;
    if (view->model() && view->model()->rowCount(view->rootIndex()) > 0)
        row = view->sizeHintForRow(0);
    return std::max(row, QFontMetrics(view->font()).height());
}

} // namespace

QString WalkFindings::report() const
{
    QStringList lines;
    const auto add = [&lines](const char *title, const QStringList &items) {
        if (items.isEmpty())
            return;
        lines << QString::fromLatin1(title);
        for (const QString &i : items)
            lines << QStringLiteral("  ") + i;
    };
    add("Clipped texts:", clipped);
    add("Squeezed controls:", squeezed);
    add("Unnamed controls:", unnamed);
    add("Tab gaps:", tabGaps);
    add("Overlapping widgets:", overlaps);
    add("Widgets past their parent's edge:", overflows);
    add("Labels hiding their text:", hiddenValues);
    add("Values not as shown:", values);
    return lines.isEmpty() ? QString() : QStringLiteral("\n") + lines.join(u'\n');
}

QString describeWidget(const QWidget *w)
{
    QStringList chain;
    for (const QWidget *p = w; p && chain.size() < 4; p = p->parentWidget())
        chain << QString::fromLatin1(p->metaObject()->className()) + u'#' + p->objectName();
    return chain.join(QStringLiteral(" < "));
}

namespace {

// What the labels a control is labelled by say (its buddies, shown or a hidden caption). Qt also
// reports the titled group box it sits in as its label; that title names the group, not the
// control, and counts only with grouped.
QString labelOf(QAccessibleInterface *iface, bool grouped = true)
{
    QStringList labels;
    for (const auto &[other, relation] : iface->relations(QAccessible::Label)) {
        const QString text = other ? other->text(QAccessible::Name).trimmed() : QString();
        if (!text.isEmpty() && (grouped || other->role() != QAccessible::Grouping))
            labels << text;
    }
    return labels.join(u' ');
}

} // namespace

QString announcedName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return {};
    const QString name = iface->text(QAccessible::Name).trimmed();
    // On Linux a combo box is named by the entry it shows, and what it is for is the label it is
    // labelled by: a screen reader says "label, entry, combo box". Neither its entry nor the title
    // of its group says what the box is for, so a box without a label of its own is unnamed; a
    // name other than its entry serves where no label does.
    if (iface->role() == QAccessible::ComboBox) {
        if (const QString label = labelOf(iface, false); !label.isEmpty())
            return label;
        return name == iface->text(QAccessible::Value).trimmed() ? QString() : name;
    }
    return name.isEmpty() ? labelOf(iface) : name;
}

QStringList unnamedControls(QWidget *window)
{
    QStringList missing;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Buttons count whether or not they take the focus (a toolbar's may not).
        const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
        if (w->window() != window || !control || w->focusProxy())
            continue;
        // A spin box's own text field is announced as the spin box.
        if (w->objectName() == QLatin1String("qt_spinbox_lineedit"))
            continue;
        if (announcedName(w).isEmpty())
            missing << describeWidget(w);
    }
    return missing;
}

QStringList clippedTexts(QWidget *window, const QStringList &exempt)
{
    QStringList out;
    for (QWidget *w : shownWidgets(window)) {
        if (exempt.contains(w->objectName()))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, out);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button, out);
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            checkGroupBox(box, out);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            checkHeader(header, out);
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            checkTabBar(bar, out);
    }
    return out;
}

QStringList squeezedControls(QWidget *window)
{
    QStringList out;
    for (QWidget *w : shownWidgets(window)) {
        if (qobject_cast<QHeaderView *>(w))
            continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            const int row = oneRowHeight(view);
            if (view->viewport()->height() < row)
                out << describeWidget(w) + QStringLiteral(" shows less than one row") +
                           sizeText(view->viewport()->height(), row);
            continue;
        }
        if (auto *edit = qobject_cast<QTextEdit *>(w)) {
            const int line = QFontMetrics(edit->font()).height();
            if (edit->viewport()->height() < line)
                out << describeWidget(w) + QStringLiteral(" shows less than one line") +
                           sizeText(edit->viewport()->height(), line);
            continue;
        }
        if (auto *edit = qobject_cast<QPlainTextEdit *>(w)) {
            const int line = QFontMetrics(edit->font()).height();
            if (edit->viewport()->height() < line)
                out << describeWidget(w) + QStringLiteral(" shows less than one line") +
                           sizeText(edit->viewport()->height(), line);
            continue;
        }
        const bool control = qobject_cast<QPushButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                             qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                             qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
        if (!control || qobject_cast<QLineEdit *>(w->parentWidget()) ||
            qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        const QSize need = w->minimumSizeHint();
        if (!need.isValid())
            continue;
        // The height a control needs to show its text; widths are the clipping check's business
        // for buttons, and a field or list narrower than its minimum hides its text.
        const int needHeight = std::min(need.height(), QFontMetrics(w->font()).height() + 4);
        if (w->height() < needHeight)
            out << describeWidget(w) + QStringLiteral(" lower than its text") + sizeText(w->height(), needHeight);
        else if (!qobject_cast<QAbstractButton *>(w) && w->width() + 1 < need.width())
            out << describeWidget(w) + QStringLiteral(" narrower than its minimum") + sizeText(w->width(), need.width());
    }
    return out;
}

QWidget *coveringWidget(QWidget *window, QWidget *w)
{
    // Points a few pixels inside w (a graze along an edge covers nothing), eight a side.
    const QRect inner = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(3, 3, -3, -3);
    if (inner.isEmpty())
        return nullptr;
    const int stepX = std::max(1, inner.width() / 8);
    const int stepY = std::max(1, inner.height() / 8);
    for (int y = inner.top(); y <= inner.bottom(); y += stepY) {
        for (int x = inner.left(); x <= inner.right(); x += stepX) {
            QWidget *top = window->childAt(x, y);
            if (top && top != w && !w->isAncestorOf(top) && !top->isAncestorOf(w))
                return top;
        }
    }
    return nullptr;
}

namespace {

// Why a control that has the focus cannot be seen (empty: it can).
QString unseen(QWidget *window, QWidget *w)
{
    if (!w->isVisible())
        return QStringLiteral("hidden");
    QRect shown(QPoint(0, 0), w->size());
    for (QWidget *p = w; p && p != window; p = p->parentWidget()) {
        QWidget *parent = p->parentWidget();
        if (!parent)
            break;
        shown = QRect(shown.topLeft() + p->pos(), shown.size()).intersected(parent->rect());
    }
    if (shown.isEmpty())
        return QStringLiteral("out of view");
    if (QWidget *top = coveringWidget(window, w))
        return QStringLiteral("covered by ") + describeWidget(top);
    return {};
}

} // namespace

QStringList tabGaps(QWidget *window, const QStringList &exempt)
{
    QStringList out;
    // The controls Tab must reach, each by the widget that really takes the focus.
    QList<QWidget *> wanted;
    for (QWidget *w : shownWidgets(window)) {
        QWidget *t = focusTarget(w);
        if (!takesTab(t) || t->window() != window || exempt.contains(w->objectName()) ||
            exempt.contains(t->objectName()) || wanted.contains(t) || !unseen(window, t).isEmpty())
            continue;
        wanted << t;
    }
    if (wanted.isEmpty())
        return out;
    // The first control in focus order.
    QWidget *first = nullptr;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (wanted.contains(w)) {
            first = w;
            break;
        }
    }
    if (!first)
        first = wanted.front();
    first->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();

    QList<QWidget *> visited{first};
    const int limit = 3 * int(wanted.size()) + 8;
    bool back = false;
    for (int step = 0; step < limit; ++step) {
        QWidget *from = window->focusWidget();
        if (!from)
            from = window;
        QTest::keyClick(from, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget *now = window->focusWidget();
        if (!now || now->window() != window) {
            out << QStringLiteral("Tab from ") + describeWidget(from) + QStringLiteral(" leaves the window");
            back = true;
            break;
        }
        if (now == first) {
            back = true;
            break;
        }
        if (const QString why = unseen(window, now); !why.isEmpty())
            out << QStringLiteral("Tab reaches ") + describeWidget(now) + QStringLiteral(", which is ") + why;
        visited << now;
    }
    if (!back) {
        // The controls Tab keeps going round: the last ones visited.
        QStringList loop;
        for (qsizetype i = std::max<qsizetype>(0, visited.size() - 6); i < visited.size(); ++i)
            loop << describeWidget(visited[i]);
        out << QStringLiteral("Tab never comes back to ") + describeWidget(first) +
                   QStringLiteral("; it goes round ") + loop.join(QStringLiteral(" | "));
    }
    for (QWidget *w : wanted) {
        const QList<QWidget *> group = exclusiveGroupOf(w);
        const bool groupReached =
            std::any_of(group.cbegin(), group.cend(), [&visited](QWidget *m) { return visited.contains(m); });
        if (!visited.contains(w) && !groupReached)
            out << QStringLiteral("not reached by Tab: ") + describeWidget(w);
    }
    return out;
}

// A control that shows a text, a value or rows; frames and panels are left out of the overlap
// check, since a panel may be drawn over the content on purpose (a drawer slid open).
bool isControl(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QProgressBar *>(w);
}

// A control that draws nothing over what lies under it: a flat button without text or picture (a
// click area laid over a drawing on purpose), a label without text, picture or frame.
bool drawsNothing(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        const auto *push = qobject_cast<const QPushButton *>(w);
        const auto *tool = qobject_cast<const QToolButton *>(w);
        return b->text().isEmpty() && b->icon().isNull() && ((push && push->isFlat()) || (tool && tool->autoRaise()));
    }
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text().isEmpty() && l->pixmap().isNull() && l->frameShape() == QFrame::NoFrame;
    return false;
}

QStringList overlappingWidgets(QWidget *window)
{
    QStringList out;
    QList<QWidget *> parents{window};
    parents << shownWidgets(window);
    for (QWidget *p : parents) {
        QList<QWidget *> children = shownChildren(p);
        children.removeIf([](QWidget *c) { return !isControl(c) || drawsNothing(c); });
        for (qsizetype i = 0; i < children.size(); ++i) {
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                // Touching edges are no overlap, nor is a graze of a pixel or two along an edge
                // (frames drawn edge to edge, the margins around a text).
                const QRect both = children[i]->geometry().intersected(children[j]->geometry());
                if (both.width() > 2 && both.height() > 2)
                    out << describeWidget(children[i]) + QStringLiteral(" and ") +
                               QString::fromLatin1(children[j]->metaObject()->className()) + u'#' +
                               children[j]->objectName() + QStringLiteral(" overlap at ") + rectText(both);
            }
        }
    }
    return out;
}

QStringList overflowingWidgets(QWidget *window)
{
    QStringList out;
    for (QWidget *w : shownWidgets(window)) {
        QWidget *p = w->parentWidget();
        if (!p || scrolledContent(w))
            continue;
        const QRect inside = p->rect().adjusted(-1, -1, 1, 1);
        if (inside.contains(w->geometry()))
            continue;
        // What is cut off, in w's own coordinates. A container counts only when something it shows
        // lies there: a panel parked at the edge that shows only its handle cuts nothing.
        const QRegion cut = QRegion(w->rect()) - QRegion(inside.translated(-w->pos()));
        bool cutsContent = true;
        const QList<QWidget *> shownInside = shownChildren(w);
        if (!shownInside.isEmpty()) {
            cutsContent = false;
            for (QWidget *d : w->findChildren<QWidget *>()) {
                if (d->isVisible() && d->window() == window &&
                    cut.intersects(QRect(d->mapTo(w, QPoint(0, 0)), d->size()))) {
                    cutsContent = true;
                    break;
                }
            }
        }
        if (cutsContent)
            out << describeWidget(w) + QStringLiteral(" runs past its parent: ") + rectText(w->geometry()) +
                       QStringLiteral(" in ") + rectText(p->rect());
    }
    return out;
}

QStringList hiddenValues(QWidget *window)
{
    QStringList out;
    for (QWidget *w : shownWidgets(window)) {
        auto *label = qobject_cast<QLabel *>(w);
        if (!label || label->text().trimmed().isEmpty() || label->accessibleName().isEmpty())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        QString shown = label->text();
        shown.remove(u'&');
        if (!name.contains(shown.trimmed()))
            out << describeWidget(label) + quoted(label->text()) + QStringLiteral(" is announced as") + quoted(name);
    }
    return out;
}

QRect sliderHandleRect(QSlider *slider, int value)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
}

namespace {

// The number a shown text says ("+3" is 3, "80 %" is 80); false when it holds none.
bool shownNumber(const QString &text, double &out)
{
    static const QRegularExpression number(QStringLiteral("[-+]?\\d+(?:\\.\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return false;
    QString n = m.captured(0);
    if (n.startsWith(u'+'))
        n.remove(0, 1);
    out = n.toDouble();
    return true;
}

// The label drawn under a slider at the place of a position (its scale's text there), or null.
QLabel *scaleLabelAt(QSlider *slider, int value)
{
    const int x = sliderHandleRect(slider, value).center().x();
    const QPoint tick = slider->mapToGlobal(QPoint(x, slider->height()));
    const int reach = 2 * slider->fontMetrics().height();
    QLabel *best = nullptr;
    for (QLabel *l : slider->window()->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        const QRect r(l->mapToGlobal(QPoint(0, 0)), l->size());
        if (r.left() <= tick.x() && tick.x() <= r.right() && r.top() >= tick.y() - 2 && r.top() <= tick.y() + reach &&
            (!best || r.top() < best->mapToGlobal(QPoint(0, 0)).y()))
            best = l;
    }
    return best;
}

QString numberText(const QVariant &v)
{
    return v.isValid() ? QString::number(v.toDouble()) : QStringLiteral("nothing");
}

void checkSlider(QSlider *slider, QAccessibleInterface *iface, QStringList &out)
{
    QAccessibleValueInterface *value = iface->valueInterface();
    QLabel *under = scaleLabelAt(slider, slider->value());
    const QString shown = under ? under->text() : QString::number(slider->value());
    const QString said = iface->text(QAccessible::Value);
    double number = 0;
    if (said != shown)
        out << describeWidget(slider) + QStringLiteral(" shows") + quoted(shown) + QStringLiteral(" and is read as") +
                   quoted(said);
    if (value && shownNumber(shown, number) && value->currentValue().toDouble() != number)
        out << describeWidget(slider) + QStringLiteral(" shows") + quoted(shown) + QStringLiteral(" and its value is ") +
                   numberText(value->currentValue());
    // The ends of a scale.
    QLabel *low = scaleLabelAt(slider, slider->minimum());
    QLabel *high = scaleLabelAt(slider, slider->maximum());
    double lowNumber = 0;
    double highNumber = 0;
    if (value && low && high && shownNumber(low->text(), lowNumber) && shownNumber(high->text(), highNumber) &&
        (value->minimumValue().toDouble() != std::min(lowNumber, highNumber) ||
         value->maximumValue().toDouble() != std::max(lowNumber, highNumber)))
        out << describeWidget(slider) + QStringLiteral(" shows a scale from") + quoted(low->text()) + QStringLiteral(" to") +
                   quoted(high->text()) + QStringLiteral(" and reads from ") + numberText(value->minimumValue()) +
                   QStringLiteral(" to ") + numberText(value->maximumValue());
}

void checkProgressBar(QProgressBar *bar, QAccessibleInterface *iface, QStringList &out)
{
    QAccessibleValueInterface *value = iface->valueInterface();
    if (!value || bar->maximum() <= bar->minimum())
        return;
    // What the bar shows: the number of its text, or without one the share of its length it fills.
    const auto shareOf = [](double v, double low, double high) {
        return high > low ? int((v - low) * 100 / (high - low)) : 0;
    };
    const int fills = shareOf(bar->value(), bar->minimum(), bar->maximum());
    double number = 0;
    const int shown = bar->isTextVisible() && shownNumber(bar->text(), number) ? int(number) : fills;
    // A screen reader says the share of the range the value stands at, or the value itself: both
    // must be what the bar shows (a bar counting 7 of 20 items fills 35 % and is read as 7).
    const int share = shareOf(value->currentValue().toDouble(), value->minimumValue().toDouble(),
                              value->maximumValue().toDouble());
    const double said = value->currentValue().toDouble();
    if (share != shown)
        out << describeWidget(bar) + QStringLiteral(" shows %1 % and is read as %2 %").arg(shown).arg(share);
    else if (said != shown)
        out << describeWidget(bar) + QStringLiteral(" shows %1 % and its value is %2").arg(shown).arg(said);
}

void checkSpinBox(QAbstractSpinBox *box, QAccessibleInterface *iface, QStringList &out)
{
    const QString shown = box->text();
    const QString said = iface->text(QAccessible::Value);
    if (said != shown)
        out << describeWidget(box) + QStringLiteral(" shows") + quoted(shown) + QStringLiteral(" and is read as") + quoted(said);
    // A screen reader reads a field's characters through the text interface.
    QAccessibleTextInterface *text = iface->textInterface();
    const QString characters = text ? text->text(0, text->characterCount()) : QString();
    if (characters != shown)
        out << describeWidget(box) + QStringLiteral(" shows") + quoted(shown) + QStringLiteral(" and its text reads") +
                   (text ? quoted(characters) : QStringLiteral(" nothing (no text interface)"));
    QAccessibleValueInterface *value = iface->valueInterface();
    if (!value)
        return;
    double number = 0;
    const QVariant current = value->currentValue();
    bool isNumber = false;
    const double read = current.toDouble(&isNumber);
    if (!shownNumber(shown, number) || !isNumber || read != number)
        out << describeWidget(box) + QStringLiteral(" shows") + quoted(shown) + QStringLiteral(" and its value is ") +
                   numberText(current);
}

// The characters a text interface holds (empty without one).
QString textOf(QAccessibleInterface *iface)
{
    QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

void checkCombo(QComboBox *combo, QAccessibleInterface *iface, QStringList &out)
{
    // The entry it shows (the text in its box when it is editable) is what a screen reader reads
    // after its label: its name, as Qt gives it on Linux, or the text of its text box.
    const QString shown = combo->isEditable() && combo->lineEdit() ? combo->lineEdit()->text() : combo->currentText();
    const QString name = iface->text(QAccessible::Name);
    if (!shown.isEmpty() && name != shown && textOf(iface) != shown) {
        bool inTextBox = false;
        for (int k = 0; k < iface->childCount() && !inTextBox; ++k) {
            QAccessibleInterface *child = iface->child(k);
            inTextBox = child && child->role() == QAccessible::EditableText && textOf(child) == shown;
        }
        if (!inTextBox)
            out << describeWidget(combo) + QStringLiteral(" shows") + quoted(shown) +
                       QStringLiteral(" and its entry is read as") + quoted(name);
    }
    // Its list (its first child) names every entry it offers.
    QAccessibleInterface *list = iface->childCount() > 0 ? iface->child(0) : nullptr;
    QStringList named;
    for (int k = 0; list && k < list->childCount(); ++k) {
        if (QAccessibleInterface *item = list->child(k))
            named << item->text(QAccessible::Name);
    }
    QStringList unread;
    for (int i = 0; i < combo->count(); ++i) {
        if (!combo->itemText(i).isEmpty() && !named.contains(combo->itemText(i)))
            unread << combo->itemText(i);
    }
    if (!unread.isEmpty())
        out << describeWidget(combo) + QStringLiteral(" offers") + quoted(unread.join(QStringLiteral(", "))) +
                   QStringLiteral(" that its list does not name");
}

} // namespace

QStringList valuesNotAsShown(QWidget *window)
{
    QStringList out;
    for (QWidget *w : shownWidgets(window)) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (!iface)
            continue;
        if (auto *slider = qobject_cast<QSlider *>(w))
            checkSlider(slider, iface, out);
        else if (auto *bar = qobject_cast<QProgressBar *>(w))
            checkProgressBar(bar, iface, out);
        else if (auto *box = qobject_cast<QAbstractSpinBox *>(w))
            checkSpinBox(box, iface, out);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            checkCombo(combo, iface, out);
    }
    return out;
}

WalkFindings walkWindow(QWidget &window, const QString &shotName, const WalkOptions &options)
{
    WalkFindings f;
    if (!window.isWindow()) {
        f.clipped << describeWidget(&window) + QStringLiteral(" is not a window");
        return f;
    }
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (!keepShot(window, shotName + QStringLiteral(".png")))
        f.clipped << QStringLiteral("the picture ") + shotName + QStringLiteral(" could not be kept");
    f.clipped << clippedTexts(&window, options.clipExempt);
    f.squeezed = squeezedControls(&window);
    f.unnamed = unnamedControls(&window);
    // A screen reader announces a window as it opens only when it is exposed as one.
    const QAccessibleInterface *self = QAccessible::queryAccessibleInterface(&window);
    if (!self || (self->role() != QAccessible::Window && self->role() != QAccessible::Dialog))
        f.unnamed << describeWidget(&window) + QStringLiteral(" is not exposed as a window or a dialog");
    f.overlaps = overlappingWidgets(&window);
    f.overflows = overflowingWidgets(&window);
    f.hiddenValues = hiddenValues(&window);
    f.values = valuesNotAsShown(&window);
    if (options.checkTab)
        f.tabGaps = tabGaps(&window, options.tabExempt);
    return f;
}

} // namespace halvane::test
