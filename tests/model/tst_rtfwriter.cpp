// The rich-text writer of the debug log: a small log against a golden file, and the escapes.

#include "model/rtfwriter.h"

#include <QFile>
#include <QtTest>

using namespace halvane;

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    // Three colours, two fonts, bold and not, and text that needs every kind of escape.
    void goldenFile()
    {
        const std::vector<rtf::Run> runs = {
            {QStringLiteral("R_SIM111\n"), 0x00FF00, QStringLiteral("Courier New"), 11, true},
            {QStringLiteral("A_SIM111,1,{x}\\y\n"), 0x00FFFF, QStringLiteral("Courier New"), 11, true},
            {QStringLiteral("14:05:09 >  C_SIM111,1\n"), 0x6464FF, QStringLiteral("Courier New"), 11, true},
            {QStringLiteral("SMS \u00e9t\u00e9 \u20ac\ttab\n"), 0x6464FF, QStringLiteral("DejaVu Sans Mono"), 10.5, false},
            {QString(QStringLiteral("NUL ")) + QChar(0) + QStringLiteral(" end\n"), 0x00FFFF,
             QStringLiteral("Courier New"), 11, true},
        };
        const QByteArray written = rtf::document(runs);

        QFile golden(qEnvironmentVariable("HALVANE_TEST_DATA") + QStringLiteral("/debug/log.rtf"));
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
        QCOMPARE(written, golden.readAll());
    }

    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("plain") << QStringLiteral("A_CLK01") << QByteArray("A_CLK01");
        QTest::newRow("braces and backslash") << QStringLiteral("{a}\\b") << QByteArray("\\{a\\}\\\\b");
        QTest::newRow("line end") << QStringLiteral("a\nb") << QByteArray("a\\par\r\nb");
        QTest::newRow("latin-1 above 127") << QStringLiteral("\u00ff") << QByteArray("\\u255?");
        QTest::newRow("above 32767 is negative") << QStringLiteral("\uffe0") << QByteArray("\\u-32?");
        QTest::newRow("control character") << QString(QChar(0x1b)) << QByteArray("\\'1b");
        QTest::newRow("delete") << QString(QChar(0x7f)) << QByteArray("\\'7f");
    }

    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, rtf);
        QCOMPARE(rtf::escaped(text), rtf);
    }

    // An empty log is still a file a word processor opens, and a font name cannot break the table.
    void emptyLogAndOddFontName()
    {
        const QByteArray empty = rtf::document({});
        QVERIFY(empty.startsWith("{\\rtf1"));
        QVERIFY(empty.contains("{\\f0\\fmodern Courier New;}"));
        QVERIFY(empty.endsWith("}\r\n"));

        const QByteArray odd = rtf::document({{QStringLiteral("x"), 0, QStringLiteral("A;B{C}"), 11, false}});
        QVERIFY(odd.contains("{\\f0\\fmodern AB\\{C\\};}"));
        // Every byte is 7-bit.
        for (const char c : odd)
            QVERIFY(uchar(c) < 128);
    }
};

QTEST_GUILESS_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
