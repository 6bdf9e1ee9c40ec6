#include "mainwindow/ui/pages_calls.h"

namespace halvane {

CallsPage::CallsPage(QWidget *parent)
    : MainPageBase(3, tr("Call report"),
                   tr("Incoming and outgoing call records of the gateway, with filters, exports and printing."),
                   parent)
{
}

} // namespace halvane
