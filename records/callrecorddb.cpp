#include "records/callrecorddb.h"

#include "model/gatewaydata.h"
#include "model/heldfiles.h"
#include "model/homefolder.h"
#include "records/sqlitelibrary.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace halvane {

Q_DECLARE_LOGGING_CATEGORY(lcRecords)

namespace {

// Rows read by one statement of readCalls.
constexpr int kReadBatch = 64;

// The columns of table CDR with an index.
constexpr int kIndexedColumns[] = {ColPort, ColSimID, ColDialedCli, ColCallingRedirect};

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

QString cdrColumnList()
{
    QStringList cols;
    for (int c = 0; c < kCdrColumns; ++c)
        cols << quoted(cdrColumnName(c));
    return cols.join(u',');
}

QString placeholders(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(u',');
}

// The download's table of the last stored reply of each unit.
const QString kLastTable = QStringLiteral("CDR_LAST");

QString checkedColumn(int column)
{
    return quoted(cdrColumnName(column)); // throws outside the fixed list
}

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("halvane.records.%1").arg(++counter);
}

QStringList schema()
{
    QStringList sql;
    QStringList cols;
    for (int c = 0; c < kCdrColumns; ++c)
        cols << quoted(cdrColumnName(c)) + QStringLiteral(" TEXT COLLATE NOCASE");
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS CDR (") + cols.join(u',') + u')';
    // Indexes serve the filters that pick a few calls out of many: the port and the three
    // numbers a call is looked up by. The other columns hold a handful of values each (direction,
    // call type, SIM, causes) or are rarely filtered on; a scan filters them in well under a
    // second, and every index costs each durable store a page write of its own.
    for (int c : kIndexedColumns)
        sql << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON CDR(%2)")
                   .arg(quoted(QStringLiteral("CDR_") + cdrColumnName(c)), quoted(cdrColumnName(c)));
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS SMS (\"port\" TEXT COLLATE NOCASE, \"sim\" TEXT COLLATE NOCASE, "
                          "\"recvTime\" TEXT COLLATE NOCASE, \"resvNum\" TEXT COLLATE NOCASE, \"MSG\" TEXT COLLATE NOCASE)");
    sql << QStringLiteral("CREATE INDEX IF NOT EXISTS \"SMS_port\" ON SMS(\"port\")");
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS LOG (\"port\" TEXT COLLATE NOCASE, \"sim\" TEXT COLLATE NOCASE, "
                          "\"Log\" TEXT COLLATE NOCASE, \"time\" TEXT COLLATE NOCASE)");
    sql << QStringLiteral("CREATE INDEX IF NOT EXISTS \"LOG_port\" ON LOG(\"port\")");
    // At most one row per unit, on one page: keeping it costs each durable store one page more.
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"unit\" TEXT PRIMARY KEY, \"reply\" TEXT) WITHOUT ROWID")
               .arg(kLastTable);
    return sql;
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Binds a text to a prepared statement, a null text as an empty one (never as a missing value).
void bindText(QSqlQuery &q, int index, const QString &value)
{
    q.bindValue(index, value.isNull() ? QStringLiteral("") : value);
}

// The column the rows of table SMS or LOG are picked by: "port", or none for every port.
QString portColumn(const QString &port)
{
    return port.isEmpty() ? QString() : quoted(QStringLiteral("port"));
}

// Opens a short-lived connection of the Qt driver to file, hands it to work while it is open and
// removes it again. False when it cannot be opened; *error (if given) then holds the driver's words.
template <typename Work>
bool onOwnConnection(const QString &file, Work work, QString *error = nullptr)
{
    const QString name = nextConnectionName();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        opened = db.open();
        if (opened)
            work(db);
        else if (error)
            *error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

// The SQLite libraries of this run, read once from an in-memory connection of the Qt driver.
const SqliteLibraries &runLibraries()
{
    static const SqliteLibraries libs = [] {
        SqliteLibraries read;
        onOwnConnection(QStringLiteral(":memory:"), [&](const QSqlDatabase &db) { read = sqliteLibraries(db); });
        return read;
    }();
    return libs;
}

bool qtSqlStoresForced = false;

// Says once in a run how calls are stored, and why.
void logStoreRoute(CallRecordDb::StoreRoute route)
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    const QString libs = describe(runLibraries());
    if (route == CallRecordDb::StoreRoute::SqliteHandle)
        qCInfo(lcRecords).noquote() << "calls are stored on the SQLite handle of the Qt connection:" << libs;
    else if (qtSqlStoresForced)
        qCInfo(lcRecords).noquote() << "calls are stored through QtSql statements (forced):" << libs;
    else
        qCWarning(lcRecords).noquote() << "calls are stored through QtSql statements, the Qt SQLite driver does not "
                                          "share the console's SQLite library:"
                                       << libs;
}

// The SQLite connection behind a QtSql one (null for any other driver). It may be driven with the
// console's SQLite calls only when CallRecordDb::handleStoresSound().
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// A statement prepared once on an SQLite connection and run without reading rows. The texts bound
// must live until the statement has run.
class RawStatement {
public:
    RawStatement() = default;
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    bool prepare(sqlite3 *db, const QString &sql)
    {
        return sqlite3_prepare16_v3(db, sql.utf16(), int(sql.size() * 2), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) ==
               SQLITE_OK;
    }
    // A null text is stored as an empty one.
    void bind(int index, const QString &value)
    {
        static const char16_t empty[] = u"";
        const void *text = value.isNull() ? static_cast<const void *>(empty) : static_cast<const void *>(value.utf16());
        sqlite3_bind_text16(stmt_, index, text, int(value.size() * 2), SQLITE_STATIC);
    }
    // Runs to the end; false on failure (the connection holds the error).
    bool run()
    {
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt *stmt_ = nullptr;
};

} // namespace

struct CallRecordDb::Statements {
    explicit Statements(const QSqlDatabase &db)
        : storeCall(db), storeReply(db), readCalls(db), count(db), lastId(db), insertSms(db), insertLog(db)
    {
        for (QSqlQuery *q : {&storeCall, &storeReply, &readCalls, &count, &lastId, &insertSms, &insertLog})
            q->setForwardOnly(true);
    }
    // The durable store: BEGIN, one INSERT per call, one remembered reply per unit, COMMIT. On the
    // handle (null on the QtSql route):
    sqlite3 *handle = nullptr;
    RawStatement begin;
    RawStatement insertCall;
    RawStatement rememberReply;
    RawStatement commit;
    RawStatement rollback;
    // Through QtSql, in the connection's transaction:
    QSqlQuery storeCall;
    QSqlQuery storeReply;
    QSqlQuery readCalls;
    QSqlQuery count;
    QSqlQuery lastId;
    QSqlQuery insertSms;
    QSqlQuery insertLog;
};

QString noSerialDatabasePath()
{
    return home::resolve(QStringLiteral("CDR_NO_ESN.db"));
}

bool CheckCDRFile(QString &path)
{
    if (path.isEmpty())
        path = noSerialDatabasePath();
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    const CallRecordDb db(path);
    return db.isOpen();
}

CallRecordDb::CallRecordDb(const QString &path) : path_(path), connection_(nextConnectionName())
{
    if (path.isEmpty()) {
        failText(QStringLiteral("no database path"));
        return;
    }
    // The data folder of a fresh home folder may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            lastError_ = db.lastError().text();
            return;
        }
    }
    // From here until the connection closes, no save or export may replace these files.
    holdDatabase(path_);
    // WAL keeps readers and the writer apart; FULL makes every commit reach the disk before it
    // returns, so a record is acknowledged to the gateway only once it is safe.
    QSqlQuery mode(QSqlDatabase::database(connection_, false));
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
        if (lastError_.isEmpty())
            fail(mode);
        return;
    }
    mode.finish();
    const bool schemaOk = inTransaction([this] {
        for (const QString &sql : schema()) {
            if (!exec(sql))
                return false;
        }
        return true;
    });
    if (!schemaOk)
        return;

    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    st_ = std::make_unique<Statements>(db);
    // A connection the driver made is driven with the console's SQLite calls only when both run
    // on one SQLite library.
    sqlite3 *handle = sqliteHandle(db);
    route_ = !qtSqlStoresForced && handle && handleStoresSound() ? StoreRoute::SqliteHandle
                                                                 : StoreRoute::QtSqlStatements;
    logStoreRoute(route_);
    if (route_ == StoreRoute::SqliteHandle)
        st_->handle = handle;
    const bool prepared =
        prepareStore(QStringLiteral("INSERT INTO CDR (") + cdrColumnList() + QStringLiteral(") VALUES (") +
                         placeholders(kCdrColumns) + u')',
                     QStringLiteral("INSERT OR REPLACE INTO %1 (\"unit\",\"reply\") VALUES (?,?)").arg(kLastTable))
        && st_->readCalls.prepare(QStringLiteral("SELECT rowid,") + cdrColumnList() +
                                  QStringLiteral(" FROM CDR WHERE rowid IN (") + placeholders(kReadBatch) + u')')
        && st_->count.prepare(QStringLiteral("SELECT COUNT(*) FROM CDR"))
        && st_->lastId.prepare(QStringLiteral("SELECT COALESCE(MAX(rowid),0) FROM CDR"))
        && st_->insertSms.prepare(QStringLiteral(
            "INSERT INTO SMS (\"port\",\"sim\",\"recvTime\",\"resvNum\",\"MSG\") VALUES (?,?,?,?,?)"))
        && st_->insertLog.prepare(QStringLiteral("INSERT INTO LOG (\"port\",\"sim\",\"Log\",\"time\") VALUES (?,?,?,?)"));
    if (!prepared) {
        if (lastError_.trimmed().isEmpty())
            lastError_ = db.lastError().text();
        if (lastError_.trimmed().isEmpty())
            lastError_ = QStringLiteral("database error");
        st_.reset();
        return;
    }
    open_ = true;
}

