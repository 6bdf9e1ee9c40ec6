// The call-record database of one gateway: an SQLite file ("Data/CDR<serial>.db", or
// "CDR_NO_ESN.db" in the home folder while no serial is known) holding three tables:
//   CDR  one row per downloaded call, the sixteen columns of records/cdrrecord.h;
//   SMS  one row per received short message (port, sim, recvTime, resvNum, MSG);
//   LOG  one row per SMS event of a port (port, sim, Log, time);
// and the download's own table CDR_LAST: per unit, the record reply its last stored call came in
// (written in the transaction that stores the call), so that a record the gateway sends again
// after a restart is known. Copies of the database leave CDR_LAST out.
// The tables are created when missing (an older file gains CDR_LAST when opened); every column of
// CDR, SMS and LOG is TEXT compared without regard to letter case, rows keep their arrival order
// (rowid). The file runs in WAL mode with full synchronous commits, so a committed row survives a
// crash or power loss. Every statement is prepared; column names come only from the fixed list of
// the sixteen CDR columns. Calls are stored with statements prepared once (the download commits
// each record on its own, so the per-store cost counts): straight on the connection's SQLite
// handle where the Qt SQLite driver runs on the console's own SQLite library, through QtSql
// statements otherwise (records/sqlitelibrary.h); both store the same rows and remembered replies
// in the same transaction. Everything else goes through QtSql.
//
//     CallRecordDb db(path);
//     if (auto rowid = db.insertCall(columns)) ...; else qWarning() << db.lastError();
//     db.insertLog({"7", "0", "SMS Message was received", now});
#pragma once

#include "records/cdrrecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace halvane {

// One row of table SMS.
struct SmsRow {
    QString port;     // port number 1 to 32 as text
    QString sim;      // SIM digit "1" to "4"
    QString recvTime; // the message's time stamp
    QString resvNum;  // the sender's number
    QString MSG;      // the decoded text
    bool operator==(const SmsRow &) const = default;
};

// One row of table LOG.
struct LogRow {
    QString port; // port number 1 to 32 as text
    QString sim;  // SIM digit, "0" for the whole port
    QString Log;  // the event text
    QString time; // when it happened
    bool operator==(const LogRow &) const = default;
};

// The record reply a unit's last stored call came in: the unit key ("11" to "83") and the reply's
// fields from the record number on, joined by ",".
struct UnitReply {
    QString unit;
    QString reply;
    bool operator==(const UnitReply &) const = default;
};

// The database used while no gateway serial is known: "CDR_NO_ESN.db" in the home folder.
QString noSerialDatabasePath();

// An empty path becomes the no-serial database (written back into path). When no file exists
// at the path, an empty database with the three tables is created there: true. An existing file
// is left as it is: false. A failure is silent: false.
bool CheckCDRFile(QString &path);

class CallRecordDb {
public:
    // Opens (creating when missing) the database at path and makes sure the three tables and
    // their indexes exist. isOpen() tells whether that worked; lastError() why not.
    explicit CallRecordDb(const QString &path);
    ~CallRecordDb();
    CallRecordDb(const CallRecordDb &) = delete;
    CallRecordDb &operator=(const CallRecordDb &) = delete;

    // How calls are stored: on the SQLite handle of the QtSql connection, or through QtSql
    // statements.
    enum class StoreRoute { SqliteHandle, QtSqlStatements };

    // Whether the Qt SQLite driver of this run shares the console's SQLite library, so that calls
    // may be stored on its handle. Read once, from a connection of its own.
    static bool handleStoresSound();
    // For tests and benchmarks: while set, databases opened store calls through QtSql statements
    // even where the handle would be sound.
    static void forceQtSqlStores(bool force);

    bool isOpen() const { return open_; }
    QString path() const { return path_; }
    StoreRoute storeRoute() const { return route_; }
    // The latest failure, for messages (never holds row values).
    QString lastError() const { return lastError_; }

    // --- table CDR ---------------------------------------------------------------------------
    // One row in its own transaction; its rowid once committed, nullopt on failure.
    std::optional<qint64> insertCall(const CdrColumns &row);
    // Rows in one transaction, in order; their rowids once committed, nullopt (nothing stored)
    // on failure. The same transaction replaces the remembered replies of the units named in
    // replies (in order: a unit named twice keeps the later one).
    std::optional<std::vector<qint64>> insertCalls(const std::vector<CdrColumns> &rows,
                                                   const std::vector<UnitReply> &replies = {});
    // The remembered reply of every unit that has one, by unit key; nullopt on failure. Deleting
    // calls (Clear, an export) leaves them.
    std::optional<std::vector<UnitReply>> lastReplies();
    std::optional<qint64> callCount();
    // The highest rowid of table CDR (0 when empty).
    std::optional<qint64> lastCallId();
    // Deletes the rows whose rowid is at most lastId, in one transaction.
    bool deleteCallsUpTo(qint64 lastId);
    // Deletes every row of CDR (SMS and LOG stay).
    bool deleteAllCalls();

