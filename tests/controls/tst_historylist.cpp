// HistoryList: the six-entry histories of Data.xml and the drop list's behaviour.
#include "controls/historylist.h"
#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "support/temphome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using halvane::HistoryList;
using halvane::SettingsFile;
using halvane::test::TempHome;

namespace {

// The marker serves both ways: store() skips a key given as kMissing, and stored() gets it back as
// the default for an absent key. That keeps an absent key apart from one stored empty, so no test
// may use it as real text.
const QString kSection = QStringLiteral("IPSave");
const QString kMissing = QStringLiteral("<missing>");

// Resolved on each call rather than kept in a constant, because init() gives each test its own
// home folder.
QString dataFile()
{
    return halvane::home::resolve(QStringLiteral("Data.xml"));
}

// Writes ip0, ip1, ... in order; an entry kMissing leaves that key out.
void store(const QStringList &keys, const QString &section = kSection)
{
    // An empty list saves nothing and leaves the section absent, which is the start of the
    // "missing section" row.
    SettingsFile file(dataFile());
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i) != kMissing)
            QVERIFY(file.save(section, QStringLiteral("ip%1").arg(i), keys.at(i)));
    }
}

// ip0..ip5 as stored; kMissing for a key that is not in the file.
QStringList stored(const QString &section = kSection)
{
    // Reads through a new SettingsFile, so the tests see what reached the file and not what a
    // HistoryList holds in memory.
    SettingsFile file(dataFile());
    QStringList keys;
    for (int i = 0; i < HistoryList::kEntries; ++i)
        keys.append(file.get(section, QStringLiteral("ip%1").arg(i), kMissing));
    return keys;
}

// Fills an expected list up to kEntries with kMissing. {"C", "b", "a"} thus also demands that ip3
// to ip5 were not created, while a row ending in "" demands keys that exist and are empty.
QStringList padMissing(QStringList keys)
{
    while (keys.size() < HistoryList::kEntries)
        keys.append(kMissing);
    return keys;
}

} // namespace