bool CallRecordDb::handleStoresSound()
{
    return sharesConsoleSqlite(runLibraries());
}

void CallRecordDb::forceQtSqlStores(bool force)
{
    qtSqlStoresForced = force;
}

bool CallRecordDb::prepareStore(const QString &insertCall, const QString &rememberReply)
{
    Statements &st = *st_;
    if (route_ == StoreRoute::QtSqlStatements)
        return (st.storeCall.prepare(insertCall) || fail(st.storeCall)) &&
               (st.storeReply.prepare(rememberReply) || fail(st.storeReply));
    sqlite3 *handle = st.handle;
    return (st.begin.prepare(handle, QStringLiteral("BEGIN")) && st.insertCall.prepare(handle, insertCall) &&
            st.rememberReply.prepare(handle, rememberReply) && st.commit.prepare(handle, QStringLiteral("COMMIT")) &&
            st.rollback.prepare(handle, QStringLiteral("ROLLBACK"))) ||
           failSqlite();
}

CallRecordDb::~CallRecordDb()
{
    st_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) {
            db.close();
            releaseDatabase(path_);
        }
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase CallRecordDb::connection() const
{
    return QSqlDatabase::database(connection_, false);
}

bool CallRecordDb::fail(const QSqlQuery &q)
{
    lastError_ = q.lastError().text();
    if (lastError_.trimmed().isEmpty())
        lastError_ = QStringLiteral("database error");
    return false;
}

