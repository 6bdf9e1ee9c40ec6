// The time-table chart: bar positions of single intervals (over midnight, to 24:00, bad times),
// the weekday a day button reads, "Refresh" with no button down, and the legend colours kept in
// Setting.xml.
#include "model/gatewaydata.h"
#include "model/settingsfile.h"
#include "monitor/timetablechart.h"
#include "monitor/ui/timetablechart.h"
#include "controls/ui/ucbuttons.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

using Span = QPair<int, int>;

namespace {

// Keeps only the x pairs, in drawing order, so a comparison also fixes which part of a split
// interval comes first.
QList<Span> spans(const QVector<TimeTableChart::Bar> &bars)
{
    QList<Span> out;
    for (const TimeTableChart::Bar &b : bars)
        out << Span(b.x1, b.x2);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and feeds barPositions() from the rows of
// barPositions_data(). Each test builds its own chart, so no drawn day carries over from one to
// the next.
class TestTimeTableChart : public QObject {
    Q_OBJECT

private slots:
    // The expected x values follow one scale: 00:00 is 555, 24:00 is 8955, so a minute is 8400 /
    // 1440 = 5.8333 units. For 08:30, 510 minutes give 2975, and 555 + 2975 = 3530.
    void barPositions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<Span>>("expected");
        QTest::newRow("08:30 to 17:45") << "08:30" << "17:45" << QList<Span>{{3530, 6768}};
        // An end before the start splits the interval: 22:00 to the right edge at 8955, then the
        // left edge at 555 to 02:00 (555 + 700 = 1255).
        QTest::newRow("over midnight") << "22:00" << "02:00" << QList<Span>{{8255, 8955}, {555, 1255}};
        // As an end after a later start, 00:00 means the right edge, with no second bar of zero
        // width at 555.
        QTest::newRow("to midnight") << "22:00" << "00:00" << QList<Span>{{8255, 8955}};
        QTest::newRow("ends at 24:00") << "18:00" << "24:00" << QList<Span>{{6855, 8955}};
        QTest::newRow("24:30 has no place") << "18:00" << "24:30" << QList<Span>{};
        QTest::newRow("hour 25") << "25:00" << "02:00" << QList<Span>{};
        QTest::newRow("minute 75") << "08:75" << "09:00" << QList<Span>{};
        QTest::newRow("unset") << "00:00" << "00:00" << QList<Span>{};
        // A time without its leading zero is neither refused nor read as 08:30: the bar starts at
        // the left edge and still ends at 10:00 (555 + 3500).
        QTest::newRow("short time is 00:00") << "8:30" << "10:00" << QList<Span>{{555, 4055}};
        // 00:03 falls on 555 + 17.5 = 572.5 and goes to the even 572; rounding halves up would
        // give 573. 00:01 is 560.83, so 561.
        QTest::newRow("odd minutes, half to even") << "00:01" << "00:03" << QList<Span>{{561, 572}};
    }

    void barPositions()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // QFETCH needs the same type and name as addColumn. The Span alias also keeps the comma of
        // QPair<int, int> out of the macro's arguments.
        QFETCH(QList<Span>, expected);
        TimeTableChart chart;
        const QVector<TimeTableChart::Bar> bars = chart.drawTimeInterval(1, 1, from, to);
        QCOMPARE(spans(bars), expected);
        // Rows that expect no bar pass through here without a check; the comparison above has
        // already settled them.
        for (const TimeTableChart::Bar &b : bars) {
            QCOMPARE(b.y, 605);
            QCOMPARE(b.colour, colour::Rgb(255));
        }
    }

    void rowsOfPortsAndSims()
    {
        QCOMPARE(TimeTableChart::simY(1, 1), 605);
        QCOMPARE(TimeTableChart::simY(32, 4), 8350);
        TimeTableChart chart;
        // value(0) gives a default Bar when nothing was drawn, so a missing bar does not become an
        // out-of-range access.
        QCOMPARE(chart.drawTimeInterval(32, 4, "01:00", "02:00").value(0).y, 8350);
        QCOMPARE(chart.drawTimeInterval(32, 4, "01:00", "02:00").value(0).colour, colour::Rgb(16711680));
    }

