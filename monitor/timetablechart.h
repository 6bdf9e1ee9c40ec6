// TimeTableChart: the "Time table chart" tab of the monitor's statistics panel and of the
// statistics window, without its widgets. For one weekday at a time it lays out when each SIM of
// each port may work: a grid of 24 hour columns by 32 port rows (positions in twips inside the
// drawing area picDraw, 9300 x 8580) with one bar per SIM and time interval, from the SIM time
// tables of GatewayData. The four SIM colours are kept in Setting.xml, section "STA", keys "COL1"
// to "COL4" (decimal colour numbers, red in the low byte).
//
//     TimeTableChart chart;
//     chart.initStatisticsTab();                  // colours from Setting.xml
//     chart.cmdDay_MouseDown(TimeTableChart::kMonday);
//     for (const TimeTableChart::Bar &b : chart.bars()) ...   // port, SIM, x1, x2, y, colour
//
// Day buttons: button d (0 to 6, captioned Sa Fr Th We Tu Mo Su) is weekday d of the SIM time
// table (model/gatewaydata.h, namespace weekday: bit 2^(6 - d) of an interval's day mask). Day 7
// is a day no SIM setting fills: every interval counts as 00:00 to 00:00 and no bar is drawn.
//
// Bars: the x of hh:mm is 555 + 350 * hh + 350 * mm / 60 (half to even), 24:00 the end of the
// day (8955); the y of SIM s of port p is 555 + 245 * (p - 1) + 50 * s. An interval whose end lies
// before its start runs over midnight: two bars, start to 24:00 and 00:00 to end. A time of fewer
// than five characters counts as 00:00; an hour past 24, minutes past 59 or 24:mm other than 24:00
// leave the interval undrawn.
//
// The host starts the SIM-settings read batch when getDataRequested() is raised, and calls
// cmdASRefresh_Click() at every end of its batches.
#pragma once

#include "controls/controlcolour.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace halvane {

class TimeTableChart : public QObject {
    Q_OBJECT
public:
    // Geometry of picDraw, in twips.
    static constexpr int kWidth = 9300;
    static constexpr int kHeight = 8580;
    static constexpr int kOrigin = 555;          // x of hour line 0, y of port line 0
    static constexpr int kHourWidth = 350;
    static constexpr int kRowHeight = 245;
    static constexpr int kSimStep = 50;          // SIM s lies 50 * s below its row's top line
    static constexpr int kHourLineBottom = 8475;
    static constexpr int kPortLineRight = 9075;
    static constexpr int kHours = 24;
    static constexpr int kPortRows = 32;
    static constexpr int kBarPixels = 3;         // bars are 3 pixels wide
    static constexpr int kDayEnd = kOrigin + kHourWidth * kHours; // 8955, the x of 24:00

    // Day buttons and days.
    static constexpr int kDayButtons = 7;
    static constexpr int kMonday = 5;
    static constexpr int kNoDay = 7;
    // "Sa", "Fr", "Th", "We", "Tu", "Mo", "Su" for buttons 0 to 6.
    static QString dayCaption(int d);
    // "Saturday" ... "Sunday" for buttons 0 to 6.
    static QString dayName(int d);
    // The buttons in the order they stand: Mo, Tu, We, Th, Fr, Sa, Su.
    static const std::array<int, kDayButtons> &buttonOrder();

    static constexpr int kSims = 4;
    // arrSimColorDefault: red, green, yellow, blue.
    static const std::array<colour::Rgb, kSims> &defaultColours();
    static QString settingsSection() { return QStringLiteral("STA"); }
    static QString caption() { return QStringLiteral("X : Sim active time , Y : Port number"); }

    static int hourX(int h) { return kOrigin + kHourWidth * h; }
    static int portLineY(int p) { return kOrigin + kRowHeight * p; }
    static int simY(int port, int sim) { return portLineY(port - 1) + kSimStep * sim; }
    // The x of a time "hh:mm"; nullopt for a time with no place on the chart.
    static std::optional<int> timeX(const QString &time);

    struct Bar {
        int port = 0;
        int sim = 0;
        int x1 = 0; // twips, x1 < x2
        int x2 = 0;
        int y = 0;
        colour::Rgb colour = 0;
        QString from; // the interval as the SIM setting holds it
        QString to;
        bool operator==(const Bar &) const = default;
    };
    // drawTimeInterval: the bars of one interval (none, one, or two over midnight), coloured with
    // the current colour of the SIM.
    QVector<Bar> drawTimeInterval(int port, int sim, const QString &from, const QString &to) const;

    explicit TimeTableChart(QObject *parent = nullptr);

    // Colours from Setting.xml (a missing, empty or unreadable value takes its default).
    void initStatisticsTab();
    // Lays out the bars of day d (0 to 6; 7 or any other: none) from GatewayData.
    void drawTimeTable(int day);
    // A day button pressed: that button down, its day drawn.
    void cmdDay_MouseDown(int index);
    // "Refresh": the day whose button is down, or day 7 when none is.
    void cmdASRefresh_Click();
    // A legend colour: the colour dialog; the choice is used from the next drawing on and saved at
    // once. Cancel changes nothing.
    void cmdLegend_Click(int index);
    // "Get Data": asks the host for its SIM-settings batch.
    void cmdGetASRSimData_Click();

    int selectedDay() const { return selectedDay_; } // the button down, -1 none
    void setSelectedDay(int d);
    int drawnDay() const { return drawnDay_; }
    const QVector<Bar> &bars() const { return bars_; }
    colour::Rgb simColour(int index) const { return colours_[std::size_t(index)]; }
    // What the drawing shows, as text (for screen readers).
    QString describe() const;

signals:
    void changed();
    void getDataRequested();

private:
    std::array<colour::Rgb, kSims> colours_;
    QVector<Bar> bars_;
    int selectedDay_ = -1;
    int drawnDay_ = -1;
};

} // namespace halvane
