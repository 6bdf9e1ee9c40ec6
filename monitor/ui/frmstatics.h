// frmStatics: the statistics window ("Ports informations"), a window of its own that repeats the
// "Calls Statistics" and "Time table chart" tabs of the monitor's statistics panel. The behaviour
// lives in StatisticsWindow (monitor/statisticswindow.h); this widget shows the list, the chart
// and the window's loading bar and passes the buttons on. Closing the window deletes it (a
// running batch ends first).
//
//     auto *w = new FrmStatics(core, mainWindow);   // a window of its own, owned by the main window
//     w->show();
#pragma once

#include <QWidget>

#include <memory>

class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace halvane {

class ConsoleCore;
class CoolProgressWidget;
class StatisticsWindow;
class TimeTableChartPanel;

class FrmStatics : public QWidget {
    Q_OBJECT
public:
    // parent: the main window (the window takes its icon and goes with it).
    explicit FrmStatics(ConsoleCore &core, QWidget *parent = nullptr);
    ~FrmStatics() override;

    StatisticsWindow &logic() { return *logic_; }
    QTabWidget *tabASR() const { return tabASR_; }
    QTreeWidget *lstASR() const { return lstASR_; }
    TimeTableChartPanel *chartPanel() const { return chart_; }
    CoolProgressWidget *prgLoading() const { return prgLoading_; }
    QPushButton *cmdGetAllSTR() const { return cmdGetAllSTR_; }
    QPushButton *cmdExportCsv() const { return cmdExportCsv_; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void fillList();
    void placeBar();

    std::unique_ptr<StatisticsWindow> logic_;
    QTabWidget *tabASR_ = nullptr;
    QTreeWidget *lstASR_ = nullptr;
    TimeTableChartPanel *chart_ = nullptr;
    CoolProgressWidget *prgLoading_ = nullptr;
    QPushButton *cmdGetAllSTR_ = nullptr;
    QPushButton *cmdExportCsv_ = nullptr;
};

} // namespace halvane
