// The command-file loader's four modes as one table (files, index ranges with letters and steps,
// one or two tails, the active-port test, ranges with file lines, the firmware prefix), the
// reset flag, the line ends it reads, a file's text as read (one leading byte-order mark skipped,
// the first line that is not whole text found), and the loads it refuses with a box and nothing
// appended.
#include "link/cmdfileloader.h"
#include "link/cmdqueue.h"
#include "model/gatewaydata.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/specialfiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace halvane;
using namespace halvane::test;

namespace {

// A starting value for the reset flag that is meant to be neither kTrue nor kFalse: a row that
// expects it back shows that the load did not write the flag.
constexpr Flag kUntouched = 7;

// Every call uses the same file name, so a second call in one directory replaces the first file. A
// failed or short write gives a null path; on success the file is closed when the function
// returns, before anything reads it.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("commands.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Starting at `from` leaves out the commands that were in the list before the load.
QStringList keysOf(const CmdList &list, int from = 0)
{
    QStringList keys;
    for (int i = from; i < list.Items.size(); ++i)
        keys << list.Items.at(i).Key;
    return keys;
}

QStringList captionsOf(const CmdList &list, int from = 0)
{
    QStringList captions;
    for (int i = from; i < list.Items.size(); ++i)
        captions << list.Items.at(i).Caption;
    return captions;
}

} // namespace

// The _data slots hold the tables and the slots of the same name run once for each row. The loads
// work on the global WriteCmds list, so each test that loads clears it first and then queues what
// its case needs.
class TestCmdFileLoader : public QObject {
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void lineEnds_data();
    void lineEnds();
    void fileText_data();
    void fileText();
    void rangeToken_data();
    void rangeToken();
    void refusedLoads_data();
    void refusedLoads();
    void fullListRefusesOneMore();
};

