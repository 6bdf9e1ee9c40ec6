// The console's home folder and the mapping of the console's own path names into it.
//
// Where the home folder is, first rule that applies:
//   1. the override set by setOverride() (tests);
//   2. $HALVANE_HOME when set and not empty (a relative value is taken from the working folder);
//   3. $XDG_DATA_HOME/halvane when $XDG_DATA_HOME is set to an absolute path (the XDG rule:
//      a relative value is ignored);
//   4. ~/.local/share/halvane.
//
// resolve() keeps every result inside the home folder:
//   - "\" and "/" both separate; empty and "." segments are dropped;
//   - any ".." segment refuses the path (empty result), so do characters a file name cannot hold (NUL);
//   - the first folder named "data" in any letter case becomes the one "Data" folder;
//   - an absolute path inside the home folder is taken as it stands (its "data" folder still
//     becomes "Data");
//   - a path beginning with a separator is the console's own way of naming a file below its home
//     folder ("\data\groups.grp", "\Setting.xml"): it is home-relative when it names a file right
//     in the home folder or below "data"; any other absolute path lies elsewhere and is refused;
//   - a path that names nothing (empty, only separators) is refused.

#include "model/homefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace halvane::home {

namespace {

QMutex &overrideLock()
{
    static QMutex m;
    return m;
}

QString &overridePath()
{
    static QString path;
    return path;
}

QString chosenFolder()
{
    {
        QMutexLocker lock(&overrideLock());
        if (!overridePath().isEmpty())
            return overridePath();
    }
    const QString env = qEnvironmentVariable("HALVANE_HOME");
    if (!env.isEmpty())
        return env;
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg + QStringLiteral("/halvane");
    return QDir::homePath() + QStringLiteral("/.local/share/halvane");
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isDataName(const QString &segment)
{
    return segment.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

// Why a file cannot be made in `path` (creating the folder first when it is missing); empty when
// one can.
QString folderProblem(const QString &path)
{
    std::error_code ec;
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    std::filesystem::create_directories(native, ec);
    if (ec)
        return QString::fromLocal8Bit(ec.message());
    if (!QFileInfo(path).isDir())
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTemporaryFile probe(path + QStringLiteral("/.write-check-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    return {};
}

} // namespace

QString folder()
{
    const QString path = absoluteClean(chosenFolder());
    QDir().mkpath(path);
    return path;
}

QString dataFolder()
{
    const QString path = folder() + QStringLiteral("/Data");
    QDir().mkpath(path);
    return path;
}

QString resolve(const QString &homeRelative)
{
    if (homeRelative.contains(QChar(u'\0')))
        return {};
    QString path = homeRelative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));

    const QString home = folder();
    const bool absolute = path.startsWith(QLatin1Char('/'));
    bool insideHome = false;
    if (absolute && (path == home || path.startsWith(home + QLatin1Char('/')))) {
        path = path.mid(home.size());
        insideHome = true;
    }

    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String(".."))
            return {};
        segments.append(segment);
    }
    if (segments.isEmpty())
        return insideHome ? home : QString();

    const bool intoData = isDataName(segments.first());
    if (absolute && !insideHome && !intoData && segments.size() > 1)
        return {}; // an absolute path outside the home folder
    if (intoData) {
        segments.first() = QStringLiteral("Data");
        if (segments.size() > 1)
            QDir().mkpath(home + QStringLiteral("/Data"));
    }
    return home + QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

std::optional<FolderProblem> checkFolders()
{
    const QString home = absoluteClean(chosenFolder());
    for (const QString &path : {home, home + QStringLiteral("/Data")}) {
        const QString reason = folderProblem(path);
        if (!reason.isEmpty())
            return FolderProblem{path, reason};
    }
    return std::nullopt;
}

void setOverride(const QString &path)
{
    QMutexLocker lock(&overrideLock());
    overridePath() = path;
}

} // namespace halvane::home
