// CallRecords: the call-record subsystem of one console. It owns the download, keeps the
// connected gateway's database open, stores downloaded records, runs the automatic export when
// the record limit is reached, and is the reply parser's RecordsHooks. The calls page listens to
// its signals; the SMS side reaches the same database through database().
//
//     CallRecords records(core);          // installs itself as core.records()
//     records.download().BeginCDRRound(); // a download pass
#pragma once

#include "link/hosts.h"
#include "records/callrecorddb.h"
#include "records/cdrdownload.h"
#include "records/cdrexport.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halvane {

class ConsoleCore;
class SmsCenter;

class CallRecords : public QObject, public RecordsHooks {
    Q_OBJECT
public:
    explicit CallRecords(ConsoleCore &core, QObject *parent = nullptr);
    ~CallRecords() override;
    CallRecords(const CallRecords &) = delete;
    CallRecords &operator=(const CallRecords &) = delete;

    CdrDownload &download() { return *download_; }
    // The short messages: receipt, send results, the SMS windows.
    SmsCenter &sms() { return *sms_; }
    ConsoleCore &core() { return core_; }

    // The connected gateway's database: CDRDbPath, or the no-serial database while that is empty
    // (CDRDbPath then names it). Opened (created when missing) on first use and kept open. Never
    // null; isOpen() tells whether it can be used.
    CallRecordDb &database();
    // The database at a path, kept open like the current one (the calls list of a gateway stays
    // readable after the link to it is gone). Never null.
    CallRecordDb &databaseAt(const QString &path);
    // Closes the open databases (they are opened again on the next use).
    void closeDatabase();

    // --- RecordsHooks ------------------------------------------------------------------------------
    void hashLine(const QString &line, const QString &marker) override;
    void cdrReply(const QStringList &fields) override;
    void smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields) override;
    void smsReply(std::int16_t card, std::int16_t module, std::int32_t flags, const QStringList &fields) override;

    // --- storing ---------------------------------------------------------------------------------
    // Stores calls in one transaction, with the replies the download remembers per unit
    // (CallRecordDb::insertCalls), and announces them (callsStored); nullopt and error on failure.
    std::optional<std::vector<qint64>> storeCalls(const std::vector<CdrColumns> &rows, QString *error,
                                                  const std::vector<UnitReply> &replies = {});
    // After stored records: the automatic export when the database holds "Max" calls or more
    // (while "Mode" is 0; a "Max" that is not a number above 0 exports nothing).
    void recordLimitCheck();
    // The automatic export (SaveCDRFile): the calls of the database go to a time-stamped file in
    // the export folder ("Format": 0 a copy of the database, 1 CSV, 2 XML), then exactly those
    // calls are deleted; received messages, the log and calls stored meanwhile stay. A failure
    // deletes nothing and says so once (until an export succeeds). True when exported.
    bool SaveCDRFile();

    // Deletes every call of the database (the messages and the log stay). False on failure.
    bool clearCalls();

    // CallsReportLoaded: the calls list was filled from the database in this connection.
    bool CallsReportLoaded = false;

    // The clock of the automatic export's file name (tests set a fixed one).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

signals:
    // Calls were stored in the database at dbPath (rowids in arrival order).
    void callsStored(const QString &dbPath, const std::vector<qint64> &ids);
    // Calls were deleted (an automatic export or Clear): the list is to be read again.
    void callsRemoved();
    // The automatic export fell back to the home folder's "Data" (CdrPath changed).
    void exportFolderChanged(const QString &folder);

private:
    ExportResult writeAutomaticExport(const QString &base, const QString &format, qint64 *lastId);

    ConsoleCore &core_;
    // The open databases, the current one and the last others asked for.
    std::vector<std::unique_ptr<CallRecordDb>> open_;
    QString warnedPath_; // a database that failed to open is reported once
    std::unique_ptr<CdrDownload> download_;
    std::unique_ptr<SmsCenter> sms_;
    bool exporting_ = false;
    bool exportFailureShown_ = false;
};

} // namespace halvane