// Each row gives a whole request, the commands queued beforehand, and what the load must append.
// Three entries in starts, ends and steps stand for ranges 0, 1 and 2; a blank end means that the
// range is not used.
void TestCmdFileLoader::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QStringList>("ends");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("activeOnly");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("flag");

    const QStringList ones{"1", "1", "1"};
    const QStringList noRanges{"", "", ""};
    // A null array, so the test writes no file and leaves the path unset. QByteArray("") is not
    // null and makes an empty file; rows that need one must use that form.
    const QByteArray noFile;

    // Mode 1: the lines as they are, blank ones skipped, numbered by their place in the list.
    QTest::newRow("file, blank lines skipped")
        << 1 << "" << ones << noRanges << ones << ""
        << QByteArray("C_SIM111, 0541,1234\r\n\r\nR_MOD11\r\n   \r\nC_PRT11,1,05,1\r\n") << false << QStringList{}
        << QStringList{"C_SIM111, 0541,1234", "R_MOD11", "C_PRT11,1,05,1"}
        << QStringList{"CMD: 1", "CMD: 2", "CMD: 3"} << int(kTrue);
    // One command is already queued, so the captions start at 2: the number is the place in the
    // whole list, not the line in the file.
    QTest::newRow("file after an item, ISD last")
        << 1 << "" << ones << noRanges << ones << "" << QByteArray("C_BCH05,1,77\nC_ISD8,4\n") << false
        << QStringList{"C_RBT"} << QStringList{"C_BCH05,1,77", "C_ISD8,4"} << QStringList{"CMD: 2", "CMD: 3"}
        << int(kFalse);
    // The line holds both names and the flag ends as kFalse, so ISD has the last word within a
    // line as well as between lines. The file's only line end is a lone CR.
    QTest::newRow("a line with both PRT and ISD") << 1 << "" << ones << noRanges << ones << ""
                                                  << QByteArray("C_PRT_ISD\r") << false << QStringList{}
                                                  << QStringList{"C_PRT_ISD"} << QStringList{"CMD: 1"} << int(kFalse);
    // The file has no line end at all, and its last line is still loaded.
    QTest::newRow("no line names a table") << 1 << "" << ones << noRanges << ones << "" << QByteArray("R_SYS")
                                           << false << QStringList{} << QStringList{"R_SYS"}
                                           << QStringList{"CMD: 1"} << int(kUntouched);

    // Mode 4: the command in front of every line, lines not trimmed.
    QTest::newRow("firmware prefix")
        << 4 << "C_HFL" << ones << noRanges << ones << ""
        << QByteArray(":10010000214601360121470136007EFE09D2190140\r\n\r\n:00000001FF \r\n") << false
        << QStringList{"C_FLM"}
        << QStringList{"C_HFL:10010000214601360121470136007EFE09D2190140", "C_HFL:00000001FF "}
        << QStringList{"CMD: 2", "CMD: 3"} << int(kUntouched);

    // Mode 2: index ranges, range 0 outermost.
    QTest::newRow("two ranges")
        << 2 << " R_SIM " << ones << QStringList{"2", "4", ""} << ones << "" << noFile << false << QStringList{}
        << QStringList{"R_SIM11", "R_SIM12", "R_SIM13", "R_SIM14", "R_SIM21", "R_SIM22", "R_SIM23", "R_SIM24"}
        << QStringList{"Command (1): R_SIM11", "Command (2): R_SIM12", "Command (3): R_SIM13", "Command (4): R_SIM14",
                       "Command (5): R_SIM21", "Command (6): R_SIM22", "Command (7): R_SIM23", "Command (8): R_SIM24"}
        << int(kUntouched);
    // The letter is written only in the range's end, yet it goes in front of every index: A3 with
    // a start of 1 gives A1, A2, A3.
    QTest::newRow("prefix letter") << 2 << "R_X" << ones << QStringList{"A3", "", ""} << ones << "" << noFile << false
                                   << QStringList{} << QStringList{"R_XA1", "R_XA2", "R_XA3"}
                                   << QStringList{"Command (1): R_XA1", "Command (2): R_XA2", "Command (3): R_XA3"}
                                   << int(kUntouched);
    QTest::newRow("suffix letter") << 2 << "R_X" << ones << QStringList{"3B", "", ""} << ones << "" << noFile << false
                                   << QStringList{} << QStringList{"R_X1B", "R_X2B", "R_X3B"}
                                   << QStringList{"Command (1): R_X1B", "Command (2): R_X2B", "Command (3): R_X3B"}
                                   << int(kUntouched);
    // The bar splits the data into two tails, and both are used for an index before the next one
    // begins: 2 indexes x 2 tails = 4 commands.
    QTest::newRow("two tails") << 2 << "C_T" << ones << QStringList{"2", "", ""} << ones << ",X|,Y" << noFile << false
                               << QStringList{} << QStringList{"C_T1,X", "C_T1,Y", "C_T2,X", "C_T2,Y"}
                               << QStringList{"Command (1): C_T1,X", "Command (2): C_T1,Y", "Command (3): C_T2,X",
                                              "Command (4): C_T2,Y"}
                               << int(kUntouched);
    QTest::newRow("one tail") << 2 << "C_T" << ones << QStringList{"2", "", ""} << ones << ",X" << noFile << false
                              << QStringList{} << QStringList{"C_T1,X", "C_T2,X"}
                              << QStringList{"Command (1): C_T1,X", "Command (2): C_T2,X"} << int(kUntouched);
    // The two indexes give a port, four to each first index: 2 and 2 make (2 - 1) x 4 + 2 = 6, the
    // port whose flag is 0 in modes(). So R_MOD22 is left out, and the command numbers run on
    // without a gap.
    QTest::newRow("active ports only, port 6 absent")
        << 2 << "R_MOD" << ones << QStringList{"2", "2", ""} << ones << "" << noFile << true << QStringList{}
        << QStringList{"R_MOD11", "R_MOD12", "R_MOD21"}
        << QStringList{"Command (1): R_MOD11", "Command (2): R_MOD12", "Command (3): R_MOD21"} << int(kUntouched);
    // Index 6 is kept although port 6 is absent: the port test needs two indexes, so activeOnly
    // changes nothing here.
    QTest::newRow("one range takes no port test") << 2 << "R_BCH" << QStringList{"5", "1", "1"}
                                                  << QStringList{"6", "", ""} << ones << "" << noFile << true
                                                  << QStringList{} << QStringList{"R_BCH5", "R_BCH6"}
                                                  << QStringList{"Command (1): R_BCH5", "Command (2): R_BCH6"}
                                                  << int(kUntouched);
    // With a negative step the range counts down, and the end is still included.
    QTest::newRow("step -1 from 5 to 1") << 2 << "R_B" << QStringList{"5", "1", "1"} << QStringList{"1", "", ""}
                                         << QStringList{"-1", "1", "1"} << "" << noFile << false << QStringList{}
                                         << QStringList{"R_B5", "R_B4", "R_B3", "R_B2", "R_B1"}
                                         << QStringList{"Command (1): R_B5", "Command (2): R_B4", "Command (3): R_B3",
                                                        "Command (4): R_B2", "Command (5): R_B1"}
                                         << int(kUntouched);
    // Range 0 gives 1, range 1 gives 3 and 4, range 2 gives 2 and 4. The last range changes
    // fastest, hence 132, 134, 142, 144.
    QTest::newRow("three ranges, step 2") << 2 << "R_S" << QStringList{"1", "3", "2"} << QStringList{"1", "4", "4"}
                                          << QStringList{"1", "1", "2"} << "" << noFile << false << QStringList{}
                                          << QStringList{"R_S132", "R_S134", "R_S142", "R_S144"}
                                          << QStringList{"Command (1): R_S132", "Command (2): R_S134",
                                                         "Command (3): R_S142", "Command (4): R_S144"}
                                          << int(kUntouched);
    // The blank range 1 ends the nesting, so the 9 of range 2 is ignored: 2 commands, not 18.
    QTest::newRow("range 2 without range 1") << 2 << "R_B" << ones << QStringList{"2", "", "9"} << ones << "" << noFile
                                             << false << QStringList{} << QStringList{"R_B1", "R_B2"}
                                             << QStringList{"Command (1): R_B1", "Command (2): R_B2"}
                                             << int(kUntouched);
    // A range that is already past its end is no error: it yields nothing, and no box is shown.
    QTest::newRow("start past the end") << 2 << "R_B" << QStringList{"3", "1", "1"} << QStringList{"2", "", ""} << ones
                                        << "" << noFile << false << QStringList{} << QStringList{} << QStringList{}
                                        << int(kUntouched);
    QTest::newRow("no first range") << 2 << "R_B" << ones << noRanges << ones << "" << noFile << false << QStringList{}
                                    << QStringList{} << QStringList{} << int(kUntouched);

    // Mode 3: each combination takes the next line, empty ones included; the end of the file stops.
    QTest::newRow("range with two lines") << 3 << "C_PRF" << ones << QStringList{"3", "", ""} << ones << " , "
                                          << QByteArray("a,b\r\n\r\n") << false << QStringList{}
                                          << QStringList{"C_PRF1,a,b", "C_PRF2,"}
                                          << QStringList{"Wite from file Line: 0 ,Command: C_PRF1,a,b",
                                                         "Wite from file Line: 1 ,Command: C_PRF2,"}
                                          << int(kUntouched);
    // Command, trimmed data and line are joined without separators: "C_X" + "D" + "one" is
    // "C_XDone". Without ranges there is a single combination, so the second line is not used.
    // Captions of this mode count lines from 0.
    QTest::newRow("no ranges: the first line") << 3 << "C_X" << ones << noRanges << ones << " D "
                                               << QByteArray("one\ntwo\n") << false << QStringList{}
                                               << QStringList{"C_XDone"}
                                               << QStringList{"Wite from file Line: 0 ,Command: C_XDone"}
                                               << int(kUntouched);
    // The file exists but has no line to take, so nothing is built, and this counts as an ordinary
    // load without a box.
    QTest::newRow("no ranges, empty file") << 3 << "C_X" << ones << noRanges << ones << "" << QByteArray("") << false
                                           << QStringList{} << QStringList{} << QStringList{} << int(kUntouched);

    // Both a range and a file are given, so the empty result is due to the mode alone.
    QTest::newRow("other mode builds nothing") << 0 << "R_B" << ones << QStringList{"2", "", ""} << ones << ""
                                               << QByteArray("x\n") << false << QStringList{} << QStringList{}
                                               << QStringList{} << int(kUntouched);
}

