/*
 * Exercises the gateway's program-wide record, the reset that empties it, and the helpers that pad
 * text, build tree keys and look up a module's type. Most tests work on the shared GatewayData, so
 * they reset it around their own changes; the index checks use local records instead. Reset
 * handlers are registered per test, and their tokens are kept so that the cleanup slot can drop
 * them before the next test resets the record. The start-value test has to run before the others,
 * because it compares globals that later tests write. Table-driven tests pair a slot with one of
 * the same name ending in _data, which supplies its rows.
 */
#include "model/gatewaydata.h"

#include <QtTest>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace halvane;

namespace {

// Puts a non-empty value into every text and a 1 into every day flag of GatewayData.
void fillEverything()
{
    // A reference, not a copy: each assignment below lands in the shared record, so a caller has
    // to run ResetGatewayData afterwards or the values leak into later tests.
    GatewayRecord &g = GatewayData;
    g.AllocMode = "5";
    for (PrtEntry &e : g.PrtTable)
        e = {"1", "7", "12"};
    for (BchEntry &e : g.BchTable)
        e = {"1", "5551234"};
    for (SimInfoRec &s : g.SimInfo) {
        s.BillingTime = s.BillingCost = s.PhoneNumber = s.PIN = "1";
        s.MonthlyContract = s.CallerId = s.CallMinutes = s.Bundle = "2";
        s.CellLock = s.BcchTimer = s.BcchRssi = s.OperatorId = "3";
        // Intervals and day slots count from 0, unlike cards, modules and SIMs, which count from
        // 1.
        for (int k = 0; k < kTimeIntervals; ++k) {
            s.TimeFrom[k] = "08:30";
            s.TimeTo[k] = "15:45";
            for (int d = 0; d < kDaySlots; ++d)
                s.dayFlag(k, d) = 1;
        }
    }
    for (PortInfoRec &p : g.PortInfo) {
        p.NoRegTimer = p.Make = p.Type = p.CdmaNumber = p.DayRestore = "1";
        p.TxGain = p.RxGain = p.MinDigits = p.MaxDigits = p.IntDigPause = "2";
        p.SendComplete = p.RelaxTime = p.SimSwitch = p.SimSwap = "3";
    }
    IsdnSettingRec &i = g.IsdnSetting;
    i.IncomingMode = i.AlertTimer = i.Framing = i.Haul = i.IsmVersion = i.NetworkAccess = "1";
    i.Synchronization = i.IncomingCalls = i.Country = i.IsdnVersion = i.LocalNumber = "2";
    i.SubAddress = i.Reserved7 = i.SystemVersion = i.TypeOfNumber = i.NumberingPlan = "3";
    g.SysTime = {"01", "02", "07", "3", "14", "05", "59"};
    g.GatewayESN = "77";
    g.MailFlags = "31";
    g.FeatureMask = "65535";
    // This constructor repeats the character, giving a text of 32 ones and not the number 32.
    g.PortFlags = QString(32, u'1');
    g.SrvId = "9";
}

} // namespace

class TestGatewayData : public QObject {
    Q_OBJECT

private:
    // Tokens of the handlers the running test has registered. Those handlers capture locals of the
    // test by reference, so one left registered would touch dead variables at the next reset.
    std::vector<int> tokens_;

private slots:
    // Qt Test calls this after each test function and data row, also when a failed check returned
    // early, so handlers are dropped on every way out. A token the test has already removed comes
    // through here a second time, which works because unknown tokens are ignored.
    void cleanup()
    {
        for (int t : tokens_)
            removeGatewayDataResetHandler(t);
        tokens_.clear();
    }

    // Qt Test runs slots in the order they are declared. Keep this one first: it checks the values
    // the globals have at program start, before any other test has written to them.
    void startValues()
    {
        QCOMPARE(GatewayData, GatewayRecord{});
        QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups.grp"));
        QCOMPARE(CdrMode, QStringLiteral("0"));
        QVERIFY(!g_History);
    }

