// The settings store of libConfigs.so, through its public interface only: file bytes after
// sequences of operations, the failure paths, and what survives a save and a reload.
#include "settings/cplexsets.h"
#include "xmlbytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Store = std::unique_ptr<Configs::_cPlexsets>;
using namespace xmlbytes;

namespace {

// Gives a null array when the file cannot be opened. QByteArray compares null and empty as equal,
// so a comparison with its result cannot tell a missing file from an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Returns void because QVERIFY and QCOMPARE leave a failing function with a plain return. That
// return ends the helper, not the test that called it: the failure is recorded and the test runs
// on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The store takes UTF-8 in std::string. Going through QByteArray keeps the full length, embedded
// NULs included.
std::string u8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// A null object would be dereferenced by every caller, and QVERIFY cannot be used in a function
// that returns a value, so qFatal ends the whole run instead.
Store newStore()
{
    Store store = Configs::CreateObject(Configs::kClassId);
    if (!store)
        qFatal("no store object");
    return store;
}

// Setting FileName reads the file at once, or creates it, so the test must have prepared the path
// before this call. A Configs::Error goes straight through to the caller. Tests that expect one
// start from newStore() and set FileName inside their own try block.
Store openStore(const QString &path)
{
    Store store = newStore();
    store->FileName(u8(path));
    return store;
}

// The names of the files kept aside in the folder of `path`.
QStringList keptAside(const QString &path)
{
    const QFileInfo info(path);
    return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::Files,
                                               QDir::Name);
}

QStringList tempFiles(const QString &folder)
{
    // QDir::Hidden is needed because entryList otherwise leaves out names that start with a dot,
    // and a leftover of that kind would go unnoticed.
    return QDir(folder).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
}

// Runs one step of a script (fields split at "|") and describes its result:
//   S|sec|key|value   SaveSetting, saving       -> T / F
//   s|sec|key|value   SaveSetting, bSkipSave    -> T / F
//   G|sec|key[|dflt]  GetSetting                -> the text
//   D|sec|key         DeleteSetting             -> T / F
//   X|sec             DeleteSection             -> T / F
//   L|sec             GetSection into arrays holding "old" -> "<n>:<key>=<value>,..."
//   Y                 Sync                      -> -
//   =                 the file's bytes
// A raised error gives "E<number>".
QString runStep(Configs::_cPlexsets &store, const QString &path, const QString &step)
{
    // Empty parts are kept: "S|A|k|" gives four fields, the last one empty, and so saves an empty
    // value. f.value(i) gives an empty string past the end, so short steps need no size check.
    const QStringList f = step.split(QLatin1Char('|'));
    const auto tf = [](bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); };
    try {
        const QString op = f.value(0);
        if (op == QLatin1String("S") || op == QLatin1String("s"))
            return tf(store.SaveSetting(u8(f.value(1)), u8(f.value(2)), u8(f.value(3)), op == QLatin1String("s")));
        if (op == QLatin1String("G")) {
            // The number of fields decides, not their content: "G|A|k" calls without a default,
            // while "G|A|k|" would pass an empty one.
            if (f.size() < 4)
                return QString::fromStdString(store.GetSetting(u8(f.value(1)), u8(f.value(2))));
            return QString::fromStdString(store.GetSetting(u8(f.value(1)), u8(f.value(2)), u8(f.value(3))));
        }
        if (op == QLatin1String("D"))
            return tf(store.DeleteSetting(u8(f.value(1)), u8(f.value(2))));
        if (op == QLatin1String("X"))
            return tf(store.DeleteSection(u8(f.value(1))));
        if (op == QLatin1String("L")) {
            // The arrays start with one entry so that a call that leaves them alone can be seen. A
            // missing section gives "0:old=old". A section without keys gives "0:=", which means a
            // count of 0 and arrays that hold one empty string each.
            std::vector<std::string> keys {"old"};
            std::vector<std::string> values {"old"};
            const short n = store.GetSection(u8(f.value(1)), keys, values);
            // The loop below takes its bound from keys and indexes values with it, so unequal
            // sizes have to be caught first.
            if (keys.size() != values.size())
                return QStringLiteral("arrays of different sizes");
            QStringList pairs;
            for (size_t i = 0; i < keys.size(); ++i)
                pairs << QString::fromStdString(keys[i]) + QLatin1Char('=') + QString::fromStdString(values[i]);
            return QString::number(n) + QLatin1Char(':') + pairs.join(QLatin1Char(','));
        }
        if (op == QLatin1String("Y")) {
            store.Sync();
            return QStringLiteral("-");
        }
        // Reads the disk and not the store, so a script can show that memory and file differ
        // between two steps.
        if (op == QLatin1String("="))
            return QString::fromUtf8(readBytes(path));
        // A mistyped step ends up in the result text and fails the comparison instead of being
        // passed over.
        return QStringLiteral("bad step ") + step;
    } catch (const Configs::Error &e) {
        // Only the store's own error type becomes text; another exception would leave the function
        // and the test.
        return QStringLiteral("E%1").arg(e.number());
    }
}