void TestCmdFileLoader::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, command);
    QFETCH(QStringList, starts);
    QFETCH(QStringList, ends);
    QFETCH(QStringList, steps);
    QFETCH(QString, data);
    QFETCH(QByteArray, file);
    QFETCH(bool, activeOnly);
    QFETCH(QStringList, before);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, captions);
    QFETCH(int, flag);

    ProgramState state;
    ScriptedPrompt prompt; // no box expected
    QTemporaryDir dir;
    // 32 flags, one character to a port counted from 1. Only the sixth is 0, which the row with
    // the absent port relies on.
    GatewayData.PortFlags = QStringLiteral("11111011") + QString(24, u'1');

    CmdFileRequest r;
    r.mode = mode;
    r.command = command;
    r.response = QStringLiteral("OK");
    for (int k = 0; k < 3; ++k) {
        r.starts[k] = starts.at(k);
        r.ends[k] = ends.at(k);
        r.steps[k] = steps.at(k);
    }
    r.data = data;
    r.activeOnly = activeOnly;
    // Without a file the path stays unset; the rows of mode 2 that do this show that index ranges
    // alone need none.
    if (!file.isNull())
        r.path = writeFile(dir, file);

    // The list is global and may hold commands of the row before, so it is emptied before this
    // row's own are queued.
    WriteCmds.clear();
    for (const QString &k : before)
        WriteCmds.append(k, QString());
    Flag f = kUntouched;
    const int appended = LoadCMDFile(r, f);

    QCOMPARE(appended, int(keys.size()));
    // Only the part after the earlier commands is compared; the count below covers both parts
    // together.
    QCOMPARE(keysOf(WriteCmds, int(before.size())), keys);
    QCOMPARE(captionsOf(WriteCmds, int(before.size())), captions);
    QCOMPARE(int(WriteCmds.Count), int(before.size() + keys.size()));
    // Checked in every row, so the response is taken over even when the load appends nothing.
    QCOMPARE(WriteCmds.Expect, QStringLiteral("OK"));
    QCOMPARE(int(f), flag);
    // Rows that append nothing must also be silent; an empty result is not in itself a refusal.
    QCOMPARE(prompt.count(), 0);
}

