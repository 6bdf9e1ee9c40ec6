// Page 3 (toolbar key "call"): the calls report. A thin view of CallsReport (records/callsreport.h):
// the settings row of the automatic download and export, the calls list (a table view over the
// report's model; a header click sorts), the total, Refresh and Clear, the two filter lists, the
// download's Start and Stop with its bar, and the export buttons.
#pragma once

#include "mainwindow/startup.h"
#include "mainwindow/ui/pages.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace halvane {

class CallsReport;
class CoolProgressBar;
class CoolProgressWidget;

class CallsPage : public MainPageBase {
    Q_OBJECT
public:
    CallsPage(CallsReport &report, CoolProgressBar &downloadBar, QWidget *parent = nullptr);

    // Start-up: the call-record settings read from Setting.xml.
    void showCdrSettings(const startup::CdrPageValues &values);
    // The "call" key: lsvCallReport filled from the gateway's database when not loaded yet.
    void loadCallsReport();
    // The serial arrived while the page is shown: the list is filled again.
    void refreshCallsReport();

    // --- the controls (tests and the window reach them by these) -------------------------------
    QTableView *callList() const { return lsvCallReport_; }
    QLabel *totalLabel() const { return lblCDRTotal_; }
    QComboBox *fieldList() const { return fieldList_; }
    QComboBox *valueList() const { return valueList_; }
    QLineEdit *downLimitBox() const { return txtCDRDownLimit_; }
    QLineEdit *recordLimitBox() const { return txtCDRRecordLimit_; }
    QLineEdit *pathBox() const { return txtCDRPath_; }
    QRadioButton *formatOption(int i) const { return optCDRFormat_[i]; }
    QCheckBox *headerBox() const { return chkCDRIncludeHeader_; }
    // cmdCDRExport(1 to 8).
    QPushButton *button(int index) const;

private:
    void buildPage(CoolProgressBar &downloadBar);
    void optCDRFormat_Click(int index);
    void cmdCDRSaveSetting_Click();
    void cmdCDRSelectPath_Click();
    void cmdPrint_Click();
    void fillValues(const QStringList &values);

    QPointer<CallsReport> report_;
    QLineEdit *txtCDRDownLimit_ = nullptr;
    QLineEdit *txtCDRRecordLimit_ = nullptr;
    QLineEdit *txtCDRPath_ = nullptr;
    QPushButton *cmdCDRSelectPath_ = nullptr;
    QRadioButton *optCDRFormat_[3] = {};
    QCheckBox *chkCDRIncludeHeader_ = nullptr;
    QTableView *lsvCallReport_ = nullptr;
    QLabel *lblCDRTotal_ = nullptr;
    QComboBox *fieldList_ = nullptr;
    QComboBox *valueList_ = nullptr;
    // The entry each filter list showed when its text last changed (-1: none).
    int fieldListIndex_ = -1;
    int valueListIndex_ = -1;
    QPushButton *cmdCDRExport_[9] = {};
    QPushButton *cmdPrint_ = nullptr;
    CoolProgressWidget *ucCDRProg_ = nullptr;
};

} // namespace halvane
