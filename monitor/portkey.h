// The port a gateway's port key names: card digit then module digit ("11" is port 1, "84" port 32).
#pragma once

#include <QStringView>

#include <optional>

namespace halvane {

// The port 1 to 32 of a key's first two characters; nullopt when they name no card 1 to 8 and
// module 1 to 4. What follows them is not read.
inline std::optional<int> portOfKey(QStringView key)
{
    if (key.size() < 2 || key[0] < u'1' || key[0] > u'8' || key[1] < u'1' || key[1] > u'4')
        return std::nullopt;
    return (key[0].unicode() - u'1') * 4 + (key[1].unicode() - u'0');
}

} // namespace halvane
