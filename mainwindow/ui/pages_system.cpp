#include "mainwindow/ui/pages_system.h"

namespace halvane {

SystemPage::SystemPage(QWidget *parent)
    : MainPageBase(2, tr("System"),
                   tr("The gateway clock and e-mail notices, the link mode, passwords, reset and firmware update."),
                   parent)
{
}

void SystemPage::setSystemSettingsEnabled(bool on)
{
    systemSettingsEnabled_ = on;
}

} // namespace halvane
