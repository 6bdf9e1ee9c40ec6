// The routing-table replies: each code's fields into GatewayData, the routing page's boxes and
// grids and the live update, the accepted writes fed back, the lines that are dropped part-way,
// the 512-row grids filled at their row cursor, and the erase of the prefix table that lands only
// when the gateway accepted it.

#include "controls/rozorude.h"
#include "link/cmdqueue.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "support/recordingviews.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// The routing page as the replies see it: every setter logged, the grids shaped as the page
// shapes them, and the values the page's controls refuse refused.
class RecordingRouting : public RoutingView {
public:
    // Row 0 and column 0 are not data, so 17 rows hold entries 1 to 16 and 513 rows hold 1 to 512.
    // The prefix grid needs four data columns, the others two.
    explicit RecordingRouting(CallLog &log) : log(log)
    {
        shape(numModif, 3, 17);
        shape(clearCause, 3, 17);
        shape(prefixes, 5, 513);
        shape(accessE1, 3, 513);
        shape(accessGsm, 3, 513);
    }

    // Hands out the live grids, so the parser writes straight into them and the tests read the
    // cells back; grid writes don't appear in the call log.
    RozoRude *tslGrid(Grid g) override
    {
        switch (g) {
        case NumModif: return &numModif;
        case ClearCause: return &clearCause;
        case Prefixes: return &prefixes;
        case AccessE1: return &accessE1;
        case AccessGsm: return &accessGsm;
        }
        return nullptr;
    }
    void setPrefixDigits(const QString &t) override { log.add(QStringLiteral("routing.txtPRFDigits"), t); }
    void setMnp(int v) override { check(QStringLiteral("routing.chkTSLMNP"), v, 0, 2); }
    void setWaitTime(const QString &t) override { log.add(QStringLiteral("routing.txtWTP"), t); }
    void setOutgoingNumber(int i, const QString &t) override
    {
        log.add(QStringLiteral("routing.txtBCHOutNum"), QStringLiteral("%1,%2").arg(i).arg(t));
    }
    void setNumModMode(int v) override { check(QStringLiteral("routing.cmbTslNumMod"), v, -1, 1); }
    void setAccessMode(int v) override { check(QStringLiteral("routing.cmbAccessMode"), v, -1, 2); }
    void setNumList(int i, int v) override { check(QStringLiteral("routing.chkNumList%1").arg(i), v, 0, 2); }
    void setAccessList(int i, int v) override { check(QStringLiteral("routing.cmbTslAccessE1%1").arg(i), v, -1, 1); }

    CallLog &log;
    RozoRude numModif, clearCause, prefixes, accessE1, accessGsm;

private:
    // Logs first and throws afterwards, so a refused value still shows in the expected calls. The
    // exception goes back into the parser, which must drop the rest of the line and not let it out
    // to the test.
    void check(const QString &name, int v, int lo, int hi)
    {
        log.add(name, QString::number(v));
        if (v < lo || v > hi)
            throw std::out_of_range("refused");
    }
    static void shape(RozoRude &g, int cols, int rows)
    {
        g.setCols(cols);
        g.setRows(rows);
        g.rIndex = 1;
    }
};

class RoutingMain : public RecordingMainView {
public:
    RoutingMain(CallLog &log) : RecordingMainView(log), routing(log) {}
    RoutingView *routingView() override { return &routing; }
    RecordingRouting routing;
};

struct Rig {
    ParserRig rig;
    // main borrows rig.log, so it is declared after rig and destroyed before it; the destructor
    // body detaches it from the core before either goes.
    RoutingMain main{rig.log};
    Rig() { rig.core.setMainView(&main); }
    ~Rig() { rig.core.setMainView(nullptr); }

    // Any name not listed gives accessGsm, so a further grid needs a branch of its own.
    RozoRude &grid(const QString &name)
    {
        RecordingRouting &r = main.routing;
        if (name == u"numModif")
            return r.numModif;
        if (name == u"clearCause")
            return r.clearCause;
        if (name == u"prefixes")
            return r.prefixes;
        if (name == u"accessE1")
            return r.accessE1;
        return r.accessGsm;
    }
};

