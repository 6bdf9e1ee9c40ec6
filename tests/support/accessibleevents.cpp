/*
 * Catches Qt's accessibility updates and stores them as plain records that tests query in the
 * order raised. Qt takes a bare function as its handler, so the static record() reaches its object
 * through one file-wide pointer. Keep one recorder alive at a time: a second takes over the
 * pointer, and the end of either clears it.
 */
#include "support/accessibleevents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace halvane::test {

namespace {

AccessibleEvents *listening = nullptr;

QPlatformAccessibility *platformAccessibility()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

} // namespace

AccessibleEvents::AccessibleEvents()
{
    listening = this;
    QAccessible::installUpdateHandler(&AccessibleEvents::record);
    if (QPlatformAccessibility *a = platformAccessibility())
        a->setActive(true);
}

AccessibleEvents::~AccessibleEvents()
{
    if (QPlatformAccessibility *a = platformAccessibility())
        a->setActive(false);
    // Null hands updates back to Qt's default path to the platform.
    QAccessible::installUpdateHandler(nullptr);
    listening = nullptr;
}

void AccessibleEvents::record(QAccessibleEvent *event)
{
    if (!listening)
        return;
    Event e{event->type(), event->object(), {}, {}};
    // The texts are copied now because the event ends with this call and the widget may be renamed
    // or destroyed later.
    if (QAccessibleInterface *iface = event->accessibleInterface()) {
        e.name = iface->text(QAccessible::Name);
        e.description = iface->text(QAccessible::Description);
    }
    listening->events_ << e;
}

QStringList AccessibleEvents::told(QAccessible::Event type) const
{
    QStringList out;
    for (const Event &e : events_) {
        if (e.type == type)
            out << e.name;
    }
    return out;
}

QList<QAccessible::Event> AccessibleEvents::about(const QObject *o) const
{
    QList<QAccessible::Event> out;
    for (const Event &e : events_) {
        if (e.object == o)
            out << e.type;
    }
    return out;
}

QString AccessibleEvents::describe() const
{
    QStringList lines;
    // Types print in hex: NameChanged appears as 0x800c.
    for (const Event &e : events_)
        lines << QStringLiteral("%1 (%2): 0x%3")
                     .arg(e.name, e.object ? e.object->objectName() : QStringLiteral("cell"))
                     .arg(int(e.type), 0, 16);
    return lines.join(u'\n');
}

} // namespace halvane::test
