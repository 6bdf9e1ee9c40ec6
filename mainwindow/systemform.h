// SystemForm: the "Setting" tab of the system page (page 2, toolbar key "system") without its
// widgets: the gateway clock and its write, the call records' date format, the system version, the
// hidden e-mail notification boxes, and the buttons below the tabs that switch the gateway's link
// mode, open the passwords dialog and reset the gateway.
//
//     SystemForm form(core);
//     form.setDate(QDate(2024, 3, 5));          // the weekday follows: Tuesday
//     form.setHours("9"); form.setMinutes("7");
//     form.cmdSetTime_Click();                  // "C_CLK05,03,24,3,09,07" through the write queue
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <array>

namespace halvane {

class ConsoleCore;

class SystemForm : public QObject {
    Q_OBJECT
public:
    explicit SystemForm(ConsoleCore &core, QObject *parent = nullptr);
    ~SystemForm() override;

    // --- the clock frame (framTIME) ------------------------------------------------------------------
    QDate date() const { return date_; }
    // dtpDate changed (by the operator or a clock report): the weekday follows the date.
    void setDate(const QDate &date);
    QString hours() const { return hours_; }
    void setHours(const QString &text);
    QString minutes() const { return minutes_; }
    void setMinutes(const QString &text);
    // cmbDay: 0 Sunday to 6 Saturday, the weekday of the date shown (-1 without a date). The
    // list is disabled: what it shows is what a clock write sends, never a weekday reported apart.
    int weekdayIndex() const;

    // cmbDateFormat: 0 "yy-mm-dd", 1 "dd-mm-yy"; stored only by a clock write.
    int dateFormatIndex() const { return dateFormat_; }
    void setDateFormatIndex(int index);

    // TxtSystemVer (read only); emptied when the gateway data are reset.
    QString systemVersion() const { return systemVersion_; }
    void setSystemVersion(const QString &text);

    // chkEML(0 to 4), in a frame hidden at start-up; nothing on the page sends them.
    const std::array<bool, 5> &mailFlags() const { return mailFlags_; }
    void setMailFlag(int index, bool ticked);

    // InitTime: the clock frame and the notification boxes from SysTime and MailFlags.
    void InitTime();

    // cmdSetTime "Write Setting": the clock line as the one item of a write captioned "System Time";
    // the date format is stored in Setting.xml ("CDRConfig" / "DateFormat") and CdrDateFormat.
    void cmdSetTime_Click();

    // --- the buttons below the tabs (cmdConSwitch 0 to 4) ---------------------------------------------
    // The rights-governed part: the clock frame and the five buttons.
    bool systemSettingsEnabled() const { return rightsEnabled_; }
    void setSystemSettingsEnabled(bool on);
    // Whether button i can be used: the rights allow it and, for the buttons that send (all but
    // "Passwords"), no write run is in progress.
    bool conSwitchEnabled(int index) const;
    void cmdConSwitch_Click(int index);

signals:
    // Something the page shows changed.
    void changed();
    // "Passwords" with the link up: the passwords and user-rights dialog is to be shown modally.
    void passwordsRequested();

private:
    // The kind of the present connection ("COM", "NET", "MDM").
    QString connectionKind() const;

    ConsoleCore &core_;
    QDate date_;
    QString hours_;
    QString minutes_;
    int dateFormat_ = 0;
    QString systemVersion_;
    std::array<bool, 5> mailFlags_{};
    bool rightsEnabled_ = true;
    int resetToken_ = 0;
    bool asking_ = false; // a box of a button is open
};

} // namespace halvane
