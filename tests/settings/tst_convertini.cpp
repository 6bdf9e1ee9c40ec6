// ConvertINIToXML: an INI file into a settings file of its own, exact bytes.
#include "settings/cplexsets.h"
#include "xmlbytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace xmlbytes;

namespace {

// A file that can't be opened reads as empty, just like an empty one. That is why the tests for
// "nothing written" list the folder instead of calling this.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened without the Text flag, so line ends reach the disk exactly as given. The file is closed
// on return, before the converter opens it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

std::string u8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// QVERIFY returns without a value and can't be used in a function that returns one, so a missing
// object ends the program through qFatal.
std::unique_ptr<Configs::_cPlexsets> newStore()
{
    auto store = Configs::CreateObject(Configs::kProgId);
    if (!store)
        qFatal("no store object");
    return store;
}

} // namespace

class TestConvertIni : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so every conversion starts in
    // an empty folder of its own.
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
    }

    void converts_data();
    void converts();
    void missingIniWritesNothing();
    void replacesXmlAndLeavesTheObjectsFile();
    void failures_data();
    void failures();

private:
    QString path(const char *name) const { return QDir(tmp_->path()).filePath(QString::fromUtf8(name)); }
    std::unique_ptr<QTemporaryDir> tmp_;
};

void TestConvertIni::converts_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("xml");

    // The first equals sign splits the line: "Path=C:\a=b=c" gives the key Path with the value
    // C:\a=b=c. A line without one becomes a key with an empty value.
    QTest::newRow("sections, empty section, second equals sign, entry without one")
            << QByteArray("[IPConfig]\r\nIP=1.2.3.4\r\nPort=5000\r\n\r\n[Empty]\r\n[CDR]\r\nPath=C:\\a=b=c\r\nNoValue\r\n")
            << schema(section("IPConfig", key("IP", "1.2.3.4") + key("Port", "5000")) + section("Empty", "")
                      + section("CDR", key("Path", "C:\\a=b=c") + key("NoValue", "")));
    QTest::newRow("no sections") << QByteArray("a=b\n; nothing\n") << kSkeleton;
    QTest::newRow("lines before the first section") << QByteArray("x=1\n\n[S]\ny=2") << schema(section("S", key("y", "2")));
    // Blanks and tabs are trimmed around the header, the key and the value, but not inside the
    // brackets (" S ") or within a value ("two  blanks"). An empty key is kept.
    QTest::newRow("blanks around headers, keys and values")
            << QByteArray("  [ S ]  \n  key  =  two  blanks  \n\tk2\t=\tv\t\n= empty key\n")
            << schema(section(" S ", key("key", "two  blanks") + key("k2", "v") + key("", "empty key")));
    // Only a semicolon at the start of a line, after blanks at most, makes a comment. "#hash" is
    // an ordinary key, and a semicolon after a value belongs to the value.
    QTest::newRow("comments and empty lines skipped, other lines kept")
            << QByteArray("[S]\n; comment\n   ;indented comment\n\n#hash=1\nk=v ; not a comment\n")
            << schema(section("S", key("#hash", "1") + key("k", "v ; not a comment")));
    // Repeated names are not merged: three headers give three sections, and "a" stays in both the
    // first and the last.
    QTest::newRow("a section per header, also when names repeat in any case")
            << QByteArray("[S]\na=1\n[s]\nb=2\n[S]\nc=3\na=4\n")
            << schema(section("S", key("a", "1")) + section("s", key("b", "2")) + section("S", key("c", "3") + key("a", "4")));
    QTest::newRow("line ends LF, CR LF and CR") << QByteArray("[S]\ra=1\r\nb=2\nc=3")
                                                << schema(section("S", key("a", "1") + key("b", "2") + key("c", "3")));
    // A header needs "[" as its first and "]" as its last character. "[a]b" fails that and becomes
    // a key without value, while "[]" opens a section with an empty name.
    QTest::newRow("lines that are not headers")
            << QByteArray("[S]\n[x\nx]\n[a]b\n[]\nk=v\n")
            << schema(section("S", key("[x", "") + key("x]", "") + key("[a]b", "")) + section("", key("k", "v")));
    QTest::newRow("markup and quotes") << QByteArray("[a<b>]\nk&=\"v\" 'w'\n")
                                       << schema(section("a&lt;b&gt;", key("k&amp;", "\"v\" 'w'")));
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF[S]\nk=caf\xC3\xA9\n")
                                                << schema(section("S", key("k", "caf\xC3\xA9")));
    // Byte E9 followed by a blank is not valid UTF-8, so the line is read as Windows-1252, where
    // E9 is é and 80 is the euro sign.
    QTest::newRow("Windows code page") << QByteArray("[S]\nk=caf\xE9 \x80\n")
                                       << schema(section("S", key("k", "caf\xC3\xA9 \xE2\x82\xAC")));
    // One line of the other kind leaves the rest of the file as it is.
    QTest::newRow("code page decided per line")
            << QByteArray("[S\xC3\xA9]\nu=caf\xC3\xA9\nw=caf\xE9\r\nx=\xE2\x82\xAC\x80\ry=\xE2\x82\xAC")
            << schema(section("S\xC3\xA9", key("u", "caf\xC3\xA9") + key("w", "caf\xC3\xA9")
                                           + key("x", "\xC3\xA2\xE2\x80\x9A\xC2\xAC\xE2\x82\xAC")
                                           + key("y", "\xE2\x82\xAC")));

    // Far more than 1024 characters in one section: nothing is cut.
    QByteArray ini = "[Big]\n";
    QByteArray keys;
    // The 200 lines come to 4580 bytes: 10 of 20, 90 of 22 and 100 of 24. The expected keys are
    // built in the same loop, so both sides keep the same order.
    for (int i = 0; i < 200; ++i) {
        const QByteArray n = QByteArray::number(i);
        ini += "key" + n + "=value number " + n + "\n";
        keys += key("key" + n, "value number " + n);
    }
    QTest::newRow("long section") << ini << schema(section("Big", keys));
}