// Reads a model entry back as one string so that a data row can state it as text. prt84 gives
// Enabled, BChannel and Prefix as 1|5|2, and an entry not yet written reads as ||.
QString modelValue(const QString &path)
{
    if (path == u"AllocMode")
        return GatewayData.AllocMode;
    if (path.startsWith(u"prt")) { // prt84
        const PrtEntry &e = GatewayData.prt(path.at(3).digitValue(), path.at(4).digitValue());
        return e.Enabled + u'|' + e.BChannel + u'|' + e.Prefix;
    }
    if (path.startsWith(u"bch")) { // bch5
        const BchEntry &e = GatewayData.bch(path.mid(3).toInt());
        return e.Enabled + u'|' + e.Number;
    }
    return QStringLiteral("?");
}

} // namespace

class TestRoutingReplies : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void prefixBlocks();
    void accessBlocks();
    void erase();
};

void TestRoutingReplies::replies_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("fedBack");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("values"); // "path=value" of the model, or "grid:r,c=text"

    using L = QStringList;
    // --- allocation mode ---
    QTest::newRow("A_SEL") << "A_SEL0,4,1" << false
                           << L{"routing.txtPRFDigits(4)", "routing.chkTSLMNP(1)", "main.setTslAllocation(0,1,0)",
                                "monitor.lblSYS_Status(Static allocation of B-channels and Ports)"}
                           << L{"AllocMode=0"};
    QTest::newRow("C_SEL fed back, mode 5") << "C_SEL5,4,0" << true
                                            << L{"routing.txtPRFDigits(4)", "routing.chkTSLMNP(0)",
                                                 "main.setTslAllocation(1,0,1)",
                                                 "monitor.lblSYS_Status(By Prefixes Cyclic allocation of B-channels and Ports)"}
                                            << L{"AllocMode=5"};
    // Fields are applied from left to right, so the mode and the digits have landed before the
    // missing field ends the line; setTslAllocation and the status text are not reached.
    QTest::newRow("A_SEL short: stops at the missing MNP") << "A_SEL2,3" << false << L{"routing.txtPRFDigits(3)"}
                                                           << L{"AllocMode=2"};
    QTest::newRow("A_SEL MNP refused") << "A_SEL1,4,3" << false << L{"routing.txtPRFDigits(4)", "routing.chkTSLMNP(3)"}
                                       << L{"AllocMode=1"};
    // --- waiting time ---
    QTest::newRow("A_WTP 250") << "A_WTP250" << false << L{"routing.txtWTP(25)"} << L{};
    // The value is divided by ten and cut, not rounded: 155 gives 15, and 5 gives 0.
    QTest::newRow("A_WTP 155 truncates") << "A_WTP155" << false << L{"routing.txtWTP(15)"} << L{};
    QTest::newRow("A_WTP 5") << "A_WTP5" << false << L{"routing.txtWTP(0)"} << L{};
    // --- port table ---
    QTest::newRow("A_PRT 84") << "A_PRT84,1,5,02" << false
                              << L{"main.setTslPort(32,1,5,B-ch #5,2)", "monitor.UpdateSimStatus(PRT|84,1,5,02)"}
                              << L{"prt84=1|5|2"};
    // The page's position is (first digit - 1) * 4 + second digit: 13 is 3, 21 is 5 and 84 is 32.
    // Channel 31 is shown as RESERVED1. The monitor gets the fields as they came, so 02 stays 02
    // there while the model holds 2.
    QTest::newRow("C_PRT fed back, reserved") << "C_PRT13,0,31,7" << true
                                              << L{"main.setTslPort(3,0,31,RESERVED1,7)",
                                                   "monitor.UpdateSimStatus(PRT|13,0,31,7)"}
                                              << L{"prt13=0|31|7"};
    // A first digit of 9 is out of range, so nothing is stored or shown. An earlier row filled
    // prt84, so the empty value here also needs each row to begin with an empty model.
    QTest::newRow("A_PRT 94 dropped") << "A_PRT94,1,5,2" << false << L{} << L{"prt84=||"};
    QTest::newRow("A_PRT letters dropped") << "A_PRTx1,1,5,2" << false << L{} << L{"prt11=||"};
    // Missing fields don't drop this line: enable and prefix become 0 and the channel stays empty,
    // whereas A_SEL stops at its first missing field.
    QTest::newRow("A_PRT short") << "A_PRT21" << false
                                 << L{"main.setTslPort(5,0,,B-ch #,0)", "monitor.UpdateSimStatus(PRT|21)"}
                                 << L{"prt21=0||0"};
    // --- B-channel table ---
    QTest::newRow("A_BCH 5") << "A_BCH05,1,5550100" << false
                             << L{"main.setTslChannel(4,1,5550100)", "monitor.UpdateSimStatus(BCH|05,1,5550100)"}
                             << L{"bch5=1|5550100"};
    // The page counts channels from 0, so 1 becomes 0 and 30 becomes 29, while the model keeps the
    // number on the line.
    QTest::newRow("A_BCH 1") << "A_BCH01,0,5550101" << false
                             << L{"main.setTslChannel(0,0,5550101)", "monitor.UpdateSimStatus(BCH|01,0,5550101)"}
                             << L{"bch1=0|5550101"};
    QTest::newRow("A_BCH 30") << "A_BCH30,1,5550130" << false
                              << L{"main.setTslChannel(29,1,5550130)", "monitor.UpdateSimStatus(BCH|30,1,5550130)"}
                              << L{"bch30=1|5550130"};
    // For 31 and 32 only the number field is used, for outgoing-number box 0 or 1; the enable
    // field, the model and the monitor are left out.
    QTest::newRow("A_BCH 31: first reserved number only") << "A_BCH31,0,0800" << false
                                                          << L{"routing.txtBCHOutNum(0,0800)"} << L{"bch31=|"};
    QTest::newRow("C_BCH 32 fed back") << "C_BCH32,1,0900" << true << L{"routing.txtBCHOutNum(1,0900)"}
                                       << L{"bch32=|"};
    QTest::newRow("A_BCH 0 dropped") << "A_BCH00,1,5" << false << L{} << L{"bch1=|"};
    QTest::newRow("A_BCH 33 dropped") << "A_BCH33,1,5" << false << L{} << L{};
    // --- clearing causes ---
    QTest::newRow("A_CCC ten causes") << "A_CCC16,17,18,19,20,21,22,23,24,025" << false << L{}
                                      << L{"clearCause:1,2=16", "clearCause:10,2=25", "clearCause:11,2=0",
                                           "clearCause:16,2=0"};
    // --- number modification ---
    QTest::newRow("A_EDN header sets the mode") << "A_EDN00,1" << false << L{"routing.cmbTslNumMod(1)"} << L{};
    QTest::newRow("A_EDN mode refused") << "A_EDN00,5" << false << L{"routing.cmbTslNumMod(5)"} << L{};
    // The two digits after the code choose the row. The fields are kept as text, so 00 keeps its
    // leading zero, where A_CCC turns 025 into 25.
    QTest::newRow("A_EDN row") << "A_EDN03,00,49" << false << L{} << L{"numModif:3,1=00", "numModif:3,2=49"};
    QTest::newRow("A_EDN row 5, two fields") << "A_EDN05,12" << false << L{} << L{"numModif:5,1=12", "numModif:5,2="};
    QTest::newRow("A_EDN row 17 beyond the grid") << "A_EDN17,1,2" << false << L{} << L{"numModif:16,1="};
    // 0.4 is neither the header's 00 nor a usable row. The heading keeps the text that replies()
    // puts there, and no mode is set.
    QTest::newRow("A_EDN 0.4 never writes the heading") << "A_EDN0.4,1,2" << false << L{} << L{"numModif:0,1=head"};
    // --- access list headers ---
    QTest::newRow("A_ICL header") << "A_ICL0,2,1,1,0" << false
                                  << L{"routing.cmbAccessMode(2)", "routing.chkNumList0(1)", "routing.cmbTslAccessE10(1)",
                                       "routing.chkNumList1(0)"}
                                  << L{};
    // Number list and unlisted numbers apart (0 and 1), so neither can stand in for the other.
    QTest::newRow("A_ICL header, fields apart") << "A_ICL000,1,0,1,1" << false
                                                << L{"routing.cmbAccessMode(1)", "routing.chkNumList0(0)",
                                                     "routing.cmbTslAccessE10(1)", "routing.chkNumList1(1)"}
                                                << L{};
    QTest::newRow("A_ICL header stops at a refused index") << "A_ICL000,7,1,1,0" << false
                                                           << L{"routing.cmbAccessMode(7)"} << L{};
    // The last digit of the logged name is the index: cmbTslAccessE11 is cmbTslAccessE1 with index
    // 1. A_ICL sets index 0, and A_IIL sets 1 and 2.
    QTest::newRow("A_IIL header") << "A_IIL000,1,0" << false
                                  << L{"routing.cmbTslAccessE11(1)", "routing.cmbTslAccessE12(0)"} << L{};
    // --- commands without a handler here ---
    QTest::newRow("C_WTP fed back changes nothing") << "C_WTP150" << true << L{} << L{};
    QTest::newRow("C_ICL fed back changes nothing") << "C_ICL001,1,555" << true << L{} << L{"accessE1:1,1="};
}

