// PropertyBag: the stored description of one drawn control, as its host keeps it: key and value
// pairs in the order they were written. Keys match without regard to letter case, so a control
// that writes "cBhover" reads the same entry as "cBHover" or "cbhover". Values are QVariants
// (int, bool, text, QFont, ControlPicture).
//
//     PropertyBag bag;
//     button.WriteProperties(bag);
//     other.ReadProperties(bag);
#pragma once

#include "controls/controlpicture.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <utility>
#include <vector>

namespace halvane {

class PropertyBag {
public:
    // The value under key (any letter case), or def when the key is missing.
    QVariant read(const QString &key, const QVariant &def = QVariant()) const;
    // Typed reads for the controls' ReadProperties: def when the key is missing or its value does
    // not convert. A colour is any whole number, kept as its low 32 bits.
    std::uint32_t readColour(const char *key, std::uint32_t def) const;
    int readInt(const char *key, int def) const;
    bool readBool(const char *key, bool def) const;
    // A stored ControlPicture, or a plain image as a bitmap picture; an empty picture otherwise.
    ControlPicture readPicture(const char *key) const;
    // Sets the value; an existing key (any letter case) keeps its place and its spelling.
    void write(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    void remove(const QString &key);
    void clear() { items_.clear(); }
    // The keys in write order, as spelled when first written.
    QStringList keys() const;
    int size() const { return int(items_.size()); }

private:
    int find(const QString &key) const;

    std::vector<std::pair<QString, QVariant>> items_;
};

} // namespace halvane
