#include "model/heldfiles.h"

#include "model/homefolder.h"
#include "model/privatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace halvane {

namespace {

// The settings files of the home folder, by the names the console gives them.
constexpr const char16_t *kSettingsFiles[] = {u"Setting.xml", u"Data.xml", u"History.xml"};

// The files SQLite keeps beside an open database in WAL mode.
constexpr const char16_t *kDatabaseCompanions[] = {u"", u"-wal", u"-shm"};

struct Held {
    QMutex lock;
    QHash<QString, int> count; // key -> holds
};

Held &held()
{
    static Held h;
    return h;
}

// The name a file is compared by: the file a write of path replaces (symbolic links followed),
// in its folder's canonical path. A folder that does not exist keeps the cleaned absolute path.
QString keyOf(const QString &path)
{
    const QFileInfo file(replacedFile(path));
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : folder + u'/' + file.fileName();
}

void changeHolds(const QString &path, int by)
{
    if (path.isEmpty())
        return;
    // SQLite names its companions after the database file a link leads to.
    const QString database = keyOf(path);
    Held &h = held();
    QMutexLocker locker(&h.lock);
    for (const char16_t *suffix : kDatabaseCompanions) {
        const QString key = database + QString::fromUtf16(suffix);
        const int now = h.count.value(key) + by;
        if (now > 0)
            h.count.insert(key, now);
        else
            h.count.remove(key);
    }
}

} // namespace

void holdDatabase(const QString &path)
{
    changeHolds(path, 1);
}

void releaseDatabase(const QString &path)
{
    changeHolds(path, -1);
}

bool consoleHoldsFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString key = keyOf(path);
    {
        Held &h = held();
        QMutexLocker locker(&h.lock);
        if (h.count.contains(key))
            return true;
    }
    // A settings file is looked for in the home folder only when the name is one of theirs.
    const QString name = QFileInfo(key).fileName();
    for (const char16_t *settings : kSettingsFiles) {
        if (name == QStringView(settings))
            return keyOf(home::resolve(name)) == key;
    }
    return false;
}

} // namespace halvane
