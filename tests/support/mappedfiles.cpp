/*
 * Finds files loaded into this process by reading its Linux memory map, and uses that to make
 * modules that fail to load in different ways.
 */
#include "support/mappedfiles.h"

#include <QByteArray>
#include <QFile>
#include <QTest>

namespace halvane::test {

QString mappedFile(const QString &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // Mappings without a file behind them have no slash; otherwise the path runs from the
        // first slash to the end of the line.
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        // Only the part after the last slash is compared, so a folder name holding part does not
        // match.
        if (path.mid(path.lastIndexOf(u'/') + 1).contains(part))
            return path;
    }
    return {};
}

bool placeBrokenModule(const QString &path, const QString &kind)
{
    // Nothing is created or removed: the path must already be free.
    if (kind == QLatin1String(kModuleMissing))
        return !QFile::exists(path);
    if (kind == QLatin1String(kModuleNotALibrary)) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("not a shared library\n") > 0;
    }
    const QString library = mappedFile(QStringLiteral("libConfigs"));
    // An unknown kind ends up false here, as does an existing file at path, since QFile::copy()
    // does not overwrite.
    return kind == QLatin1String(kModuleWithoutEntry) && !library.isEmpty() && QFile::copy(library, path);
}

void addBrokenModuleRows()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {kModuleMissing, kModuleNotALibrary, kModuleWithoutEntry})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace halvane::test
