/*
 * Translates Qt input into button-model codes, gives the drawn controls a face for screen readers
 * and moves the keyboard focus between widgets. The code functions are plain mappings without
 * state, while an AccessKeyShortcut holds the id of one grabbed Qt shortcut.
 * installAccessibility() registers a factory that picks an accessible object by the widget's
 * class; that object reads the control's model whenever it is asked, so it needs no update when
 * the model changes. The two focus functions walk Qt's circular focus chain through a shared
 * helper, each with its own test for a suitable widget.
 */
#include "controls/ui/controlinput.h"

#include "controls/ui/chameleonbutton.h"
#include "controls/ui/hyperlink.h"
#include "controls/ui/ucbuttons.h"
#include "controls/ui/ucequalizer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QRegion>
#include <QStyleHints>
#include <QAbstractScrollArea>
#include <QWidget>

namespace halvane::controlinput {

void AccessKeyShortcut::grab(QWidget *w, QChar key)
{
    // There is room for one id, so the old shortcut must go first; otherwise its id would be
    // overwritten and it could no longer be released.
    release(w);
    // Qt's letter key codes are those of the capitals, so 's' becomes 'S' (0x53, Qt::Key_S) and
    // the shortcut is Alt+S.
    if (!key.isNull() && !key.isSpace())
        id_ = w->grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.toUpper().unicode()))));
}

void AccessKeyShortcut::release(QWidget *w)
{
    // Zero means no shortcut is held, which makes a second release harmless. The widget must be
    // the one that grabbed the key, because Qt looks the id up together with its owner.
    if (id_) {
        w->releaseShortcut(id_);
        id_ = 0;
    }
}

bool AccessKeyShortcut::isFor(const QEvent *e) const
{
    // The type is tested first because the cast is valid for shortcut events alone. The id tells
    // this key from other shortcuts grabbed on the same widget.
    return e->type() == QEvent::Shortcut && static_cast<const QShortcutEvent *>(e)->shortcutId() == id_;
}

int button(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int buttons(Qt::MouseButtons b)
{
    // The values are separate bits, so they add up without clashing: left and middle held together
    // give 1 + 4 = 5.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int keyCode(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k; // same codes as the capitals
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    // Both ranges run without gaps, so an offset is enough: F5 is 112 + 4 = 116 and F24 is 135.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    // Qt reports Shift+Tab as Key_Backtab. It gets the code of Tab, and the Shift shows in the
    // separate shift state.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Qt names these keys by their character, so an asterisk gives 106 whether it was typed on the
    // number pad or on the main keys.
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_NumberSign: return 51; // Shift+3 on the US keyboard layout
    // A key without a code skips onKeyDown in feedKeyPress but can still deliver its character: a
    // comma gives no KeyDown here, yet KeyPress gets 44.
    default: return 0;
    }
}

int keyAscii(const QKeyEvent &e)
{
    const QString t = e.text();
    if (t.isEmpty())
        return 0;
    const ushort u = t.at(0).unicode();
    // Only the first UTF-16 unit counts, and it must fit in one byte: 'é' gives 233, while the
    // euro sign (8364) gives 0 and so raises no KeyPress.
    return u < 256 ? int(u) : 0;
}

// When this returns false, out keeps its former value, so callers must look at the result before
// using it.
bool cursorFor(int code, const ControlPicture &icon, QCursor &out)
{
    switch (code) {
    case 1: out = QCursor(Qt::ArrowCursor); return true;
    case 2: out = QCursor(Qt::CrossCursor); return true;
    case 3: out = QCursor(Qt::IBeamCursor); return true;
    case 4: out = QCursor(Qt::ArrowCursor); return true;
    case 5: case 15: out = QCursor(Qt::SizeAllCursor); return true;
    case 6: out = QCursor(Qt::SizeBDiagCursor); return true;
    case 7: out = QCursor(Qt::SizeVerCursor); return true;
    case 8: out = QCursor(Qt::SizeFDiagCursor); return true;
    case 9: out = QCursor(Qt::SizeHorCursor); return true;
    case 10: out = QCursor(Qt::UpArrowCursor); return true;
    case 11: out = QCursor(Qt::WaitCursor); return true;
    case 12: out = QCursor(Qt::ForbiddenCursor); return true;
    case 13: out = QCursor(Qt::BusyCursor); return true;
    case 14: out = QCursor(Qt::WhatsThisCursor); return true;
    case 99:
        if (icon.isNull())
            return false;
        // No hot spot is given, so Qt puts it at the centre of the picture: for 32 by 32 pixels
        // that is 16,16.
        out = QCursor(QPixmap::fromImage(icon.image));
        return true;
    default: return false;
    }
}