void TestConvertIni::converts()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, xml);
    writeBytes(path("in.ini"), ini);
    std::string iniPath = u8(path("in.ini"));
    std::string xmlPath = u8(path("out.xml"));
    // The store has no file name set: converting does not depend on the object's own settings
    // file.
    QVERIFY(newStore()->ConvertINIToXML(iniPath, xmlPath));
    QCOMPARE(iniPath, u8(path("in.ini")));
    QCOMPARE(readBytes(path("out.xml")), xml);
}

void TestConvertIni::missingIniWritesNothing()
{
    auto store = newStore();
    std::string iniPath = u8(path("none.ini"));
    std::string xmlPath = u8(path("out.xml"));
    // A missing file, or a missing folder on the way to it, is reported by returning false. Other
    // failures raise Configs::Error, see failures().
    QCOMPARE(store->ConvertINIToXML(iniPath, xmlPath), false);
    std::string noFolder = u8(path("no/such/folder.ini"));
    QCOMPARE(store->ConvertINIToXML(noFolder, xmlPath), false);
    QVERIFY(QDir(tmp_->path()).isEmpty());
}

void TestConvertIni::replacesXmlAndLeavesTheObjectsFile()
{
    const QByteArray own = schema(section("A", key("k", "v")));
    writeBytes(path("Setting.xml"), own);
    writeBytes(path("out.xml"), "old content");
    writeBytes(path("in.ini"), "[IPConfig]\nIP=10.0.0.1\n");
    auto store = newStore();
    store->FileName(u8(path("Setting.xml")));
    std::string iniPath = "  " + u8(path("in.ini")) + " "; // blanks around the INI path are ignored
    std::string xmlPath = u8(path("out.xml"));
    QVERIFY(store->ConvertINIToXML(iniPath, xmlPath));
    // Both sides are checked: the bytes of the object's file, and what the object still answers.
    // IPConfig exists only in the converted file, so the default "none" must come back.
    QCOMPARE(readBytes(path("Setting.xml")), own);
    QCOMPARE(store->GetSetting("A", "k"), std::string("v"));
    QCOMPARE(store->GetSetting("IPConfig", "IP", "none"), std::string("none"));

    // A second object reads the result through the normal interface, which shows that the
    // converted file works as a settings file.
    auto converted = newStore();
    converted->FileName(xmlPath);
    QCOMPARE(converted->GetSetting("IPConfig", "IP"), std::string("10.0.0.1"));
}

void TestConvertIni::failures_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: a folder at the INI path
    QTest::addColumn<QString>("xmlName");
    QTest::addColumn<int>("number");
    QTest::newRow("control character in a value") << QByteArray("[S]\nk=a\x01z\n") << "out.xml" << int(Configs::ErrInvalidCall);
    // The length is given because the literal would otherwise end at the NUL; the five bytes are
    // [, S, NUL, ] and the line feed.
    QTest::newRow("NUL in a section name") << QByteArray("[S\0]\n", 5) << "out.xml" << int(Configs::ErrInvalidCall);
    QTest::newRow("folder at the INI path") << QByteArray() << "out.xml" << int(Configs::ErrFileAccess);
    QTest::newRow("XML path through a file") << QByteArray("[S]\n") << "in.ini/out.xml" << int(Configs::ErrPathNotFound);
}

void TestConvertIni::failures()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, xmlName);
    QFETCH(int, number);
    // Tests for null, not for empty: only the default-constructed QByteArray asks for a folder in
    // place of the file.
    if (ini.isNull())
        QVERIFY(QDir(tmp_->path()).mkdir("in.ini"));
    else
        writeBytes(path("in.ini"), ini);
    std::string iniPath = u8(path("in.ini"));
    std::string xmlPath = u8(QDir(tmp_->path()).filePath(xmlName));
    try {
        newStore()->ConvertINIToXML(iniPath, xmlPath);
        QFAIL("no error raised");
    } catch (const Configs::Error &e) {
        QCOMPARE(e.number(), number);
        QCOMPARE(e.source(), std::string("ConvertINIToXML"));
        const std::string tail = "\r\nConvertINIToXML";
        // Some text must stand before the tail. The check also keeps the subtraction in the next
        // line from wrapping below zero for a short description.
        QVERIFY(e.description().size() > tail.size());
        QCOMPARE(e.description().substr(e.description().size() - tail.size()), tail);
    }
    // Whatever the failure, only the input may be left, be it file or folder: no output file, not
    // even a partial one.
    QCOMPARE(QDir(tmp_->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"in.ini"});
}

QTEST_GUILESS_MAIN(TestConvertIni)
#include "tst_convertini.moc"
