// FrmFileload: the command-file loader window "File Load", opened modally by the debug console's
// "Macro CMD" (and the main page's hidden "Write From file"). Its rules live in FileLoadForm
// (mainwindow/fileloadform.h); the window shows the form and hands the operator's input over.
// Close and the close box only hide it, so its fields keep their values for the next opening; a
// Write that starts a run hides it too.
#pragma once

#include "mainwindow/fileloadform.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace halvane {

class ConsoleCore;

class FrmFileload : public QDialog {
    Q_OBJECT
public:
    explicit FrmFileload(ConsoleCore &core, QWidget *parent = nullptr);

    FileLoadForm &form() { return form_; }

    QCheckBox *fileBox() const { return chkInsertCmd_[0]; }
    QCheckBox *commandBox() const { return chkInsertCmd_[1]; }
    QLineEdit *pathBox() const { return txtPath_; }
    QComboBox *presetList() const { return cmbSavedCMD_; }
    QLineEdit *commandText() const { return txtCMD_[0]; }
    QLineEdit *endBox(int k) const { return txtCMD_[std::size_t(k + 1)]; }
    QLineEdit *startBox(int k) const { return txtINDXStart_[std::size_t(k)]; }
    QLineEdit *stepBox(int k) const { return txtINDXStep_[std::size_t(k)]; }
    QLineEdit *dataBox() const { return txtCMD_[4]; }
    QLineEdit *responseBox() const { return txtResponse_; }
    QLineEdit *timeOutBox() const { return txtTimeOut_; }
    QPushButton *writeButton() const { return cmdWrite_; }

private:
    void sync();
    void cmdWrite_Click();

    FileLoadForm form_;
    std::array<QCheckBox *, 2> chkInsertCmd_{};
    QLineEdit *txtPath_ = nullptr;
    QPushButton *cmdBrows_ = nullptr;
    QComboBox *cmbSavedCMD_ = nullptr;
    std::array<QLineEdit *, 5> txtCMD_{};
    std::array<QLineEdit *, 3> txtINDXStart_{};
    std::array<QLineEdit *, 3> txtINDXStep_{};
    QCheckBox *chkPPR_ = nullptr;
    QLineEdit *txtResponse_ = nullptr;
    QLineEdit *txtTimeOut_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
    QPushButton *cmdWrite_ = nullptr;
    bool syncing_ = false;
};

} // namespace halvane