void TestRoutingReplies::replies()
{
    QFETCH(QString, line);
    QFETCH(bool, fedBack);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, values);

    Rig r;
    r.grid(QStringLiteral("numModif")).setTextMatrix(0, 1, QStringLiteral("head"));
    // feed passes the line as received, feedBack as a write the gateway accepted. The same code
    // can act differently in the two, as erase() shows with C_PRF00.
    const QStringList got = fedBack ? r.rig.feedBack(line) : r.rig.feed(line);
    QCOMPARE(got, calls);
    for (const QString &v : values) {
        const QString path = v.section(u'=', 0, 0);
        const QString want = v.section(u'=', 1);
        QString have;
        if (path.contains(u':')) {
            const QString name = path.section(u':', 0, 0);
            const QString cell = path.section(u':', 1);
            have = r.grid(name).TextMatrix(cell.section(u',', 0, 0).toInt(), cell.section(u',', 1).toInt());
        } else {
            have = modelValue(path);
        }
        // QVERIFY2 is used in place of QCOMPARE so that the message names which of the row's
        // values failed.
        QVERIFY2(have == want, qPrintable(QStringLiteral("%1: got \"%2\", want \"%3\"").arg(path, have, want)));
    }
}

void TestRoutingReplies::prefixBlocks()
{
    Rig r;
    RozoRude &g = r.grid(QStringLiteral("prefixes"));
    // Eight entries of four fields: the tag with k, then b, k and b + k. block(7, "s") begins
    // A_PRF7,s1,7,1,8,s2,7,2,9, so a cell shows which block and entry it came from.
    auto block = [](int b, const QString &tag) {
        QString line = QStringLiteral("A_PRF%1").arg(b);
        for (int k = 1; k <= 8; ++k)
            line += QStringLiteral(",%1%2,%3,%4,%5").arg(tag).arg(k).arg(b).arg(k).arg(b + k);
        return line;
    };

    // A header changes nothing.
    r.rig.feed(QStringLiteral("A_PRF0,4"));
    QCOMPARE(g.rIndex, std::int16_t(1));
    QCOMPARE(g.TextMatrix(1, 1), QString());

    // Blocks land in arrival order, not by their number.
    r.rig.feed(block(7, QStringLiteral("s")));
    r.rig.feed(block(2, QStringLiteral("t")));
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("s1"));
    // Block 7 came first and takes rows 1 to 8, so this cell is 7 + 8 = 15. Block 2 takes rows 9
    // to 16, which leaves the cursor at 17.
    QCOMPARE(g.TextMatrix(8, 4), QStringLiteral("15"));
    QCOMPARE(g.TextMatrix(9, 1), QStringLiteral("t1"));
    QCOMPARE(g.rIndex, std::int16_t(17));

    // 64 blocks fill rows 1 to 512; a 65th is ignored.
    g.rIndex = 1;
    for (int b = 1; b <= 64; ++b)
        r.rig.feed(block(b, QStringLiteral("p")));
    QCOMPARE(g.rIndex, std::int16_t(513));
    QCOMPARE(g.TextMatrix(512, 1), QStringLiteral("p8"));
    QCOMPARE(g.TextMatrix(512, 2), QStringLiteral("64"));
    // Has to be set before the feed that logs the warning. QtTest also fails the test if the
    // warning never comes, so this checks the refusal as well as hiding the output.
    QTest::ignoreMessage(QtWarningMsg, "prefix table full dropped: A_PRF");
    r.rig.feed(block(65, QStringLiteral("x")));
    QCOMPARE(g.rIndex, std::int16_t(513));
    QCOMPARE(g.TextMatrix(512, 1), QStringLiteral("p8"));

    // A short block: its missing cells are left empty; the rows are still eight.
    g.rIndex = 1;
    r.rig.feed(QStringLiteral("A_PRF1,a,1,2"));
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("a"));
    QCOMPARE(g.TextMatrix(1, 4), QString());
    // Row 2 still held p2 from the full table above, so the empty cell shows that missing entries
    // clear old text.
    QCOMPARE(g.TextMatrix(2, 1), QString());
    QCOMPARE(g.rIndex, std::int16_t(9));

    // The accepted blocks of a write are fed back and rewrite the rows from the cursor.
    g.rIndex = 1;
    // Four fields followed by 28 commas make 32 fields, a full block whose entries 2 to 8 are
    // empty.
    r.rig.feedBack(QStringLiteral("C_PRF01,0049,1,2,3") + QString(28, u','));
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("0049"));
    QCOMPARE(g.TextMatrix(2, 1), QString());

    // A cursor nobody set never writes into the heading.
    g.setTextMatrix(0, 1, QStringLiteral("Prefix"));
    g.rIndex = 0;
    r.rig.feed(block(1, QStringLiteral("h")));
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Prefix"));
    // With the cursor at 0, entry 1 falls on the heading and is skipped but still uses up its
    // place, so entry 2 lands in row 1.
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("h2"));
}

