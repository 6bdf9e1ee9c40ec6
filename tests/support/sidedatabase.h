// A database file opened beside the console, as another program would: tests change it under the
// console's feet (a trigger that refuses writes, as a full disk would).
//
//     QVERIFY(runBeside(CDRDbPath, QStringLiteral("refusal"),
//                       QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SMS "
//                                      "BEGIN SELECT RAISE(ABORT, 'refused by the disk'); END")));
//     ...
//     QSqlDatabase::removeDatabase(QStringLiteral("refusal"));
#pragma once

#include <QString>

namespace halvane::test {

// Opens the SQLite file at path on a connection of its own named `connection` and runs one
// statement on it; false when either fails. The connection stays registered for the test to use
// and remove.
bool runBeside(const QString &path, const QString &connection, const QString &statement);

} // namespace halvane::test
