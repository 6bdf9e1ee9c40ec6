// Page 2 (toolbar key "system"): the gateway clock, link mode, passwords, reset and firmware update.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QStringList>

namespace halvane {

class SystemPage : public MainPageBase {
    Q_OBJECT
public:
    explicit SystemPage(QWidget *parent = nullptr);

    // Start-up: the firmware targets cmbBTLMcu.
    void fillMcuList(const QStringList &entries) {}
    // Start-up: cmbDateFormat selects this index (-1 leaves it at its first entry).
    void selectDateFormat(int index) {}
    // TxtSystemVer: empty until the gateway reported its version.
    QString systemVersionText() const { return {}; }
    // lblUpdateStatus (plain text).
    void setUpdateStatus(const QString &text) {}
    // Fills the clock frame from GatewayData.SysTime.
    void InitTime() {}

    // The rights-governed part of the page: the time frame framTIME and the connection switch
    // buttons cmdConSwitch (the page as a whole is never disabled).
    void setSystemSettingsEnabled(bool on);
    bool systemSettingsEnabled() const { return systemSettingsEnabled_; }

private:
    bool systemSettingsEnabled_ = true;
};

} // namespace halvane
