/*
 * Keeps the pairs in one vector and finds a key by a linear scan that ignores letter case.
 * Reading, writing, contains() and remove() all start from find(), and the typed reads convert
 * what read() returns.
 */
#include "controls/propertybag.h"

namespace halvane {

int PropertyBag::find(const QString &key) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant PropertyBag::read(const QString &key, const QVariant &def) const
{
    const int i = find(key);
    return i < 0 ? def : items_[std::size_t(i)].second;
}

std::uint32_t PropertyBag::readColour(const char *key, std::uint32_t def) const
{
    bool ok = false;
    const qlonglong v = read(QString::fromLatin1(key)).toLongLong(&ok);
    // A missing key reads as an invalid QVariant, which leaves ok false. The cut to 32 bits turns
    // a stored -1 into 0xFFFFFFFF.
    return ok ? std::uint32_t(quint32(v)) : def;
}

int PropertyBag::readInt(const char *key, int def) const
{
    bool ok = false;
    const int v = read(QString::fromLatin1(key)).toInt(&ok);
    return ok ? v : def;
}

bool PropertyBag::readBool(const char *key, bool def) const
{
    const QVariant v = read(QString::fromLatin1(key));
    // A valid value goes through toBool() whatever its type, so the text "false" gives false and
    // not def.
    return v.isValid() ? v.toBool() : def;
}

ControlPicture PropertyBag::readPicture(const char *key) const
{
    const QVariant v = read(QString::fromLatin1(key));
    if (v.canConvert<ControlPicture>())
        return v.value<ControlPicture>();
    if (v.canConvert<QImage>())
        return ControlPicture(v.value<QImage>());
    return {};
}

void PropertyBag::write(const QString &key, const QVariant &value)
{
    const int i = find(key);
    if (i < 0)
        items_.emplace_back(key, value);
    else
        items_[std::size_t(i)].second = value;
}

bool PropertyBag::contains(const QString &key) const { return find(key) >= 0; }

void PropertyBag::remove(const QString &key)
{
    const int i = find(key);
    if (i >= 0)
        items_.erase(items_.begin() + i);
}

QStringList PropertyBag::keys() const
{
    QStringList out;
    for (const auto &item : items_)
        out.append(item.first);
    return out;
}

} // namespace halvane
