// BackupWizard: the backup and restore wizard (frmBackup, "Backup or Restore Wizard") without its
// widgets, and the backup file a backup run writes into.
//
// A backup reads the chosen groups of settings through the write queue in its "backup" kind; the
// reply parser turns each awaited reply into the write command that restores it and hands it to
// this object (BackupSink), one line each, ended by CR LF. A restore replays such a file as a
// command file, with "C_RBT" after it when its last routing-table line is a port or B-channel line.
//
//     BackupWizard wizard(core);           // the backup file of the console, for its whole life
//     wizard.Form_Load();                  // page 0, "Backup", "All data", empty paths
//     wizard.cmdNext_Click();              // page 1
//     wizard.backupPath = "/tmp/gw.bak";
//     wizard.cmdNext_Click();              // page 3: the backup runs
//
// The file is created, readable by its owner only, when Next leaves the path page (a file that
// cannot be made keeps the page, its path editable) and before any read is queued; it replaces the old
// backup only when the run completes. An aborted or failed run leaves the previous backup as it
// was. The window may close while a run goes on: the run and its file belong to this object.
//
// When a restore run ends, completed or cut, the settings the console held of the gateway are no
// longer known to be the gateway's: they are forgotten at once (ForgetGatewaySettings, model/gatewaydata.h), and
// restoreEnded tells the main window, once no box is open, so that its pages read them again.
#pragma once

#include "link/hosts.h"
#include "link/queues.h"

#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

namespace halvane {

class ConsoleCore;

class BackupWizard : public QObject, public BackupSink {
    Q_OBJECT
public:
    // The groups of chkBackup(0..5).
    enum Group { Port = 0, Sim = 1, System = 2, Isdn = 3, BChannel = 4, Email = 5 };
    static constexpr int kGroups = 6;
    static constexpr int kPages = 4;

    explicit BackupWizard(ConsoleCore &core, QObject *parent = nullptr);
    ~BackupWizard() override;

    static QString caption() { return QStringLiteral("Backup or Restore Wizard"); }
    // The texts of a page, in order.
    static QStringList pageTexts(int page);
    static QString groupCaption(int group);

    // --- the window's state ----------------------------------------------------------------------
    int page() const { return page_; }
    bool backEnabled() const { return backEnabled_; }
    bool nextEnabled() const { return nextEnabled_; }
    bool backupSelected = true;             // optBackup (else optRestore)
    bool customData = false;                // optData(1) "Custom" (else "All data")
    std::array<bool, kGroups> groups{};     // chkBackup(0..5)
    QString backupPath;                     // txtBackupPath
    QString restorePath;                    // txtPathRestore
    // The group boxes are enabled only with "Custom".
    bool groupsEnabled() const { return customData; }

    // Page 3.
    QString statusText() const { return statusText_; }   // lblStatus
    QString countText() const { return countText_; }     // lblCount
    int progressMaximum() const { return progressMax_; }
    int progressValue() const { return progressValue_; }
    // The share of the run done, in per cent: what lblCount says and the bar shows.
    int progressPercent() const;

    // --- the window's actions --------------------------------------------------------------------
    // Load (every opening): page 0, Back disabled, "Backup", "All data", no group ticked, both
    // paths empty.
    void Form_Load();
    void cmdNext_Click();
    void cmdBack_Click();
    // Browse on page 1 (save dialog) and on page 2 (open dialog).
    void cmdBrowse_Click();
    void txtBrowseRES_Click();

    // The reads of a backup of these groups, in the order of the groups' table, for the present
    // ports of GatewayData.PortFlags. B-channels are read with two digits ("R_BCH01").
    static QVector<QueueEntry> backupReads(const std::array<bool, kGroups> &groups);

    // Runs a backup of the chosen groups into backupPath; false when nothing was started (after a
    // box). Next on the path page makes the backup file, or reads and checks the restore file,
    // first and stays there when it cannot; it then runs the backup or the restore itself.
    bool runBackup();

    // The restore file read whole and checked before any of it is sent: its lines, or nullopt
    // after one box when it cannot be read or is not a complete backup (a line holding a control
    // byte, or a last line without its line end: a file cut short). Bytes from 0x80 up are text.
    std::optional<QStringList> readRestoreFile() const;

    // The path of the backup being written (g_PATH) and whether one is.
    QString g_PATH;

    // --- BackupSink ----------------------------------------------------------------------------------
    bool isOpen() const override { return file_ != nullptr; }
    void writeLine(const QString &line) override;
    void complete() override { completed_ = true; }
    void close() override;
    void setProgress(int value) override;

signals:
    // Anything the window shows changed.
    void changed();
    // A restore run ended (completed or cut) and no box is open any more: the pages are to read
    // the gateway's settings again. resetRequested: the run sent the gateway's reset request
    // ("C_RBT"), so the gateway is restarting: nothing is read now (the next connection reads, or
    // a page when it is next shown).
    void restoreEnded(bool resetRequested);
    // The backup file could not be made: the path page stays, its path to be mended.
    void backupPathRefused();
    // The restore file could not be read or is not a complete backup: the restore page stays,
    // its path to be mended.
    void restorePathRefused();

private:
    std::array<bool, kGroups> chosenGroups() const;
    // The backup file at backupPath, owner-only, not yet replacing anything; null after a box
    // that says why it cannot be made.
    std::unique_ptr<QSaveFile> createBackupFile();
    bool runBackup(std::unique_ptr<QSaveFile> file);
    bool runRestore(const QStringList &lines);
    void startRun(const QString &panelText = QString());
    // The status bar ended a run of the "backup" kind (either a backup or a restore).
    void backupKindRunEnded();
    // Emits restoreEnded once no box is open (the run's end boxes come after its end).
    void announceRestoreEnd();

    ConsoleCore &core_;
    int page_ = 0;
    bool backEnabled_ = false;
    bool nextEnabled_ = true;
    QString statusText_ = QStringLiteral("End");
    QString countText_;
    int progressMax_ = 100;
    int progressValue_ = 0;

    std::unique_ptr<QSaveFile> file_;
    bool completed_ = false;
    bool writeFailed_ = false;
    // A regular file held the backup's name when the run started (the end says it was kept).
    bool hadFile_ = false;
    // A restore run is going on; one has ended and restoreEnded is still to come, with its flag.
    bool restoring_ = false;
    bool restoreEndPending_ = false;
    bool resetRequested_ = false;
};

} // namespace halvane
