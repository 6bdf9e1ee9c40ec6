// FrmPsw: the passwords and user-rights dialog " Passwords setting", opened modally by the system
// page's "Passwords" button. Its rules live in PasswordsForm (mainwindow/passwordsform.h); the
// window shows the form and hands the operator's input over. The password boxes hide what is typed.
#pragma once

#include "mainwindow/passwordsform.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace halvane {

class ConsoleCore;

class FrmPsw : public QDialog {
    Q_OBJECT
public:
    explicit FrmPsw(ConsoleCore &core, QWidget *parent = nullptr);

    PasswordsForm &form() { return form_; }

    QLineEdit *adminBox() const { return txtAdmin_; }
    QLineEdit *userBox() const { return txtUser_; }
    QGroupBox *rightsFrame() const { return framPer_; }
    QCheckBox *rightBox(int i) const { return chkPer_.at(std::size_t(i)); }
    QPushButton *saveButton() const { return cmdOk_; }
    QPushButton *closeButton() const { return cmdClose_; }

private:
    void cmdOk_Click();

    PasswordsForm form_;
    QLineEdit *txtAdmin_ = nullptr;
    QLineEdit *txtUser_ = nullptr;
    QGroupBox *framPer_ = nullptr;
    std::array<QCheckBox *, PasswordsForm::kRights> chkPer_{};
    QPushButton *cmdOk_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
};

} // namespace halvane