    void resetEmptiesEveryMember()
    {
        fillEverything();
        // Proves that the filling had an effect. Without it, the comparison after the reset would
        // pass even if nothing had been set.
        QVERIFY(!(GatewayData == GatewayRecord{}));
        CDRDbPath = "kept.mdb";

        ResetGatewayData();

        // What tells the main window that a SIM, a port or the ISDN line was read is gone.
        for (const SimInfoRec &s : GatewayData.SimInfo) {
            // Checked member by member as well as through the equality operator further down, so
            // that a member left out of that operator would still be noticed here.
            QVERIFY(s.CallerId.isEmpty());
            for (std::uint8_t b : s.DayFlags.bytes())
                QCOMPARE(int(b), 0);
            for (int k = 0; k < kTimeIntervals; ++k)
                QVERIFY(s.TimeFrom[k].isEmpty() && s.TimeTo[k].isEmpty());
        }
        for (const PortInfoRec &p : GatewayData.PortInfo)
            QVERIFY(p.Make.isEmpty());
        QVERIFY(GatewayData.IsdnSetting.Reserved7.isEmpty());
        // And every other text.
        QCOMPARE(GatewayData, GatewayRecord{});
        // The module's other values are not part of the gateway state.
        QCOMPARE(CDRDbPath, QStringLiteral("kept.mdb"));
        // The reset leaves this path alone, as just shown, so the test has to put it back itself.
        CDRDbPath.clear();
    }

    void resetHandlersRunInOrderAfterTheRecordIsEmpty()
    {
        // Each handler appends to this list, so its final content shows both which handlers ran
        // and in what order.
        QStringList calls;
        GatewayData.GatewayESN = "77";
        // The entry comes out as "monitor:" with nothing after the colon only if the record is
        // emptied before the first handler runs; otherwise it would read "monitor:77".
        tokens_.push_back(onGatewayDataReset([&] {
            calls << "monitor:" + GatewayData.GatewayESN; // sees the emptied record
        }));
        tokens_.push_back(onGatewayDataReset([&] {
            calls << "routing";
            // The exception has to be caught inside ResetGatewayData, around the single handler:
            // the later handlers must still run, and nothing may reach the caller.
            throw std::runtime_error("grid gone");
        }));
        tokens_.push_back(onGatewayDataReset([&] {
            calls << "system";
            throw 42; // not even a std::exception
        }));
        const int last = onGatewayDataReset([&] { calls << "last"; });
        tokens_.push_back(last);

        ResetGatewayData();
        QCOMPARE(calls, QStringList({"monitor:", "routing", "system", "last"}));

        calls.clear();
        // Index 1 is the "routing" handler. The remaining three keep their relative order, and the
        // one that throws 42 still doesn't stop "last".
        removeGatewayDataResetHandler(tokens_[1]);
        removeGatewayDataResetHandler(12345); // unknown token: ignored
        ResetGatewayData();
        QCOMPARE(calls, QStringList({"monitor:", "system", "last"}));
    }

    void resetHandlerMayUnsubscribeOthers()
    {
        QStringList calls;
        // The first handler needs a token that doesn't exist until the second is registered. It
        // captures this variable by reference and so reads the value current at the reset, not the
        // 0.
        int second = 0;
        tokens_.push_back(onGatewayDataReset([&] {
            calls << "first";
            removeGatewayDataResetHandler(second);
        }));
        second = onGatewayDataReset([&] { calls << "second"; });
        tokens_.push_back(second);
        tokens_.push_back(onGatewayDataReset([&] { calls << "third"; }));

        // A handler removed during the run must no longer be called in that same run, and its
        // removal must not make the loop skip "third".
        ResetGatewayData();
        QCOMPARE(calls, QStringList({"first", "third"}));
    }

    void padString_data()
    {
        // With side false the pad goes on the left, with true on the right. Text already at or
        // over the width comes back unchanged and is not cut.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padChar");
        QTest::addColumn<bool>("side");
        QTest::addColumn<QString>("expected");

        QTest::newRow("7 to 2 with 0 on the left") << "7" << 2 << "0" << false << "07";
        QTest::newRow("123 already wider") << "123" << 2 << "0" << false << "123";
        QTest::newRow("ab to 4 with blanks on the right") << "ab" << 4 << " " << true << "ab  ";
        QTest::newRow("exactly at width") << "12" << 2 << "0" << false << "12";
        QTest::newRow("empty text") << "" << 3 << "0" << false << "000";
        QTest::newRow("width 0") << "x" << 0 << "0" << false << "x";
        QTest::newRow("negative width") << "x" << -5 << "0" << true << "x";
        // An empty pad can't make the text longer, so padding has to stop short of the width here
        // instead of repeating until it is reached.
        QTest::newRow("empty padChar leaves the text") << "5" << 3 << "" << false << "5";
        QTest::newRow("empty padChar, empty text") << "" << 3 << "" << true << "";
        // The whole pad is added until the width is reached or passed: "1" grows from 1 to 3 to 5
        // characters for a width of 4. The next row needs one pad, 1 + 2 = 3, and fits.
        QTest::newRow("two-character pad overshoots") << "1" << 4 << "ab" << false << "abab1";
        QTest::newRow("two-character pad, exact fit") << "1" << 3 << "ab" << true << "1ab";
    }