// Serves both as input and as expected output: it is byte for byte what the store writes after k=v
// is saved in section A of a fresh skeleton. A blank or line break added here would break the
// comparisons.
const QByteArray kOneKey =
        "<INISCHEMA><SECTIONLIST><SECTION><NAME>A</NAME><KEYLIST><KEY><NAME>k</NAME><VALUE>v</VALUE></KEY>"
        "</KEYLIST></SECTION></SECTIONLIST></INISCHEMA>";

} // namespace

// Qt Test runs init() before every test function and every data row, so rows never see each
// other's files. A test named x takes its rows from x_data().
class TestCPlexsets : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir, which removes that folder
        // with whatever the last test left in it.
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
    }

    void sequences_data();
    void sequences();
    void valuesSurviveReload_data();
    void valuesSurviveReload();
    void refusesCharactersXmlCannotHold_data();
    void refusesCharactersXmlCannotHold();
    void withoutFileName();
    void errorsNameTheMember();
    void skeletonCannotBeWritten();
    void missingFolderThenSync();
    void folderAtThePathIsNeverReplaced();
    void unreadableFileIsNeverReplaced();
    void damagedFileIsKeptAside_data();
    void damagedFileIsKeptAside();
    void damagedFilesNeverReplaceEarlierOnes();
    void failedSaveKeepsOldFileAndChange();
    void rebindingAndReleaseWriteNothing();
    void saveKeepsModeAndFollowsLink();
    void factory_data();
    void factory();

private:
    // Gives a path and creates nothing, so a test is free to leave it missing or to put a file, a
    // folder or a link there.
    QString file() const { return dir().filePath(QStringLiteral("Setting.xml")); }
    QDir dir() const { return QDir(tmp_->path()); }
    std::unique_ptr<QTemporaryDir> tmp_; // a fresh folder for every test
};

