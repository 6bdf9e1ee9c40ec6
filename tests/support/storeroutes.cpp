/*
 * Names the two store routes as test rows and switches between them; the QtSql route reports
 * success without asking handleStoresSound.
 */
#include "support/storeroutes.h"

#include "records/callrecorddb.h"

#include <QtTest>

namespace halvane::test {

void addStoreRoutes()
{
    QTest::addColumn<bool>("qtSqlStatements");
    QTest::newRow("sqlite handle") << false;
    QTest::newRow("qtsql statements") << true;
}

bool useStoreRoute(bool qtSqlStatements)
{
    CallRecordDb::forceQtSqlStores(qtSqlStatements);
    return qtSqlStatements || CallRecordDb::handleStoresSound();
}

} // namespace halvane::test
