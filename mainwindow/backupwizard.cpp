#include "mainwindow/backupwizard.h"

#include "link/cmdfileloader.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "mainwindow/transferprompts.h"
#include "model/gatewaydata.h"
#include "model/privatefile.h"
#include "model/prompt.h"

#include <QFileInfo>
#include <QTimer>

#include <stdexcept>

namespace halvane {

using transferprompts::info;
using transferprompts::noData;

namespace {

// The reads of one index template ("R_MOD" with cards 1 to 8 and modules 1 to 4, ...), numbered
// from 1 in their own batch.
void appendRanges(QVector<QueueEntry> &out, const QString &command, const QString &response,
                  const std::array<QString, 3> &ends, bool activeOnly)
{
    CmdFileRequest r;
    r.mode = CmdFileRequest::Ranges;
    r.command = command;
    r.response = response;
    r.starts = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
    r.ends = ends;
    r.steps = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
    r.activeOnly = activeOnly;
    CmdList list;
    Flag flag = kFalse;
    LoadCMDLines(r, {}, flag, list);
    for (const CmdQueueItem &item : list.Items)
        out.push_back({item.Key, item.Caption, QString()});
}

// A single read captioned with its 1-based position in the queue ("CMD: R_WTP" and 35).
void appendSingle(QVector<QueueEntry> &out, const QString &key, const QString &caption)
{
    out.push_back({key, caption + QString::number(out.size() + 1), QString()});
}

// How often a restore's end looks again whether the box open at its end has closed.
constexpr int kBoxClosedPollMs = 100;

// The queue items sent so far (up to the one in flight, or the last) hold the gateway's reset
// request: the restore's own "C_RBT", or a line of the file that asks for it.
bool resetSent(const CmdList &queue)
{
    const qsizetype sent = qMin<qsizetype>(qsizetype(queue.Index) + 1, qMin<qsizetype>(queue.Count, queue.Items.size()));
    for (qsizetype i = 0; i < sent; ++i) {
        if (QStringView(queue.Items.at(i).Key).trimmed().startsWith(u"C_RBT"))
            return true;
    }
    return false;
}

} // namespace


BackupWizard::BackupWizard(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core)
{
    core_.setBackup(this);
    connect(&core_.ucProgress, &StatusProgress::backupRunEnded, this, &BackupWizard::backupKindRunEnded);
}

BackupWizard::~BackupWizard()
{
    if (&core_.backup() == this)
        core_.setBackup(nullptr);
    // A run still going when the console ends never completed: its file is thrown away.
    if (file_)
        file_->cancelWriting();
}

QStringList BackupWizard::pageTexts(int page)
{
    switch (page) {
    case 0:
        return {QStringLiteral("Welcome to the Backup or Restore Wizard"),
                QStringLiteral("This wizard helps you backup or restore the data and settings on your gateway."),
                QStringLiteral("You can backup data and settings, or restore them from a previous backup."),
                QStringLiteral("Please select what do you want to do, To continue click Next. ")};
    case 1:
        return {QStringLiteral("What to Backup"), QStringLiteral("What do you want to backup?"),
                QStringLiteral("Path :")};
    case 2:
        return {QStringLiteral("What to Restore"), QStringLiteral("Choose the Restore file  :"),
                QStringLiteral("Path :")};
    default:
        return {};
    }
}

QString BackupWizard::groupCaption(int group)
{
    static const char *const captions[kGroups] = {"Port", "SIM", "System (clock,date...)", "ISDN", "B-CH",
                                                  "Email notification"};
    return (group >= 0 && group < kGroups) ? QString::fromLatin1(captions[group]) : QString();
}

// ---- pages --------------------------------------------------------------------------------------

void BackupWizard::Form_Load()
{
    // Every opening starts as the first one: nothing typed or ticked before is kept. A run still
    // going is not touched; its progress shows again as it steps.
    page_ = 0;
    backEnabled_ = false;
    nextEnabled_ = true;
    backupSelected = true;
    customData = false;
    groups = {};
    backupPath.clear();
    restorePath.clear();
    statusText_ = QStringLiteral("End");
    countText_.clear();
    progressValue_ = 0;
    emit changed();
}

void BackupWizard::cmdNext_Click()
{
    const int p = page_;
    if (p == 1 || p == 2)
        statusText_ = backupSelected ? QStringLiteral("Backup data ...") : QStringLiteral("Restore data ...");
    if (p == 0 && !core_.objSpool.isConnected()) {
        showNotConnected();
        return;
    }
    if ((p == 1 && backupPath.trimmed().isEmpty()) || (p == 2 && restorePath.trimmed().isEmpty())) {
        info(QStringLiteral("Path not found !"));
        return;
    }
    // The backup file is made before the path page is left: one that cannot be made is told
    // here, and the page stays with its path to mend.
    std::unique_ptr<QSaveFile> file;
    if (p == 1 && backupSelected) {
        file = createBackupFile();
        if (!file) {
            emit backupPathRefused();
            return;
        }
    }
    // The restore file is read and checked whole before the restore page is left.
    std::optional<QStringList> restoreLines;
    if (p == 2 && !backupSelected) {
        restoreLines = readRestoreFile();
        if (!restoreLines) {
            emit restorePathRefused();
            return;
        }
    }
    if (p == 0) {
        page_ = backupSelected ? 1 : 2;
        backEnabled_ = true;
        nextEnabled_ = true;
    } else if (p == 1 || p == 2) {
        page_ = 3;
        backEnabled_ = false;
        nextEnabled_ = false;
        countText_.clear();
        progressValue_ = 0;
    } else {
        return;
    }
    emit changed();
    if (page_ == 3) {
        if (backupSelected)
            runBackup(std::move(file));
        else if (restoreLines)
            runRestore(*restoreLines);
        emit changed();
    }
}

void BackupWizard::cmdBack_Click()
{
    if (page_ != 1 && page_ != 2)
        return;
    page_ = 0;
    backEnabled_ = false;
    nextEnabled_ = true;
    emit changed();
}

void BackupWizard::cmdBrowse_Click()
{
    if (transferprompts::chooseFile(backupPath, QStringLiteral("Backup"), QStringLiteral("Halvane Backup file (*.bak *.txt)"),
                                    true))
        emit changed();
}

void BackupWizard::txtBrowseRES_Click()
{
    if (transferprompts::chooseFile(restorePath, QStringLiteral("Restore"),
                                    QStringLiteral("Halvane backup file (*.bak *.txt)"), false))
        emit changed();
}

// ---- runs ---------------------------------------------------------------------------------------

std::array<bool, BackupWizard::kGroups> BackupWizard::chosenGroups() const
{
    if (!customData) {
        std::array<bool, kGroups> all;
        all.fill(true);
        return all;
    }
    return groups;
}

QVector<QueueEntry> BackupWizard::backupReads(const std::array<bool, kGroups> &g)
{
    QVector<QueueEntry> out;
    if (g[Port])
        appendRanges(out, QStringLiteral("R_MOD"), QStringLiteral("A_MOD"), {QStringLiteral("8"), QStringLiteral("4"), QString()},
                     true);
    if (g[Sim])
        appendRanges(out, QStringLiteral("R_SIM"), QStringLiteral("A_SIM"),
                     {QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("4")}, true);
    if (g[BChannel]) {
        appendRanges(out, QStringLiteral("R_PRT"), QStringLiteral("A_PRT"), {QStringLiteral("8"), QStringLiteral("4"), QString()},
                     false);
        appendSingle(out, QStringLiteral("R_CCC"), QStringLiteral("CMD: R_CCC (Call Clearing Causes)"));
        appendSingle(out, QStringLiteral("R_WTP"), QStringLiteral("CMD: R_WTP"));
        appendSingle(out, QStringLiteral("R_SEL"), QStringLiteral("CMD: R_SEL"));
        appendSingle(out, QStringLiteral("R_EDN"), QStringLiteral("CMD: R_EDN"));
        // Two digits: the reply to channel 1 ("A_BCH01") is never taken for channels 10 to 19.
        for (int ch = 1; ch <= 32; ++ch) {
            const QString key = QStringLiteral("R_BCH") + QString::number(ch).rightJustified(2, u'0');
            out.push_back({key, QStringLiteral("Command (%1): ").arg(ch) + key, QString()});
        }
    }
    if (g[System])
        appendSingle(out, QStringLiteral("R_CLK"), QStringLiteral("CMD: R_CLK (CLOCK)"));
    if (g[Isdn])
        appendSingle(out, QStringLiteral("R_ISD"), QStringLiteral("CMD: R_ISD (ISDN)"));
    return out;
}

void BackupWizard::startRun(const QString &panelText)
{
    progressMax_ = WriteCmds.Count;
    progressValue_ = 0;
    countText_.clear();
    startLoadedWrite(core_, QStringLiteral("backup"), 3000, panelText);
}

std::unique_ptr<QSaveFile> BackupWizard::createBackupFile()
{
    QString why;
    std::unique_ptr<QSaveFile> file = openPrivateFile(backupPath, &why);
    if (!file)
        info(QStringLiteral("Can't create the backup file:\r\n") + backupPath + QStringLiteral("\r\n") + why);
    return file;
}

bool BackupWizard::runBackup()
{
    return runBackup(nullptr);
}

bool BackupWizard::runBackup(std::unique_ptr<QSaveFile> file)
{
    if (!transferprompts::mayStart(core_)) {
        if (file)
            file->cancelWriting(); // nothing is made
        return false;
    }

    // The file first: one that cannot be created stops the backup before anything is queued.
    if (!file)
        file = createBackupFile();
    if (!file) {
        statusText_ = QStringLiteral("The backup did not start.");
        return false;
    }

    WriteCmds.clear();
    const QVector<QueueEntry> reads = backupReads(chosenGroups());
    if (reads.isEmpty()) {
        file->cancelWriting(); // nothing is made
        noData();
        return false;
    }
    for (const QueueEntry &e : reads)
        WriteCmds.append(e.key, e.caption);

    // A run that ended before without its end being seen leaves no file behind.
    if (file_)
        file_->cancelWriting();
    file_ = std::move(file);
    completed_ = false;
    writeFailed_ = false;
    hadFile_ = QFileInfo(file_->fileName()).isFile();
    restoring_ = false;
    g_PATH = backupPath;
    startRun();
    return true;
}

std::optional<QStringList> BackupWizard::readRestoreFile() const
{
    const CommandFileText file = readCommandFile(restorePath);
    if (!file.ok) {
        info(file.error.isEmpty() ? QStringLiteral("No file to write!.") : file.error, QStringLiteral("no file"));
        return std::nullopt;
    }
    if (file.flaw.kind == CommandFileFlaw::None)
        return file.lines;
    const QString why = file.flaw.kind == CommandFileFlaw::ControlByte
                            ? QStringLiteral("Line %1 holds a control character (0x%2).")
                                  .arg(file.flaw.line)
                                  .arg(uchar(file.flaw.byte), 2, 16, QLatin1Char('0'))
                            : QStringLiteral("Line %1 has no line end: the file was cut short.").arg(file.flaw.line);
    info(QStringLiteral("The file is not a complete backup:\r\n") + restorePath + QStringLiteral("\r\n") + why
         + QStringLiteral("\r\nNothing was sent."));
    return std::nullopt;
}

bool BackupWizard::runRestore(const QStringList &lines)
{
    if (!transferprompts::mayStart(core_))
        return false;
    WriteCmds.clear();
    CmdFileRequest r;
    r.mode = CmdFileRequest::File;
    Flag routing = kFalse;
    LoadCMDLines(r, lines, routing);
    if (WriteCmds.Count == 0) {
        noData();
        return false;
    }
    // The port and B-channel tables take effect after a reset; the ISDN settings reset by
    // themselves.
    if (isSet(routing))
        WriteCmds.append(QStringLiteral("C_RBT"), QStringLiteral("Reset request"));
    startRun();
    restoring_ = true;
    return true;
}

void BackupWizard::backupKindRunEnded()
{
    if (!restoring_)
        return;
    restoring_ = false;
    // Whatever the run wrote, or left half written, the pages' values are no longer known to be
    // the gateway's. The reads wait until the run's end boxes are closed.
    ForgetGatewaySettings();
    resetRequested_ = resetSent(WriteCmds);
    restoreEndPending_ = true;
    QMetaObject::invokeMethod(this, &BackupWizard::announceRestoreEnd, Qt::QueuedConnection);
}

void BackupWizard::announceRestoreEnd()
{
    if (!restoreEndPending_)
        return;
    if (modalDepth() > 0) {
        QTimer::singleShot(kBoxClosedPollMs, this, &BackupWizard::announceRestoreEnd);
        return;
    }
    restoreEndPending_ = false;
    emit restoreEnded(resetRequested_);
}

// ---- the backup file ----------------------------------------------------------------------------

void BackupWizard::writeLine(const QString &line)
{
    if (!file_)
        throw std::runtime_error("backup file not open");
    const QByteArray bytes = line.toLatin1() + "\r\n";
    if (!writeWhole(*file_, bytes)) {
        writeFailed_ = true;
        throw std::runtime_error("backup file write failed");
    }
}

void BackupWizard::close()
{
    if (!file_)
        return;
    std::unique_ptr<QSaveFile> file = std::move(file_);
    if (completed_ && !writeFailed_) {
        if (file->commit()) {
            statusText_ = QStringLiteral("End");
        } else {
            const QString text = QStringLiteral("Can't save the backup file:\r\n") + g_PATH + QStringLiteral("\r\n")
                                 + file->errorString();
            statusText_ = QStringLiteral("The backup was not saved.");
            // The box waits until the write step that ended the run has returned, and opens over
            // the window the run's boxes belong to.
            QMetaObject::invokeMethod(
                this,
                [text, owner = scopedOwner()] {
                    BoxesOver boxes(owner);
                    info(text);
                },
                Qt::QueuedConnection);
        }
    } else {
        file->cancelWriting();
        statusText_ = hadFile_ ? QStringLiteral("The backup did not complete; the previous backup file was kept.")
                               : QStringLiteral("The backup did not complete; no backup file was written.");
    }
    completed_ = false;
    emit changed();
}

int BackupWizard::progressPercent() const
{
    return progressMax_ > 0 ? int((qint64(progressValue_) * 100) / progressMax_) : 0;
}

void BackupWizard::setProgress(int value)
{
    if (value > progressMax_ || value < 0)
        return;
    progressValue_ = value;
    countText_ = QString::number(progressPercent()) + QStringLiteral(" %");
    emit changed();
}

} // namespace halvane