// Each row is one script for runStep(). The step results are joined with ";" in the results
// column, so an empty text shows as nothing between two separators or at the end.
void TestCPlexsets::sequences_data()
{
    QTest::addColumn<QByteArray>("initial"); // a null array: no file
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("results");
    // A null array here means that the final bytes are not compared.
    QTest::addColumn<QByteArray>("file");

    // The second read has no default and gives an empty text, hence the trailing ";". Nothing is
    // saved by these steps: opening alone creates the file.
    QTest::newRow("missing file gets the skeleton")
            << QByteArray() << QStringList {"G|IPConfig|IP|127.0.0.1", "G|IPConfig|IP"} << "127.0.0.1;" << kSkeleton;
    // QByteArray("") is empty but not null, so a file of zero bytes is really created. It counts
    // as missing, not as damaged, unlike the file of blanks in damagedFileIsKeptAside_data().
    QTest::newRow("empty file gets the skeleton") << QByteArray("") << QStringList {} << "" << kSkeleton;
    // SaveSetting tells whether the key was there before, not whether the save worked: F for the
    // new key, T for the update.
    QTest::newRow("new key, then update")
            << QByteArray() << QStringList {"S|IPConfig|IP|1.2.3.4", "S|IPConfig|IP|5.6.7.8", "G|IPConfig|IP|x"}
            << "F;T;5.6.7.8" << schema(section("IPConfig", key("IP", "5.6.7.8")));
    // New sections and keys go to the end and are not sorted: B stays before A, and k2 joins the
    // existing B.
    QTest::newRow("creation order")
            << QByteArray() << QStringList {"S|B|k1|1", "S|A|k|2", "S|B|k2|3"} << "F;F;F"
            << schema(section("B", key("k1", "1") + key("k2", "3")) + section("A", key("k", "2")));
    // A default stands in for a missing key only. Both reads give an empty text although "dflt"
    // was passed.
    QTest::newRow("empty value is not the default")
            << QByteArray() << QStringList {"S|A|k|", "G|A|k|dflt", "S|A|j|x", "S|A|j|", "G|A|j|dflt"}
            << "F;;F;T;" << schema(section("A", key("k", "") + key("j", "")));
    // The line breaks in the input are the probe: a save would write the compact form and lose
    // them, so equal bytes prove that no write took place.
    QTest::newRow("delete of a missing key writes nothing")
            << QByteArray("<INISCHEMA>\n<SECTIONLIST/>\n</INISCHEMA>") << QStringList {"D|A|k", "X|A"} << "F;F"
            << QByteArray("<INISCHEMA>\n<SECTIONLIST/>\n</INISCHEMA>");
    // The section outlives its last key: L gives "0:=", where a section that was gone would leave
    // "old" in the arrays.
    QTest::newRow("delete of a key keeps the key list")
            << kOneKey << QStringList {"D|A|k", "G|A|k|d", "L|A"} << "T;d;0:=" << schema(section("A", ""));
    QTest::newRow("GetSection")
            << schema(section("A", key("a", "1") + key("b", "") + key("c", "3")) + section("E", ""))
            << QStringList {"L|A", "L|E", "L|missing", "L|a"} << "3:a=1,b=,c=3;0:=;0:old=old;0:old=old"
            << schema(section("A", key("a", "1") + key("b", "") + key("c", "3")) + section("E", ""));
    // Three KEY elements give a count of 2. The one without a NAME is left out, and the one
    // without a VALUE is listed with an empty text.
    QTest::newRow("GetSection skips keys without a name")
            << schema(section("A", "<KEY><VALUE>x</VALUE></KEY>" + key("b", "2") + "<KEY><NAME>c</NAME></KEY>"))
            << QStringList {"L|A"} << "2:b=2,c=" << QByteArray();
    // With the first A gone, the read reaches the second one and gives 2.
    QTest::newRow("DeleteSection removes the first match only")
            << schema(section("A", key("k", "1")) + section("A", key("k", "2")))
            << QStringList {"X|A", "G|A|k", "X|nope"} << "T;2;F" << schema(section("A", key("k", "2")));
    QTest::newRow("case and blanks count")
            << QByteArray() << QStringList {"S|a|K|1", "S|A|k|2", "S| A|k|3", "G|a|k|d", "G|A |k|d", "G|A|k"}
            << "F;F;F;d;d;2" << schema(section("a", key("K", "1")) + section("A", key("k", "2")) + section(" A", key("k", "3")));
    // Only &, < and > are replaced by references in the file; both kinds of quote are written as
    // they are.
    QTest::newRow("markup is escaped")
            << QByteArray() << QStringList {"S|<s>|&k|a<b>&\"'", "G|<s>|&k"} << "F;a<b>&\"'"
            << schema(section("&lt;s&gt;", key("&amp;k", "a&lt;b&gt;&amp;\"'")));
    // The first "=" still shows the skeleton while G already reads v from memory. The file changes
    // when Y runs.
    QTest::newRow("skipped save waits for Sync")
            << QByteArray() << QStringList {"s|A|k|v", "=", "G|A|k", "Y", "="}
            << "F;" + QString::fromUtf8(kSkeleton) + ";v;-;" + QString::fromUtf8(kOneKey) << kOneKey;
    // S changes the first k from 1 to 9 and D removes that same element, which uncovers the second
    // k with 2. The second section A is never reached.
    QTest::newRow("first match wins")
            << schema(section("A", key("k", "1") + key("k", "2")) + section("A", key("k", "3")))
            << QStringList {"G|A|k", "S|A|k|9", "D|A|k", "G|A|k"} << "1;T;T;2"
            << schema(section("A", key("k", "2")) + section("A", key("k", "3")));
    // An element matches if one of its NAMEs fits, and its first VALUE is the answer. So A finds
    // the section by its second name, and y finds the first KEY and gives 1. D removes that whole
    // KEY, after which y gives 3.
    QTest::newRow("elements with several names and values")
            << schema("<SECTION><NAME>B</NAME><NAME>A</NAME><KEYLIST>"
                      "<KEY><NAME>x</NAME><VALUE>1</VALUE><NAME>y</NAME><VALUE>2</VALUE></KEY>"
                      "<KEY><NAME>y</NAME><VALUE>3</VALUE></KEY></KEYLIST></SECTION>")
            << QStringList {"G|A|y", "G|B|x", "G|A|z|d", "G|C|x|d", "D|A|y", "G|B|y"} << "1;1;d;d;T;3" << QByteArray();
    QTest::newRow("layout and declaration read, written compact")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<INISCHEMA>\r\n  <SECTIONLIST>\r\n"
                          "    <SECTION>\r\n      <NAME>A</NAME>\r\n      <KEYLIST>\r\n      </KEYLIST>\r\n"
                          "    </SECTION>\r\n  </SECTIONLIST>\r\n</INISCHEMA>\r\n")
            << QStringList {"S|A|k|v"} << "F" << kOneKey;
    // Sections are found although ROOT and X stand where other names are usual, and their keys can
    // be changed or added. A new section has no place to go: the save raises 440, and the read
    // that follows shows that B was not half added.
    QTest::newRow("root other than INISCHEMA")
            << QByteArray("<ROOT><X>" + section("A", key("k", "v")) + "</X></ROOT>")
            << QStringList {"G|A|k|d", "S|A|k|w", "S|A|n|x", "S|B|k|v", "G|B|k|d"} << "v;T;F;E440;d"
            << QByteArray("<ROOT><X>" + section("A", key("k", "w") + key("n", "x")) + "</X></ROOT>");
    // SaveSetting does not add a key list to the section it finds. It appends a second section A,
    // and later reads pass over the first one to reach it.
    QTest::newRow("section without a key list")
            << schema("<SECTION><NAME>A</NAME></SECTION>") << QStringList {"S|A|k|v", "G|A|k", "L|A"} << "F;v;1:k=v"
            << schema("<SECTION><NAME>A</NAME></SECTION>" + section("A", key("k", "v")));
    // Names are matched as plain text. The one with quotes finds neither x nor its value before it
    // is saved itself, "*" stands for no other name, and deleting from the quoted section leaves x
    // with "plain".
    QTest::newRow("quotes, brackets, injection-like names")
            << schema(section("x", key("k", "plain")))
            << QStringList {"G|x' or '1'='1|k|d", "S|x' or '1'='1|k|inj", "S|a\"b|k|dq", "S|]|k|br", "S|a]b[c|k'|q",
                            "G|x|k", "G|x' or '1'='1|k|d", "G|a\"b|k|d", "G|]|k|d", "G|a]b[c|k'|d", "G|a]b[c|k|d",
                            "G|*|k|d", "D|x' or '1'='1|k", "G|x|k"}
            << "d;F;F;F;F;plain;inj;dq;br;q;d;d;T;plain"
            << schema(section("x", key("k", "plain")) + section("x' or '1'='1", "") + section("a\"b", key("k", "dq"))
                      + section("]", key("k", "br")) + section("a]b[c", key("k'", "q")));
    // The section is looked up by its text, A&B, while the CDATA form and the comment come back
    // unchanged in the saved file.
    QTest::newRow("comments and CDATA are kept")
            << schema("<!--note-->" + section("<![CDATA[A&B]]>", key("k", "v")))
            << QStringList {"G|A&B|k", "S|A&B|k|w"} << "v;T" << schema("<!--note-->" + section("<![CDATA[A&B]]>", key("k", "w")));
    // The byte order mark, the declaration, the document type and the line breaks around the root
    // are gone after the save. The comments and the processing instruction stay in their places.
    QTest::newRow("comments, instructions and blanks around the root are kept or dropped, never refused")
            << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE INISCHEMA>\n<!--head-->" + kOneKey
                          + "\n<!--tail--><?pi x?>\n")
            << QStringList {"G|A|k", "S|A|k|w"} << "v;T"
            << QByteArray("<!--head-->" + schema(section("A", key("k", "w"))) + "<!--tail--><?pi x?>");
    // The size is given because the literal holds NULs, at which a plain conversion would stop: 2
    // bytes of mark and 7 characters of 2 bytes make 16. Sync writes although no setting changed,
    // and the result is UTF-8 without a mark.
    QTest::newRow("UTF-16 file")
            << QByteArray("\xFF\xFE<\0A\0>\0<\0/\0A\0>\0", 16) << QStringList {"Y"} << "-" << QByteArray("<A/>");
    // References are resolved on reading, and only what needs one is written as one again: < and
    // CR are, while A, B and the apostrophe come back as plain characters.
    QTest::newRow("references in the file")
            << schema(section("A", key("k", "&#65;&#x42;&lt;&#13;&apos;") + key("j", "x")))
            << QStringList {"G|A|k", "S|A|j|y"} << "AB<\r';T" << schema(section("A", key("k", "AB&lt;&#13;'") + key("j", "y")));
}

