#include "controls/ui/accessiblenames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace halvane {

namespace {

const QString kShowMenu = QStringLiteral("ShowMenu");
const QString kPress = QStringLiteral("Press");

// A combo box as Qt reads it (its drop list and, when editable, its text box as children; its
// entry as its value; one action that opens or closes the list), but named by its label.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *c) : QAccessibleWidget(c, QAccessible::ComboBox) {}

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(dropList());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QObject *o = child ? child->object() : nullptr;
        if (o && (o == dropList() || o == combo()->view()))
            return 0;
        if (o && combo()->isEditable() && o == combo()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        QLineEdit *edit = combo()->isEditable() ? combo()->lineEdit() : nullptr;
        if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    // The text box of an editable combo box holds the focus for it.
    QAccessibleInterface *focusChild() const override { return combo()->isEditable() ? child(1) : nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // Its accessible name, else its label's text; never its entry.
            return QAccessibleWidget::text(t);
        case QAccessible::Value:
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {kShowMenu, kPress}; }

    QString localizedActionDescription(const QString &action) const override
    {
        if (action == kShowMenu || action == kPress)
            return QComboBox::tr("Open the combo box selection popup");
        return QString();
    }

    void doAction(const QString &action) override
    {
        if (action != kShowMenu && action != kPress)
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
    // The window the drop list opens in.
    QWidget *dropList() const { return combo()->view()->window(); }
};

QAccessibleInterface *namesFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QComboBox")) {
        if (auto *c = qobject_cast<QComboBox *>(object))
            return new ComboAccessible(c);
    }
    // Reached only by a widget none of whose own classes Qt reads otherwise (not a dialog, not a
    // main window): a plain widget that is a window of its own.
    if (className == QLatin1String("QWidget") && object->isWidgetType()) {
        auto *w = static_cast<QWidget *>(object);
        if (w->isWindow() && w->windowType() == Qt::Window)
            return new QAccessibleWidget(w, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void installAccessibleNames()
{
    // Qt keeps a factory once however often it is installed, and asks the ones installed later
    // first: this one before Qt's own, installed with the application.
    QAccessible::installFactory(namesFactory);
}

} // namespace halvane
