// The placement rule of top-level windows (controls/windowplace.h), as numbers: a window that fits
// the screen's available area stands centred on it (or on a given point, inside the area); along
// an axis where it does not, its frame starts at the area's edge and the window takes the area's
// extent less its frame, its title bar on the screen; a scroll bar's room goes to the other axis.
#include "controls/windowplace.h"

#include <QtTest>

using namespace halvane;

Q_DECLARE_METATYPE(std::optional<QPoint>)

class TestWindowPlace : public QObject {
    Q_OBJECT

private slots:
    void place_data()
    {
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("scrollBar");
        QTest::addColumn<std::optional<QPoint>>("centre");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("client");

        const QMargins none;
        const QMargins deco(4, 30, 4, 4); // a title bar of 30, borders of 4
        const QRect screen(0, 0, 1366, 728); // 1366 x 768 less a bottom panel of 40
        // The main window at the usual font: centred as ever, its size kept.
        QTest::addRow("fits, no frame") << QSize(743, 637) << none << screen << 0 << std::optional<QPoint>()
                                        << QRect(311, 45, 743, 637) << QSize(743, 637);
        QTest::addRow("fits with its frame") << QSize(751, 671) << deco << screen << 16 << std::optional<QPoint>()
                                             << QRect(307, 28, 751, 671) << QSize(743, 637);
        QTest::addRow("exactly the area") << QSize(1366, 728) << none << screen << 16 << std::optional<QPoint>()
                                          << QRect(0, 0, 1366, 728) << QSize(1366, 728);
        // A large font on the same screen: 1.5 times the pixels, the area 910 x 485 as the
        // program counts it.
        const QRect large(0, 0, 910, 485);
        QTest::addRow("too tall: the area's height, a bar's room added to the width")
            << QSize(751, 671) << deco << large << 16 << std::optional<QPoint>() << QRect(71, 0, 767, 485)
            << QSize(759, 451);
        QTest::addRow("too tall, no room for the bar beside it")
            << QSize(905, 671) << deco << large << 16 << std::optional<QPoint>() << QRect(0, 0, 910, 485)
            << QSize(902, 451);
        QTest::addRow("too wide: the area's width, a bar's room added to the height")
            << QSize(1000, 300) << none << large << 16 << std::optional<QPoint>() << QRect(0, 85, 910, 316)
            << QSize(910, 316);
        QTest::addRow("too wide and too tall: the whole area (the monitor)")
            << QSize(928, 710) << deco << large << 16 << std::optional<QPoint>() << QRect(0, 0, 910, 485)
            << QSize(902, 451);
        QTest::addRow("too large, no scroll bar")
            << QSize(928, 710) << deco << large << 0 << std::optional<QPoint>() << QRect(0, 0, 910, 485)
            << QSize(902, 451);
        // Areas that do not start at the screen's corner: a panel on the left, on the top.
        const QRect leftPanel(48, 0, 1318, 768);
        QTest::addRow("left panel, fits") << QSize(743, 637) << none << leftPanel << 16 << std::optional<QPoint>()
                                          << QRect(335, 65, 743, 637) << QSize(743, 637);
        const QRect topPanel(0, 32, 910, 480);
        QTest::addRow("top panel, too tall: the title bar below the panel")
            << QSize(751, 671) << deco << topPanel << 16 << std::optional<QPoint>() << QRect(71, 32, 767, 480)
            << QSize(759, 446);
        QTest::addRow("left and top panels, too large")
            << QSize(1400, 900) << deco << QRect(64, 28, 1302, 740) << 16 << std::optional<QPoint>()
            << QRect(64, 28, 1302, 740) << QSize(1294, 706);
        // Centred over another window, kept inside the area.
        QTest::addRow("over a window in the middle")
            << QSize(360, 402) << deco << screen << 0 << std::optional<QPoint>(QPoint(600, 300))
            << QRect(421, 100, 360, 402) << QSize(352, 368);
        QTest::addRow("over a window near the top-left corner")
            << QSize(360, 402) << deco << leftPanel << 0 << std::optional<QPoint>(QPoint(60, 20))
            << QRect(48, 0, 360, 402) << QSize(352, 368);
        QTest::addRow("over a window near the bottom-right corner")
            << QSize(360, 402) << deco << screen << 0 << std::optional<QPoint>(QPoint(1360, 760))
            << QRect(1006, 326, 360, 402) << QSize(352, 368);
    }
    void place()
    {
        QFETCH(QSize, frameSize);
        QFETCH(QMargins, margins);
        QFETCH(QRect, area);
        QFETCH(int, scrollBar);
        QFETCH(std::optional<QPoint>, centre);
        QFETCH(QRect, frame);
        QFETCH(QSize, client);

        const WindowPlace p = placeWindow(frameSize, margins, area, scrollBar, centre);
        QCOMPARE(p.frame, frame);
        QCOMPARE(p.client, client);
        QCOMPARE(p.clipped, client != frameSize.shrunkBy(margins));
        // Whatever the case: the frame inside the area, the title bar on the screen.
        QVERIFY(area.contains(p.frame));
        QCOMPARE(p.frame.size(), p.client.grownBy(margins));
    }
};

QTEST_GUILESS_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