// Plays one row against a single store object, so what one step leaves in memory is there for the
// next.
void TestCPlexsets::sequences()
{
    QFETCH(QByteArray, initial);
    QFETCH(QStringList, steps);
    QFETCH(QString, results);
    QFETCH(QByteArray, file);

    // The bytes must be in place before openStore(), which reads them. The local variable file
    // hides the member function of that name, hence this->file().
    if (!initial.isNull())
        writeBytes(this->file(), initial);
    Store store = openStore(this->file());
    QStringList got;
    for (const QString &step : steps)
        got << runStep(*store, this->file(), step);
    QCOMPARE(got.join(QLatin1Char(';')), results);
    if (!file.isNull())
        QCOMPARE(readBytes(this->file()), file);
    // Holds for every row: input the store would set aside as damaged belongs in
    // damagedFileIsKeptAside_data(), and no save may leave its temporary file behind.
    QVERIFY(keptAside(this->file()).isEmpty());
    QVERIFY(tempFiles(dir().path()).isEmpty());
}

void TestCPlexsets::valuesSurviveReload_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("leading blanks") << "  lead";
    QTest::newRow("trailing blanks") << "trail  ";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("one tab") << "\t";
    QTest::newRow("LF") << "a\nb";
    QTest::newRow("CR LF") << "a\r\nb";
    QTest::newRow("lone CR") << "\r";
    QTest::newRow("mixed white space") << " \t\r\n ";
    // Covers a character that takes four bytes in UTF-8 and U+FFFD, which is ordinary text to the
    // store, while U+FFFE is refused further down.
    QTest::newRow("non-ASCII") << QString::fromUtf8("äöü € \xF0\x9F\x98\x80 \xEF\xBF\xBD");
}