void TestRoutingReplies::accessBlocks()
{
    Rig r;
    RozoRude &e1 = r.grid(QStringLiteral("accessE1"));
    RozoRude &gsm = r.grid(QStringLiteral("accessGsm"));
    QString line = QStringLiteral("A_ICL001");
    for (int k = 1; k <= 8; ++k)
        line += QStringLiteral(",%1,555%2").arg(k % 2).arg(k);
    r.rig.feed(line);
    // Enable first on the line, in column 2; the number in column 1.
    QCOMPARE(e1.TextMatrix(1, 1), QStringLiteral("5551"));
    QCOMPARE(e1.TextMatrix(1, 2), QStringLiteral("1"));
    QCOMPARE(e1.TextMatrix(8, 2), QStringLiteral("0"));
    QCOMPARE(e1.rIndex, std::int16_t(9));
    QCOMPARE(gsm.TextMatrix(1, 1), QString());

    // No 512 limit: the cursor keeps going past the table without writing.
    e1.rIndex = 509;
    r.rig.feed(line);
    // Rows 509 to 512 take entries 1 to 4, so the last row ends with 5554. Entries 5 to 8 have no
    // row, yet the cursor still moves on by 8 to 517, unlike the prefix cursor, which stops at
    // 513.
    QCOMPARE(e1.TextMatrix(512, 1), QStringLiteral("5554"));
    QCOMPARE(e1.rIndex, std::int16_t(517));
    r.rig.feed(line);
    QCOMPARE(e1.rIndex, std::int16_t(525));

    r.rig.feed(QStringLiteral("A_IIL002,1,0800"));
    QCOMPARE(gsm.TextMatrix(1, 1), QStringLiteral("0800"));
    QCOMPARE(gsm.TextMatrix(1, 2), QStringLiteral("1"));
    // One entry on the line still moves the cursor by a whole block of eight rows.
    QCOMPARE(gsm.rIndex, std::int16_t(9));
}

void TestRoutingReplies::erase()
{
    Rig r;
    RozoRude &g = r.grid(QStringLiteral("prefixes"));
    // One cell near the top and the last cell of the table are filled, so that a partial clear
    // would be noticed.
    g.setTextMatrix(5, 2, QStringLiteral("7"));
    g.setTextMatrix(512, 4, QStringLiteral("9"));
    // Received (not an accepted write), and the header of a prefix write: nothing.
    r.rig.feed(QStringLiteral("C_PRF00"));
    // The extra field makes this the header of a write, so the same code must not erase here.
    r.rig.feedBack(QStringLiteral("C_PRF00,4"));
    QCOMPARE(g.TextMatrix(5, 2), QStringLiteral("7"));
    // The erase the gateway accepted empties the table.
    r.rig.feedBack(QStringLiteral("C_PRF00"));
    QCOMPARE(g.TextMatrix(5, 2), QString());
    QCOMPARE(g.TextMatrix(512, 4), QString());
}

// There is no GUI application behind these tests, so the views and grids they build must not be
// widgets.
QTEST_GUILESS_MAIN(TestRoutingReplies)
#include "tst_routingreplies.moc"
