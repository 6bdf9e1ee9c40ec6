// The main window, the monitor and the statistics window on a 1366 x 768 screen at
// the usual font (96 dots per inch): see screenfit.h.
#include "screenfit.h"

using namespace halvane::test::screenfit;

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void mainWindow() { checkMainWindow(false); }
    void monitor() { checkMonitor(false); }
    void statisticsWindow() { checkStatisticsWindow(false); }
};

SCREENFIT_MAIN(TestScreenFit, 96)
#include "tst_screenfit_usual.moc"