// One text serves as section, key and value, so the reload has to restore the names as exactly as
// the value.
void TestCPlexsets::valuesSurviveReload()
{
    QFETCH(QString, text);
    {
        Store store = openStore(file());
        // False because the key is new. The block then releases the first store, so what follows
        // can come from the file alone.
        QCOMPARE(store->SaveSetting(u8(text), u8(text), u8(text)), false);
    }
    const QByteArray bytes = readBytes(file());
    QVERIFY(!bytes.contains('\r')); // CR is written as a reference so that readers keep it
    Store again = openStore(file());
    // A name changed on its way through the file would not be found, and "default" would come
    // back.
    QCOMPARE(QString::fromStdString(again->GetSetting(u8(text), u8(text), "default")), text);
    // True proves that the existing key was found. An altered name would give false and add a
    // second entry, which the comparison of the bytes would show as well.
    QCOMPARE(again->SaveSetting(u8(text), u8(text), u8(text)), true);
    QCOMPARE(readBytes(file()), bytes);
}

// The texts are byte arrays because a QString could not carry malformed UTF-8 to the store
// unchanged.
void TestCPlexsets::refusesCharactersXmlCannotHold_data()
{
    QTest::addColumn<int>("argument"); // 0 section, 1 key, 2 value
    QTest::addColumn<QByteArray>("text");
    // The size of 3 keeps the NUL and the b after it in the array.
    QTest::newRow("NUL in value") << 2 << QByteArray("a\0b", 3);
    QTest::newRow("control in value") << 2 << QByteArray("a\x01");
    QTest::newRow("ESC in key") << 1 << QByteArray("\x1b[0m");
    QTest::newRow("form feed in section") << 0 << QByteArray("\x0c");
    QTest::newRow("invalid UTF-8") << 2 << QByteArray("\xff");
    // These two bytes are a longer spelling of the slash, which UTF-8 allows as a single byte
    // only.
    QTest::newRow("overlong UTF-8") << 2 << QByteArray("\xc0\xaf");
    // The first two bytes of a sequence of three.
    QTest::newRow("cut UTF-8") << 1 << QByteArray("\xe2\x82");
    // The three bytes would stand for U+D800, half of a UTF-16 pair and not a character by itself.
    QTest::newRow("lone surrogate") << 2 << QByteArray("\xed\xa0\x80");
    QTest::newRow("U+FFFE") << 2 << QByteArray("\xef\xbf\xbe");
    QTest::newRow("U+FFFF") << 0 << QByteArray("\xef\xbf\xbf");
}

void TestCPlexsets::refusesCharactersXmlCannotHold()
{
    QFETCH(int, argument);
    QFETCH(QByteArray, text);
    writeBytes(file(), kOneKey);
    Store store = openStore(file());
    // Starts as a call that would succeed and replaces one argument, so a refusal can only come
    // from that one.
    std::string args[3] = {"A", "k", "ok"};
    args[argument] = text.toStdString();
    try {
        store->SaveSetting(args[0], args[1], args[2]);
        // QFAIL returns from the function and throws nothing, so the handler below does not
        // swallow it.
        QFAIL("no error raised");
    } catch (const Configs::Error &e) {
        QCOMPARE(e.number(), int(Configs::ErrInvalidCall));
        QCOMPARE(e.source(), std::string("SaveSetting"));
    }
    QCOMPARE(readBytes(file()), kOneKey);
    store->Sync(); // nothing was changed in memory either
    QCOMPARE(readBytes(file()), kOneKey);
}

// A store that was never given a path does nothing and raises nothing, unlike one whose path could
// not be opened, which raises ErrObjectNotSet.
void TestCPlexsets::withoutFileName()
{
    Store store = newStore();
    QCOMPARE(store->FileName(), std::string());
    // Without a path even the default is not used: the answer is empty.
    QCOMPARE(store->GetSetting("A", "k", "default"), std::string());
    std::vector<std::string> keys {"x", "y"};
    // Two keys against one value: arrays of different sizes must come back untouched too.
    std::vector<std::string> values {"z"};
    QCOMPARE(store->GetSection("A", keys, values), short(0));
    QCOMPARE(keys, (std::vector<std::string> {"x", "y"}));
    QCOMPARE(values, std::vector<std::string> {"z"});
    QCOMPARE(store->SaveSetting("A", "k", "v"), false);
    QCOMPARE(store->DeleteSetting("A", "k"), false);
    QCOMPARE(store->DeleteSection("A"), false);
    store->Sync();
    QVERIFY(dir().isEmpty());
}