void TestCmdFileLoader::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    // CR LF counts as one end, the lone CR after it ends an empty line, and "c" is kept though
    // nothing ends it.
    QTest::newRow("mixed, no last end") << QByteArray("a\r\n\rb\nc") << QStringList{"a", "", "b", "c"};
    // Only CR followed by LF makes a pair. In this order each byte ends a line, which leaves an
    // empty one between them.
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // No bytes give no lines, not one empty line.
    QTest::newRow("empty") << QByteArray() << QStringList{};
    // Each byte becomes the character of the same code: 0xE9 is not decoded as UTF-8, and the
    // control byte 0x01 passes through.
    QTest::newRow("bytes one to one") << QByteArray("\xe9\x01\r\n") << QStringList{QString::fromLatin1("\xe9\x01")};
}

void TestCmdFileLoader::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(splitCommandLines(bytes), lines);
}

// The flaw's line counts from 1, and 0 goes with no flaw. The lines are expected in full even
// where a flaw is found.
void TestCmdFileLoader::fileText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("flaw");
    QTest::addColumn<int>("flawLine");

    const int none = CommandFileFlaw::None;
    const int control = CommandFileFlaw::ControlByte;
    const int cut = CommandFileFlaw::NoLineEnd;
    // The mark as it looks when it is not skipped: three characters, since each byte is read as
    // one.
    const QString bom = QString::fromLatin1("\xEF\xBB\xBF");
    // The literal is split after the mark because a hex escape takes all hex digits that follow:
    // in one piece, the C of "C_A1" would become part of the last escape.
    QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBF" "C_A1\r\nC_B2\r\n") << QStringList{"C_A1", "C_B2"}
                                             << none << 0;
    QTest::newRow("only one mark skipped") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n") << QStringList{bom + "a"}
                                           << none << 0;
    // The mark is skipped only at the start of the file, not at the start of a later line.
    QTest::newRow("a mark inside stays") << QByteArray("a\r\n\xEF\xBB\xBF" "b\n") << QStringList{"a", bom + "b"} << none
                                         << 0;
    // Bytes from 0x80 up are text, 0x80 itself included; they are not taken for control bytes.
    QTest::newRow("8-bit text") << QByteArray("C_SIM111,Gr\xFCn\x80\r\n") << QStringList{QString::fromLatin1("C_SIM111,Gr\xFCn\x80")}
                                << none << 0;
    QTest::newRow("empty") << QByteArray() << QStringList{} << none << 0;
    QTest::newRow("control byte") << QByteArray("a\r\nb\x01" "c\r\nd\x02\r\n")
                                  << QStringList{"a", QString::fromLatin1("b\x01" "c"), QString::fromLatin1("d\x02")}
                                  << control << 2;
    QTest::newRow("tab") << QByteArray("\r\n\r\nC_A1,\t2\r\n") << QStringList{"", "", "C_A1,\t2"} << control << 3;
    // The length is given because the constructor would otherwise stop at the NUL and drop the
    // last two bytes.
    QTest::newRow("NUL") << QByteArray("a\nb\n\0\n", 6) << QStringList{"a", "b", QString(QChar(0))} << control << 3;
    QTest::newRow("DEL") << QByteArray("a\x7F\r") << QStringList{QString::fromLatin1("a\x7F")} << control << 1;
    // The unfinished last line is reported but stays in the list, so a caller must look at the
    // flaw to know that it may be cut short.
    QTest::newRow("last line cut") << QByteArray("C_A1\r\nC_B2,1") << QStringList{"C_A1", "C_B2,1"} << cut << 2;
    QTest::newRow("control byte before the cut") << QByteArray("a\x1B\r\nb") << QStringList{QString::fromLatin1("a\x1B"), "b"}
                                                 << control << 1;
}

