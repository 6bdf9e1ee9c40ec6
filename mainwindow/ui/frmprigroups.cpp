#include "mainwindow/ui/frmprigroups.h"

namespace halvane {

FrmPRIGroups::FrmPRIGroups(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(loadedCaption());
    // 11145 x 9555 twips at 15 twips to a pixel.
    resize(743, 637);
}

QString FrmPRIGroups::loadedCaption()
{
    return QStringLiteral("Velmora Dododad") + QStringLiteral(" Halvane Software ver ") + QStringLiteral("6") +
           QStringLiteral(".") + QStringLiteral("9");
}

} // namespace halvane
