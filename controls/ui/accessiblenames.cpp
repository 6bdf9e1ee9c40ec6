#include "controls/ui/accessiblenames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace halvane {

namespace {

QAccessibleInterface *namesFactory(const QString &className, QObject *object)
{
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
