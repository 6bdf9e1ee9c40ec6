// The debug console's log: the received-line filter, the line counter and its "Max lines"
// clearing, the time stamps and the rules for echoing sent lines.

#include "link/debuglog.h"

#include <QtTest>
#include <vector>

using namespace halvane;

class TestDebugLog : public QObject {
    Q_OBJECT

private:
    // Keeps each segment as it was appended, so its line ending, colour and font flag can be
    // checked, which plainText() does not show. It sees only what happens after its construction,
    // and must stay in place because the lambdas point to it.
    struct Recorder {
        std::vector<DebugLog::Segment> segments;
        int clears = 0;
        explicit Recorder(DebugLog &log)
        {
            QObject::connect(&log, &DebugLog::appended,
                             [this](const DebugLog::Segment &s) { segments.push_back(s); });
            QObject::connect(&log, &DebugLog::cleared, [this] { ++clears; });
        }
    };

    // Fixes the clock at 14:05:09 so that stamped lines have a known text, and turns on the echo,
    // which is off in a new log. It stands outside the slots section because QtTest runs private
    // slots as tests.
    static void enable(DebugLog &log)
    {
        log.enableDebug = true;
        log.now = [] { return QTime(14, 5, 9); };
    }

private slots:
    // Patterns are split at "|", and a line is hidden if one of the first seven matches; invert
    // hides the lines that none of them matches. "*" stands for any run of characters and "#" for
    // one digit. A pattern need not reach the end of the line: "A_SIM1#1" matches "A_SIM131,0".
    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("hidden");

        const QString def = QStringLiteral("I_ALR*,25*|A_CDR*|C_CDR*");
        QTest::newRow("default: alarm code 25") << def << false << "I_ALR111,25,0,0" << true;
        QTest::newRow("default: alarm code 26") << def << false << "I_ALR111,26,0,0" << false;
        QTest::newRow("default: call record reply") << def << false << "A_CDR11,2,17" << true;
        QTest::newRow("default: call record ack") << def << false << "C_CDR11,2,5" << true;
        QTest::newRow("default: SIM reply") << def << false << "A_SIM111,1,2,3" << false;
        QTest::newRow("invert: alarm code 25") << def << true << "I_ALR111,25,0,0" << false;
        QTest::newRow("invert: call record") << def << true << "A_CDR11,2,17" << false;
        QTest::newRow("invert: SIM reply") << def << true << "A_SIM111,1,2,3" << true;
        // Without a pattern nothing can match, so the inverted filter hides the line and the plain
        // one shows it.
        QTest::newRow("invert, empty filter") << QString() << true << "A_SIM111" << true;
        QTest::newRow("empty filter") << QString() << false << "A_SIM111" << false;
        QTest::newRow("case matters") << "a_sim" << false << "A_SIM111" << false;
        QTest::newRow("digit wildcard") << "A_SIM1#1" << false << "A_SIM131,0" << true;
        QTest::newRow("empty patterns are skipped") << "||A_SIM" << false << "A_SIM111" << true;

        // XYZ stands seventh in the first list and eighth in the second. A pattern that is not
        // tested counts as no match, so the line is shown normally and hidden under invert.
        const QString seven = QStringLiteral("a1|a2|a3|a4|a5|a6|XYZ");
        const QString eight = QStringLiteral("a1|a2|a3|a4|a5|a6|a7|XYZ");
        QTest::newRow("seventh pattern counts") << seven << false << "XYZ" << true;
        QTest::newRow("eighth pattern never tested") << eight << false << "XYZ" << false;
        QTest::newRow("eighth pattern, invert") << eight << true << "XYZ" << true;