bool CallRecordDb::failText(const QString &what)
{
    lastError_ = what;
    return false;
}

bool CallRecordDb::failSqlite()
{
    lastError_ = QString::fromUtf8(sqlite3_errmsg(st_->handle));
    if (lastError_.trimmed().isEmpty())
        lastError_ = QStringLiteral("database error");
    return false;
}

bool CallRecordDb::failStore(const QSqlQuery &q)
{
    // SQLite's own words, as the handle route reports them (QtSql adds its own after them).
    lastError_ = q.lastError().databaseText();
    return lastError_.trimmed().isEmpty() ? fail(q) : false;
}

bool CallRecordDb::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(sql))
        return fail(q);
    return true;
}

bool CallRecordDb::inTransaction(const std::function<bool()> &work)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = db.lastError().text();
        return false;
    }
    if (!work()) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        lastError_ = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

std::optional<qint64> CallRecordDb::insertCall(const CdrColumns &row)
{
    const std::optional<std::vector<qint64>> ids = insertCalls({row});
    if (!ids)
        return std::nullopt;
    return ids->front();
}

std::optional<std::vector<qint64>> CallRecordDb::insertCalls(const std::vector<CdrColumns> &rows,
                                                             const std::vector<UnitReply> &replies)
{
    if (!open_) {
        failText(lastError_.isEmpty() ? QStringLiteral("database not open") : lastError_);
        return std::nullopt;
    }
    return route_ == StoreRoute::SqliteHandle ? storeOnHandle(rows, replies) : storeThroughQtSql(rows, replies);
}

