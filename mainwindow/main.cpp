#include "mainwindow/ui/frmprigroups.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halvane"));
    halvane::FrmPRIGroups window;
    window.show();
    return app.exec();
}
