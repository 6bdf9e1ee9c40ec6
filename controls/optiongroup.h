// OptionGroup: the option-mode owner-drawn buttons of one container window, in registration order.
// The registry lives on the container (a child object found by name), so it goes with the
// container; its members are held weakly, and a destroyed button leaves its place.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace halvane {

class OwnerButtonModel;

class OptionGroup : public QObject {
    Q_OBJECT
public:
    // The registry of this container, or nullptr when none was made yet.
    static OptionGroup *of(const QObject *container);
    // The registry of this container, made when missing; nullptr for a null container.
    static OptionGroup *ensure(QObject *container);

    // Number of registered buttons ("lv_OptCount").
    int count() const;
    // The button registered in place 1..count() ("lv_Obj<place>"), or nullptr.
    OwnerButtonModel *at(int place) const;
    // Place of a button (1-based), 0 when it is not registered.
    int placeOf(const OwnerButtonModel *b) const;

    void add(OwnerButtonModel *b);
    // Takes the button out; those behind it move down one place. Nothing when not registered.
    void remove(const OwnerButtonModel *b);

private:
    explicit OptionGroup(QObject *container);
    void purge() const;

    mutable std::vector<QPointer<OwnerButtonModel>> members_;
};

} // namespace halvane