std::optional<std::vector<qint64>> CallRecordDb::storeOnHandle(const std::vector<CdrColumns> &rows,
                                                               const std::vector<UnitReply> &replies)
{
    // Straight on the SQLite handle: the download stores each record in a durable commit of its
    // own, and the QtSql layer (a statement prepared for every BEGIN and COMMIT, a placeholder
    // name made for every bound value) cost as much again as the insert itself.
    Statements &st = *st_;
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    const bool begun = st.begin.run();
    bool ok = begun;
    for (std::size_t r = 0; ok && r < rows.size(); ++r) {
        for (int c = 0; c < kCdrColumns; ++c)
            st.insertCall.bind(c + 1, rows[r][std::size_t(c)]);
        ok = st.insertCall.run();
        if (ok)
            ids.push_back(sqlite3_last_insert_rowid(st.handle));
    }
    for (std::size_t u = 0; ok && u < replies.size(); ++u) {
        st.rememberReply.bind(1, replies[u].unit);
        st.rememberReply.bind(2, replies[u].reply);
        ok = st.rememberReply.run();
    }
    ok = ok && st.commit.run();
    if (!ok) {
        failSqlite();
        if (begun && !sqlite3_get_autocommit(st.handle))
            st.rollback.run();
        return std::nullopt;
    }
    return ids;
}

std::optional<std::vector<qint64>> CallRecordDb::storeThroughQtSql(const std::vector<CdrColumns> &rows,
                                                                   const std::vector<UnitReply> &replies)
{
    // The same statements in the same order and transaction as on the handle.
    Statements &st = *st_;
    // The rowid is read while the insert is still active.
    auto run = [this](QSqlQuery &q, std::vector<qint64> *ids) {
        const bool ok = q.exec() || failStore(q);
        if (ok && ids)
            ids->push_back(q.lastInsertId().toLongLong());
        q.finish();
        return ok;
    };
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    const bool ok = inTransaction([&] {
        for (const CdrColumns &row : rows) {
            for (int c = 0; c < kCdrColumns; ++c)
                bindText(st.storeCall, c, row[std::size_t(c)]);
            if (!run(st.storeCall, &ids))
                return false;
        }
        for (const UnitReply &reply : replies) {
            bindText(st.storeReply, 0, reply.unit);
            bindText(st.storeReply, 1, reply.reply);
            if (!run(st.storeReply, nullptr))
                return false;
        }
        return true;
    });
    if (!ok)
        return std::nullopt;
    return ids;
}

std::optional<std::vector<UnitReply>> CallRecordDb::lastReplies()
{
    if (!open_)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"unit\",\"reply\" FROM %1 ORDER BY \"unit\"").arg(kLastTable))) {
        fail(q);
        return std::nullopt;
    }
    std::vector<UnitReply> out;
    while (q.next())
        out.push_back({text(q.value(0)), text(q.value(1))});
    return out;
}

std::optional<qint64> CallRecordDb::readNumber(QSqlQuery &q)
{
    if (!q.exec() || !q.next()) {
        fail(q);
        return std::nullopt;
    }
    const qint64 n = q.value(0).toLongLong();
    q.finish();
    return n;
}

std::optional<qint64> CallRecordDb::callCount()
{
    if (!open_)
        return std::nullopt;
    return readNumber(st_->count);
}

std::optional<qint64> CallRecordDb::lastCallId()
{
    if (!open_)
        return std::nullopt;
    return readNumber(st_->lastId);
}

bool CallRecordDb::deleteCallsUpTo(qint64 lastId)
{
    if (!open_)
        return false;
    return inTransaction([&] {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        if (!q.prepare(QStringLiteral("DELETE FROM CDR WHERE rowid <= ?")))
            return fail(q);
        q.addBindValue(lastId);
        return q.exec() || fail(q);
    });
}

