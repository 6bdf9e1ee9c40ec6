// What a screen reader is told: records every accessibility event the program raises while the
// recorder lives. Assistive technology counts as running from its making to its end (Qt raises
// no events otherwise), as a screen reader attached to the console would have it.
//
//     AccessibleEvents events;                    // a screen reader is listening from here
//     form.UpdateSimStatus(...); w.refreshNow();
//     QCOMPARE(events.told(QAccessible::DescriptionChanged), QStringList{"Port 1"});
//
// Each event is kept with the name and the description of what it is about, read when it was
// raised (a cell of a view is named as the view names its cell: "Port 1").
#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace halvane::test {

class AccessibleEvents {
public:
    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object; // the widget the event is about (none for a cell)
        QString name;
        QString description;
    };

    AccessibleEvents();
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents &) = delete;
    AccessibleEvents &operator=(const AccessibleEvents &) = delete;

    void clear() { events_.clear(); }
    const QList<Event> &all() const { return events_; }
    // The names of what the events of this type were about, in order.
    QStringList told(QAccessible::Event type) const;
    // The events about o (its own, not its children's).
    QList<QAccessible::Event> about(const QObject *o) const;
    // "name: type" for each event: for a failure's message.
    QString describe() const;

private:
    static void record(QAccessibleEvent *event);

    QList<Event> events_;
};

} // namespace halvane::test
