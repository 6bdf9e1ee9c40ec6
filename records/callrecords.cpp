/*
 * Joins the gateway's replies, the call database and the automatic export. Reply hooks pass lines
 * on to the download or the SMS side; downloaded calls come back through storeCalls, which commits
 * them and then announces their rowids. SaveCDRFile, run directly or by recordLimitCheck, writes
 * the calls to a file and deletes them up to the highest rowid that export covers. The database
 * work goes through databaseAt, which keeps a short list of open databases, so a reference from it
 * holds only while its entry stays in that list.
 */
#include "records/callrecords.h"

#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "records/callrecorddb.h"
#include "records/smscenter.h"

#include <QFileInfo>

#include <algorithm>
#include <QLoggingCategory>

namespace halvane {

Q_LOGGING_CATEGORY(lcRecords, "halvane.records", QtWarningMsg)

namespace {

// Reads the calls with rowid at most lastId, in arrival order, a block at a time.
RowSource callsUpTo(CallRecordDb &db, qint64 lastId, bool *failed)
{
    // Rows are fetched in blocks, yet each is looked up by rowid, so a call deleted after the ids
    // were listed is skipped. The returned source keeps a reference to db and the failed pointer;
    // both must outlive it.
    struct State {
        std::vector<qint64> ids;
        std::size_t next = 0;
        QHash<qint64, CdrColumns> block;
    };
    auto st = std::make_shared<State>();
    // When the ids can't be read the source simply ends at once, as for an empty table; failed is
    // what tells the two apart.
    if (const std::optional<std::vector<qint64>> ids = db.callIds()) {
        for (qint64 id : *ids) {
            if (id <= lastId)
                st->ids.push_back(id);
        }
    } else {
        *failed = true;
    }
    return [st, &db, failed](QStringList &row) {
        constexpr std::size_t kBlock = 512;
        while (st->next < st->ids.size()) {
            const qint64 id = st->ids[st->next];
            // With 1000 ids, blocks start at index 0 and 512. An id missing from the block starts
            // a new block at itself; if it is still absent the row is gone, and the next id is
            // found in the fresh block.
            if (!st->block.contains(id)) {
                st->block.clear();
                const std::size_t end = std::min(st->ids.size(), st->next + kBlock);
                if (!db.readCalls(std::vector<qint64>(st->ids.begin() + qsizetype(st->next), st->ids.begin() + qsizetype(end)),
                                  st->block)) {
                    *failed = true;
                    return false;
                }
            }
            ++st->next;
            const auto it = st->block.constFind(id);
            if (it == st->block.constEnd())
                continue; // gone meanwhile
            row.clear();
            for (const QString &v : *it)
                row << v;
            return true;
        }
        return false;
    };
}

} // namespace

CallRecords::CallRecords(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core)
{
    download_ = std::make_unique<CdrDownload>(core_, *this);
    sms_ = std::make_unique<SmsCenter>(core_, *this);
    // Installed last, because the hooks use download_ and sms_ without a null check.
    core_.setRecords(this);
}

CallRecords::~CallRecords()
{
    // Another CallRecords may have been installed since; its registration must stay.
    if (&core_.records() == this)
        core_.setRecords(nullptr);
    sms_.reset();
    download_.reset();
    open_.clear();
}

CallRecordDb &CallRecords::database()
{
    // Must come first: it fills in an empty CDRDbPath, which the next line reads. Its result isn't
    // needed, since a database that can't be used shows in isOpen().
    CheckCDRFile(CDRDbPath);
    return databaseAt(CDRDbPath);
}

CallRecordDb &CallRecords::databaseAt(const QString &path)
{
    constexpr std::size_t kKeptOpen = 3;
    for (std::size_t i = 0; i < open_.size(); ++i) {
        if (open_[i]->path() != path)
            continue;
        // With A, B, C open and C asked for, the order becomes C, A, B, so the last entry is the
        // one unused for longest.
        if (open_[i]->isOpen()) {
            // Most recently used first.
            std::rotate(open_.begin(), open_.begin() + qsizetype(i), open_.begin() + qsizetype(i) + 1);
            return *open_.front();
        }
        open_.erase(open_.begin() + qsizetype(i)); // try again
        break;
    }
    auto db = std::make_unique<CallRecordDb>(path);
    if (!db->isOpen() && warnedPath_ != path) {
        warnedPath_ = path;
        qCWarning(lcRecords) << "call-record database not opened";
    }
    if (db->isOpen() && warnedPath_ == path)
        warnedPath_.clear();
    // A database that failed to open is kept too, so there is a reference to return; the next
    // request for its path drops it and tries again.
    open_.insert(open_.begin(), std::move(db));
    // Dropping the last entry destroys it and ends references to it. The entry just inserted is at
    // the front and can't be the one dropped.
    if (open_.size() > kKeptOpen)
        open_.pop_back();
    return *open_.front();
}

void CallRecords::closeDatabase()
{
    // Ends every reference handed out by database() and databaseAt().
    open_.clear();
}

void CallRecords::hashLine(const QString &line, const QString &marker)
{
    if (marker == u"OK#")
        download_->confirmation(line);
}

void CallRecords::cdrReply(const QStringList &fields)
{
    download_->cdrReply(fields);
}

void CallRecords::smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields)
{
    sms_->smsEvent(card, module, sim, fields);
}

void CallRecords::smsReply(std::int16_t card, std::int16_t module, std::int32_t flags, const QStringList &fields)
{
    sms_->smsReply(card, module, flags, fields);
}