// Shows two forms of the description: FileName gives the bare text, while GetSetting adds a line
// break and its own name. In both cases source() holds the member.
void TestCPlexsets::errorsNameTheMember()
{
    // A path through a regular file: the skeleton cannot be written.
    writeBytes(dir().filePath("plain"), "x");
    const QString path = dir().filePath("plain/Setting.xml");
    Store store = newStore();
    try {
        store->FileName(u8(path));
        QFAIL("no error raised");
    } catch (const Configs::Error &e) {
        QCOMPARE(e.number(), int(Configs::ErrPathNotFound));
        QCOMPARE(e.source(), std::string("FileName"));
        QVERIFY(e.description().find("\r\n") == std::string::npos);
        QCOMPARE(std::string(e.what()), e.description());
    }
    // The path stays set after the failure, and a later Sync writes to it.
    QCOMPARE(store->FileName(), u8(path));
    try {
        store->GetSetting("A", "k", "d");
        QFAIL("no error raised");
    } catch (const Configs::Error &e) {
        QCOMPARE(e.number(), int(Configs::ErrObjectNotSet));
        QCOMPARE(e.source(), std::string("GetSetting"));
        const std::string &d = e.description();
        // 12 is the two bytes of the line break plus the ten letters of GetSetting. The size test
        // comes first because the subtraction is unsigned and would wrap on a shorter text.
        QVERIFY(d.size() > 12 && d.compare(d.size() - 12, 12, "\r\nGetSetting") == 0);
        QVERIFY(d.find("Object variable or With block variable not set") == 0);
    }
}

// After a failed first write the object has no root, and the five setting calls all raise 91,
// saves and deletes included.
void TestCPlexsets::skeletonCannotBeWritten()
{
    writeBytes(dir().filePath("plain"), "x");
    Store store = newStore();
    QVERIFY_THROWS_EXCEPTION(Configs::Error, store->FileName(u8(dir().filePath("plain/Setting.xml"))));
    // The empty path is fine here, as runStep() uses it for the "=" step alone.
    QCOMPARE(runStep(*store, QString(), "G|A|k|d"), QString("E91"));
    QCOMPARE(runStep(*store, QString(), "S|A|k|v"), QString("E91"));
    QCOMPARE(runStep(*store, QString(), "D|A|k"), QString("E91"));
    QCOMPARE(runStep(*store, QString(), "X|A"), QString("E91"));
    QCOMPARE(runStep(*store, QString(), "L|A"), QString("E91"));
    // Sync still tries to write the skeleton it holds, and says why it cannot.
    try {
        store->Sync();
        QFAIL("no error raised");
    } catch (const Configs::Error &e) {
        QCOMPARE(e.number(), int(Configs::ErrPathNotFound));
        QCOMPARE(e.source(), std::string("Sync"));
    }
    QCOMPARE(readBytes(dir().filePath("plain")), QByteArray("x"));
}

// The document held since the failed opening can be written once the folder exists. No second
// FileName call is needed for that, but reading settings again would take one.
void TestCPlexsets::missingFolderThenSync()
{
    const QString path = dir().filePath("later/Setting.xml");
    Store store = newStore();
    try {
        store->FileName(u8(path));
        QFAIL("no error raised");
    } catch (const Configs::Error &e) {
        QCOMPARE(e.number(), int(Configs::ErrPathNotFound));
    }
    QVERIFY(dir().mkdir("later"));
    store->Sync();
    QCOMPARE(readBytes(path), kSkeleton);
    QCOMPARE(runStep(*store, path, "G|A|k|d"), QString("E91")); // the object stays without a root
}

void TestCPlexsets::folderAtThePathIsNeverReplaced()
{
    // The inner folder gives the path some content whose loss could be noticed.
    QVERIFY(dir().mkpath("Setting.xml/inner"));
    Store store = newStore();
    try {
        store->FileName(u8(file()));
        QFAIL("no error raised");
    } catch (const Configs::Error &e) {
        // A folder in the way is a file access error, not a missing path, and it leaves no
        // skeleton in memory. That is why the Sync below stays quiet where
        // skeletonCannotBeWritten() gets an error.
        QCOMPARE(e.number(), int(Configs::ErrFileAccess));
        QCOMPARE(e.source(), std::string("FileName"));
    }
    QCOMPARE(runStep(*store, file(), "S|A|k|v"), QString("E91"));
    QCOMPARE(runStep(*store, file(), "G|A|k|d"), QString("E91"));
    store->Sync(); // no document: nothing to write
    QVERIFY(QFileInfo(file()).isDir());
    QVERIFY(QFileInfo::exists(dir().filePath("Setting.xml/inner")));
    QVERIFY(keptAside(file()).isEmpty());
}