bool CallRecordDb::deleteAllCalls()
{
    if (!open_)
        return false;
    return inTransaction([&] { return exec(QStringLiteral("DELETE FROM CDR")); });
}

std::optional<std::vector<qint64>> CallRecordDb::callIds(int filterColumn, const QString &value)
{
    if (!open_)
        return std::nullopt;
    const QString where = filterColumn >= 0 ? checkedColumn(filterColumn) : QString();
    std::vector<qint64> ids;
    if (!readRowsWhere(QStringLiteral("SELECT rowid FROM CDR"), where, value,
                       [&](const QSqlQuery &q) { ids.push_back(q.value(0).toLongLong()); }))
        return std::nullopt;
    return ids;
}

std::optional<std::vector<std::pair<qint64, QString>>> CallRecordDb::callColumn(int column, int filterColumn,
                                                                                const QString &value)
{
    if (!open_)
        return std::nullopt;
    const QString select = QStringLiteral("SELECT rowid,") + checkedColumn(column) + QStringLiteral(" FROM CDR");
    const QString where = filterColumn >= 0 ? checkedColumn(filterColumn) : QString();
    std::vector<std::pair<qint64, QString>> out;
    if (!readRowsWhere(select, where, value,
                       [&](const QSqlQuery &q) { out.emplace_back(q.value(0).toLongLong(), text(q.value(1))); }))
        return std::nullopt;
    return out;
}

std::optional<QHash<qint64, QString>> CallRecordDb::columnByRow(int column)
{
    if (!open_)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rowid,") + checkedColumn(column) + QStringLiteral(" FROM CDR"))) {
        fail(q);
        return std::nullopt;
    }
    QHash<qint64, QString> out;
    while (q.next())
        out.insert(q.value(0).toLongLong(), text(q.value(1)));
    return out;
}

bool CallRecordDb::readCalls(const std::vector<qint64> &ids, QHash<qint64, CdrColumns> &out)
{
    if (!open_ || ids.empty())
        return open_;
    QSqlQuery &q = st_->readCalls;
    for (std::size_t start = 0; start < ids.size(); start += kReadBatch) {
        for (int i = 0; i < kReadBatch; ++i) {
            const std::size_t at = std::min(start + std::size_t(i), ids.size() - 1);
            q.bindValue(i, ids[at]);
        }
        if (!q.exec())
            return fail(q);
        while (q.next()) {
            CdrColumns row;
            for (int c = 0; c < kCdrColumns; ++c)
                row[std::size_t(c)] = text(q.value(c + 1));
            out.insert(q.value(0).toLongLong(), std::move(row));
        }
        q.finish();
    }
    return true;
}

std::optional<QStringList> CallRecordDb::distinctValues(int column)
{
    if (!open_)
        return std::nullopt;
    const QString col = checkedColumn(column);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM CDR GROUP BY ") + col)) {
        fail(q);
        return std::nullopt;
    }
    QStringList out;
    while (q.next())
        out << text(q.value(0));
    return out;
}

bool CallRecordDb::forEachCall(qint64 lastId, const std::function<bool(const CdrColumns &)> &fn)
{
    if (!open_)
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ") + cdrColumnList() + QStringLiteral(" FROM CDR WHERE rowid <= ? ORDER BY rowid")))
        return fail(q);
    q.addBindValue(lastId);
    if (!q.exec())
        return fail(q);
    CdrColumns row;
    while (q.next()) {
        for (int c = 0; c < kCdrColumns; ++c)
            row[std::size_t(c)] = text(q.value(c));
        if (!fn(row))
            break;
    }
    return true;
}

bool CallRecordDb::copyTo(const QString &target, qint64 *lastId)
{
    if (!open_)
        return false;
    // Calls are written only on this thread, so no call row can arrive between reading the
    // highest rowid and the snapshot VACUUM INTO takes.
    if (lastId) {
        const std::optional<qint64> id = lastCallId();
        if (!id)
            return false;
        *lastId = *id;
    }
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        return fail(q);
    q.addBindValue(target);
    if (!q.exec())
        return fail(q);
    return stripCopy(target);
}

