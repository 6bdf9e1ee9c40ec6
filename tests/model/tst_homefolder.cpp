/*
 * Checks how the program's home folder is chosen, created and used to resolve file paths. The
 * choice depends on process-wide state, an override and three environment variables, so init()
 * saves the variables and cleanup() restores them and drops the override around each test and
 * table row. The folders used all lie below one temporary root, and the tables write "@" for a
 * path that is known only at run time. The path table covers both spellings accepted below the
 * home folder and paths that must be refused because they would leave it.
 */
#include "model/homefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace halvane;

class TestHomeFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folderRule_data();
    void folderRule();
    void dataFolderIsCreated();
    void resolve_data();
    void resolve();

private:
    // Lives as long as the test object, so folders made by one test are still there in the next.
    // That is why the tests use different names below it, such as "fresh", "other" and "home".
    QTemporaryDir m_root;
    QByteArray m_savedHome, m_savedHalvane, m_savedXdg;
    // qgetenv() gives an empty value both for an unset and for an empty variable; these flags keep
    // the two apart so that cleanup() can restore the right one.
    bool m_hadHalvane = false, m_hadXdg = false;
};

void TestHomeFolder::init()
{
    QVERIFY(m_root.isValid());
    m_savedHome = qgetenv("HOME");
    m_hadHalvane = qEnvironmentVariableIsSet("HALVANE_HOME");
    m_savedHalvane = qgetenv("HALVANE_HOME");
    m_hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    m_savedXdg = qgetenv("XDG_DATA_HOME");
}

void TestHomeFolder::cleanup()
{
    // An override left in place would win over the variables in the next row and hide what that
    // row tests.
    home::setOverride(QString());
    qputenv("HOME", m_savedHome);
    if (m_hadHalvane)
        qputenv("HALVANE_HOME", m_savedHalvane);
    else
        qunsetenv("HALVANE_HOME");
    if (m_hadXdg)
        qputenv("XDG_DATA_HOME", m_savedXdg);
    else
        qunsetenv("XDG_DATA_HOME");
}

// Paths in the table are below the temporary root "@"; an empty variable is set but empty,
// "-" leaves it unset.
void TestHomeFolder::folderRule_data()
{
    QTest::addColumn<QString>("overridePath");
    QTest::addColumn<QString>("halvaneHome");
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default") << "" << "-" << "-" << "@/user/.local/share/halvane";
    QTest::newRow("empty variables") << "" << "" << "" << "@/user/.local/share/halvane";
    QTest::newRow("xdg") << "" << "-" << "@/xdg" << "@/xdg/halvane";
    // The value has no "@", so it stays relative when expanded. The folder then falls back to the
    // default below HOME, as if the variable were unset.
    QTest::newRow("relative xdg ignored") << "" << "-" << "xdg" << "@/user/.local/share/halvane";
    QTest::newRow("HALVANE_HOME over xdg") << "" << "@/hh" << "@/xdg" << "@/hh";
    // "." goes, "sub/.." cancels out and the trailing slash is dropped, which leaves "@/hh/other".
    QTest::newRow("HALVANE_HOME cleaned") << "" << "@/hh/./sub/../other/" << "-" << "@/hh/other";
    QTest::newRow("override over all") << "@/ov" << "@/hh" << "@/xdg" << "@/ov";
}

void TestHomeFolder::folderRule()
{
    QFETCH(QString, overridePath);
    QFETCH(QString, halvaneHome);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);

    const QString root = m_root.path();
    // Takes the string by value because replace() changes it in place; the fetched row data stays
    // as written.
    auto expand = [&](QString s) { return s.replace(QLatin1Char('@'), root); };
    auto setVar = [&](const char *name, const QString &value) {
        if (value == QLatin1String("-"))
            qunsetenv(name);
        else
            qputenv(name, expand(value).toLocal8Bit());
    };
    // Points HOME below the temporary root, so the default rows create their folder there and not
    // in the real home of whoever runs the test.
    qputenv("HOME", (root + QStringLiteral("/user")).toLocal8Bit());
    setVar("HALVANE_HOME", halvaneHome);
    setVar("XDG_DATA_HOME", xdgDataHome);
    // An empty path means no override, which is what the rows with "" in the first column rely on.
    home::setOverride(expand(overridePath));

    const QString folder = home::folder();
    QCOMPARE(folder, expand(expected));
    // Nothing in the test creates this folder, so asking for it must have done so.
    QVERIFY(QFileInfo(folder).isDir());
}

