// The debug console's command line and log buttons: the filter, search and "Max lines" on a
// recorded log; SEND, Analyze and Binary; Save To File (rich and plain text, atomic, private);
// Font; Set Filter.

#include "controls/historylist.h"
#include "link/consolecore.h"
#include "link/debuglog.h"
#include "mainwindow/debugconsole.h"
#include "model/gatewaydata.h"
#include "model/settingsfile.h"
#include "support/fakelinkconsole.h"
#include "support/faketransport.h"
#include "support/scriptedprompt.h"
#include "support/specialfiles.h"

#include <QFile>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

struct Rig : FakeLinkConsole {
    HistoryList filterBox;
    DebugConsole console{core, filterBox};

    Rig()
    {
        core.debug.enableDebug = true;
        core.debug.now = [] { return QTime(9, 30, 0); };
        DbgFontSetting = {QStringLiteral("11"), QStringLiteral("Courier New"), QStringLiteral("1")};
    }

    // A serial link that is up.
    FakeTransport *serialUp()
    {
        core.objSpool.InitCOM(QStringLiteral("/dev/ttyS0"));
        core.objSpool.FillBuffer();
        return fakes.serial();
    }

    // The gateway's lines as they arrive, through the parser.
    void receive(const QStringList &lines)
    {
        for (const QString &l : lines)
            core.objSpool.AnalyzeCmd(l, true);
    }
};

const QStringList kRecorded = {
    QStringLiteral("A_SIM111,30,10,0912345678"),
    QStringLiteral("I_ALR111,25,0,0"),        // hidden by the default filter
    QStringLiteral("A_CDR13,2,17"),           // hidden by the default filter
    QStringLiteral("I_ALR111,26,0,0"),
    QStringLiteral("A_MOD11,1,,,60"),
    QStringLiteral("a_sim112 lower case"),
};

} // namespace

class TestDebugConsole : public QObject {
    Q_OBJECT

private slots:
    void recordedLogFilterSearchAndMaxLines()
    {
        Rig rig;
        rig.receive(kRecorded);
        QCOMPARE(rig.core.debug.lineCount(), 4);
        QCOMPARE(rig.core.debug.plainText(), QStringLiteral("A_SIM111,30,10,0912345678\nI_ALR111,26,0,0\n"
                                                            "A_MOD11,1,,,60\na_sim112 lower case\n"));

        // Search steps through the occurrences, letter case ignored, then starts from the top.
        QSignalSpy found(&rig.console, &DebugConsole::found);
        rig.console.sendText = QStringLiteral("A_SIM");
        QCOMPARE(rig.console.cmdDBGSearch_Click(), qsizetype(0));
        QCOMPARE(rig.console.searchPosition(), qsizetype(1));
        const qsizetype second = rig.core.debug.plainText().indexOf(QStringLiteral("a_sim112"));
        QCOMPARE(rig.console.cmdDBGSearch_Click(), second);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(1).at(1).value<qsizetype>(), qsizetype(5));
        QCOMPARE(rig.console.cmdDBGSearch_Click(), qsizetype(-1));
        QCOMPARE(rig.console.searchPosition(), qsizetype(0));
        QCOMPARE(rig.console.searchText(), QString());
        QCOMPARE(rig.console.cmdDBGSearch_Click(), qsizetype(0));
        // A new text searches from the top.
        rig.console.sendText = QStringLiteral("mod11");
        QCOMPARE(rig.console.cmdDBGSearch_Click(), rig.core.debug.plainText().indexOf(QStringLiteral("A_MOD11")) + 2);

        // Clear Buffer empties the log and the counter; the search state stays.
        const qsizetype pos = rig.console.searchPosition();
        rig.console.cmdClearBuffer_Click();
        QCOMPARE(rig.core.debug.lineCount(), 0);
        QVERIFY(rig.core.debug.plainText().isEmpty());
        QCOMPARE(rig.console.searchPosition(), pos);
        QCOMPARE(rig.console.cmdDBGSearch_Click(), qsizetype(-1));

        // Invert with the default filter: only the filtered lines are shown.
        rig.core.debug.invertFilter = true;
        rig.receive(kRecorded);
        QCOMPARE(rig.core.debug.plainText(), QStringLiteral("I_ALR111,25,0,0\nA_CDR13,2,17\n"));
        rig.core.debug.invertFilter = false;