    void padString()
    {
        // QFETCH makes a local copy of the row's value, so padding it in place leaves the table as
        // it was.
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, padChar);
        QFETCH(bool, side);
        QFETCH(QString, expected);

        QString &result = PadString(text, width, padChar, side);
        QCOMPARE(result, expected);
        QCOMPARE(&result, &text); // changed in place and handed back
    }

    void getModuleType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // The fourth character of the key is the card, 1 to 8, and the fifth the module, 1 to 4;
        // the prefix has no influence. A key that is too short, out of range or not numeric gives
        // an empty text and no exception.
        QTest::newRow("card 2 module 4, trimmed") << "MOD24" << "CDM";
        QTest::newRow("card 1 module 1") << "MOD11" << "GSM";
        QTest::newRow("card 8 module 4") << "MOD84" << "ERR";
        QTest::newRow("other prefix, same digits") << "CDM24" << "CDM";
        QTest::newRow("card 9") << "MOD91" << "";
        QTest::newRow("card 0") << "MOD01" << "";
        QTest::newRow("module 5") << "MOD25" << "";
        QTest::newRow("module 0") << "MOD20" << "";
        QTest::newRow("empty key") << "" << "";
        QTest::newRow("short key MOD2") << "MOD2" << "";
        QTest::newRow("non-digit card") << "MODx4" << "";
        QTest::newRow("non-digit module") << "MOD2x" << "";
        QTest::newRow("blank card") << "MOD 4" << "";
        // Card 3 module 3 is a valid position, but its type is still empty after the reset, so the
        // answer looks the same as for a bad key.
        QTest::newRow("not yet reported") << "MOD33" << "";
    }

    void getModuleType()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);

        // Each row starts from an empty record with three known types. Two of them carry blanks,
        // which the lookup has to trim.
        ResetGatewayData();
        GatewayData.PortInfo(1, 1).Type = "GSM";
        GatewayData.PortInfo(2, 4).Type = "  CDM  ";
        GatewayData.PortInfo(8, 4).Type = "ERR ";
        QCOMPARE(GetModuleType(key), expected);
        ResetGatewayData();
    }

    void portKeyDigitsOverAllPorts()
    {
        for (int port = 1; port <= kPorts; ++port) {
            // Four modules to a card: port 7 gives 6 / 4 + 1 = 2 and 6 % 4 + 1 = 3, so "23".
            const QString expected = QString::number((port - 1) / 4 + 1)
                                     + QString::number((port - 1) % 4 + 1);
            QCOMPARE(PortKeyDigits(port), expected);
        }
        // Fixed values on both sides of a card boundary, so that a mistake shared by the loop's
        // formula and the function would still show.
        QCOMPARE(PortKeyDigits(1), QStringLiteral("11"));
        QCOMPARE(PortKeyDigits(4), QStringLiteral("14"));
        QCOMPARE(PortKeyDigits(5), QStringLiteral("21"));
        QCOMPARE(PortKeyDigits(8), QStringLiteral("24"));
        QCOMPARE(PortKeyDigits(9), QStringLiteral("31"));
        QCOMPARE(PortKeyDigits(32), QStringLiteral("84"));
    }

    void tablesAreOneBasedAndChecked()
    {
        GatewayRecord g;
        // Valid corners.
        g.sim(1, 1, 1).PIN = "first";
        g.sim(8, 4, 4).PIN = "last";
        g.port(8, 4).Type = "GSM";
        g.prt(8, 4).BChannel = "30";
        g.bch(32).Number = "RESERVED2";
        // Written through sim() and read through the table itself: both have to reach the same
        // element with the same 1-based indices.
        QCOMPARE(g.SimInfo(8, 4, 4).PIN, QStringLiteral("last"));
        QCOMPARE(g.BchTable(32).Number, QStringLiteral("RESERVED2"));

        // Index 0 and one past the end, in every dimension.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.sim(0, 1, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.sim(9, 1, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.sim(1, 0, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.sim(1, 5, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.sim(1, 1, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.sim(1, 1, 5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.port(0, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.port(9, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.port(1, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.port(1, 5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.prt(0, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.prt(9, 4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.bch(0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.bch(33));
        // The const accessors are separate overloads, so their range check is tested separately.
        const GatewayRecord &cg = g;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, cg.sim(9, 1, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, cg.port(0, 1));
    }

    void everyIndexNamesItsOwnElement()
    {
        // Each (card, module, SIM) reaches a different element, in SIM-key order.
        GatewayRecord g;
        // Each element gets its own key as its value through the 1-based accessors. Plain
        // iteration then shows where it was stored.
        for (int c = 1; c <= kCards; ++c)
            for (int m = 1; m <= kModulesPerCard; ++m) {
                g.port(c, m).Type = portKey(c, m);
                g.prt(c, m).Prefix = portKey(c, m);
                for (int s = 1; s <= kSimsPerModule; ++s)
                    g.sim(c, m, s).PIN = simKey(c, m, s);
            }
        for (int ch = 1; ch <= kBChannels; ++ch)
            g.bch(ch).Number = QString::number(ch);

        QStringList sims;
        for (const SimInfoRec &s : g.SimInfo)
            sims << s.PIN;
        QCOMPARE(sims.size(), 128);
        QCOMPARE(sims.first(), QStringLiteral("111"));
        // Positions 0 to 3 are the SIMs of module 1 on card 1, so position 5 is the second SIM of
        // module 2, "122".
        QCOMPARE(sims.at(5), QStringLiteral("122"));
        QCOMPARE(sims.last(), QStringLiteral("844"));
        // Returns how many entries it removed, so 0 means that no two indices share an element. It
        // may change the list, so it comes after the position checks.
        QCOMPARE(sims.removeDuplicates(), qsizetype(0));

        int port = 0;
        for (const PortInfoRec &p : g.PortInfo)
            QCOMPARE(p.Type, PortKeyDigits(++port));
        port = 0;
        for (const PrtEntry &e : g.PrtTable)
            QCOMPARE(e.Prefix, PortKeyDigits(++port));
        int ch = 0;
        for (const BchEntry &e : g.BchTable)
            QCOMPARE(e.Number, QString::number(++ch));
    }

    void dayFlagPosition()
    {
        for (int k = 0; k < kTimeIntervals; ++k)
            for (int d = 0; d < kDaySlots; ++d) {
                SimInfoRec s;
                // A fresh record per pair, so exactly one byte may be set. The interval varies
                // fastest: interval 2 on day 3 is byte 3 * 5 + 2 = 17.
                s.dayFlag(k, d) = 1;
                const auto &bytes = s.DayFlags.bytes();
                for (int pos = 0; pos < DayFlagTable::kSize; ++pos)
                    QCOMPARE(int(bytes[pos]), pos == d * 5 + k ? 1 : 0);
                // as_const picks the const overload, which has to read the same byte the writable
                // one set.
                QCOMPARE(int(std::as_const(s).dayFlag(k, d)), 1);
            }
        SimInfoRec s;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.dayFlag(-1, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.dayFlag(5, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.dayFlag(0, -1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.dayFlag(0, 8));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.TimeFrom.at(5));
    }

    void nodeKeys()
    {
        QCOMPARE(portKey(1, 1), QStringLiteral("11"));
        QCOMPARE(portKey(8, 4), QStringLiteral("84"));
        QCOMPARE(simKey(2, 4, 3), QStringLiteral("243"));
        QCOMPARE(nodeKey(nodekey::kGsmModule, 2, 4), QStringLiteral("MOD24"));
        QCOMPARE(nodeKey(nodekey::kCdmaModule, 3, 1), QStringLiteral("CDM31"));
        QCOMPARE(nodeKey(nodekey::kNoModule, 8, 4), QStringLiteral("ERR84"));
        QCOMPARE(simNodeKey(8, 4, 4), QStringLiteral("SIM844"));
        // Group numbers are padded to two digits, which keeps the keys equally long: 1 gives "01",
        // and group 5 with SIM 3 gives "053".
        QCOMPARE(groupNodeKey(nodekey::kGroup, 1), QStringLiteral("GRP01"));
        QCOMPARE(groupNodeKey(nodekey::kGroupPorts, 12), QStringLiteral("PRT12"));
        QCOMPARE(groupNodeKey(nodekey::kGroupPort, 32), QStringLiteral("MDD32"));
        QCOMPARE(groupSimNodeKey(5, 3), QStringLiteral("SMM053"));

        // A key built from a module key reads back through GetModuleType.
        ResetGatewayData();
        GatewayData.port(6, 2).Type = "CDM";
        QCOMPARE(GetModuleType(nodeKey(nodekey::kGsmModule, 6, 2)), QStringLiteral("CDM"));
        ResetGatewayData();

        // A number out of range has to throw; a key such as "91" would otherwise name a node that
        // doesn't exist.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, portKey(9, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, portKey(1, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, simKey(1, 1, 5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, groupNodeKey(nodekey::kGroup, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, groupNodeKey(nodekey::kGroup, 33));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, groupSimNodeKey(1, 5));
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The include after it is needed because a
// class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestGatewayData)
#include "tst_gatewaydata.moc"