void applyCursor(QWidget *w, int code, const ControlPicture &icon)
{
    QCursor c;
    if (cursorFor(code, icon, c))
        w->setCursor(c);
    else
        w->unsetCursor();
}

QString accessibleCaption(const QString &caption)
{
    // Traced example: "STAT>&Save||A && B" loses its first five characters, becomes "&Save A && B"
    // after the line break is replaced, and ends as "Save A & B".
    QString s = caption;
    if (s.left(5).compare(QLatin1String("STAT>"), Qt::CaseInsensitive) == 0)
        s = s.mid(5);
    s.replace(QLatin1String("||"), QLatin1String(" "));
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('&')) {
            // A doubled ampersand stands for one real ampersand, so the second is skipped. A
            // single one is dropped, also at the end of the text, where the length test keeps the
            // look-ahead in range.
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('&')) {
                out.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        out.append(s.at(i));
    }
    // Dropped marks and replaced breaks can leave blanks at the ends or in a row; simplified()
    // trims and joins them.
    return out.simplified();
}

namespace {

// The accessible face of a drawn control: its role, its checked state and its press action.
class DrawnControlAccessible : public QAccessibleWidget {
public:
    DrawnControlAccessible(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::Role role() const override
    {
        // The role follows the model's present mode. The role given to the constructor is used
        // when neither button class matches, as for links and the level meter.
        if (auto *b = qobject_cast<ucButtons_H *>(widget())) {
            switch (b->model().Mode()) {
            case OwnerButtonModel::kToggle: return QAccessible::CheckBox;
            case OwnerButtonModel::kOption: return QAccessible::RadioButton;
            default: return QAccessible::Button;
            }
        }
        if (auto *c = qobject_cast<chameleonButton *>(widget()))
            return c->model().CheckBoxBehaviour() ? QAccessible::CheckBox : QAccessible::Button;
        return QAccessibleWidget::role();
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        // A command button has no lasting state, so it is not reported as checkable; toggle and
        // option buttons are, with Value() as the check mark.
        if (auto *b = qobject_cast<ucButtons_H *>(widget()); b && b->model().Mode() != OwnerButtonModel::kCommand) {
            st.checkable = true;
            st.checked = b->model().Value();
        }
        if (auto *c = qobject_cast<chameleonButton *>(widget()); c && c->model().CheckBoxBehaviour()) {
            st.checkable = true;
            st.checked = c->model().Value();
        }
        return st;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            if (auto *e = qobject_cast<ucEqualizer *>(widget()))
                return QString::number(e->model().count());
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (qobject_cast<ucButtons_H *>(widget()) || qobject_cast<chameleonButton *>(widget()) ||
            qobject_cast<ctlHyperLink *>(widget()))
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        // Assistive technology can ask for an action at any time, so a disabled control has to be
        // refused here and not just in its input handlers.
        if (name != pressAction() || !widget()->isEnabled())
            return;
        if (auto *b = qobject_cast<ucButtons_H *>(widget()))
            b->model().onAccessKey(b->model().AccessKey().isNull() ? ' ' : b->model().AccessKey().unicode());
        else if (auto *c = qobject_cast<chameleonButton *>(widget()))
            c->model().onAccessKey();
        else if (auto *l = qobject_cast<ctlHyperLink *>(widget()))
            l->model().onAccessKey(13);
    }
};

// The level meter: a progress bar whose value is the number of lit segments, read through the
// value interface (what screen readers ask of a progress bar) as well as its value text.
class LevelAccessible : public DrawnControlAccessible, public QAccessibleValueInterface {
public:
    explicit LevelAccessible(QWidget *w) : DrawnControlAccessible(w, QAccessible::ProgressBar) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters because the result is a void pointer: the value interface is the second
        // base class and lies at another address than the object's start, so returning plain
        // "this" would give Qt the wrong base.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return DrawnControlAccessible::interface_cast(t);
    }

