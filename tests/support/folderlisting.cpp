/*
 * Turns a folder tree into text lines, one lstat() per entry, so that two snapshots can be
 * compared as plain lists.
 */
#include "support/folderlisting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace halvane::test {

namespace {

QString entryLine(const QString &name, const QString &path)
{
    struct stat st {};
    // An entry that vanishes between the walk and this call, or cannot be read, still gets a line,
    // so the listing differs instead of silently losing it.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return name + QStringLiteral(" gone");
    const char type = S_ISREG(st.st_mode) ? 'f' : S_ISDIR(st.st_mode) ? 'd' : S_ISLNK(st.st_mode) ? 'l' : 'o';
    // Nanoseconds are padded to nine digits: 5 s and 42 ns reads 5.000000042, not 5.42.
    return QStringLiteral("%1 %2 %3 %4.%5")
        .arg(name, QString(QLatin1Char(type)))
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec))
        .arg(qint64(st.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'));
}

} // namespace

QStringList folderListing(const QString &folder)
{
    const QDir root(folder);
    QStringList lines{entryLine(QStringLiteral("."), folder)};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        lines << entryLine(root.relativeFilePath(path), path);
    }
    // QDirIterator promises no order, so without sorting two listings of an unchanged folder could
    // differ.
    lines.sort();
    return lines;
}

} // namespace halvane::test