void TestHomeFolder::dataFolderIsCreated()
{
    const QString homePath = m_root.path() + QStringLiteral("/fresh");
    home::setOverride(homePath);
    // Makes sure the folder is not there yet; otherwise the check after dataFolder() would prove
    // nothing.
    QVERIFY(!QFileInfo::exists(homePath));
    QCOMPARE(home::dataFolder(), homePath + QStringLiteral("/Data"));
    QVERIFY(QFileInfo(homePath + QStringLiteral("/Data")).isDir());

    // The check of a usable home makes what is missing and leaves no trace of its test file.
    const QString other = m_root.path() + QStringLiteral("/other");
    home::setOverride(other);
    // A result that tests false means the home folder is usable.
    QVERIFY(!home::checkFolders());
    // Hidden entries are listed too, so a leftover test file would show even if its name began
    // with a dot.
    QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Data"});
    QVERIFY(QDir(other + QStringLiteral("/Data")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// "@" in a path stands for the home folder. Expected results are below the home folder; "!" means
// refused (empty result), "." the home folder itself.
void TestHomeFolder::resolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Either slash separates, a leading one is accepted, and a first folder called "data" in any
    // case becomes "Data".
    QTest::newRow("backslash data") << "\\data\\groups.grp" << "Data/groups.grp";
    QTest::newRow("slash Data") << "/Data/CDR.mdb" << "Data/CDR.mdb";
    QTest::newRow("relative data") << "data/x" << "Data/x";
    QTest::newRow("data any case") << "DaTa\\x" << "Data/x";
    QTest::newRow("data folder itself") << "\\Data" << "Data";
    QTest::newRow("plain file") << "CDR_NO_ESN.db" << "CDR_NO_ESN.db";
    QTest::newRow("rooted file") << "\\Setting.xml" << "Setting.xml";
    // Only the first part of the path is respelled; a "data" further down keeps its case.
    QTest::newRow("only first data folder") << "sub\\data\\x" << "sub/data/x";
    QTest::newRow("dots and doubled separators") << ".\\data\\\\.\\x" << "Data/x";
    // "..x" is an ordinary name: only a part that is exactly ".." climbs.
    QTest::newRow("name starting with dots") << "data/..x" << "Data/..x";
    QTest::newRow("parent") << "..\\x" << "!";
    // The first ".." returns to the home folder and the second leaves it, so the path is refused
    // although it starts inside.
    QTest::newRow("parent inside") << "data\\..\\..\\x" << "!";
    QTest::newRow("parent after root") << "/../etc/passwd" << "!";
    QTest::newRow("empty") << "" << "!";
    QTest::newRow("separators only") << "\\\\" << "!";
    QTest::newRow("absolute elsewhere") << "/etc/passwd" << "!";
    // Put together from pieces because a plain C string would end at the NUL and the row would
    // test just "data/a".
    QTest::newRow("nul") << QStringLiteral("data/a") + QChar(u'\0') + QStringLiteral("b") << "!";
    QTest::newRow("absolute inside home") << "@/Data/groups.grp" << "Data/groups.grp";
    QTest::newRow("absolute inside, data lower case") << "@/data/x" << "Data/x";
    QTest::newRow("absolute home itself") << "@" << ".";
    QTest::newRow("absolute inside, climbing out") << "@/../x" << "!";
    // Expands to ".../homex/y", which begins with the home path as text but lies in a sibling
    // folder. A bare prefix comparison would let it through.
    QTest::newRow("sibling sharing the prefix") << "@x/y" << "!";
}

void TestHomeFolder::resolve()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    const QString homePath = m_root.path() + QStringLiteral("/home");
    home::setOverride(homePath);
    // Puts in the home folder itself, not the temporary root that "@" stands for in folderRule().
    path.replace(QLatin1Char('@'), homePath);

    const QString got = home::resolve(path);
    if (expected == QLatin1String("!"))
        QCOMPARE(got, QString());
    else if (expected == QLatin1String("."))
        QCOMPARE(got, homePath);
    else
        QCOMPARE(got, homePath + QLatin1Char('/') + expected);
}

QTEST_GUILESS_MAIN(TestHomeFolder)
#include "tst_homefolder.moc"