// A file's text as the loader, the firmware page and the restore read it.
void TestCmdFileLoader::fileText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(int, flaw);
    QFETCH(int, flawLine);

    QTemporaryDir dir;
    const CommandFileText text = readCommandFile(writeFile(dir, bytes));
    // A flaw does not make the read fail: ok is true in every row, so callers have to check the
    // flaw separately.
    QVERIFY(text.ok);
    QCOMPARE(text.lines, lines);
    QCOMPARE(int(text.flaw.kind), flaw);
    QCOMPARE(int(text.flaw.line), flawLine);
}

void TestCmdFileLoader::rangeToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plain") << "12" << 12 << "" << "";
    QTest::newRow("prefix") << "A12" << 12 << "A" << "";
    QTest::newRow("suffix") << "12B" << 12 << "" << "B";
    // Only the first letter is taken as the prefix. What remains, "B12", is no number and reads as
    // 0, and the B is not handed back.
    QTest::newRow("two letters read 0") << "AB12" << 0 << "A" << "";
    // An empty token is a valid 0, not a failure. For a step this means that a blank one is
    // refused as step 0.
    QTest::newRow("empty") << "" << 0 << "" << "";
    // 40000 is above 32767, the largest 16-bit value. The -1 is this table's sign for no number,
    // which works because no row expects a negative one.
    QTest::newRow("too large") << "40000" << -1 << "" << "";
}

