// The two routes by which the call-record store writes calls, as rows of test data: "sqlite
// handle" (chosen where the Qt SQLite driver shares the console's SQLite library) and "qtsql
// statements" (forced here, as a Qt whose SQLite driver carries its own SQLite library gets it).
//
//     void initTestCase_data() { addStoreRoutes(); }
//     void init()
//     {
//         QFETCH_GLOBAL(bool, qtSqlStatements);
//         if (!useStoreRoute(qtSqlStatements))
//             QSKIP("the Qt SQLite driver runs another SQLite library here");
//     }
//     void cleanupTestCase() { useStoreRoute(false); }
#pragma once

namespace halvane::test {

// The bool column "qtSqlStatements" and its two rows.
void addStoreRoutes();

// Databases opened from now on store on the route asked for; false when the handle route is asked
// for and this run's Qt SQLite driver does not share the console's library.
bool useStoreRoute(bool qtSqlStatements);

} // namespace halvane::test