    // The unchecked cast relies on factory(), which creates this class for ucEqualizer widgets
    // alone.
    QVariant currentValue() const override { return static_cast<ucEqualizer *>(widget())->model().count(); }
    void setCurrentValue(const QVariant &) override {} // the meter shows the line's level only
    QVariant maximumValue() const override { return LevelMeterModel::kSegments; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// Qt calls this when it needs an accessible object for a QObject and takes ownership of the
// result. Null means the object is not one of ours, and Qt goes on to its other factories.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (qobject_cast<ucButtons_H *>(w) || qobject_cast<chameleonButton *>(w))
        return new DrawnControlAccessible(w, QAccessible::Button);
    if (qobject_cast<ctlHyperLink *>(w))
        return new DrawnControlAccessible(w, QAccessible::Link);
    if (qobject_cast<ucEqualizer *>(w))
        return new LevelAccessible(w);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The initialiser of a function's static variable runs once, so any control may call this from
    // its constructor at the cost of a check.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void prepareDrawnButton(QWidget *w, ClickTracker &clicks)
{
    installAccessibility();
    w->setFocusPolicy(Qt::StrongFocus);
    w->setMouseTracking(true);
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    clicks.setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

namespace {

// The first widget after (before) from in its focus chain that takes pred, going round; null when
// none does.
template <typename Pred>
QWidget *nextInChain(QWidget *from, bool next, Pred pred)
{
    // The chain is a ring and the walk stops on reaching its start. In a ring A, B, C, a walk
    // forward from B tests C, then A; B itself is never tested, so a lone candidate yields null.
    for (QWidget *c = next ? from->nextInFocusChain() : from->previousInFocusChain(); c && c != from;
         c = next ? c->nextInFocusChain() : c->previousInFocusChain()) {
        if (pred(c))
            return c;
    }
    return nullptr;
}

} // namespace

void focusSibling(QWidget *w, bool next)
{
    QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    QWidget *found = nextInChain(w, next, [&](QWidget *c) {
        // Comparing meta-objects asks for exactly the same class, so a subclass of w's class is
        // passed over. isVisibleTo(parent) ignores whether the parent itself is shown at the
        // moment.
        return c != w && c->parentWidget() == parent && c->metaObject() == w->metaObject() && c->isEnabled() &&
               c->isVisibleTo(parent) && (c->focusPolicy() & Qt::TabFocus);
    });
    if (found)
        found->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool coveredInWindow(const QWidget *w)
{
    const QWidget *window = w->window();
    // Rectangles and masks are compared in window coordinates, since w and the siblings of its
    // ancestors have different parents.
    const QRect mine(w->mapTo(window, QPoint(0, 0)), w->size());
    // Climbs from w to its window. Each level has to be checked, because a panel beside a distant
    // ancestor can hide w even when nothing beside w itself does.
    for (const QWidget *a = w; a != window && a->parentWidget(); a = a->parentWidget()) {
        // A scroll area's bars lie beside its view, not over what it shows: the area scrolls a
        // control that takes the focus into view.
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(a->parentWidget()); area && area->viewport() == a)
            continue;
        // Were a not found in the list, indexOf() would give -1 and the loop would start at 0,
        // which its i > 0 condition turns into no check at all.
        const QObjectList &siblings = a->parentWidget()->children();
        // Siblings are listed in their stacking order: those after a are drawn over it.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(a)) + 1; i > 0 && i < siblings.size(); ++i) {
            const auto *s = qobject_cast<const QWidget *>(siblings.at(i));
            if (!s || s->isWindow() || !s->isVisible())
                continue;
            // An empty mask means the widget has no special shape and covers its whole rectangle.
            // A masked one covers just its shape, so w may show in its cut-away corners.
            QRegion shape = s->mask().isEmpty() ? QRegion(s->rect()) : s->mask();
            shape.translate(s->mapTo(window, QPoint(0, 0)));
            const QRect both = shape.intersected(mine).boundingRect();
            // Both sides must exceed two pixels: an overlap of 2 by 40 is ignored, one of 3 by 3
            // counts. With a ragged shape it is the box around the overlap that is measured.
            if (both.width() > 2 && both.height() > 2)
                return true;
        }
    }
    return false;
}

bool focusNextUncovered(QWidget *window, bool next)
{
    // With no focus widget yet, the walk begins at the window itself, so the first suitable
    // control in the chain is found.
    QWidget *from = window->focusWidget() ? window->focusWidget() : window;
    QWidget *found = nextInChain(from, next, [window](QWidget *c) {
        // A widget with a focus proxy hands its focus on, so it is passed over and the proxy is
        // judged at its own place in the chain. The covering test comes last because it costs the
        // most.
        return c != window && c->window() == window && !c->focusProxy() &&
               (c->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && c->isEnabled() && c->isVisibleTo(window) &&
               !coveredInWindow(c);
    });
    if (!found)
        return false;
    found->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace halvane::controlinput