bool CallRecordDb::stripCopy(const QString &target)
{
    // A copy is the calls, messages and log: what the download remembers stays here. Its page is
    // zeroed, not merely freed. The copy is opened through QtSql like the database itself.
    bool ok = false;
    QString why;
    const bool opened = onOwnConnection(
        target,
        [&](const QSqlDatabase &copy) {
            QSqlQuery q(copy);
            ok = (q.exec(QStringLiteral("PRAGMA secure_delete=ON")) &&
                  q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kLastTable))) ||
                 fail(q);
        },
        &why);
    if (!opened)
        failText(why);
    return ok;
}

bool CallRecordDb::insertTexts(QSqlQuery &q, std::initializer_list<const QString *> values)
{
    return inTransaction([&] {
        int i = 0;
        for (const QString *v : values)
            bindText(q, i++, *v);
        const bool ok = q.exec() || fail(q);
        q.finish();
        return ok;
    });
}

bool CallRecordDb::insertSms(const SmsRow &row)
{
    return open_ && insertTexts(st_->insertSms, {&row.port, &row.sim, &row.recvTime, &row.resvNum, &row.MSG});
}

bool CallRecordDb::insertLog(const LogRow &row)
{
    return open_ && insertTexts(st_->insertLog, {&row.port, &row.sim, &row.Log, &row.time});
}

bool CallRecordDb::readRowsWhere(const QString &select, const QString &whereColumn, const QString &value,
                                 const std::function<void(const QSqlQuery &)> &eachRow)
{
    if (!open_)
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    QString sql = select;
    if (!whereColumn.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereColumn + QStringLiteral(" = ?");
    if (!q.prepare(sql + QStringLiteral(" ORDER BY rowid")))
        return fail(q);
    if (!whereColumn.isEmpty())
        q.addBindValue(value);
    if (!q.exec())
        return fail(q);
    while (q.next())
        eachRow(q);
    return true;
}

std::optional<std::vector<SmsRow>> CallRecordDb::smsRows(const QString &port)
{
    const QString select = QStringLiteral("SELECT \"port\",\"sim\",\"recvTime\",\"resvNum\",\"MSG\" FROM SMS");
    std::vector<SmsRow> out;
    if (!readRowsWhere(select, portColumn(port), port, [&](const QSqlQuery &q) {
            out.push_back({text(q.value(0)), text(q.value(1)), text(q.value(2)), text(q.value(3)), text(q.value(4))});
        }))
        return std::nullopt;
    return out;
}

std::optional<std::vector<LogRow>> CallRecordDb::logRows(const QString &port)
{
    const QString select = QStringLiteral("SELECT \"port\",\"sim\",\"Log\",\"time\" FROM LOG");
    std::vector<LogRow> out;
    if (!readRowsWhere(select, portColumn(port), port, [&](const QSqlQuery &q) {
            out.push_back({text(q.value(0)), text(q.value(1)), text(q.value(2)), text(q.value(3))});
        }))
        return std::nullopt;
    return out;
}

bool CallRecordDb::deleteRowsOfPort(const QString &table, const QString &port)
{
    if (!open_)
        return false;
    return inTransaction([&] {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        const QString sql = QStringLiteral("DELETE FROM ") + table;
        if (!q.prepare(port.isEmpty() ? sql : sql + QStringLiteral(" WHERE \"port\" = ?")))
            return fail(q);
        if (!port.isEmpty())
            q.addBindValue(port);
        return q.exec() || fail(q);
    });
}

bool CallRecordDb::deleteSms(const QString &port)
{
    return deleteRowsOfPort(QStringLiteral("SMS"), port);
}

bool CallRecordDb::deleteLog(const QString &port)
{
    return deleteRowsOfPort(QStringLiteral("LOG"), port);
}

bool AddLogRecord(const QString &logText, const QString &timeText, const QString &portText, const QString &simText,
                  QString &path)
{
    if (path.isEmpty()) {
        CheckCDRFile(CDRDbPath);
        path = CDRDbPath;
    }
    CheckCDRFile(path);
    CallRecordDb db(path);
    return db.insertLog({portText, simText, logText, timeText});
}

} // namespace halvane
