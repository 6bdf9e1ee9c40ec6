// The main window, the monitor and the statistics window on a 1366 x 768 screen at
// a large desktop font (144 dots per inch): see screenfit.h.
#include "screenfit.h"

using namespace halvane::test::screenfit;

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void mainWindow() { checkMainWindow(true); }
    void monitor() { checkMonitor(true); }
    void statisticsWindow() { checkStatisticsWindow(true); }
};

SCREENFIT_MAIN(TestScreenFit, 144)
#include "tst_screenfit_large.moc"
