// The port-group lists and the groups file: the 37-byte records byte for byte (padding, cutting,
// trimming, the one-byte-per-character rule), saving and loading (round trip, commit, a missing,
// empty or partial file, a save that fails half way), and the list operations (move, rename,
// delete, child keys, the next free group number).
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/groups.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/specialfiles.h"
#include "support/treeoutline.h"
#include "support/filesizelimit.h"
#include "support/temphome.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

// Lets the test tables carry a CmdQueueItem as a column type. The macro has to stand at global
// scope, hence the full name ahead of the using directive.
Q_DECLARE_METATYPE(halvane::CmdQueueItem)

using namespace halvane;
using halvane::test::ScriptedPrompt;
using halvane::test::TempHome;
using halvane::test::item;
using halvane::test::listRows;
using halvane::test::makeSpecialFile;
using halvane::test::SpecialFile;

namespace {

// Builds a list whose Count agrees with its Items. The two are separate members, so code that
// pushes items has to set Count as well.
CmdList listOf(const QList<CmdQueueItem> &items)
{
    CmdList l;
    for (const CmdQueueItem &i : items)
        l.Items.push_back(i);
    l.Count = std::int16_t(l.Items.size());
    return l;
}

// The record as the file holds it, written out field by field.
QByteArray rec(const char *kind4, const char *no2, const char *key8, const char *caption15, const char *parent8)
{
    // Kind 4, group number 2, key 8, caption 15 and parent 8 characters: 37 bytes with no
    // separators, so each argument must already be padded to its full width.
    QByteArray r = QByteArray(kind4) + no2 + key8 + caption15 + parent8;
    // Catches a literal with a blank too many or too few in debug builds, before it shows up as a
    // puzzling mismatch in a test.
    Q_ASSERT(r.size() == 37);
    return r;
}

// 3 groups, then 32 modules of which the first 20 are GSM with their 4 SIMs each; group 1 holds
// ports 2 and 3, group 2 port 6.
CmdList sampleList()
{
    CmdList l;
    // Only appends; Count is set once at the end, so the list is not consistent until then.
    auto add = [&l](const CmdQueueItem &i) { l.Items.push_back(i); };
    add(item("GRP", "01", "GRP01", "North"));
    add(item("GRP", "02", "GRP02", "  Indented"));
    add(item("GRP", "03", "GRP03", "Group 3"));
    for (int port = 1; port <= 32; ++port) {
        // The two digits are card and module: port 6 gives "22", so its key is MOD22 and its SIMs
        // are SIM221 to SIM224.
        const QString pk = PortKeyDigits(port);
        const bool gsm = port <= 20;
        QString parent;
        if (port == 2 || port == 3)
            parent = QStringLiteral("PRT01");
        else if (port == 6)
            parent = QStringLiteral("PRT02");
        // From port 21 on, odd ports are CDM and even ones ERR. The sample thus holds the kind
        // that changes when it is read back from the file.
        add(item(gsm ? "GSM" : (port % 2 ? "CDM" : "ERR"), "", "MOD" + pk, "Port " + QString::number(port), parent));
        if (gsm) {
            for (int s = 1; s <= 4; ++s)
                add(item("SIM", "", "SIM" + pk + QString::number(s), "SIM " + QString::number(s), "MOD" + pk));
        }
    }
    l.Count = std::int16_t(l.Items.size());
    return l;
}

} // namespace