        // "Max lines" 3: the fourth shown line empties the log and the counter reads 1.
        rig.console.cmdClearBuffer_Click();
        rig.core.debug.maxLinesText = QStringLiteral("3");
        rig.receive(kRecorded);
        QCOMPARE(rig.core.debug.lineCount(), 1);
        QVERIFY(rig.core.debug.plainText().isEmpty());
    }

    // The log holds at most kMaxLogChars characters: a line that would pass that starts it again.
    void logIsBounded()
    {
        Rig rig;
        rig.core.debug.maxLinesText = QStringLiteral("9999");
        rig.core.debug.enableFilter = false;
        const QString line(60000, u'x');
        int clears = 0;
        connect(&rig.core.debug, &DebugLog::cleared, [&clears] { ++clears; });
        for (int i = 0; i < 80; ++i)
            rig.core.objSpool.AnalyzeCmd(line, true);
        QVERIFY(rig.core.debug.plainText().size() <= DebugLog::kMaxLogChars);
        QCOMPARE(clears, 1);
        QCOMPARE(rig.core.debug.segments().size(), std::size_t(1)); // one colour, one font: one run
        QCOMPARE(rig.core.debug.plainText().size(), rig.core.debug.lineCount() * (line.size() + 1));
    }

    void sendAndAnalyze()
    {
        Rig rig;
        FakeTransport *port = rig.serialUp();
        QVERIFY(port);

        rig.console.sendText = QStringLiteral(" R_CLK ");
        rig.console.cmdSEND_Click();
        QCOMPARE(port->written(), QByteArray(" R_CLK \r")); // as typed, not trimmed
        QCOMPARE(rig.console.sendText, QStringLiteral(" R_CLK "));

        QSignalSpy cleared(&rig.console, &DebugConsole::sendTextCleared);
        rig.console.eraseSendCommand = true;
        rig.console.sendText = QStringLiteral("R_SYS");
        rig.console.cmdSEND_Click();
        QVERIFY(rig.console.sendText.isEmpty());
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(rig.core.debug.segments().size(), std::size_t(1)); // two green lines in one run
        QCOMPARE(rig.core.debug.segments()[0].text, QStringLiteral(" R_CLK \r\nR_SYS\r\n"));
        QCOMPARE(rig.core.debug.segments()[0].colour, DebugLog::kSentColour);

        // A typed login line is sent but not echoed.
        rig.console.sendText = QStringLiteral("C_CPW1234");
        rig.console.cmdSEND_Click();
        QVERIFY(port->written().endsWith("C_CPW1234\r"));
        QVERIFY(!rig.core.debug.plainText().contains(QStringLiteral("C_CPW")));

        // Analyze: parsed and echoed as received, never sent.
        port->clearWritten();
        rig.console.sendText = QStringLiteral("A_ESN12345");
        rig.console.cmdDBGAnalyze_Click();
        QVERIFY(port->written().isEmpty());
        QCOMPARE(rig.core.debug.segments().back().colour, DebugLog::kReceivedColour);
        QCOMPARE(GatewayData.GatewayESN, QStringLiteral("12345"));
    }

    // A line holding a character the link has no byte for is refused whole with one box naming
    // them: nothing goes out (not even "?"), nothing is echoed, and the box keeps the line.
    void sendRefusesWhatTheLinkCannotCarry()
    {
        Rig rig;
        FakeTransport *port = rig.serialUp();
        QVERIFY(port);
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        rig.console.eraseSendCommand = true;
        rig.console.sendText = QStringLiteral("C_SIM111,\u20AC5\u6F22");
        rig.console.cmdSEND_Click();
        QVERIFY(port->written().isEmpty());
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("'Send CMD' holds characters that cannot be sent to the "
                                                            "gateway: \u20AC (U+20AC), \u6F22 (U+6F22).")});
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
        QCOMPARE(rig.console.sendText, QStringLiteral("C_SIM111,\u20AC5\u6F22"));
        QVERIFY(rig.core.debug.plainText().isEmpty());

        // A control character pasted into the line: the same box names it; nothing goes out.
        prompt.answer(Prompt::Ok);
        rig.console.sendText = QStringLiteral("C_SIM111,\t5");
        rig.console.cmdSEND_Click();
        QVERIFY(port->written().isEmpty());
        QCOMPARE(prompt.last().text, QStringLiteral("'Send CMD' holds characters that cannot be sent to the gateway: "
                                                    "TAB (U+0009)."));
        QVERIFY(rig.core.debug.plainText().isEmpty());
    }

    void binaryItems_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("bad");
        QTest::newRow("decimal and hexadecimal") << "65,66,0D,0A" << QByteArray("AB\r\n") << QString();
        QTest::newRow("10 is decimal") << "10" << QByteArray("\n") << QString();
        QTest::newRow("stops at an empty item") << "41,,42" << QByteArray(")") << QString();
        QTest::newRow("blanks around items") << " 65 , ff" << QByteArray("A\xff") << QString();
        QTest::newRow("hexadecimal past 255") << "100,1FF" << QByteArray() << "1FF";
        QTest::newRow("decimal past 255") << "256" << QByteArray() << "256";
        QTest::newRow("not a number") << "65,zz,66" << QByteArray() << "zz";
        QTest::newRow("negative") << "-1" << QByteArray() << "-1";
        QTest::newRow("empty line") << "" << QByteArray() << QString();
    }

    void binaryItems()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, bad);
        const DebugConsole::BinaryBytes b = DebugConsole::parseBinary(line);
        QCOMPARE(b.bytes, bytes);
        QCOMPARE(b.badItem, bad);
        QVERIFY(!b.tooMany);
    }

    void binarySend()
    {
        Rig rig;
        ScriptedPrompt prompt;

        // No serial port open: nothing is sent, and the operator is told.
        rig.console.sendText = QStringLiteral("65,66");
        prompt.answer(Prompt::Ok);
        rig.console.cmdDBGBinary_Click();
        QCOMPARE(prompt.count(), 1);

        FakeTransport *port = rig.serialUp();
        rig.console.cmdDBGBinary_Click();
        QCOMPARE(port->written(), QByteArray("AB"));
        QVERIFY(rig.core.debug.plainText().isEmpty()); // nothing echoed

        // A bad item is named and nothing goes out.
        port->clearWritten();
        rig.console.sendText = QStringLiteral("65,1FF");
        prompt.answer(Prompt::Ok);
        rig.console.cmdDBGBinary_Click();
        QVERIFY(port->written().isEmpty());
        QVERIFY(prompt.at(1).text.contains(QStringLiteral("\"1FF\"")));

        // More items than a field list holds.
        QStringList many;
        for (int i = 0; i < 60; ++i)
            many << QStringLiteral("1");
        rig.console.sendText = many.join(u',');
        prompt.answer(Prompt::Ok);
        rig.console.cmdDBGBinary_Click();
        QVERIFY(port->written().isEmpty());
        QVERIFY(prompt.allAnswered());
    }

    void saveToFile()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.core.debug.addTime = true;
        rig.receive({QStringLiteral("A_SIM111,1"), QStringLiteral("A_CLK{1}")});
        rig.core.debug.echoSent(QStringLiteral("R_CLK"), false);

        // Plain text, mixed-case extension: each line ended by CR LF, only the owner may read it.
        const QString txt = rig.home.filePath(QStringLiteral("log.TxT"));
        prompt.answerPath(txt);
        rig.console.cmdDBGSaveFile_Click();
        QFile t(txt);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("09:30:00 > A_SIM111,1\r\n09:30:00 > A_CLK{1}\r\n09:30:00 >  R_CLK\r\n"));
        QCOMPARE(t.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        // Rich text.
        const QString rtfPath = rig.home.filePath(QStringLiteral("log.rtf"));
        prompt.answerPath(rtfPath);
        rig.console.cmdDBGSaveFile_Click();
        const QByteArray rtf = rig.home.read(QStringLiteral("log.rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("A_CLK\\{1\\}\\par"));
        QVERIFY(rtf.contains("\\red255\\green255\\blue0;")); // received lines in yellow
        QVERIFY(rtf.contains("\\red0\\green255\\blue0;"));   // sent lines in green

        // An existing file and No: it stays as it was.
        rig.receive({QStringLiteral("A_SIM112,2")});
        prompt.answerPath(txt).answer(Prompt::No);
        rig.console.cmdDBGSaveFile_Click();
        QCOMPARE(prompt.at(prompt.count() - 1).defaultButton, Prompt::No);
        QVERIFY(!rig.home.read(QStringLiteral("log.TxT")).contains("A_SIM112"));
        // Yes replaces it.
        prompt.answerPath(txt).answer(Prompt::Yes);
        rig.console.cmdDBGSaveFile_Click();
        QVERIFY(rig.home.read(QStringLiteral("log.TxT")).contains("A_SIM112"));

        // A name without a known ending writes nothing, even over an existing file.
        rig.home.write(QStringLiteral("log"), "old");
        prompt.answerPath(rig.home.filePath(QStringLiteral("log"))).answer(Prompt::Yes).answer(Prompt::Ok);
        rig.console.cmdDBGSaveFile_Click();
        QCOMPARE(prompt.at(prompt.count() - 1).text, QStringLiteral("File format is not known!!"));
        QCOMPARE(rig.home.read(QStringLiteral("log")), QByteArray("old"));

        // A file that cannot be written says so and leaves the old one.
        prompt.answer(Prompt::Ok);
        QVERIFY(!rig.console.saveTo(rig.home.filePath(QStringLiteral("missing/folder/log.txt"))));
        QVERIFY(prompt.at(prompt.count() - 1).text.startsWith(QStringLiteral("Can't save the log")));

        // A name held by a FIFO: refused before any question, and left as it is.
        const QString fifo = rig.home.filePath(QStringLiteral("fifo.txt"));
        QVERIFY(makeSpecialFile(SpecialFile::Fifo, fifo));
        prompt.answerPath(fifo).answer(Prompt::Ok);
        rig.console.cmdDBGSaveFile_Click();
        QVERIFY(prompt.last().text.startsWith(QStringLiteral("Can't write to the file:\r\n") + fifo));
        QCOMPARE(fileTypeOf(fifo), FileType::Fifo);

        // A cancelled dialog does nothing.
        prompt.cancelDialog();
        rig.console.cmdDBGSaveFile_Click();
        QVERIFY(prompt.allAnswered());
    }

    void fontAndFilter()
    {
        Rig rig;
        ScriptedPrompt prompt;
        Prompt::FontChoice chosen;
        chosen.name = QStringLiteral("DejaVu Sans Mono");
        chosen.size = 10.5;
        chosen.bold = false;
        prompt.answerFont(chosen);
        rig.console.cmdDBGFont_Click();
        QCOMPARE(prompt.at(0).font.name, QStringLiteral("Courier New"));
        QCOMPARE(prompt.at(0).font.size, 11.0);
        QVERIFY(prompt.at(0).font.bold);
        QCOMPARE(DbgFontSetting.FontName, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(DbgFontSetting.FontSize, QStringLiteral("10.5"));
        QCOMPARE(DbgFontSetting.FontBold, QStringLiteral("0"));
        {
            SettingsFile s(rig.home.filePath(QStringLiteral("Setting.xml")));
            QCOMPARE(s.get(QStringLiteral("DBGFont"), QStringLiteral("FontName")), QStringLiteral("DejaVu Sans Mono"));
            QCOMPARE(s.get(QStringLiteral("DBGFont"), QStringLiteral("FontSize")), QStringLiteral("10.5"));
            QCOMPARE(s.get(QStringLiteral("DBGFont"), QStringLiteral("FontBold")), QStringLiteral("0"));
        }
        // New lines take the new font.
        rig.receive({QStringLiteral("A_SIM111")});
        QCOMPARE(rig.core.debug.segments().back().font.name, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(rig.core.debug.segments().back().font.size, 10.5);

        // A cancelled font dialog changes nothing.
        prompt.cancelDialog();
        rig.console.cmdDBGFont_Click();
        QCOMPARE(DbgFontSetting.FontName, QStringLiteral("DejaVu Sans Mono"));

        // Set Filter: the box's text is the active filter and the newest of its history.
        rig.filterBox.init(QStringLiteral("DBGFilter"));
        rig.filterBox.setText(QStringLiteral("A_SIM*"));
        rig.console.cmdDBGFilter_Click();
        QCOMPARE(rig.core.debug.filter, QStringLiteral("A_SIM*"));
        SettingsFile data(rig.home.filePath(QStringLiteral("Data.xml")));
        QCOMPARE(data.get(QStringLiteral("DBGFilter"), QStringLiteral("ip0")), QStringLiteral("A_SIM*"));
        QVERIFY(prompt.allAnswered());
    }
};

QTEST_GUILESS_MAIN(TestDebugConsole)
#include "tst_debugconsole.moc"