void TestCPlexsets::unreadableFileIsNeverReplaced()
{
    // These bytes would be set aside as damaged if they could be read. A refused read must not be
    // taken for damage.
    writeBytes(file(), "<broken");
    QVERIFY(::chmod(QFile::encodeName(file()).constData(), 0) == 0);
    // Root reads any file: open it as an unprivileged user instead.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && ::seteuid(65534) != 0)
        QSKIP("cannot drop privileges to make the file unreadable");
    Store store = newStore();
    // The number is checked after the user has been restored. A QCOMPARE that failed before that
    // would return at once and leave the remaining tests running as the other user.
    int number = 0;
    try {
        store->FileName(u8(file()));
    } catch (const Configs::Error &e) {
        number = e.number();
    }
    // Has to come before the chmod below, which needs the owner of the file or root.
    if (asRoot)
        QVERIFY(::seteuid(0) == 0);
    QCOMPARE(number, int(Configs::ErrPermissionDenied));
    store->Sync();
    QCOMPARE(runStep(*store, file(), "S|A|k|v"), QString("E91"));
    QVERIFY(::chmod(QFile::encodeName(file()).constData(), 0644) == 0);
    QCOMPARE(readBytes(file()), QByteArray("<broken"));
    QVERIFY(keptAside(file()).isEmpty());
}

// None of these inputs may be repaired or read in part: the test expects each one to be set aside
// whole.
void TestCPlexsets::damagedFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The last two closing tags take 14 + 12 = 26 bytes, so cutting 30 also removes the end of the
    // section's closing tag and leaves "</SECT".
    QTest::newRow("truncated") << QByteArray(kOneKey.left(kOneKey.size() - 30));
    QTest::newRow("root element cut") << QByteArray("<INISCHEMA><SECTIONLIST/>");
    QTest::newRow("not XML") << QByteArray("[IPConfig]\nIP=1.2.3.4\n");
    // Blanks are content, so this file is kept, while one of zero bytes is simply filled with the
    // skeleton.
    QTest::newRow("blanks only") << QByteArray(" \r\n");
    QTest::newRow("comment only") << QByteArray("<!-- nothing -->");
    QTest::newRow("two roots") << QByteArray("<A/><B/>");
    QTest::newRow("NUL reference") << QByteArray("<A>&#0;x</A>");
    QTest::newRow("control reference") << QByteArray("<A>&#x1;</A>");
    QTest::newRow("raw control character") << QByteArray("<A>\x02</A>");
    QTest::newRow("invalid UTF-8") << QByteArray("<A>\xff</A>");
    QTest::newRow("undefined entity") << QByteArray("<A>&nbsp;</A>");
    QTest::newRow("bare ampersand") << QByteArray("<A>R&D</A>");
    // Text outside the root element would be dropped by the next save.
    QTest::newRow("text after the root") << QByteArray("<A/>?>");
    QTest::newRow("text before the root") << QByteArray("junk<A/>");
    QTest::newRow("text after the root and a line break") << QByteArray(kOneKey + "\r\nleft over\r\n");
    QTest::newRow("reference after the root") << QByteArray("<A/>&amp;");
    // The sizes in this row and the next two keep the NULs in the data. A reader that stopped at
    // the first NUL would see a complete document and lose the rest with the next save.
    QTest::newRow("NUL after the root") << QByteArray("<A/>\0", 5);
    QTest::newRow("element after a NUL") << QByteArray("<A/>\0<B/>", 9);
    QTest::newRow("NUL in UTF-16 after the root") << QByteArray("\xFF\xFE<\0A\0/\0>\0\0\0x\0", 14);
    QTest::newRow("declaration after the root") << QByteArray("<A/><?xml version=\"1.0\"?>");
    QTest::newRow("second declaration") << QByteArray("<?xml version=\"1.0\"?><?xml version=\"1.0\"?><A/>");
    QTest::newRow("document type after the root") << QByteArray("<A/><!DOCTYPE A>");
}

// Follows the whole recovery: the old bytes go unchanged to one new file, the skeleton takes their
// place, and the store works on as if it had started without a file.
void TestCPlexsets::damagedFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    writeBytes(file(), bytes);
    Store store = openStore(file());
    QCOMPARE(readBytes(file()), kSkeleton);
    const QStringList aside = keptAside(file());
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readBytes(dir().filePath(aside.first())), bytes);
    QCOMPARE(store->SaveSetting("A", "k", "v"), false);
    QCOMPARE(readBytes(file()), kOneKey);
}

