#include "mainwindow/ui/pages_isdn.h"

namespace halvane {

IsdnPage::IsdnPage(QWidget *parent)
    : MainPageBase(1, tr("ISDN settings"),
                   tr("Network access, synchronisation, framing, numbering and the ISDN module version."),
                   parent)
{
}

} // namespace halvane
