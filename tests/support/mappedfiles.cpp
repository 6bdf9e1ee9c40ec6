#include "support/mappedfiles.h"

#include <QByteArray>
#include <QFile>

namespace halvane::test {

QString mappedFile(const QString &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (path.mid(path.lastIndexOf(u'/') + 1).contains(part))
            return path;
    }
    return {};
}

} // namespace halvane::test
