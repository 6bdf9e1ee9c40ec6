#include "records/sqlitelibrary.h"

#include <QFile>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#define HALVANE_HAS_DLADDR 1
#endif

namespace halvane {

namespace {

#ifdef HALVANE_HAS_DLADDR
// The loaded object holding address, or none.
std::optional<Dl_info> objectOf(const void *address)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fbase || !info.dli_fname)
        return std::nullopt;
    return info;
}

// Finds the objects holding sqlite3_libversion for the driver (looked up from the driver's own
// object, which searches it and the libraries it loaded, as its calls resolve) and for the console.
void findObjects(const QSqlDatabase &db, SqliteLibraries &libs)
{
    libs.sameObject = false;
    const std::optional<Dl_info> console = objectOf(reinterpret_cast<const void *>(&sqlite3_libversion));
    if (console)
        libs.consoleObject = QFile::decodeName(console->dli_fname);
    // The driver's meta-object lies in the driver's code: the plugin, or the program when Qt is
    // linked in.
    const QSqlDriver *driver = db.driver();
    const std::optional<Dl_info> plugin = driver ? objectOf(driver->metaObject()) : std::nullopt;
    if (!console || !plugin)
        return;
    void *handle = dlopen(plugin->dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return;
    const std::optional<Dl_info> used = objectOf(dlsym(handle, "sqlite3_libversion"));
    dlclose(handle);
    if (!used)
        return;
    libs.driverObject = QFile::decodeName(used->dli_fname);
    libs.sameObject = used->dli_fbase == console->dli_fbase;
}
#endif

} // namespace

SqliteLibraries sqliteLibraries(const QSqlDatabase &db)
{
    SqliteLibraries libs;
    libs.consoleVersion = QString::fromLatin1(sqlite3_libversion());
    libs.consoleSourceId = QString::fromLatin1(sqlite3_sourceid());
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT sqlite_version(), sqlite_source_id()")) && q.next()) {
        libs.driverVersion = q.value(0).toString();
        libs.driverSourceId = q.value(1).toString();
    }
#ifdef HALVANE_HAS_DLADDR
    findObjects(db, libs);
#endif
    return libs;
}

bool sharesConsoleSqlite(const SqliteLibraries &libs)
{
    return !libs.driverVersion.isEmpty() && libs.driverVersion == libs.consoleVersion &&
           !libs.driverSourceId.isEmpty() && libs.driverSourceId == libs.consoleSourceId &&
           libs.sameObject.value_or(true);
}

QString describe(const SqliteLibraries &libs)
{
    auto one = [](const QString &version, const QString &object) {
        const QString v = version.isEmpty() ? QStringLiteral("an unknown SQLite") : QStringLiteral("SQLite ") + version;
        return object.isEmpty() ? v : v + QStringLiteral(" (") + object + u')';
    };
    return QStringLiteral("the Qt SQLite driver runs ") + one(libs.driverVersion, libs.driverObject) +
           QStringLiteral(", the console ") + one(libs.consoleVersion, libs.consoleObject);
}

} // namespace halvane