void TestCmdFileLoader::rangeToken()
{
    QFETCH(QString, token);
    QFETCH(int, number);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    // Filled with other letters first, so the comparison shows that both are overwritten, also
    // when the token has no letters or its number is refused.
    QString p = QStringLiteral("x");
    QString s = QStringLiteral("y");
    const std::optional<std::int16_t> n = ParseRangeToken(token, p, s);
    QCOMPARE(n.has_value(), number >= 0);
    if (n)
        QCOMPARE(int(*n), number);
    QCOMPARE(p, prefix);
    QCOMPARE(s, suffix);
}

// Each row must end with one box and an unchanged list. Names in angle brackets stand for paths
// that exist only once the test has its temporary directory; the test puts them into both the path
// and the expected text.
void TestCmdFileLoader::refusedLoads_data()
{
    QTest::addColumn<int>("mode");
    // "<file>": a file holding two lines; "<missing>": a missing one; "<large>": one byte past the
    // largest file read
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("ends");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    const QStringList ones{"1", "1", "1"};
    // Two spaces, so a path of blanks counts as none.
    QTest::newRow("blank path, mode 1") << 1 << "  " << QStringList{"", "", ""} << ones << "No file to write!."
                                        << "no file";
    // This mode takes its lines from a file, so a valid index range does not make up for the
    // absent path.
    QTest::newRow("blank path, mode 3") << 3 << "" << QStringList{"2", "", ""} << ones << "No file to write!."
                                        << "no file";
    QTest::newRow("missing file") << 4 << "<missing>" << QStringList{"", "", ""} << ones
                                  << "Can't find the file:\r\n<missing>" << "no file";
    QTest::newRow("too large") << 4 << "<large>" << QStringList{"", "", ""} << ones
                               << "The file is too large to load (more than 8 MB):\r\n<large>" << "no file";
    // The path exists, so the message differs from the one for a missing file.
    QTest::newRow("folder") << 1 << "<folder>" << QStringList{"", "", ""} << ones
                            << "Can't read the file:\r\n<folder>" << "no file";
    // Opening a FIFO for reading normally waits for a writer. None comes here, so a loader that
    // opened it in the plain way would hang instead of showing the box.
    QTest::newRow("FIFO") << 1 << "<fifo>" << QStringList{"", "", ""} << ones << "Can't read the file:\r\n<fifo>"
                          << "no file";
    // A step of 0 would never reach the end of the range, so it is refused before anything is
    // counted or built.
    QTest::newRow("step 0") << 2 << "" << QStringList{"5", "", ""} << QStringList{"0", "1", "1"}
                            << "The step of an index range can't be 0." << "info";
    // The step of range 1 is blank, which reads as 0. Every range in use is checked, not only the
    // first.
    QTest::newRow("step 0 in a later range") << 3 << "<file>" << QStringList{"2", "3", ""}
                                             << QStringList{"1", "", "1"} << "The step of an index range can't be 0."
                                             << "info";
    QTest::newRow("end beyond 16 bits") << 2 << "" << QStringList{"40000", "", ""} << ones
                                        << "The index ranges must hold whole numbers from -32768 to 32767." << "info";
    // 300 x 300 = 90000 commands. A list holds 32767 and the test has queued one already, so 32766
    // is the room left.
    QTest::newRow("more than a list holds") << 2 << "" << QStringList{"300", "300", ""} << ones
                                            << "Too many commands to load: 90000 would be queued, at most 32766 can be."
                                            << "info";
}