    // Button d reads weekday d of the SIM time table (Monday is button 5, mask bit 2).
    void drawsTheDayOfItsButton()
    {
        ProgramState state;
        TempHome home;
        // The references write straight into GatewayData, which the chart reads when a day is
        // drawn, so the intervals must be set before the button goes down.
        SimInfoRec &first = GatewayData.sim(1, 1, 1);
        first.TimeFrom[0] = QStringLiteral("08:30");
        first.TimeTo[0] = QStringLiteral("17:45");
        // The masks used here fit 1 << (6 - button): Sunday is button 6 and 1, Monday 5 and 2,
        // Tuesday 4 and 4.
        first.setDayMask(0, 2 | 4); // Monday and Tuesday
        SimInfoRec &last = GatewayData.sim(8, 4, 4);
        last.TimeFrom[3] = QStringLiteral("22:00");
        last.TimeTo[3] = QStringLiteral("02:00");
        last.setDayMask(3, 1); // Sunday

        TimeTableChart chart;
        chart.initStatisticsTab();
        chart.cmdDay_MouseDown(TimeTableChart::kMonday);
        QCOMPARE(chart.selectedDay(), 5);
        QCOMPARE(chart.bars().size(), 1);
        // The outer parentheses keep the commas of the braced Bar from splitting the macro's
        // arguments.
        QCOMPARE(chart.bars().at(0), (TimeTableChart::Bar{1, 1, 3530, 6768, 605, 255, "08:30", "17:45"}));
        QVERIFY(chart.describe().contains(QStringLiteral("Monday: Port 1 SIM 1 08:30 to 17:45;")));

        chart.cmdDay_MouseDown(4); // Tuesday
        QCOMPARE(chart.bars().size(), 1);
        chart.cmdDay_MouseDown(0); // Saturday
        QVERIFY(chart.bars().isEmpty());
        chart.cmdDay_MouseDown(6); // Sunday
        QCOMPARE(spans(chart.bars()), (QList<Span>{{8255, 8955}, {555, 1255}}));
        // 8350 is the row of port 32 SIM 4, the place where sim(8, 4, 4) is drawn.
        QCOMPARE(chart.bars().at(0).y, 8350);

        // A new reading shows from the next drawing on; Refresh draws the day that is down.
        last.setDayMask(3, 0);
        // Still two bars: changing the mask alone does not touch what was drawn.
        QCOMPARE(chart.bars().size(), 2);
        chart.cmdASRefresh_Click();
        QVERIFY(chart.bars().isEmpty());
        QCOMPARE(chart.drawnDay(), 6);
        // No button down: day 7, which no interval fills.
        chart.setSelectedDay(-1);
        chart.cmdASRefresh_Click();
        QCOMPARE(chart.drawnDay(), TimeTableChart::kNoDay);
        QVERIFY(chart.bars().isEmpty());
    }

    void legendColoursLiveInTheSettingsFile()
    {
        ProgramState state;
        TempHome home;
        ScriptedPrompt prompt;
        // The keys count from 1 and the chart's colours from 0, so COL3 belongs to simColour(2).
        // It must be in the file before initStatisticsTab() reads it; text that is no number
        // leaves the default.
        SettingsFile(home.filePath("Setting.xml")).save("STA", "COL3", "not a colour");
        TimeTableChart chart;
        chart.initStatisticsTab();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(chart.simColour(i), TimeTableChart::defaultColours()[std::size_t(i)]);

        // The answer is queued before the click that opens the dialog. A cancelled dialog keeps
        // the colour and writes no key.
        prompt.cancelDialog();
        chart.cmdLegend_Click(1);
        QCOMPARE(chart.simColour(1), colour::Rgb(65280));
        QCOMPARE(SettingsFile(home.filePath("Setting.xml")).get("STA", "COL2"), QString());

        prompt.answerColour(0x123456);
        chart.cmdLegend_Click(1);
        // The dialog was opened with the colour in use, 65280, not with the one chosen in it.
        QCOMPARE(prompt.last().colour, std::uint32_t(65280));
        QCOMPARE(SettingsFile(home.filePath("Setting.xml")).get("STA", "COL2"), QString::number(0x123456));
        QCOMPARE(chart.drawTimeInterval(1, 2, "01:00", "02:00").value(0).colour, colour::Rgb(0x123456));

        // A second chart has only the file to learn the colour from, which shows that the choice
        // outlives the first chart.
        TimeTableChart later;
        later.initStatisticsTab();
        QCOMPARE(later.simColour(1), colour::Rgb(0x123456));
        QCOMPARE(later.simColour(2), colour::Rgb(65535));
    }

    // The panel keeps one day button down, the one the chart draws.
    void dayButtonsFollowTheChart()
    {
        ProgramState state;
        TempHome home;
        TimeTableChart chart;
        TimeTableChartPanel panel(chart, TimeTableChartPanel::DaysBeside);
        // Here the chart changes first and the panel follows, even before it is shown; the mouse
        // press below goes the other way, from widget to chart.
        chart.cmdDay_MouseDown(TimeTableChart::kMonday);
        QVERIFY(panel.cmdDay(5)->Value());
        QCOMPARE(panel.cmdDay(5)->Caption(), QStringLiteral("Mo"));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mousePress(panel.cmdDay(0), Qt::LeftButton);
        QTest::mouseRelease(panel.cmdDay(0), Qt::LeftButton);
        QCOMPARE(chart.selectedDay(), 0);
        QCOMPARE(chart.drawnDay(), 0);
        QVERIFY(panel.cmdDay(0)->Value());
        QVERIFY(!panel.cmdDay(5)->Value());
    }
};

// The panel is a widget, so this test needs the application object that QTEST_MAIN creates.
QTEST_MAIN(TestTimeTableChart)
#include "tst_timetablechart.moc"
