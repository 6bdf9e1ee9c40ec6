/*
 * Opens a named SQLite connection and runs one statement through it, bound to that connection
 * instead of the program's default one.
 */
#include "support/sidedatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace halvane::test {

bool runBeside(const QString &path, const QString &connection, const QString &statement)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open())
        return false;
    QSqlQuery q(db);
    return q.exec(statement);
}

} // namespace halvane::test
