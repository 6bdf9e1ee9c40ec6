// Page 2 (toolbar key "system"): two tabs, "Setting" (the gateway clock, the call records' date
// format, the system version) and "Firmware update", and below them the buttons that switch the
// gateway's link mode, open the passwords dialog and reset the gateway. The page draws a SystemForm
// and a FirmwareForm (mainwindow/systemform.h, mainwindow/firmwareform.h).
#pragma once

#include "mainwindow/ui/pages.h"

#include <QDate>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace halvane {

class ConsoleCore;
class FirmwareForm;
class SystemForm;

class SystemPage : public MainPageBase {
    Q_OBJECT
public:
    explicit SystemPage(ConsoleCore &core, QWidget *parent = nullptr);

    SystemForm &form() { return *form_; }
    FirmwareForm &firmware() { return *firmware_; }

    // Start-up: the firmware targets cmbBTLMcu.
    void fillMcuList(const QStringList &entries);
    // Start-up: cmbDateFormat selects this index (-1 leaves it at its first entry).
    void selectDateFormat(int index);
    // TxtSystemVer: empty until the gateway reported its version.
    QString systemVersionText() const;
    void setSystemVersion(const QString &text);
    // lblUpdateStatus (plain text).
    void setUpdateStatus(const QString &text);
    // InitTime: the clock frame (date, weekday, time) and the notification boxes from
    // GatewayData.SysTime and MailFlags, at the end of a read of the clock or the notification
    // mask and when the page opens holding data.
    void InitTime();
    // A clock report: dtpDate shows its date and the weekday list follows; the time and the
    // notification boxes stay as they are.
    void setDatePicker(const QDate &date);

    // The rights-governed part of the page: the time frame framTIME and the connection switch
    // buttons cmdConSwitch (the page as a whole is never disabled).
    void setSystemSettingsEnabled(bool on);
    bool systemSettingsEnabled() const;

    // The controls, for the window's tests.
    QTabWidget *tabs() const { return tabs_; }
    QGroupBox *timeFrame() const { return framTIME_; }
    QDateEdit *datePicker() const { return dtpDate_; }
    QLineEdit *hoursBox() const { return txtClock_[0]; }
    QLineEdit *minutesBox() const { return txtClock_[1]; }
    QComboBox *weekdayList() const { return cmbDay_; }
    QComboBox *dateFormatList() const { return cmbDateFormat_; }
    QPushButton *setTimeButton() const { return cmdSetTime_; }
    QPushButton *conSwitch(int i) const { return cmdConSwitch_.at(std::size_t(i)); }
    QLineEdit *firmwarePathBox() const { return txtBTLPath_; }
    QPushButton *firmwareLoadButton() const { return cmdBTLLoad_; }
    QComboBox *mcuList() const { return cmbBTLMcu_; }
    QPushButton *bootLoadButton() const { return cmdBTLWrite_; }
    QString updateStatusText() const;

private:
    QWidget *buildSettingTab();
    QWidget *buildFirmwareTab();
    void sync();

    SystemForm *form_ = nullptr;
    FirmwareForm *firmware_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QGroupBox *framTIME_ = nullptr;
    QDateEdit *dtpDate_ = nullptr;
    std::array<QLineEdit *, 2> txtClock_{};
    QComboBox *cmbDay_ = nullptr;
    QComboBox *cmbDateFormat_ = nullptr;
    QPushButton *cmdSetTime_ = nullptr;
    QLineEdit *txtSystemVer_ = nullptr;
    QGroupBox *framEmail_ = nullptr;
    std::array<QCheckBox *, 5> chkEML_{};
    QLineEdit *txtBTLPath_ = nullptr;
    QPushButton *cmdBTLOpen_ = nullptr;
    QPushButton *cmdBTLLoad_ = nullptr;
    QComboBox *cmbBTLMcu_ = nullptr;
    QPushButton *cmdBTLWrite_ = nullptr;
    QLabel *lblUpdateStatus_ = nullptr;
    std::array<QPushButton *, 5> cmdConSwitch_{};
};

} // namespace halvane
