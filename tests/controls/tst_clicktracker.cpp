// Presses, releases and the window system's double-click events turned into the button
// notifications: each script step gives what the tracker reported for it.
#include "controls/clicktracker.h"

#include <QtTest>

using halvane::ClickTracker;

namespace {

// Steps: "p<button>@<ms>[,x]" press, "d<button>@<ms>" double-click event, "r<button>@<ms>[!]"
// release ("!" outside the control). Results: N normal press, D double-click, I ignored,
// c click, - release without click.
QString run(const QString &script)
{
    ClickTracker t(400, 4);
    QStringList out;
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar kind = step.at(0);
        const int button = step.mid(1, 1).toInt();
        QString rest = step.mid(3);
        const bool outside = rest.endsWith(QLatin1Char('!'));
        if (outside)
            rest.chop(1);
        const QStringList parts = rest.split(QLatin1Char(','));
        const std::uint64_t ms = parts.at(0).toULongLong();
        const QPoint pos(parts.size() > 1 ? parts.at(1).toInt() : 10, 10);
        auto letter = [](ClickTracker::Press p) {
            return p == ClickTracker::Press::Normal ? QStringLiteral("N")
                   : p == ClickTracker::Press::DoubleClick ? QStringLiteral("D")
                                                           : QStringLiteral("I");
        };
        if (kind == u'p')
            out << letter(t.press(button, pos, ms));
        else if (kind == u'd')
            out << letter(t.doubleClickEvent(button, pos, ms));
        else
            out << (t.release(button, !outside, ms) ? QStringLiteral("c") : QStringLiteral("-"));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestClickTracker : public QObject {
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reported");
        QTest::newRow("click") << "p1@0 r1@50" << "N c";
        QTest::newRow("release outside") << "p1@0 r1@50!" << "N -";
        QTest::newRow("right button makes no click") << "p2@0 r2@50" << "N -";
        // The window system's way: the second press, then its double-click event.
        QTest::newRow("double click from the press") << "p1@0 r1@50 p1@200 d1@200 r1@250" << "N c D I -";
        // QTest's way: the double-click event alone.
        QTest::newRow("double click event alone") << "p1@0 r1@50 d1@100 r1@150" << "N c D -";
        QTest::newRow("too slow") << "p1@0 r1@50 p1@451 r1@500" << "N c N c";
        QTest::newRow("at the limit") << "p1@0 r1@50 p1@450 r1@500" << "N c D -";
        QTest::newRow("moved too far") << "p1@0 r1@50 p1@100,15 r1@150" << "N c N c";
        QTest::newRow("other button") << "p1@0 r1@50 p2@100 r2@150" << "N c N -";
        // A third quick press starts over: no triple click.
        QTest::newRow("third press") << "p1@0 r1@50 p1@100 r1@150 p1@200 r1@250" << "N c D - N c";
        QTest::newRow("clock going back") << "p1@500 r1@500 p1@100 r1@150" << "N c N c";
    }
    void sequences()
    {
        QFETCH(QString, script);
        QFETCH(QString, reported);
        QCOMPARE(run(script), reported);
    }
};

QTEST_GUILESS_MAIN(TestClickTracker)
#include "tst_clicktracker.moc"