// The rounds follow each other within moments, so the names of the kept files must differ even
// then.
void TestCPlexsets::damagedFilesNeverReplaceEarlierOnes()
{
    for (int i = 0; i < 3; ++i) {
        writeBytes(file(), "<damaged " + QByteArray::number(i));
        // The returned store is released at the end of the statement, before the next round writes
        // to the path.
        openStore(file());
    }
    const QStringList aside = keptAside(file());
    QCOMPARE(aside.size(), 3);
    // A set, because the order of the file names need not be the order of the rounds.
    QSet<QByteArray> contents;
    for (const QString &name : aside)
        contents.insert(readBytes(dir().filePath(name)));
    QCOMPARE(contents, (QSet<QByteArray> {"<damaged 0", "<damaged 1", "<damaged 2"}));
}

void TestCPlexsets::failedSaveKeepsOldFileAndChange()
{
    // A file size limit makes the write of the temporary file fail, for root as well.
    writeBytes(file(), kOneKey);
    // Opened before the limit is set, so only the save runs into it.
    Store store = openStore(file());
    struct rlimit saved {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Once ignored, the
    // write fails with an error the store can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // Lowers the soft limit only, so it can be raised again without privileges. 16 bytes are far
    // fewer than the document needs.
    tight.rlim_cur = 16;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &tight) == 0);
    // Results are stored and compared after the limit and the handler are back. A check that
    // failed earlier would return and leave the limit in force for the following tests.
    int number = 0;
    std::string source;
    try {
        store->SaveSetting("A", "k", "changed");
    } catch (const Configs::Error &e) {
        number = e.number();
        source = e.source();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(number, int(Configs::ErrFileAccess));
    QCOMPARE(source, std::string("SaveSetting"));
    QCOMPARE(readBytes(file()), kOneKey);
    QVERIFY(tempFiles(dir().path()).isEmpty());
    // The change outlives the failed save in memory, and the Sync below brings it to the file.
    QCOMPARE(store->GetSetting("A", "k"), std::string("changed"));
    store->Sync();
    QCOMPARE(readBytes(file()), schema(section("A", key("k", "changed"))));
}

void TestCPlexsets::rebindingAndReleaseWriteNothing()
{
    writeBytes(file(), kOneKey);
    {
        Store store = openStore(file());
        // True because k is in the file, although nothing is written; n further down is new and
        // gives false.
        QCOMPARE(store->SaveSetting("A", "k", "memory only", true), true);
        store->FileName(u8(file())); // discards the unsaved change
        QCOMPARE(store->GetSetting("A", "k"), std::string("v"));
        QCOMPARE(store->SaveSetting("A", "n", "x", true), false);
    } // released: nothing written
    QCOMPARE(readBytes(file()), kOneKey);
}

void TestCPlexsets::saveKeepsModeAndFollowsLink()
{
    const QString real = dir().filePath("real.xml");
    writeBytes(real, kOneKey);
    // A mode narrower than usual, so a file newly made with default rights in its place would be
    // noticed.
    QVERIFY(::chmod(QFile::encodeName(real).constData(), 0600) == 0);
    QVERIFY(QFile::link(real, file()));
    Store store = openStore(file());
    QCOMPARE(store->SaveSetting("A", "k", "w"), true);
    // Putting a new file at the link's own path would turn the link into a regular file and leave
    // real.xml with the old value.
    QVERIFY(QFileInfo(file()).isSymLink());
    QCOMPARE(readBytes(real), schema(section("A", key("k", "w"))));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(real).constData(), &st) == 0);
    // st_mode also holds the file type; the mask leaves the permission bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

// Letter case does not matter in either kind of id, but the rest must fit exactly: no missing
// braces, no blank, no suffix.
void TestCPlexsets::factory_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("known");
    QTest::newRow("class id") << Configs::kClassId << true;
    QTest::newRow("class id, lower case") << QString(Configs::kClassId).toLower() << true;
    QTest::newRow("prog id") << "Plexset10.cPlexsets" << true;
    QTest::newRow("prog id, other case") << "PLEXSET10.cplexsets" << true;
    // Skips the first character and takes the next 36, which drops the brace at each end.
    QTest::newRow("class id without braces") << QString(Configs::kClassId).mid(1, 36) << false;
    QTest::newRow("interface id") << Configs::kInterfaceId << false;
    QTest::newRow("type library id") << Configs::kTypeLibId << false;
    QTest::newRow("prog id with a blank") << " Plexset10.cPlexsets" << false;
    QTest::newRow("other prog id") << "Plexset10.cPlexsets.1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCPlexsets::factory()
{
    QFETCH(QString, id);
    QFETCH(bool, known);
    // An unknown id gives a null pointer and no error. A created object is released again within
    // this statement.
    QCOMPARE(Configs::CreateObject(u8(id)) != nullptr, known);
    QCOMPARE(std::string(Configs::Version()), std::string("1.0.0.2"));
}

// Starts a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCPlexsets)
#include "tst_cplexsets.moc"
