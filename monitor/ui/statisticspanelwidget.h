// The statistics panel on screen (framSubMNU): a floating frame over the monitor window with its
// "X" and a tab control. "Calls Statistics" holds "Get Data", "Export to file", "Reset ports
// statistics" and the grid (its columns as wide as the longest values); "Time table chart" hosts
// the chart (a placeholder until one is set). "Tab 0", "BCCH Report" and "Slaves Version" are
// built but kept out of the tab strip. The frame is dragged by its surface.
//
// Opened, the panel takes the focus (its tab strip) and gives it back where it was when it closes;
// Escape closes it, as its "X" does.
#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;

namespace halvane {

class RozoRudeWidget;
class StatisticsPanel;

class StatisticsPanelWidget : public QFrame {
    Q_OBJECT
public:
    StatisticsPanelWidget(StatisticsPanel &panel, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return tabASR_; }
    RozoRudeWidget *grid() const { return grid_; }
    QTreeWidget *versionList() const { return lstSID_; }
    QPushButton *getDataButton() const { return cmdGetAllSTR_; }
    QPushButton *exportButton() const { return cmdExportCsv_; }
    QPushButton *resetButton() const { return cmdResetAllASR_; }
    QPushButton *versionsButton() const { return cmdGeSID_; }
    QPushButton *closeButton() const { return cmbStatClose_; }
    // The chart's tab shows w in place of the placeholder (the panel takes it over).
    void setChartWidget(QWidget *w);
    QWidget *chartWidget() const { return chart_; }

    void setActionsEnabled(bool on);
    void sync();

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    // The versions list from the panel's replies.
    void syncVersions();

    StatisticsPanel &panel_;
    QTabWidget *tabASR_ = nullptr;
    RozoRudeWidget *grid_ = nullptr;
    QPointer<QWidget> focusBefore_;
    QTreeWidget *lstSID_ = nullptr;
    QPushButton *cmdGetAllSTR_ = nullptr;
    QPushButton *cmdExportCsv_ = nullptr;
    QPushButton *cmdResetAllASR_ = nullptr;
    QPushButton *cmdGeSID_ = nullptr;
    QPushButton *cmbStatClose_ = nullptr;
    QWidget *chartPage_ = nullptr;
    QVBoxLayout *chartLayout_ = nullptr;
    QWidget *chart_ = nullptr;
};

} // namespace halvane
