#include "model/portnumbers.h"

#include "model/textrules.h"

namespace halvane {

namespace {

// The numeric value of one character of a key (0 when it is missing or not a digit).
std::int16_t digitAt(const QString &key, int index)
{
    return std::int16_t(text::val(QStringView(key).mid(index, 1)));
}

} // namespace

std::int16_t getNumPort(std::int16_t &X, std::int16_t &Y, const QString &sKey)
{
    if (!sKey.isEmpty()) {
        X = digitAt(sKey, 3);
        Y = digitAt(sKey, 4);
    }
    return std::int16_t(X * 4 + Y - 4);
}

QString getTextPort(const QString &sKey)
{
    std::int16_t x = 0;
    std::int16_t y = 0;
    return QStringLiteral("Port ") + QString::number(getNumPort(x, y, sKey));
}

} // namespace halvane
