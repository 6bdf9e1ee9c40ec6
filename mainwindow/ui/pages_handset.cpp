#include "mainwindow/ui/pages_handset.h"

namespace halvane {

HandsetPage::HandsetPage(QWidget *parent)
    : MainPageBase(6, tr("Handset test"), tr("Test a port by dialling a number from a handset."), parent)
{
}

} // namespace halvane