std::optional<std::vector<qint64>> CallRecords::storeCalls(const std::vector<CdrColumns> &rows, QString *error,
                                                           const std::vector<UnitReply> &replies)
{
    CallRecordDb &db = database();
    std::optional<std::vector<qint64>> ids = db.insertCalls(rows, replies);
    if (!ids) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    // Emitted after the commit, so a slot can already read these rows by rowid.
    emit callsStored(db.path(), *ids);
    return ids;
}

void CallRecords::recordLimitCheck()
{
    if (exporting_ || text::val(CdrMode) != 0)
        return;
    const double limit = text::val(CdrMax);
    // Written as a negation so that a NaN is turned away too, as are 0 and 0.5.
    if (!(limit >= 1))
        return;
    const std::optional<qint64> count = database().callCount();
    // A count that couldn't be read exports nothing; a count equal to the limit already does.
    if (count && double(*count) >= limit)
        SaveCDRFile();
}

ExportResult CallRecords::writeAutomaticExport(const QString &base, const QString &format, qint64 *lastId)
{
    CallRecordDb &db = database();
    if (format == u"0")
        return copyDatabase(db, base + QStringLiteral(".db"), lastId);

    ExportResult r;
    // Taken before any row is read, to fix the range: if it is 120, a call stored as 121 during
    // the export is neither written nor deleted.
    const std::optional<qint64> last = db.lastCallId();
    if (!last) {
        r.failure = ExportFailure::Other;
        r.error = db.lastError();
        return r;
    }
    *lastId = *last;
    bool readFailed = false;
    const RowSource rows = callsUpTo(db, *last, &readFailed);
    if (format == u"1")
        r = CSVExport(base + QStringLiteral(".csv"), cdrColumnCaptions(), rows, CdrHeader == 1);
    else
        r = XMLExport(base + QStringLiteral(".xml"), cdrColumnCaptions(), rows, QStringLiteral("CDR"));
    if (r.ok() && readFailed) {
        // The file was written from a partial read: it is not an export of these calls.
        r.failure = ExportFailure::Other;
        r.error = db.lastError();
    }
    return r;
}

bool CallRecords::SaveCDRFile()
{
    if (exporting_)
        return false;
    const QString format = CdrFormat;
    // Checked here because writeAutomaticExport treats whatever isn't "0" or "1" as XML.
    if (format != u"0" && format != u"1" && format != u"2")
        return false;
    // Blocks a nested export until it is reset below; a return added in between would have to
    // reset it, or no later export would run.
    exporting_ = true;
    const BarPause pause(core_.ucCDRProg);

    auto useDefaultFolder = [this] {
        CdrPath = home::dataFolder();
        emit exportFolderChanged(CdrPath);
    };
    // A missing folder falls back to the home folder's "Data"; an existing one is used as it is.
    if (CdrPath.isEmpty() || !QFileInfo(CdrPath).isDir())
        useDefaultFolder();

    const QString extension = format == u"0" ? QStringLiteral(".db") : format == u"1" ? QStringLiteral(".csv")
                                                                                         : QStringLiteral(".xml");
    QString base = automaticExportName(CdrPath, GatewayData.GatewayESN, now());
    qint64 lastId = 0;
    ExportResult r;
    // Possible with format "0", when the time-stamped name matches the open database. Reported as
    // Other, so the retry below is not taken.
    if (sameFile(base + extension, database().path()))
        r = {ExportFailure::Other, QStringLiteral("The export would replace the database itself.")};
    else
        r = writeAutomaticExport(base, format, &lastId);
    // Only a refused file is retried, and only once; a second try in the same folder would be
    // pointless. base is rebuilt because CdrPath has changed, and the failure message then names
    // the later file.
    if (r.failure == ExportFailure::Access && !sameFile(QFileInfo(CdrPath).absoluteFilePath(), home::dataFolder())) {
        // The export folder refused the file: once more in the home folder's "Data".
        useDefaultFolder();
        base = automaticExportName(CdrPath, GatewayData.GatewayESN, now());
        r = writeAutomaticExport(base, format, &lastId);
    }

    bool deleted = false;
    if (r.ok()) {
        CallRecordDb &db = database();
        // Reached only after a complete export. If deleting fails, the file stays and the calls
        // remain, so the next export writes them again.
        deleted = db.deleteCallsUpTo(lastId);
        if (!deleted)
            r = {ExportFailure::Other, QStringLiteral("The calls were exported but could not be deleted from the database: ") +
                                           db.lastError()};
    }
    // Reset before the signal and the message, so that whatever they set off may export again.
    exporting_ = false;
    if (deleted) {
        exportFailureShown_ = false;
        emit callsRemoved();
        return true;
    }
    qCWarning(lcRecords) << "automatic export failed";
    // Each failure is logged, but the message appears once until an export succeeds. The flag is
    // set before the message is shown, so another failure meanwhile adds no second one.
    if (!exportFailureShown_) {
        exportFailureShown_ = true;
        Prompt::Message m;
        m.text = QStringLiteral("Can't save the call records to the file:\r\n") + base + extension + QStringLiteral("\r\n") +
                 r.error + QStringLiteral("\r\nNo call record was deleted.");
        m.title = QStringLiteral("export");
        m.icon = Prompt::Icon::Warning;
        prompts().message(m);
    }
    return false;
}

bool CallRecords::clearCalls()
{
    CallRecordDb &db = database();
    if (!db.deleteAllCalls()) {
        qCWarning(lcRecords) << "calls not cleared";
        return false;
    }
    emit callsRemoved();
    return true;
}

} // namespace halvane
