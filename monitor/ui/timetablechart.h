// The time-table chart as widgets: TimeTableChartView draws the chart area picDraw (the grid of
// 24 hours by 32 ports, the axis labels, the caption and one bar per SIM interval) at 15 twips a
// pixel; TimeTableChartPanel holds the whole tab: the seven day buttons (cmdDay, owner-drawn
// option buttons), the drawing, the legend with its four colour labels (cmdLegend) and "Refresh"
// (cmdASRefresh), and "Get Data" (cmdGetASRSimData). The behaviour lives in TimeTableChart.
//
//     auto *panel = new TimeTableChartPanel(chart, TimeTableChartPanel::DaysBeside, tabPage);
//     connect(&chart, &TimeTableChart::getDataRequested, host, &Host::startSimSettingsBatch);
//
// The monitor stands the day buttons top to bottom beside the chart (DaysBeside); the statistics
// window in one row above it (DaysAbove).
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class QPushButton;

namespace halvane {

class TimeTableChart;
class ucButtons_H;

class TimeTableChartView : public QWidget {
    Q_OBJECT
public:
    enum class CaptionPlace { Top, Bottom };
    explicit TimeTableChartView(TimeTableChart &chart, CaptionPlace place = CaptionPlace::Top,
                                QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Twips of the chart to pixels of this widget.
    static QPoint toPixels(int xTwips, int yTwips);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void syncDescription();

    QPointer<TimeTableChart> chart_;
    CaptionPlace place_;
};

class TimeTableChartPanel : public QWidget {
    Q_OBJECT
public:
    enum Layout { DaysBeside, DaysAbove };
    explicit TimeTableChartPanel(TimeTableChart &chart, Layout layout, QWidget *parent = nullptr);

    TimeTableChartView *picDraw() const { return picDraw_; }
    ucButtons_H *cmdDay(int d) const { return cmdDay_.at(std::size_t(d)); }
    QPushButton *cmdLegend(int i) const { return cmdLegend_.at(std::size_t(i)); }
    QPushButton *cmdASRefresh() const { return cmdASRefresh_; }
    QPushButton *cmdGetASRSimData() const { return cmdGetASRSimData_; }

private:
    void sync();

    QPointer<TimeTableChart> chart_;
    TimeTableChartView *picDraw_ = nullptr;
    std::array<ucButtons_H *, 7> cmdDay_{};
    std::array<QPushButton *, 4> cmdLegend_{};
    QPushButton *cmdASRefresh_ = nullptr;
    QPushButton *cmdGetASRSimData_ = nullptr;
};

} // namespace halvane
