// Page 6 (toolbar key "hst"): the handset test. The page draws a HandsetForm
// (mainwindow/handsetform.h), which sends the test commands and runs the dial.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace halvane {

class ConsoleCore;
class HandsetForm;

class HandsetPage : public MainPageBase {
    Q_OBJECT
public:
    explicit HandsetPage(ConsoleCore &core, QWidget *parent = nullptr);

    HandsetForm &form() { return *form_; }

    // Start-up: cmbHSTPorts "Port 1" to "Port 32" and the matching port keys "11" to "84".
    void fillPorts(const QStringList &portNames, const QStringList &portKeys);

    QComboBox *portList() const { return cmbHSTPorts_; }
    QLineEdit *numberBox() const { return txtHSTNumber_; }
    QPushButton *logonButton() const { return cmdHSTLogon_; }
    QPushButton *logoutButton() const { return cmdHSTLogout_; }
    QPushButton *dialButton() const { return cmdHSTStart_; }
    QPushButton *stopButton() const { return cmdHSTStop_; }

private:
    void sync();

    HandsetForm *form_ = nullptr;
    QComboBox *cmbHSTPorts_ = nullptr;
    QLineEdit *txtHSTNumber_ = nullptr;
    QPushButton *cmdHSTLogon_ = nullptr;
    QPushButton *cmdHSTLogout_ = nullptr;
    QPushButton *cmdHSTStart_ = nullptr;
    QPushButton *cmdHSTStop_ = nullptr;
};

} // namespace halvane
