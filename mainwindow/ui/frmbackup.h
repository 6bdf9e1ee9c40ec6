// FrmBackup: the backup and restore wizard's window "Backup or Restore Wizard", opened (not
// modally) by the "Backup \ Restore" button and the "Open Backup \ Restore Wizard" link. Its rules
// and the backup file belong to BackupWizard (mainwindow/backupwizard.h), which the main window
// keeps for its whole life: closing the window does not stop a running backup or restore.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace halvane {

class BackupWizard;

class FrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit FrmBackup(BackupWizard &wizard, QWidget *parent = nullptr);

    QStackedWidget *pages() const { return frmMNU_; }
    QPushButton *backButton() const { return cmdBack_; }
    QPushButton *nextButton() const { return cmdNext_; }
    QPushButton *closeButton() const { return cmdClose_; }
    QRadioButton *restoreOption() const { return optRestore_; }
    QRadioButton *customOption() const { return optData_[1]; }
    QCheckBox *groupBox(int i) const { return chkBackup_.at(std::size_t(i)); }
    QLineEdit *backupPathBox() const { return txtBackupPath_; }
    QLineEdit *restorePathBox() const { return txtPathRestore_; }
    QLabel *statusLabel() const { return lblStatus_; }
    QLabel *countLabel() const { return lblCount_; }
    QProgressBar *progress() const { return prgStatus_; }

private:
    QWidget *page(int index);
    void sync();

    QPointer<BackupWizard> wizard_;
    QStackedWidget *frmMNU_ = nullptr;
    QPushButton *cmdBack_ = nullptr;
    QPushButton *cmdNext_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
    QRadioButton *optBackup_ = nullptr;
    QRadioButton *optRestore_ = nullptr;
    std::array<QRadioButton *, 2> optData_{};
    std::array<QCheckBox *, 6> chkBackup_{};
    QLineEdit *txtBackupPath_ = nullptr;
    QPushButton *cmdBrowse_ = nullptr;
    QLineEdit *txtPathRestore_ = nullptr;
    QPushButton *txtBrowseRES_ = nullptr;
    QLabel *lblStatus_ = nullptr;
    QLabel *lblCount_ = nullptr;
    QProgressBar *prgStatus_ = nullptr;
    bool syncing_ = false;
};

} // namespace halvane