class TestHistoryList : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again for each data row, so every case starts
    // with a home of its own.
    void init()
    {
        home_ = std::make_unique<TempHome>();
        QVERIFY(home_->isValid());
    }
    // Drops the home before the next init(), which would otherwise build the new one while the old
    // still stood.
    void cleanup() { home_.reset(); }

    // Two rules are covered. Text that matches an entry, case ignored, changes places with ip0 and
    // takes the new spelling; the keys between stay put. Text without a match goes to ip0, pushes
    // the others down one place and writes all six keys.
    void writeToReg_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");

        // "C" matches ip2, so ip2 receives the old ip0 "a" and ip0 becomes "C".
        QTest::newRow("match later trades with newest") << QStringList{"a", "b", "c"} << "C"
                                                        << QStringList{"C", "b", "a"};
        QTest::newRow("full history drops oldest") << QStringList{"a", "b", "c", "d", "e", "f"} << "g"
                                                   << QStringList{"g", "a", "b", "c", "d", "e"};
        QTest::newRow("newest in other case") << QStringList{"abc", "x", "y"} << "ABC"
                                              << QStringList{"ABC", "x", "y"};
        QTest::newRow("empty text stores nothing") << QStringList{"a", "b"} << "" << QStringList{"a", "b"};
        QTest::newRow("first entry of empty history")
            << QStringList{} << "10.0.0.1" << QStringList{"10.0.0.1", "", "", "", "", ""};
        // The search goes on past the empty ip1 and finds "cd" at ip2, although init() stops
        // loading its rows at the first empty entry.
        QTest::newRow("match past an empty key") << QStringList{"ab", "", "cd"} << "CD"
                                                 << QStringList{"CD", "", "ab"};
        // "b " differs from "b" by its blank, so it counts as new text and "b" stays in the
        // history.
        QTest::newRow("blanks count") << QStringList{"a", "b"} << "b "
                                      << QStringList{"b ", "a", "b", "", "", ""};
        QTest::newRow("new text pushes empties too") << QStringList{"a", "", "c"} << "n"
                                                     << QStringList{"n", "a", "", "c", "", ""};
        // A match in the last place is a swap as well: "a" moves to ip5 and nothing drops out.
        QTest::newRow("oldest matches") << QStringList{"a", "b", "c", "d", "e", "F"} << "f"
                                        << QStringList{"f", "b", "c", "d", "e", "a"};
    }

    // The file has to be filled before init() loads it. Rows and newest entry are noted between
    // init() and the write, so that they can be compared once the file has changed.
    void writeToReg()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        store(before);

        HistoryList history;
        history.init(kSection);
        const QStringList rowsBefore = history.rows();
        const QString entry0 = history.entry(0);
        history.setText(text);
        history.writeToReg();

        QCOMPARE(stored(), padMissing(after));
        // The entries in memory and the list keep what init loaded.
        QCOMPARE(history.rows(), rowsBefore);
        QCOMPARE(history.entry(0), entry0);
    }

    // "index" counts the filled entries ahead of the first empty one. The rows hold these entries
    // plus one blank row, except when all six are filled.
    void initLoads_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("shown");

        QTest::newRow("missing section") << QStringList{} << "" << QStringList{""} << "0" << "";
        // Loading ends at the empty ip1: "cd" is not listed and the count is 1.
        QTest::newRow("stops after first empty") << QStringList{"ab", "", "cd"} << "" << QStringList{"ab", ""} << "1"
                                                 << "ab";
        QTest::newRow("all six") << QStringList{"a", "b", "c", "d", "e", "f"} << ""
                                 << QStringList{"a", "b", "c", "d", "e", "f"} << "6" << "a";
        QTest::newRow("box with text keeps it") << QStringList{"a", "b"} << "typed" << QStringList{"a", "b", ""}
                                                << "2" << "typed";
        QTest::newRow("blank box takes newest") << QStringList{"a"} << "   " << QStringList{"a", ""} << "1" << "a";
        // Only spaces count as blank: a box holding a tab keeps it.
        QTest::newRow("tab box keeps it") << QStringList{"a"} << "\t" << QStringList{"a", ""} << "1" << "\t";
    }

    // The box text is set before init(), because init() decides whether to keep it or to show the
    // newest entry instead.
    void initLoads()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, boxText);
        QFETCH(QStringList, rows);
        QFETCH(QString, index);
        QFETCH(QString, shown);
        store(keys);

        HistoryList history;
        history.setText(boxText);
        QVERIFY(history.init(kSection));
        QCOMPARE(history.historyId(), kSection);
        QCOMPARE(history.rows(), rows);
        QCOMPARE(history.text(), shown);
        QCOMPARE(SettingsFile(dataFile()).get(kSection, QStringLiteral("index")), index);
        QVERIFY(!history.listVisible());
    }

    // The count is written only when it changed: naming a history at start does not rewrite the
    // file when its "index" already holds the count.
    void initWritesTheCountOnlyWhenItChanged_data()
    {
        QTest::addColumn<QString>("storedIndex"); // kMissing: no "index" key
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("no count yet") << kMissing << true;
        QTest::newRow("another count") << "5" << true;
        // The test stores two entries, so "2" is already right and the file must be left alone.
        QTest::newRow("the same count") << "2" << false;
    }

    void initWritesTheCountOnlyWhenItChanged()
    {
        QFETCH(QString, storedIndex);
        QFETCH(bool, rewritten);
        store({"a", "b"});
        if (storedIndex != kMissing)
            QVERIFY(SettingsFile(dataFile()).save(kSection, QStringLiteral("index"), storedIndex));
        // Every write replaces the file: a new file stands at the path afterwards.
        struct stat before {};
        // Taken after the last save of the setup, since each of those replaces the file too.
        QCOMPARE(::stat(QFile::encodeName(dataFile()).constData(), &before), 0);

        HistoryList history;
        QVERIFY(history.init(kSection));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(dataFile()).constData(), &after), 0);
        // The inode tells a replaced file from an untouched one even when both moments fall within
        // the same timestamp.
        QCOMPARE(after.st_ino != before.st_ino, rewritten);
        QCOMPARE(SettingsFile(dataFile()).get(kSection, QStringLiteral("index")), QStringLiteral("2"));
    }

    // Writing to one section must not touch another. "AT&F" is new and pushes "ATZ" to ip1; mid(0,
    // 2) leaves out the empty keys written behind them.
    void historiesAreSeparate()
    {
        store({"host"}, QStringLiteral("IPSave"));
        store({"ATZ"}, QStringLiteral("OMDM"));
        HistoryList modem;
        modem.init(QStringLiteral("OMDM"));
        modem.setText(QStringLiteral("AT&F"));
        modem.writeToReg();
        QCOMPARE(stored(QStringLiteral("OMDM")).mid(0, 2), (QStringList{"AT&F", "ATZ"}));
        QCOMPARE(stored(QStringLiteral("IPSave")).at(0), QStringLiteral("host"));
    }

    // Setting the text does not filter the list; the key release does, using the text in the box
    // at that moment. Each step therefore sets the text first and then reports the key.
    void typingOffersMatchingEntries()
    {
        store({"alpha", "Alps", "beta"});
        HistoryList history;
        history.init(kSection);
        QSignalSpy front(&history, &HistoryList::front);

        history.setText(QStringLiteral("AL"));
        history.textKeyReleased(Qt::Key_L);
        // Case is ignored both ways: "AL" finds "alpha" and "Alps".
        QCOMPARE(history.rows(), (QStringList{"alpha", "Alps"}));
        QVERIFY(history.listVisible());
        QCOMPARE(front.count(), 1);

        // Keys that bring the focus in or only modify leave the list as it is.
        history.setText(QStringLiteral("b"));
        history.textKeyReleased(Qt::Key_Tab);
        history.textKeyReleased(Qt::Key_Shift);
        QCOMPARE(history.rows(), (QStringList{"alpha", "Alps"}));
        history.setText(QStringLiteral("AL"));

        history.setText(QStringLiteral("ALz"));
        history.textKeyReleased(Qt::Key_Z);
        // Text that matches nothing empties the list and closes it.
        QVERIFY(history.rows().isEmpty());
        QVERIFY(!history.listVisible());

        // Space closes the list and says so.
        history.setText(QStringLiteral("b"));
        history.textKeyReleased(Qt::Key_B);
        QCOMPARE(history.rows(), QStringList{"beta"});
        // Spying starts here, so the counts of 1 and 2 below cover just the closings by Space and
        // Backspace.
        QSignalSpy back(&history, &HistoryList::back);
        history.setText(QStringLiteral("b "));
        history.textKeyReleased(Qt::Key_Space);
        QVERIFY(!history.listVisible());
        QCOMPARE(back.count(), 1);

        // Backspace that empties the box closes an open list.
        history.setText(QStringLiteral("a"));
        history.textKeyReleased(Qt::Key_A);
        QVERIFY(history.listVisible());
        history.setText(QString());
        history.textKeyReleased(Qt::Key_Backspace);
        QVERIFY(!history.listVisible());
        QCOMPARE(history.buttonCaption(), QStringLiteral(">"));
        QCOMPARE(history.takeFocusRequest(), HistoryList::Focus::TextBox);
        QCOMPARE(back.count(), 2);
    }

    // The caption shows what a click will do: ">" while closed, "<" while open. With no entries a
    // click leaves the list closed and the caption unchanged.
    void buttonShowsAllEntries()
    {
        HistoryList empty;
        empty.init(kSection);
        empty.buttonClicked();
        QVERIFY(!empty.listVisible());
        QCOMPARE(empty.buttonCaption(), QStringLiteral(">"));

        store({"one", "  ", "three", "\t"}, QStringLiteral("Other"));
        HistoryList history;
        history.init(QStringLiteral("Other"));
        QSignalSpy front(&history, &HistoryList::front);
        history.buttonClicked();
        QVERIFY(history.listVisible());
        QCOMPARE(history.buttonCaption(), QStringLiteral("<"));
        // The entry of spaces is left out; a tab is not a blank and stays.
        QCOMPARE(history.rows(), (QStringList{"one", "three", "\t"}));
        QCOMPARE(front.count(), 1);

        history.buttonClicked();
        QVERIFY(!history.listVisible());
        QCOMPARE(history.buttonCaption(), QStringLiteral(">"));
        QCOMPARE(history.takeFocusRequest(), HistoryList::Focus::TextBox);
    }

    // HistoryList runs here without widgets. It asks for a focus change through
    // takeFocusRequest(), and the test plays the widget's part by calling listFocusIn() and
    // listFocusOut() itself.
    void listTakesRows()
    {
        store({"alpha", "beta"});
        HistoryList history;
        history.init(kSection);
        QSignalSpy enter(&history, &HistoryList::enter);
        QSignalSpy text(&history, &HistoryList::textChanged);

        // Down moves into the open list, which selects its first row.
        history.buttonClicked();
        history.textKeyReleased(Qt::Key_Down);
        QCOMPARE(history.takeFocusRequest(), HistoryList::Focus::List);
        history.listFocusIn();
        QCOMPARE(history.selectedRow(), 0);
        history.setSelectedRow(1);
        // Return copies the selected row to the box, emits enter, closes the list and asks for the
        // focus to go back to the box.
        history.listReturnPressed();
        QCOMPARE(history.text(), QStringLiteral("beta"));
        QCOMPARE(text.last().at(0).toString(), QStringLiteral("beta"));
        QCOMPARE(enter.count(), 1);
        QVERIFY(!history.listVisible());
        QCOMPARE(history.takeFocusRequest(), HistoryList::Focus::TextBox);

        // A double-click takes the row without Enter.
        history.buttonClicked();
        history.setSelectedRow(0);
        history.listDoubleClicked();
        QCOMPARE(history.text(), QStringLiteral("alpha"));
        // Still the one from Return above: a double-click must not emit enter.
        QCOMPARE(enter.count(), 1);
        QCOMPARE(history.buttonCaption(), QStringLiteral(">"));

        // The list losing the focus closes it.
        history.buttonClicked();
        QSignalSpy back(&history, &HistoryList::back);
        history.listFocusOut();
        QVERIFY(!history.listVisible());
        QCOMPARE(back.count(), 1);
    }

    // Backspace in the list takes the selected row into the box, closes the list and sets a marker
    // that makes the next showing close at once.
    void backspaceMarkerClosesListOnce()
    {
        store({"alpha", "beta"});
        HistoryList history;
        history.init(kSection);
        history.buttonClicked();
        // Selects row 0, which gives the Backspace below "alpha" to take.
        history.listFocusIn();
        QSignalSpy back(&history, &HistoryList::back);
        history.listBackspace();
        QCOMPARE(history.text(), QStringLiteral("alpha"));
        QVERIFY(history.backspaceMarker());
        QVERIFY(!history.listVisible());
        QCOMPARE(back.count(), 1);

        // The next showing finds the exact entry and closes again; the marker is spent.
        history.buttonClicked();
        // The box holds "alpha", which equals an entry, and the marker is set: the list closes
        // again, back is emitted a second time and the marker is cleared.
        QVERIFY(!history.listVisible());
        QVERIFY(!history.backspaceMarker());
        QCOMPARE(back.count(), 2);
        // The caption reads "<" here although the list is closed, so ask listVisible() and not the
        // caption for the state. The next click opens the list.
        QCOMPARE(history.buttonCaption(), QStringLiteral("<"));
        history.buttonClicked();
        QVERIFY(history.listVisible());
    }

    // addItem() appends to rows and entries without writing the file, ignores empty text and stops
    // at six entries.
    void addItemInMemoryOnly()
    {
        HistoryList history;
        history.init(kSection); // one blank row
        history.addItem(QStringLiteral("z"));
        history.addItem(QString());
        QCOMPARE(history.rows(), (QStringList{"", "z"}));
        QCOMPARE(history.entry(1), QStringLiteral("z"));
        for (int i = 0; i < 6; ++i)
            history.addItem(QStringLiteral("n%1").arg(i));
        QCOMPARE(history.rows().size(), 6);
        // The blank row and "z" take entries 0 and 1, "n0" to "n3" fill 2 to 5, and "n4" and "n5"
        // no longer fit.
        QCOMPARE(history.entry(5), QStringLiteral("n3"));
        QCOMPARE(stored().at(1), kMissing);
    }

private:
    // Held by pointer because one test object serves all the tests, while the home has to be built
    // and removed around each.
    std::unique_ptr<TempHome> home_;
};

// HistoryList needs no window here, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestHistoryList)
#include "tst_historylist.moc"
