// Whether the Qt SQLite driver runs on the SQLite library the console links. Only then may the
// console drive a connection the driver opened (its `sqlite3*` handle) with its own SQLite calls:
// a Qt whose SQLite driver carries a copy of SQLite of its own hands over a connection made by
// that copy, and driving it with another copy's functions is undefined behaviour that can corrupt
// the database file.
//
// Both libraries must report the same version and source id, and, where the platform can tell,
// `sqlite3_libversion` as the driver's library resolves it must lie in the same loaded object as
// the console's own.
//
//     const SqliteLibraries libs = sqliteLibraries(db);   // db: an open QSQLITE connection
//     if (sharesConsoleSqlite(libs)) ...                   // the handle may be driven here
#pragma once

#include <QString>
#include <optional>

class QSqlDatabase;

namespace halvane {

struct SqliteLibraries {
    QString driverVersion;  // sqlite_version() through the driver
    QString driverSourceId; // sqlite_source_id() through the driver
    QString consoleVersion; // sqlite3_libversion() of the console's library
    QString consoleSourceId;
    // The files of the loaded objects holding sqlite3_libversion as the driver's library and the
    // console resolve it ("" when not found).
    QString driverObject;
    QString consoleObject;
    // Whether both resolve to one loaded object; nullopt where the platform cannot tell. An
    // object that cannot be found counts as another one.
    std::optional<bool> sameObject;
};

// Reads the libraries' marks on an open connection of the Qt SQLite driver. A mark that cannot be
// read stays empty.
SqliteLibraries sqliteLibraries(const QSqlDatabase &db);

// True only when both versions and both source ids are known and equal and the object, where it
// can be told, is one.
bool sharesConsoleSqlite(const SqliteLibraries &libs);

// One line naming both libraries, for the log.
QString describe(const SqliteLibraries &libs);

} // namespace halvane