        // More patterns than a field list can hold: only the first seven count, nothing fails.
        QString many = QStringLiteral("A_SIM");
        for (int i = 0; i < 60; ++i)
            many += QStringLiteral("|p") + QString::number(i);
        QTest::newRow("sixty patterns, first matches") << many << false << "A_SIM111" << true;
        QTest::newRow("sixty patterns, no match") << many << false << "A_MOD11" << false;
    }

    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(bool, invert);
        QFETCH(QString, line);
        QFETCH(bool, hidden);

        DebugLog log;
        enable(log);
        log.filter = filter;
        log.invertFilter = invert;
        QCOMPARE(log.filterHides(line), hidden);

        log.echoReceived(line);
        QCOMPARE(log.plainText().isEmpty(), hidden);
        QCOMPARE(log.lineCount(), hidden ? 0 : 1);

        // With "Enable Filter" cleared every line is shown.
        log.enableFilter = false;
        QVERIFY(!log.filterHides(line));
    }

    void receivedEcho()
    {
        DebugLog log;
        Recorder rec(log);

        // Nothing at all until "Enable Debug" is ticked.
        log.echoReceived(QStringLiteral("A_SIM111"));
        QVERIFY(rec.segments.empty());

        enable(log);
        log.echoReceived(QStringLiteral("A_SIM111"));
        QCOMPARE(rec.segments.size(), std::size_t(1));
        // A line ends in "\n" without the time and in "\r\n" with it; plainText() gives "\n" for
        // both.
        QCOMPARE(rec.segments[0].text, QStringLiteral("A_SIM111\n"));
        QCOMPARE(rec.segments[0].colour, DebugLog::kReceivedColour);
        QVERIFY(rec.segments[0].useLogFont);

        log.addTime = true;
        log.echoReceived(QStringLiteral("A_MOD11"));
        QCOMPARE(rec.segments[1].text, QStringLiteral("14:05:09 > A_MOD11\r\n"));
        QVERIFY(rec.segments[1].useLogFont);
        QCOMPARE(log.plainText(), QStringLiteral("A_SIM111\n14:05:09 > A_MOD11\n"));

        // The login reply is never shown, filter or not, and is not counted.
        log.enableFilter = false;
        // A_CPW is looked for inside the line and not just at its start, as the second call shows.
        log.echoReceived(QStringLiteral("A_CPW00031"));
        log.echoReceived(QStringLiteral("xxA_CPW"));
        QCOMPARE(rec.segments.size(), std::size_t(2));
        QCOMPARE(log.lineCount(), 2);
    }

    void countAndClearing()
    {
        DebugLog log;
        enable(log);
        Recorder rec(log);
        log.maxLinesText = QStringLiteral("3");

        for (int i = 1; i <= 3; ++i)
            log.echoReceived(QStringLiteral("A_SIM11") + QString::number(i));
        QCOMPARE(log.lineCount(), 3);
        QCOMPARE(rec.clears, 0);

        // Hidden lines are not counted.
        log.echoReceived(QStringLiteral("A_CDR11,2,5"));
        QCOMPARE(log.lineCount(), 3);

        // The fourth shown line empties the log, itself included, and the counter reads 1.
        log.echoReceived(QStringLiteral("A_SIM114"));
        QCOMPARE(rec.clears, 1);
        QCOMPARE(log.lineCount(), 1);
        QVERIFY(log.plainText().isEmpty());

        // The counter goes on from 1 and so runs one ahead of the text: it reads 2 with one line
        // in the log.
        log.echoReceived(QStringLiteral("A_SIM121"));
        QCOMPARE(log.lineCount(), 2);
        QCOMPARE(log.plainText(), QStringLiteral("A_SIM121\n"));

        // An empty or non-numeric "Max lines" counts as 0: every shown line empties the log.
        for (const QString &max : {QString(), QStringLiteral("abc")}) {
            // With a limit of 0 the counter is over it at once: it goes from 2 to 3 in the first
            // round and from 1 to 2 in the second, and each time the clearing sets it back to 1.
            log.maxLinesText = max;
            log.echoReceived(QStringLiteral("A_SIM122"));
            QCOMPARE(log.lineCount(), 1);
            QVERIFY(log.plainText().isEmpty());
        }

        // Sent lines are never counted and never clear the log.
        log.maxLinesText = QStringLiteral("2000");
        log.echoSent(QStringLiteral("R_SIM111"), false);
        QCOMPARE(log.lineCount(), 1);

        // An explicit clear sets the counter to 0, unlike the clearing by the limit, which leaves
        // 1.
        log.clear();
        QCOMPARE(log.lineCount(), 0);
        QVERIFY(log.plainText().isEmpty());
    }

    void sentEcho_data()
    {
        QTest::addColumn<bool>("enableDebug");
        QTest::addColumn<bool>("showSend");
        QTest::addColumn<bool>("echoed");
        QTest::newRow("both ticked") << true << true << true;
        QTest::newRow("show send cleared") << true << false << false;
        QTest::newRow("debug cleared") << false << true << false;
    }

    void sentEcho()
    {
        QFETCH(bool, enableDebug);
        QFETCH(bool, showSend);
        QFETCH(bool, echoed);

        DebugLog log;
        enable(log);
        // Has to follow enable(), which sets this switch to true.
        log.enableDebug = enableDebug;
        log.showSend = showSend;
        Recorder rec(log);

        log.echoSent(QStringLiteral("R_SIM111"), false);
        log.showText(QStringLiteral("shown only"));
        // Both calls obey the same two switches: the sent line and showText() each add a segment,
        // or neither does.
        QCOMPARE(rec.segments.size(), std::size_t(echoed ? 2 : 0));
        // The checks below index the segments, which would be out of range with none recorded.
        if (!echoed)
            return;
        QCOMPARE(rec.segments[0].text, QStringLiteral("R_SIM111\r\n"));
        QCOMPARE(rec.segments[0].colour, DebugLog::kSentColour);
        QVERIFY(rec.segments[0].useLogFont);
        QCOMPARE(rec.segments[1].colour, DebugLog::kRemoteColour);

        // With the time: two blanks after ">", and the font the log's end already has.
        log.addTime = true;
        // The flag selects the colour: false gave kSentColour above, true gives kRemoteColour, the
        // one showText() uses.
        log.echoSent(QStringLiteral("C_SIM111,1"), true);
        QCOMPARE(rec.segments[2].text, QStringLiteral("14:05:09 >  C_SIM111,1\r\n"));
        QCOMPARE(rec.segments[2].colour, DebugLog::kRemoteColour);
        QVERIFY(!rec.segments[2].useLogFont);
        // Three segments were shown and none of them raised the counter, so they use up nothing of
        // "Max lines".
        QCOMPARE(log.lineCount(), 0);
    }
};

// No GUI is started; the tests read segments and plain text and need no text widget.
QTEST_GUILESS_MAIN(TestDebugLog)
#include "tst_debuglog.moc"
