// The level meter: its 30 segment colours, which are lit for a count (also below 0 and above 30),
// and the drawn bar.
#include "controls/levelmeter.h"
#include "controls/ui/ucequalizer.h"

#include <QAccessible>
#include <QTest>

using halvane::LevelMeterModel;
using halvane::ucEqualizer;
namespace colour = halvane::colour;
using colour::rgb;

// The model is tested first, without a window, then the widget through its accessible interface
// and a grabbed image. Every test builds its own meter, so the tests can run in any order.
class TestLevelMeter : public QObject {
    Q_OBJECT

private slots:
    void segmentColours_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<quint32>("expected");
        // Red rises by 13 a segment: segment 19 has 18 * 13 = 234 and segment 20 has 19 * 13 =
        // 247. From segment 21 red stays and green falls by 25, so segment 30 has 255 - 10 * 25 =
        // 5.
        QTest::newRow("1 pure green") << 1 << quint32(rgb(0, 255, 0));
        QTest::newRow("2") << 2 << quint32(rgb(13, 255, 0));
        QTest::newRow("19") << 19 << quint32(rgb(234, 255, 0));
        QTest::newRow("20 first red 247") << 20 << quint32(rgb(247, 255, 0));
        QTest::newRow("21") << 21 << quint32(rgb(247, 230, 0));
        QTest::newRow("30") << 30 << quint32(rgb(247, 5, 0));
    }

    void segmentColours()
    {
        QFETCH(int, segment);
        QFETCH(quint32, expected);
        LevelMeterModel m;
        QCOMPARE(m.colourOf(segment), expected);
        // Segments are 5 wide with no gap, after one frame column: segment 30 starts at 1 + 5 * 29
        // = 146 and ends at 150, just inside the frame's last column 151.
        QCOMPARE(m.rectOf(segment), QRect(1 + 5 * (segment - 1), 1, 5, 12));
    }

    void geometry()
    {
        LevelMeterModel m;
        QCOMPARE(m.frame(), QRect(0, 0, 152, 13));
        QCOMPARE(m.count(), 0); // created with every segment hidden
    }

    void showCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lit");
        QTest::newRow("negative") << -3 << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("19") << 19 << 19;
        QTest::newRow("30") << 30 << 30;
        QTest::newRow("above 30") << 31 << 30;
    }

    void showCount()
    {
        QFETCH(int, count);
        QFETCH(int, lit);
        LevelMeterModel m;
        // Starting from 25 makes the smaller counts put segments out; on a fresh meter the rows
        // for -3 and 0 would pass even if nothing happened.
        m.ShowEqualizer(25);
        m.ShowEqualizer(count);
        QCOMPARE(m.count(), lit);
        for (int i = 1; i <= 30; ++i)
            QCOMPARE(m.isShown(i), i <= lit);
    }

    void drawnBar()
    {
        LevelMeterModel m;
        m.ShowEqualizer(20);
        const QImage img = m.render(QSize(160, 16));
        auto at = [&img](int x, int y) { return colour::fromQRgb(img.pixel(x, y)); };
        QCOMPARE(at(3, 6), rgb(0, 255, 0));        // segment 1
        // Segment 20 starts at 1 + 5 * 19 = 96; adding 2 reads its middle column, away from its
        // neighbours.
        QCOMPARE(at(1 + 5 * 19 + 2, 6), rgb(247, 255, 0)); // segment 20
        QCOMPARE(at(1 + 5 * 20 + 2, 6), colour::kWhite);   // segment 21 hidden: white shows
        QCOMPARE(at(30, 0), colour::kBlack);       // the frame
        QCOMPARE(at(151, 6), colour::kBlack);
        QCOMPARE(at(155, 6), colour::kWhite);      // outside the frame
        m.ShowEqualizer(-1);
        QCOMPARE(colour::fromQRgb(m.render(QSize(160, 16)).pixel(3, 6)), colour::kWhite);
    }

    void widgetReportsItsLevel()
    {
        ucEqualizer meter;
        QCOMPARE(meter.size(), QSize(152, 13));
        meter.ShowEqualizer(7);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&meter);
        // Ends the test here on a null interface, before the calls below would go through it.
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::ProgressBar);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Level"));
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("7"));
        // Screen readers read a progress bar through its value interface.
        QAccessibleValueInterface *value = a->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 7);
        QCOMPARE(value->maximumValue().toInt(), 30);
        QCOMPARE(value->minimumValue().toInt(), 0);
        // grab() paints the widget without showing it, so this checks the widget's own drawing and
        // not only the model's.
        const QImage shot = meter.grab().toImage();
        QCOMPARE(colour::fromQRgb(shot.pixel(3, 6)), rgb(0, 255, 0));
        QCOMPARE(meter.accessibleDescription(), QStringLiteral("7 of 30 segments lit"));
        meter.LoadEqualizer(); // every segment dark again
        QCOMPARE(meter.accessibleDescription(), QStringLiteral("0 of 30 segments lit"));
    }
};

// Creates the QApplication that the widget test needs.
QTEST_MAIN(TestLevelMeter)
#include "tst_levelmeter.moc"