// Tests the group lists through the program-wide GroupList, which is the working copy, and
// SavedGroupList, the committed one. Many tests give the two different content on purpose, to show
// which of them an operation touches.
class TestGroups : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and data row, as cleanup runs after. The lists and paths are
    // global, so without both a failed test could pass its state on to the next.
    void init() { test::ProgramState::reset(); }
    void cleanup() { test::ProgramState::reset(); }

    // ---- records --------------------------------------------------------------------------------------

    void encodeRecord_data()
    {
        // Expected bytes are written out by hand and not built with the encoder, so a change of
        // the layout can't slip through unnoticed.
        QTest::addColumn<CmdQueueItem>("in");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("group") << item("GRP", "05", "GRP05", "Group 5")
                               << rec("GRP ", "05", "GRP05   ", "Group 5        ", "        ");
        QTest::newRow("member module") << item("GSM", "", "MOD21", "Port 5", "PRT05")
                                       << rec("GSM ", "  ", "MOD21   ", "Port 5         ", "PRT05   ");
        QTest::newRow("SIM") << item("SIM", "", "SIM213", "SIM 3", "MOD21")
                             << rec("SIM ", "  ", "SIM213  ", "SIM 3          ", "MOD21   ");
        // Fields are trimmed on both sides first and then padded on the right, so " 7" becomes "7
        // ". The caption keeps its leading blanks.
        QTest::newRow("blanks trimmed except the caption's")
            << item(" GSM ", " 7", "  MOD11 ", "  lead", " PRT01 ")
            << rec("GSM ", "7 ", "MOD11   ", "  lead         ", "PRT01   ");
        // Text that is too long is cut at the field's end, so it can't push the following fields
        // out of place.
        QTest::newRow("every field cut to its width")
            << item("GROUP", "123", "KEY4567890", "A caption longer than fifteen", "PARENT7890")
            << rec("GROU", "12", "KEY45678", "A caption longe", "PARENT78");
        // A hexadecimal escape in C++ takes in every hex digit that follows. Both end in time
        // here, since a blank and an "l" aren't hex digits; mind this when changing the text.
        QByteArray latin1 = rec("GRP ", "01", "GRP01   ", "Caf\xe9 M\xfcller    ", "        ");
        QTest::newRow("ISO 8859-1 one byte each")
            << item("GRP", "01", "GRP01", QStringLiteral("Caf\u00e9 M\u00fcller")) << latin1;
        // Each character without an ISO 8859-1 code becomes one question mark, so the caption
        // still fills exactly 15 bytes.
        QTest::newRow("no single byte: ?")
            << item("GRP", "01", "GRP01", QStringLiteral("\u20ac 5 \u0416\u0416"))
            << rec("GRP ", "01", "GRP01   ", "? 5 ??         ", "        ");
        QTest::newRow("a character outside the BMP is one ?")
            << item("GRP", "01", "GRP01", QStringLiteral("a\U0001F600b"))
            << rec("GRP ", "01", "GRP01   ", "a?b            ", "        ");
    }

    void encodeRecord()
    {
        QFETCH(CmdQueueItem, in);
        QFETCH(QByteArray, bytes);
        // Compares all 37 bytes, padding included, since a reader finds the fields by position
        // alone.
        QCOMPARE(encodeGroupRecord(in), bytes);
    }

    void decodeRecord_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The five fields joined with bars, so that blanks kept at the end of a field are visible
        // in the expected text.
        QTest::addColumn<QString>("row");

        QTest::newRow("group") << rec("GRP ", "05", "GRP05   ", "Group 5        ", "        ")
                               << "GRP|05|GRP05|Group 5|";
        // Unlike the kind and the key, the group number isn't trimmed: a record without one gives
        // two blanks, not an empty text.
        QTest::newRow("group number blanks kept") << rec("SIM ", "  ", "SIM213  ", "SIM 3          ", "MOD21   ")
                                                  << "SIM|  |SIM213|SIM 3|MOD21";
        // The kind ERR doesn't survive reading. A saved list that holds it therefore differs from
        // the list loaded afterwards.
        QTest::newRow("absent module reads as GSM") << rec("ERR ", "  ", "MOD84   ", "Port 32        ", "        ")
                                                     << "GSM|  |MOD84|Port 32|";
        // Kind and key lose blanks on both sides, caption and parent just the trailing ones. The
        // parent thus comes back as " PRT01", with its leading blank.
        QTest::newRow("leading caption blanks kept, trailing lost")
            << rec(" CDM", "  ", "  MOD13 ", "  two  words   ", " PRT01  ") << "CDM|  |MOD13|  two  words| PRT01";
        QTest::newRow("bytes are ISO 8859-1") << rec("GRP ", "01", "GRP01   ", "Caf\xe9          ", "        ")
                                              << QStringLiteral("GRP|01|GRP01|Caf\u00e9|");
    }

    void decodeRecord()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, row);
        const CmdQueueItem i = decodeGroupRecord(bytes);
        QCOMPARE(QStringList({i.Kind, i.GroupNo, i.Key, i.Caption, i.Parent}).join(QLatin1Char('|')), row);
    }

    // ---- the file ---------------------------------------------------------------------------------------

    void saveWritesEveryItemAndCommits()
    {
        TempHome home;
        GroupList = sampleList();
        QCOMPARE(int(GroupList.Count), 115); // 3 groups, 32 modules, 80 SIMs

        // Left empty, the path stands for the gateway's own file, and the call fills in the name
        // it used.
        QString path;
        QVERIFY(SaveGroupsFile(path));
        QCOMPARE(path, home.filePath(QStringLiteral("Data/groups.grp")));
        const QByteArray bytes = home.read(QStringLiteral("Data/groups.grp"));
        // 115 records of 37 bytes each, with no header and no line ends.
        QCOMPARE(bytes.size(), 4255);
        QCOMPARE(bytes.left(37), rec("GRP ", "01", "GRP01   ", "North          ", "        "));
        // Record 3, counted from 0, is the first one after the three groups.
        QCOMPARE(bytes.mid(37 * 3, 37), rec("GSM ", "  ", "MOD11   ", "Port 1         ", "        "));
        // Three groups, module 11 and its four SIMs come first, so module 12 is record 8 and
        // starts at byte 296.
        QCOMPARE(bytes.mid(37 * 8, 37), rec("GSM ", "  ", "MOD12   ", "Port 2         ", "PRT01   "));
        QCOMPARE(bytes.right(37), rec("ERR ", "  ", "MOD84   ", "Port 32        ", "        "));
        // A successful save also commits: the saved list becomes equal to the working one.
        QCOMPARE(listRows(SavedGroupList), listRows(GroupList));
        // No temporary file is left beside it.
        QCOMPARE(QDir(home.filePath(QStringLiteral("Data"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("groups.grp")});
    }

    void roundTrip()
    {
        TempHome home;
        // Characters that could lead out of the data folder must not reach the file name. The four
        // in "/../" each become an underscore, giving "ESN____42".
        applyGatewaySerial(u"ESN/../42");
        GroupList = sampleList();
        QString path;
        QVERIFY(SaveGroupsFile(path));
        QVERIFY(home.exists(QStringLiteral("Data/groupsESN____42.dat")));

        // The file can't hold everything in the list, so the expected result is adjusted: a
        // missing group number comes back as two blanks, ERR as GSM, and trailing caption blanks
        // are lost.
        CmdList expected = sampleList();
        for (CmdQueueItem &i : expected.Items) {
            if (i.GroupNo.isEmpty())
                i.GroupNo = QStringLiteral("  ");
            if (i.Kind == QLatin1String("ERR"))
                i.Kind = QStringLiteral("GSM");
            i.Caption = rightBlankTrimmed(i.Caption);
        }
        // Both lists are emptied first, so that what is compared afterwards can only come from the
        // file.
        GroupList = CmdList();
        SavedGroupList = CmdList();
        QString again;
        QVERIFY(LoadGroupsFile(again, true));
        QCOMPARE(again, path);
        QCOMPARE(listRows(GroupList), listRows(expected));
        QCOMPARE(listRows(SavedGroupList), listRows(expected));
        QCOMPARE(GroupList.Items.at(1).Caption, QStringLiteral("  Indented"));
    }

    void loadWithoutCommitLeavesTheSavedList()
    {
        TempHome home;
        QVERIFY(home.write(QStringLiteral("x.grp"), rec("GRP ", "09", "GRP09   ", "Imported       ", "        ")));
        // The committed entry differs from the one in the file, so a commit made in spite of the
        // false argument would show.
        SavedGroupList = listOf({item("GRP", "01", "GRP01", "Kept")});
        QString path = home.filePath(QStringLiteral("x.grp"));
        QVERIFY(LoadGroupsFile(path, false));
        QCOMPARE(listRows(GroupList), QStringList{QStringLiteral("GRP|09|GRP09|Imported|")});
        QCOMPARE(listRows(SavedGroupList), QStringList{QStringLiteral("GRP|01|GRP01|Kept|")});
    }

    // A file saved with a UTF-8 byte-order mark before its records is read as the records; the
    // mark is no part of the first one.
    void loadSkipsAByteOrderMark_data()
    {
        // True leaves the path empty, which selects the gateway's own file; false names the same
        // file as an import. Both ways have to skip the mark.
        QTest::addColumn<bool>("ownFile");
        QTest::newRow("import") << false;
        QTest::newRow("the gateway's file") << true;
    }

    void loadSkipsAByteOrderMark()
    {
        QFETCH(bool, ownFile);
        TempHome home;
        // Three bytes of mark and two records make 77 bytes, which isn't a multiple of 37. The
        // mark has to be taken off before the size is judged, or the file would count as damaged.
        QVERIFY(home.write(QStringLiteral("Data/groups.grp"),
                           "\xEF\xBB\xBF" + rec("GRP ", "09", "GRP09   ", "Imported       ", "        ")
                               + rec("GSM ", "  ", "MOD11   ", "Port 1         ", "PRT09   ")));
        QString path = ownFile ? QString() : home.filePath(QStringLiteral("Data/groups.grp"));
        // Starts with a value other than the expected one, to show that a successful load sets the
        // reason to None itself.
        GroupsLoadError reason = GroupsLoadError::DamagedTail;
        QVERIFY(LoadGroupsFile(path, true, &reason));
        QCOMPARE(int(reason), int(GroupsLoadError::None));
        QCOMPARE(listRows(GroupList), (QStringList{"GRP|09|GRP09|Imported|", "GSM|  |MOD11|Port 1|PRT09"}));
    }

    void loadRefusesWhatIsNotAGroupsFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-" for no file at all, "|" for a FIFO
        QTest::addColumn<int>("why");

        const QByteArray two = rec("GRP ", "01", "GRP01   ", "A              ", "        ")
                               + rec("GSM ", "  ", "MOD11   ", "Port 1         ", "PRT01   ");
        QTest::newRow("missing") << QByteArray("-") << int(GroupsLoadError::Missing);
        // The two whole records take 74 bytes, so this file has 94. However long the rest is, an
        // import is refused as a whole and the good records aren't taken over.
        QTest::newRow("partial last record of 20 bytes") << two + QByteArray(20, 'x') << int(GroupsLoadError::NotWhole);
        QTest::newRow("partial last record of 10 bytes") << two + QByteArray(10, 'x') << int(GroupsLoadError::NotWhole);
        QTest::newRow("one byte short") << two.chopped(1) << int(GroupsLoadError::NotWhole);
        // Opening a FIFO for reading normally waits for a writer, so the load has to turn it down
        // without hanging.
        QTest::newRow("FIFO") << QByteArray("|") << int(GroupsLoadError::Unreadable);
    }

    // A file named by the caller (an import) that is not a whole number of records is refused.
    void loadRefusesWhatIsNotAGroupsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, why);
        TempHome home;
        // Three cases: a FIFO, for which the folder must be made first, a file with the given
        // bytes, or nothing at all for "-".
        if (content == "|")
            QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Data")))
                    && makeSpecialFile(SpecialFile::Fifo, home.filePath(QStringLiteral("Data/groups.grp"))));
        else if (content != "-")
            QVERIFY(home.write(QStringLiteral("Data/groups.grp"), content));
        // The two lists differ from each other, so the checks below notice a change to either one
        // as well as a copy from one to the other.
        GroupList = listOf({item("GRP", "01", "GRP01", "Working")});
        SavedGroupList = listOf({item("GRP", "02", "GRP02", "Saved")});

        // Naming the path makes this an import. With an empty path, the same damaged content would
        // be read as far as it is whole.
        QString path = home.filePath(QStringLiteral("Data/groups.grp"));
        GroupsLoadError reason = GroupsLoadError::None;
        QVERIFY(!LoadGroupsFile(path, true, &reason));
        QCOMPARE(int(reason), why);
        QCOMPARE(listRows(GroupList), QStringList{QStringLiteral("GRP|01|GRP01|Working|")});
        QCOMPARE(listRows(SavedGroupList), QStringList{QStringLiteral("GRP|02|GRP02|Saved|")});
    }

    // The gateway's own file with a damaged end: the whole records are read, the operator is told
    // once, and the next save keeps the damaged original aside before replacing it.
    void damagedTailOfTheGatewaysFile_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("tail");
        QTest::newRow("two records and 20 bytes") << 2 << 20;
        QTest::newRow("two records and 1 byte") << 2 << 1;
        // With no whole record there is nothing to rescue: the load fails with NotWhole and both
        // lists stay as they were, yet the operator is still told.
        QTest::newRow("36 bytes, no whole record") << 0 << 36;
    }

    void damagedTailOfTheGatewaysFile()
    {
        QFETCH(int, records);
        QFETCH(int, tail);
        TempHome home;
        applyGatewaySerial(u"77");
        const QString name = QStringLiteral("Data/groups77.dat");
        QByteArray content;
        // The number is written as a single digit after a 0, so this works up to 9 records; from
        // 10 on, the fields would be too wide for rec().
        for (int i = 1; i <= records; ++i)
            content += rec("GRP ", "0" + QByteArray::number(i), "GRP0" + QByteArray::number(i) + "   ",
                           "Kept           ", "        ");
        content += QByteArray(tail, 'x');
        QVERIFY(home.write(name, content));
        // One item, which explains the count of 1 expected below when the file has no whole record
        // and the load leaves the lists alone.
        GroupList = listOf({item("GRP", "09", "GRP09", "Before")});
        SavedGroupList = GroupList;
        ScriptedPrompt prompt;
        // One answer for two rounds of loading, because the message may appear just once for the
        // same damage.
        prompt.answer(Prompt::Ok);

        for (int round = 0; round < 2; ++round) { // a second login reads it again, silently
            QString path;
            GroupsLoadError reason = GroupsLoadError::None;
            // True if at least one whole record was read, even though the end is damaged; the
            // reason tells this apart from a clean load.
            QCOMPARE(LoadGroupsFile(path, true, &reason), records > 0);
            QCoreApplication::processEvents(); // the operator is told after the reply in progress
            QCOMPARE(int(reason), int(records > 0 ? GroupsLoadError::DamagedTail : GroupsLoadError::NotWhole));
            QCOMPARE(int(GroupList.Count), records > 0 ? records : 1);
            QCOMPARE(listRows(SavedGroupList), listRows(GroupList));
            QCOMPARE(prompt.count(), 1);
        }
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
        QVERIFY(prompt.at(0).text.startsWith(QStringLiteral("The end of the groups file is damaged:")));
        QVERIFY(prompt.at(0).text.contains(QDir::toNativeSeparators(home.filePath(name))));
        QCOMPARE(home.read(name), content); // nothing is written by a read

        // The next save keeps the damaged original and writes the list whole.
        GroupList = listOf({item("GRP", "05", "GRP05", "New")});
        QString path;
        QVERIFY(SaveGroupsFile(path));
        const QStringList aside = QDir(home.filePath(QStringLiteral("Data")))
                                      .entryList({QStringLiteral("groups77.dat.bad-*")}, QDir::Files);
        // The filter matches just the copies set aside, so exactly one was made by this save.
        QCOMPARE(aside.size(), 1);
        // The name ends in eight digits, a hyphen and six digits. The test checks the shape and
        // not the value, which differs from run to run.
        QVERIFY(QRegularExpression(QStringLiteral("^groups77\\.dat\\.bad-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch());
        // The copy holds the original byte for byte, the damaged tail included.
        QCOMPARE(home.read(QStringLiteral("Data/") + aside.first()), content);
        QCOMPARE(home.read(name), rec("GRP ", "05", "GRP05   ", "New            ", "        "));

        // A whole file is saved over without a copy; damaged again later, it is told again.
        QVERIFY(SaveGroupsFile(path));
        QCOMPARE(QDir(home.filePath(QStringLiteral("Data"))).entryList({QStringLiteral("groups77.dat.bad-*")}).size(), 1);
        // One record and one more byte, 38 in all, damage the file again. The save in between
        // ended the silence about the earlier damage, so a second message is due.
        QVERIFY(home.write(name, home.read(name) + "y"));
        prompt.answer(Prompt::Ok);
        QString again;
        QVERIFY(LoadGroupsFile(again, true));
        QCoreApplication::processEvents();
        QCOMPARE(prompt.count(), 2);
        clearGatewaySerialPaths();
    }

    // A damaged file that cannot be kept aside is not overwritten.
    void damagedFileThatCannotBeKeptAside()
    {
        TempHome home;
        const QByteArray content = rec("GRP ", "01", "GRP01   ", "Kept           ", "        ") + "xx";
        QVERIFY(home.write(QStringLiteral("Data/groups.grp"), content));
        ScriptedPrompt prompt;
        // Two messages are expected and no answers are prepared for them, so strict mode is
        // switched off.
        prompt.setStrict(false);
        QString path;
        QVERIFY(LoadGroupsFile(path, true));
        QCoreApplication::processEvents();
        GroupList = listOf({item("GRP", "05", "GRP05", "New")});
        QString again;
        // Starts as true, so that false afterwards can only come from the call.
        bool saved = true;
        {
            // The damaged file has 39 bytes, so a limit of 10 stops the copy. The inner block ends
            // the limit before the checks read files again.
            test::FileSizeLimit limit(10); // the copy cannot be written
            saved = SaveGroupsFile(again);
        }
        QVERIFY(!saved);
        QCOMPARE(home.read(QStringLiteral("Data/groups.grp")), content);
        // Hidden files are listed too, so a half-written copy or temporary file with a leading dot
        // would also be found.
        QCOMPARE(QDir(home.filePath(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("groups.grp")});
        // The first message came from loading the damaged file, the second from the save that
        // failed.
        QCOMPARE(prompt.count(), 2);
        QVERIFY(prompt.at(1).text.startsWith(QStringLiteral("Can't save the groups to the file:")));
        QVERIFY(prompt.at(1).text.contains(QStringLiteral("Can't keep the damaged file aside")));
        // The load had committed the one whole record, and the failed save must not replace it
        // with the new list.
        QCOMPARE(listRows(SavedGroupList), QStringList{QStringLiteral("GRP|01|GRP01|Kept|")});
    }

    void emptyFileIsAnEmptyList()
    {
        TempHome home;
        // Zero bytes are zero whole records, so this is a valid list without items. It replaces
        // the working list, whereas a missing file is refused and leaves it alone.
        QVERIFY(home.write(QStringLiteral("Data/groups.grp"), QByteArray()));
        GroupList = listOf({item("GRP", "01", "GRP01", "Working")});
        QString path;
        QVERIFY(LoadGroupsFile(path, true));
        QCOMPARE(int(GroupList.Count), 0);
        QCOMPARE(int(SavedGroupList.Count), 0);
    }

    // A save that cannot finish leaves the old file and both lists as they were, and says so.
    void failedSaveKeepsFileAndLists()
    {
        TempHome home;
        const QByteArray old = rec("GRP ", "01", "GRP01   ", "Old            ", "        ");
        QVERIFY(home.write(QStringLiteral("Data/groups.grp"), old));
        GroupList = sampleList(); // 4255 bytes
        SavedGroupList = listOf({item("GRP", "01", "GRP01", "Old")});
        // Taken before the save, to show that a failure doesn't change the working list and the
        // operator's edits are still there for another try.
        const QStringList working = listRows(GroupList);

        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        QString path;
        bool saved = true;
        {
            // Of 4255 bytes, 1000 fit: 27 records and one byte of the next. Written straight over
            // the old file, this would have destroyed it, so the old content may be replaced only
            // once the new one is complete.
            test::FileSizeLimit limit(1000); // the write stops part way
            saved = SaveGroupsFile(path);
        }
        QVERIFY(!saved);
        QCOMPARE(home.read(QStringLiteral("Data/groups.grp")), old);
        QCOMPARE(QDir(home.filePath(QStringLiteral("Data"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("groups.grp")});
        QCOMPARE(listRows(GroupList), working);
        QCOMPARE(listRows(SavedGroupList), QStringList{QStringLiteral("GRP|01|GRP01|Old|")});
        QCOMPARE(prompt.count(), 1);
        QVERIFY(prompt.at(0).text.startsWith(QStringLiteral("Can't save the groups to the file:")));
        QVERIFY(prompt.at(0).text.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
        QCOMPARE(prompt.at(0).icon, Prompt::Icon::Critical);
    }

    void saveToAFolderThatCannotHoldIt()
    {
        TempHome home;
        // A plain file stands where the path needs a folder, so the target can't be created.
        QVERIFY(home.write(QStringLiteral("plain"), "a file, not a folder"));
        GroupList = listOf({item("GRP", "01", "GRP01", "New")});
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        QString path = home.filePath(QStringLiteral("plain/export.grp"));
        QVERIFY(!SaveGroupsFile(path));
        // The list starts out empty after init, and a save that failed must not commit the new
        // item.
        QCOMPARE(int(SavedGroupList.Count), 0);
        QCOMPARE(prompt.count(), 1);
    }

    // ---- list operations ----------------------------------------------------------------------------------

    void moveGroupItem()
    {
        // Two items share a key, to show that the move changes parent and caption of the first
        // match and stops there.
        GroupList = listOf({item("GSM", "", "MOD11", "Port 1"), item("GSM", "", "MOD11", "second")});
        MoveGroupItem(QStringLiteral("MOD11"), QStringLiteral("PRT03"), QStringLiteral("Port 1*"));
        QCOMPARE(listRows(GroupList), (QStringList{QStringLiteral("GSM||MOD11|Port 1*|PRT03"),
                                               QStringLiteral("GSM||MOD11|second|")}));
        const QStringList before = listRows(GroupList);
        // Keys are compared with case, so "mod11" finds nothing and the call passes without
        // effect.
        MoveGroupItem(QStringLiteral("mod11"), QStringLiteral("PRT01"), QStringLiteral("x"));
        QCOMPARE(listRows(GroupList), before);
    }

    void renameGroupItem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("caption");

        QTest::newRow("renamed") << "GRP01" << "Sales" << true << "Sales";
        QTest::newRow("fifteen characters") << "GRP01" << "123456789012345" << true << "123456789012345";
        QTest::newRow("empty refused") << "GRP01" << "" << false << "Group 1";
        // Sixteen characters for a field of fifteen. The name is refused rather than cut, so the
        // operator doesn't lose its end unnoticed at the next save.
        QTest::newRow("longer than the field refused") << "GRP01" << "1234567890123456" << false << "Group 1";
        // The result says whether the text is acceptable, not whether an item was found, so an
        // unknown key still gives true.
        QTest::newRow("no such item: taken, nothing changes") << "GRP09" << "Other" << true << "Group 1";
        // The file keeps one byte a character: a name it cannot hold would come back with "?".
        QTest::newRow("ISO 8859-1 taken") << "GRP01" << QStringLiteral("Caf\u00E9 \u00A35") << true
                                          << QStringLiteral("Caf\u00E9 \u00A35");
        QTest::newRow("beyond ISO 8859-1 refused") << "GRP01" << QStringLiteral("Kasse \u20AC5 \u6F22\u5B57") << false
                                                   << "Group 1";
    }

    void renameGroupItem()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, caption);
        GroupList = listOf({item("GRP", "01", "GRP01", "Group 1")});
        QCOMPARE(RenameGroupItem(key, text), taken);
        QCOMPARE(GroupList.Items.at(0).Caption, caption);
    }

    void deleteGroupItem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("after");

        // The group's own item goes, and the modules that belonged to it get an empty parent. The
        // SIM keeps its place under MOD11, and port 4 stays in group 1.
        QTest::newRow("group: members back to the top level")
            << "GRP05"
            << QStringList{"GRP|01|GRP01|A|",      "GSM||MOD11|Port 1|",   "SIM||SIM111|SIM 1|MOD11",
                           "GSM||MOD12|Port 2|",   "GSM||MOD13|Port 3|",   "GSM||MOD14|Port 4|PRT01"};
        // A module is hardware and not something to delete: its item stays in the list and merely
        // leaves its group.
        QTest::newRow("module: only its parent cleared")
            << "MOD11"
            << QStringList{"GRP|01|GRP01|A|",      "GRP|05|GRP05|B|",      "GSM||MOD11|Port 1|",
                           "SIM||SIM111|SIM 1|MOD11", "GSM||MOD12|Port 2|GRP05", "GSM||MOD13|Port 3|",
                           "GSM||MOD14|Port 4|PRT01"};
        // An empty list stands for "unchanged" here; the test then compares with the rows taken
        // before the call.
        QTest::newRow("unknown key: nothing") << "GRP07" << QStringList{};
        QTest::newRow("unknown module key: nothing") << "MOD44" << QStringList{};
    }

    void deleteGroupItem()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, after);
        // Group 5 has one member under PRT05 and one under GRP05, since deleting it has to release
        // both forms of parent key. MOD13 has no group and MOD14 another one, as a control.
        GroupList = listOf({item("GRP", "01", "GRP01", "A"), item("GRP", "05", "GRP05", "B"),
                            item("GSM", "", "MOD11", "Port 1", "PRT05"), item("SIM", "", "SIM111", "SIM 1", "MOD11"),
                            item("GSM", "", "MOD12", "Port 2", "GRP05"), item("GSM", "", "MOD13", "Port 3"),
                            item("GSM", "", "MOD14", "Port 4", "PRT01")});
        const QStringList before = listRows(GroupList);
        DeleteGroupItem(key);
        QCOMPARE(listRows(GroupList), after.isEmpty() ? before : after);
        // Deleting takes an item out of Items, so Count has to follow; nothing else keeps the two
        // in step.
        QCOMPARE(int(GroupList.Count), int(GroupList.Items.size()));
    }

    void deleteTheLastItem()
    {
        // The group stands at the very end and its member before it, so nothing moves up when the
        // group goes and the member has to be found ahead of it.
        GroupList = listOf({item("GSM", "", "MOD11", "Port 1", "PRT02"), item("GRP", "02", "GRP02", "Last")});
        DeleteGroupItem(QStringLiteral("GRP02"));
        QCOMPARE(listRows(GroupList), QStringList{QStringLiteral("GSM||MOD11|Port 1|")});
        QCOMPARE(int(GroupList.Count), 1);
    }

    void childKeysFollowTheSavedList()
    {
        SavedGroupList = listOf({item("GRP", "01", "GRP01", "A"), item("GSM", "", "MOD11", "Port 1"),
                                 item("GSM", "", "MOD12", "Port 2", "PRT01"), item("SIM", "", "SIM121", "SIM 1", "MOD12"),
                                 item("GSM", "", "MOD13", "Port 3", "PRT01"), item("GSM", "", "MOD22", "Port 6", "PRT01")});
        GroupList = listOf({item("GSM", "", "MOD84", "Port 32", "PRT01")}); // not committed
        // Searches the committed list, so the uncommitted MOD84 is missing from the answer. Keys
        // come in list order, and only direct children count: SIM121 under MOD12 is left out.
        const QStringList keys = GetChildKeys(QStringLiteral("PRT01"));
        // The result has 201 entries whatever the number of children: here three keys and 198
        // empty texts. Its size therefore says nothing about how many were found.
        QCOMPARE(keys.size(), 201);
        QCOMPARE(keys.mid(0, 3), (QStringList{"MOD12", "MOD13", "MOD22"}));
        QCOMPARE(keys.mid(3), QStringList(198, QString()));
        QCOMPARE(GetChildKeys(QStringLiteral("PRT09")), QStringList(201, QString()));
    }

    void nextFreeGroupNumber_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("next");
        // "01" to "32", the full range of group numbers.
        QStringList all;
        for (int i = 1; i <= 32; ++i)
            all << QString::number(i).rightJustified(2, QLatin1Char('0'));
        QTest::newRow("none") << QStringList{} << 1;
        // The lowest gap is filled first: 3, not the 5 that follows the highest number in use.
        QTest::newRow("1, 2, 4") << QStringList{"01", "02", "04"} << 3;
        QTest::newRow("blanks take no number") << QStringList{"  ", "", "01"} << 2;
        // 0 is no group number and means that none is free, so a caller has to check for it before
        // building a key.
        QTest::newRow("all 32") << all << 0;
    }

    void nextFreeGroupNumber()
    {
        QFETCH(QStringList, numbers);
        QFETCH(int, next);
        CmdList l;
        // The kind "X" is no group, yet its number counts as taken: the search goes by the group
        // number alone.
        for (const QString &n : numbers)
            l.Items.push_back(item("X", n, "K" + n, "c"));
        l.Count = std::int16_t(l.Items.size());
        // The qualified name is needed: inside the class, the plain name finds this test slot and
        // not the function being tested.
        QCOMPARE(halvane::nextFreeGroupNumber(l), next);
    }
};

// Supplies the QCoreApplication that processEvents works on in the tests of delayed messages,
// without needing a display.
QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