    // The rowids of the calls in arrival order, all of them (filterColumn -1) or those whose
    // column equals value (letter case ignored).
    std::optional<std::vector<qint64>> callIds(int filterColumn = -1, const QString &value = QString());
    // The rowids of the calls (as callIds) with the text of one column of each, in arrival order.
    std::optional<std::vector<std::pair<qint64, QString>>> callColumn(int column, int filterColumn = -1,
                                                                      const QString &value = QString());
    // The text of one column of every call, by rowid.
    std::optional<QHash<qint64, QString>> columnByRow(int column);
    // The rows with these rowids (rowids that are gone are left out).
    bool readCalls(const std::vector<qint64> &ids, QHash<qint64, CdrColumns> &out);
    // The distinct values of a column ("GROUP BY" order).
    std::optional<QStringList> distinctValues(int column);
    // Every call with rowid at most lastId, in arrival order; fn returns false to stop. False on a
    // database failure.
    bool forEachCall(qint64 lastId, const std::function<bool(const CdrColumns &)> &fn);

    // A consistent copy of the whole database (tables CDR, SMS and LOG) written to target, which
    // must not exist yet or be empty. lastId (when given) receives the highest CDR rowid the copy holds.
    bool copyTo(const QString &target, qint64 *lastId = nullptr);

    // --- tables SMS and LOG ------------------------------------------------------------------
    bool insertSms(const SmsRow &row);
    bool insertLog(const LogRow &row);
    // The rows of one port ("" for every port), in arrival order.
    std::optional<std::vector<SmsRow>> smsRows(const QString &port = QString());
    std::optional<std::vector<LogRow>> logRows(const QString &port = QString());
    // Deletes the rows of one port ("" for every port).
    bool deleteSms(const QString &port = QString());
    bool deleteLog(const QString &port = QString());

    // --- for tables other records code keeps in the same file -------------------------------
    // The open connection (statements on it join a transaction run by transaction()).
    QSqlDatabase connection() const;
    // Runs work in one transaction: committed when it returns true, rolled back otherwise. False
    // when the database is not open or the commit fails.
    bool transaction(const std::function<bool()> &work) { return open_ && inTransaction(work); }

private:
    struct Statements;
    bool exec(const QString &sql);
    bool fail(const QSqlQuery &q);
    bool failText(const QString &what);
    bool inTransaction(const std::function<bool()> &work);
    // Records the connection's latest error for lastError().
    bool failSqlite();
    // Records the error of a store's statement as SQLite words it.
    bool failStore(const QSqlQuery &q);
    // Prepares the store of the route chosen; false (lastError() set) on failure.
    bool prepareStore(const QString &insertCall, const QString &rememberReply);
    // The store of insertCalls on either route.
    std::optional<std::vector<qint64>> storeOnHandle(const std::vector<CdrColumns> &rows,
                                                     const std::vector<UnitReply> &replies);
    std::optional<std::vector<qint64>> storeThroughQtSql(const std::vector<CdrColumns> &rows,
                                                         const std::vector<UnitReply> &replies);
    // Removes the download's own table from a fresh copy at target.
    bool stripCopy(const QString &target);
    // Binds the texts (null as "") to a prepared insert and runs it in its own transaction.
    bool insertTexts(QSqlQuery &q, std::initializer_list<const QString *> values);
    // Runs select (a fixed SELECT of one table) in arrival order, handing each row to eachRow;
    // with a whereColumn (a quoted name from a fixed list) only the rows whose column equals value.
    // False when not open or on failure.
    bool readRowsWhere(const QString &select, const QString &whereColumn, const QString &value,
                       const std::function<void(const QSqlQuery &)> &eachRow);
    // The number the prepared one-row query q yields; nullopt on failure.
    std::optional<qint64> readNumber(QSqlQuery &q);
    // Deletes the rows of one port ("" for every port) of table SMS or LOG in one transaction.
    bool deleteRowsOfPort(const QString &table, const QString &port);

    QString path_;
    QString connection_;
    QString lastError_;
    bool open_ = false;
    StoreRoute route_ = StoreRoute::QtSqlStatements;
    std::unique_ptr<Statements> st_;
};

// Appends one LOG row to the database at path; an empty path means CDRDbPath (and an empty
// CDRDbPath the no-serial database), the chosen path written back. False on failure.
bool AddLogRecord(const QString &logText, const QString &timeText, const QString &portText,
                  const QString &simText, QString &path);

} // namespace halvane