void TestCmdFileLoader::refusedLoads()
{
    QFETCH(int, mode);
    QFETCH(QString, path);
    QFETCH(QStringList, ends);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(QString, title);

    ProgramState state;
    QTemporaryDir dir;
    const QString file = writeFile(dir, "a\r\nb\r\n");
    const QString missing = dir.filePath(QStringLiteral("none.hex"));
    const QString large = dir.filePath(QStringLiteral("large.hex"));
    // The special files are made only for the rows that name them, and this must come before the
    // replacements below, which remove the names being compared.
    if (path == u"<large>") {
        QFile f(large);
        // One byte over the limit, set by resizing, so no large content has to be written.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kMaxCommandFileBytes + 1));
    }
    const QString fifo = dir.filePath(QStringLiteral("commands.fifo"));
    if (path == u"<fifo>")
        QVERIFY(makeSpecialFile(SpecialFile::Fifo, fifo));
    path.replace(QStringLiteral("<file>"), file)
        .replace(QStringLiteral("<missing>"), missing)
        .replace(QStringLiteral("<large>"), large)
        .replace(QStringLiteral("<fifo>"), fifo)
        .replace(QStringLiteral("<folder>"), dir.path());
    // The expected text gets the same real paths, since the box shows the path in full.
    text.replace(QStringLiteral("<missing>"), missing)
        .replace(QStringLiteral("<large>"), large)
        .replace(QStringLiteral("<fifo>"), fifo)
        .replace(QStringLiteral("<folder>"), dir.path());

    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    CmdFileRequest r;
    r.mode = mode;
    r.command = QStringLiteral("R_X");
    r.response = QStringLiteral("A_X");
    r.path = path;
    for (int k = 0; k < 3; ++k) {
        r.starts[k] = QStringLiteral("1");
        r.ends[k] = ends.at(k);
        r.steps[k] = steps.at(k);
    }
    WriteCmds.clear();
    // One command stands in the list beforehand: a count of 1 afterwards shows that a refused load
    // neither adds to the list nor empties it.
    WriteCmds.append(QStringLiteral("C_FLM"), QString());
    Flag f = kUntouched;
    QCOMPARE(LoadCMDFile(r, f), 0);
    QCOMPARE(int(WriteCmds.Count), 1);
    // The response is taken over even though the load is refused; only the list and the flag stay
    // as they were.
    QCOMPARE(WriteCmds.Expect, QStringLiteral("A_X"));
    QCOMPARE(int(f), int(kUntouched));
    // Exactly one box: a refusal must not be reported twice on the way out.
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, text);
    QCOMPARE(prompt.at(0).title, title);
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
}

// A list with no room left takes not even the one command of a file load without ranges: a box,
// nothing appended.
void TestCmdFileLoader::fullListRefusesOneMore()
{
    ProgramState state;
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    WriteCmds.clear();
    // Fills the list to 32767, the largest value of a 16-bit count.
    while (WriteCmds.Items.size() < std::numeric_limits<std::int16_t>::max())
        WriteCmds.append(QStringLiteral("C_X"), QString());
    CmdFileRequest r;
    // No index range is set, so the load has one combination and takes one line: a single command,
    // the smallest load that can fail to fit.
    r.mode = CmdFileRequest::RangesAndFile;
    r.command = QStringLiteral("C_Y");
    r.path = writeFile(dir, "a\r\n");
    Flag f = kUntouched;
    QCOMPARE(LoadCMDFile(r, f), 0);
    QCOMPARE(int(WriteCmds.Count), int(std::numeric_limits<std::int16_t>::max()));
    QCOMPARE(prompt.count(), 1);
    // The room left is 32767 - 32767 = 0, and the limit applies to a single command as it does to
    // a large range.
    QCOMPARE(prompt.at(0).text, QStringLiteral("Too many commands to load: 1 would be queued, at most 0 can be."));
}

// No windows are needed, because ScriptedPrompt answers the boxes in place of the screen.
QTEST_GUILESS_MAIN(TestCmdFileLoader)
#include "tst_cmdfileloader.moc"
