// The calls report on a seeded database: the filter lists and the total, the column sort, calls
// joining the sorted list, Refresh and Clear, the exports through the save dialog (a failed one
// says so and leaves no file; only a regular file is replaced), the settings row, and the page's
// widgets on top of it.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/ui/pages_calls.h"
#include "model/gatewaydata.h"
#include "model/settingsfile.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "records/callsreport.h"
#include "support/fakelinkconsole.h"
#include "support/filesizelimit.h"
#include "support/scriptedprompt.h"
#include "support/specialfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

CdrColumns call(const QString &port, const QString &direction, const QString &dialed, const QString &simId = "S")
{
    CdrColumns c;
    c[ColPort] = port;
    c[ColSim] = QStringLiteral("1");
    c[ColDirection] = direction;
    c[ColTypeOfCall] = QStringLiteral("Voice");
    c[ColSimID] = simId;
    c[ColDialedCli] = dialed;
    c[ColOperatorId] = QStringLiteral("OP") + port;
    return c;
}

struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    CallRecords records{core};
    CallsReport report{core, records};

    Rig()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW-1.db"));
        CdrPath = home.filePath(QStringLiteral("Data"));
        CdrMax = QStringLiteral("1000");
        CdrMode = QStringLiteral("0");
        GatewayData.GatewayESN = QStringLiteral("GW-1");
        QVERIFY(records.database().insertCalls({call("7", "IN", "200"), call("3", "OUT", "500"),
                                                call("7", "OUT", "100", "O'Brien"), call("12", "in", "400"),
                                                call("7", "IN", "600"), call("3", "IN", "300")}));
        QVERIFY(records.database().insertSms({"7", "1", "t", "+49", "kept"}));
    }
    ~Rig() { CDRDbPath.clear(); }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < report.model().rowCount(); ++r)
            out << report.model().rowTexts(r)[std::size_t(c)];
        return out;
    }
    QString setting(const QString &key)
    {
        SettingsFile s(home.filePath(QStringLiteral("Setting.xml")));
        return s.get(QStringLiteral("CDRConfig"), key);
    }
};

} // namespace

class TestCallsReport : public QObject {
    Q_OBJECT

private slots:
    void fieldChoices()
    {
        QCOMPARE(CallsReport::fieldChoices().size(), 16);
        QCOMPARE(CallsReport::GetCDRField(QStringLiteral("Anser Time")), QStringLiteral("AnswerTime"));
        QCOMPARE(CallsReport::GetCDRField(QStringLiteral("OperatorID")), QStringLiteral("OperatorID"));
        QCOMPARE(CallsReport::GetCDRField(QStringLiteral("port")), QStringLiteral("Exit"));
        QCOMPARE(CallsReport::GetCDRField(QStringLiteral("ALL")), QStringLiteral("Exit"));
    }

    // The value list, a value chosen, the blank entry, "ALL", the operator column typed in.
    void filters()
    {
        Rig rig;
        rig.report.fieldListClick(QStringLiteral("ALL"));
        QCOMPARE(rig.report.total(), QStringLiteral("6"));
        QVERIFY(rig.records.CallsReportLoaded);

        rig.report.fieldListClick(QStringLiteral("Port"));
        QCOMPARE(rig.report.values(), (QStringList{" ", "12", "3", "7"}));
        QCOMPARE(rig.report.total(), QStringLiteral("6")); // the list itself is left
        rig.report.valueListClick(QStringLiteral("Port"), QStringLiteral("7"));
        QCOMPARE(rig.report.total(), QStringLiteral("3"));
        QCOMPARE(rig.column(ColPort), (QStringList{"7", "7", "7"}));
        rig.report.valueListClick(QStringLiteral("Port"), QStringLiteral(" "));
        QCOMPARE(rig.report.total(), QStringLiteral("0"));

        // Letter case is ignored; an apostrophe is only text.
        rig.report.valueListClick(QStringLiteral("Direction"), QStringLiteral("IN"));
        QCOMPARE(rig.report.total(), QStringLiteral("4"));
        rig.report.valueListClick(QStringLiteral("Sim ID"), QStringLiteral("O'Brien"));
        QCOMPARE(rig.column(ColDialedCli), QStringList{"100"});

        // A choice that names no column changes nothing and blanks the total.
        rig.report.valueListClick(QStringLiteral("Operator"), QStringLiteral("OP7"));
        QCOMPARE(rig.report.total(), QString());
        QCOMPARE(rig.report.model().rowCount(), 1);

        rig.report.fieldListChange(QStringLiteral("Operator"));
        QCOMPARE(rig.report.values(), (QStringList{" ", "12", "3", "7"}));
        rig.report.fieldListChange(QStringLiteral("OperatorID"));
        QCOMPARE(rig.report.values(), (QStringList{" ", "OP12", "OP3", "OP7"}));

        // Typing a value acts only while the serial is known.
        GatewayData.GatewayESN.clear();
        rig.report.valueListChange(QStringLiteral("OperatorID"), QStringLiteral("OP3"));
        QCOMPARE(rig.report.model().rowCount(), 1);
        GatewayData.GatewayESN = QStringLiteral("GW-1");
        rig.report.valueListChange(QStringLiteral("OperatorID"), QStringLiteral("OP3"));
        QCOMPARE(rig.report.total(), QStringLiteral("2"));
    }

    // At first the rows stand in descending order of column 6 with its picture; a header click
    // sorts by that column's text, a second click reverses; stored calls take their place.
    void sortAndJoin()
    {
        Rig rig;
        QSignalSpy picture(&rig.report.model(), &CallsTableModel::sortPictureChanged);
        rig.report.BuildCDRList();
        QCOMPARE(rig.column(ColDialedCli), (QStringList{"600", "500", "400", "300", "200", "100"}));

        rig.report.lsvCallReport_ColumnClick(1);
        QCOMPARE(rig.column(ColPort), (QStringList{"12", "3", "3", "7", "7", "7"}));
        // Equal keys keep their arrival order.
        QCOMPARE(rig.column(ColDialedCli), (QStringList{"400", "500", "300", "200", "100", "600"}));
        QCOMPARE(picture.last().at(0).toInt(), 0);
        QCOMPARE(picture.last().at(1).value<Qt::SortOrder>(), Qt::AscendingOrder);
        rig.report.lsvCallReport_ColumnClick(1);
        QCOMPARE(rig.column(ColPort), (QStringList{"7", "7", "7", "3", "3", "12"}));
        QCOMPARE(picture.last().at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);

        QString error;
        QVERIFY(rig.records.storeCalls({call("4", "IN", "700")}, &error));
        QCOMPARE(rig.column(ColPort), (QStringList{"7", "7", "7", "4", "3", "3", "12"}));
        QCOMPARE(rig.report.total(), QStringLiteral("7"));

        // Bad columns are passed over quietly.
        rig.report.lsvCallReport_ColumnClick(17);
        QCOMPARE(rig.report.model().rowCount(), 7);
    }

    // The calls stored in one pass join the list in one insertion per place they take: calls that
    // land side by side go in together, in the list's order (equal keys after those listed, in
    // arrival order); unsorted, they all go to the end. What the view holds on to (persistent
    // indexes: the current row, a screen reader's cells) still names the same calls.
    void arrivalJoinsInRuns_data()
    {
        QTest::addColumn<int>("sortClick"); // header click before the arrival (0: none, -1: sorting off)
        QTest::addColumn<QStringList>("arrival");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("insertions");
        using L = QStringList;
        // Dialled numbers, descending: 600 500 400 300 200 100.
        QTest::newRow("dialled, descending")
            << 0 << L{"350", "650", "300", "460", "060", "340", "450"} << int(ColDialedCli)
            << L{"650", "600", "500", "460", "450", "400", "350", "340", "300", "300", "200", "100", "060"}
            << L{"0-0", "3-4", "6-7", "9-9", "12-12"};
        // Ports as text, ascending: 12 3 3 7 7 7.
        QTest::newRow("port, ascending") << 1 << L{"5", "1", "8", "3"} << int(ColPort)
                                         << L{"1", "12", "3", "3", "3", "5", "7", "7", "7", "8"}
                                         << L{"0-0", "4-5", "9-9"};
        QTest::newRow("sorting off") << -1 << L{"5", "1", "8"} << int(ColPort)
                                     << L{"7", "3", "7", "12", "7", "3", "5", "1", "8"} << L{"6-8"};
    }

    void arrivalJoinsInRuns()
    {
        QFETCH(int, sortClick);
        QFETCH(QStringList, arrival);
        QFETCH(int, column);
        QFETCH(QStringList, order);
        QFETCH(QStringList, insertions);
        Rig rig;
        CallsTableModel &model = rig.report.model();
        if (sortClick < 0) {
            rig.report.sorter().Sort(false, 0, listsort::Text);
            QVERIFY(model.load());
        } else {
            rig.report.BuildCDRList();
            if (sortClick > 0)
                rig.report.lsvCallReport_ColumnClick(sortClick);
        }
        std::vector<QPersistentModelIndex> held;
        std::vector<qint64> heldIds;
        for (int r = 0; r < model.rowCount(); ++r) {
            held.emplace_back(model.index(r, column));
            heldIds.push_back(model.rowIdAt(r));
        }
        QStringList inserted;
        int announced = 0;
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, [&] { ++announced; });
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) { inserted << QStringLiteral("%1-%2").arg(first).arg(last); });

        std::vector<CdrColumns> calls;
        for (const QString &v : arrival)
            calls.push_back(column == ColPort ? call(v, "IN", "1") : call("9", "IN", v));
        QString error;
        QVERIFY(rig.records.storeCalls(calls, &error));

        QCOMPARE(rig.column(column), order);
        QCOMPARE(inserted, insertions);
        QCOMPARE(announced, insertions.size());
        QCOMPARE(rig.report.total(), QString::number(order.size()));
        for (std::size_t i = 0; i < held.size(); ++i) {
            QVERIFY(held[i].isValid());
            QCOMPARE(model.rowIdAt(held[i].row()), heldIds[i]);
        }
    }

    void refreshClearAndLoadOnce()
    {
        Rig rig;
        GatewayData.GatewayESN.clear();
        rig.report.cmdCDRExport_Click(4);
        QCOMPARE(rig.report.total(), QString());
        rig.report.loadCallsReport();
        QCOMPARE(rig.report.total(), QString());

        GatewayData.GatewayESN = QStringLiteral("GW-1");
        rig.report.loadCallsReport();
        QCOMPARE(rig.report.total(), QStringLiteral("6"));
        rig.report.valueListClick(QStringLiteral("Port"), QStringLiteral("3"));
        rig.report.loadCallsReport(); // loaded already in this connection
        QCOMPARE(rig.report.total(), QStringLiteral("2"));
        rig.report.cmdCDRExport_Click(4);
        QCOMPARE(rig.report.total(), QStringLiteral("6"));

        rig.prompt.answer(Prompt::No).answer(Prompt::Yes);
        rig.report.cmdCDRExport_Click(5);
        QCOMPARE(rig.report.total(), QStringLiteral("6"));
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("warning"));
        QCOMPARE(rig.prompt.at(0).text,
                 QStringLiteral("this action will clear all the calls report !. \r\nare you sure that you want to continue?"));
        rig.report.cmdCDRExport_Click(5);
        QCOMPARE(rig.report.total(), QStringLiteral("0"));
        QCOMPARE(rig.records.database().callCount().value_or(-1), 0);
        // The received messages are not calls: they stay.
        QCOMPARE(rig.records.database().smsRows()->size(), std::size_t(1));
    }

    // The exports write what the list shows, ask before replacing a file, and never write onto
    // the live database.
    void exports()
    {
        Rig rig;
        rig.report.valueListClick(QStringLiteral("Port"), QStringLiteral("3"));
        const QString csv = rig.home.filePath(QStringLiteral("out.csv"));
        rig.prompt.answerPath(csv);
        rig.report.cmdCDRExport_Click(1);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        f.close();
        QVERIFY(text.startsWith("Port,Sim,Direction,Type of call,"));
        QCOMPARE(text.count("\r\n\r\n"), 3);
        QCOMPARE(rig.prompt.at(0).filter, QStringLiteral("Comma Separated Values file (*.csv)"));

        // An existing file: No keeps it, Yes replaces it.
        rig.report.BuildCDRList();
        rig.prompt.answerPath(csv).answer(Prompt::No);
        rig.report.cmdCDRExport_Click(1);
        QCOMPARE(rig.prompt.last().text, csv + QStringLiteral("  already exists.\r\nDo you want to replace it?"));
        QCOMPARE(rig.prompt.last().defaultButton, Prompt::No);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), text);
        f.close();
        rig.prompt.answerPath(csv).answer(Prompt::Yes);
        rig.report.cmdCDRExport_Click(1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n\r\n"), 7);
        f.close();

        // The XML root carries the serial; the database copy holds every table.
        const QString xml = rig.home.filePath(QStringLiteral("out.xml"));
        rig.prompt.answerPath(xml);
        rig.report.cmdCDRExport_Click(3);
        QFile x(xml);
        QVERIFY(x.open(QIODevice::ReadOnly));
        QVERIFY(x.readAll().contains("<CDRGW-1>\r\n          <RECORD_1>"));
        const QString copy = rig.home.filePath(QStringLiteral("copy.db"));
        rig.prompt.answerPath(copy);
        rig.report.cmdCDRExport_Click(2);
        CallRecordDb copied(copy);
        QCOMPARE(copied.callCount().value_or(-1), 6);
        QCOMPARE(copied.smsRows()->size(), std::size_t(1));

        // Onto the live database: refused, the database untouched.
        const int before = rig.prompt.count();
        rig.prompt.answerPath(CDRDbPath).answer(Prompt::Ok);
        rig.report.cmdCDRExport_Click(1);
        QCOMPARE(rig.prompt.count(), before + 2);
        QCOMPARE(rig.prompt.last().title, QStringLiteral("export"));
        QCOMPARE(rig.records.database().callCount().value_or(-1), 6);

        // Cancel writes nothing.
        rig.prompt.cancelDialog();
        rig.report.cmdCDRExport_Click(3);
        QVERIFY(rig.prompt.allAnswered());
    }

    void failedExportLeavesNoFile_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("CSV") << 1;
        QTest::newRow("database copy") << 2;
        QTest::newRow("XML") << 3;
    }

    // A disk that takes only part of the export (a full disk): one box names the file and the
    // system's reason ("File too large" at the size limit, never Qt's "Unknown error" of a short
    // write), and nothing, empty or partial, is left under the chosen name; a file that was there
    // stays as it was.
    void failedExportLeavesNoFile()
    {
        QFETCH(int, index);
        Rig rig;
        rig.report.BuildCDRList();
        QVERIFY(QDir().mkpath(rig.home.filePath(QStringLiteral("out"))));
        const QString path = rig.home.filePath(QStringLiteral("out/calls"));
        const auto entries = [&rig] {
            return QDir(rig.home.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        for (const bool existing : {false, true}) {
            if (existing)
                QVERIFY(rig.home.write(QStringLiteral("out/calls"), "old"));
            rig.prompt.clearRecord();
            rig.prompt.answerPath(path);
            if (existing)
                rig.prompt.answer(Prompt::Yes);
            rig.prompt.answer(Prompt::Ok);
            {
                FileSizeLimit full(100);
                rig.report.cmdCDRExport_Click(index);
            }
            QVERIFY(rig.prompt.allAnswered());
            const QString head = QStringLiteral("Can't export the call records to the file:\r\n") + path + QStringLiteral("\r\n");
            if (index == 2) {
                // The database copy is SQLite's own write: SQLite's words.
                QVERIFY2(rig.prompt.last().text.startsWith(head), qPrintable(rig.prompt.last().text));
                QVERIFY(rig.prompt.last().text.size() > head.size());
            } else {
                QCOMPARE(rig.prompt.last().text, head + FileSizeLimit::reason());
            }
            QCOMPARE(rig.prompt.last().title, QStringLiteral("export"));
            QCOMPARE(entries(), existing ? QStringList{"calls"} : QStringList{});
            if (existing)
                QCOMPARE(rig.home.read(QStringLiteral("out/calls")), QByteArray("old"));
        }
        QCOMPARE(rig.records.database().callCount().value_or(-1), 6);
    }

    void exportsWriteOnlyOverRegularFiles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<SpecialFile>("kind");
        QTest::newRow("CSV over a FIFO") << 1 << SpecialFile::Fifo;
        QTest::newRow("CSV over a folder") << 1 << SpecialFile::Folder;
        QTest::newRow("XML over a socket") << 3 << SpecialFile::Socket;
        QTest::newRow("database copy over a FIFO") << 2 << SpecialFile::Fifo;
        QTest::newRow("database copy over a link to a FIFO") << 2 << SpecialFile::LinkToFifo;
        QTest::newRow("CSV through a link") << 1 << SpecialFile::LinkToFile;
        QTest::newRow("XML through a link") << 3 << SpecialFile::LinkToFile;
        QTest::newRow("database copy through a link") << 2 << SpecialFile::LinkToFile;
    }

    // A chosen name held by a folder, a FIFO, a socket or a device is refused with one box before
    // any question, and stays as it was; a symbolic link to a file is followed, as every file the
    // console writes: the file is replaced and the link stays.
    void exportsWriteOnlyOverRegularFiles()
    {
        QFETCH(int, index);
        QFETCH(SpecialFile, kind);
        Rig rig;
        const QString path = rig.home.filePath(QStringLiteral("calls.out"));
        QVERIFY(makeSpecialFile(kind, path));
        const FileType type = fileTypeOf(path);
        rig.prompt.answerPath(path);
        if (kind != SpecialFile::LinkToFile) {
            rig.prompt.answer(Prompt::Ok);
            rig.report.cmdCDRExport_Click(index);
            QCOMPARE(rig.prompt.count(), 2);
            QCOMPARE(rig.prompt.last().text, QStringLiteral("Can't write to the file:\r\n") + path
                                                 + QStringLiteral("\r\nIt is not a regular file (a folder, a device, a pipe or a "
                                                                  "socket); it was left as it is."));
            QCOMPARE(rig.prompt.last().title, QStringLiteral("export"));
            QCOMPARE(fileTypeOf(path), type);
            return;
        }
        rig.prompt.answer(Prompt::Yes);
        rig.report.cmdCDRExport_Click(index);
        QVERIFY(rig.prompt.allAnswered());
        QCOMPARE(rig.prompt.count(), 2);
        QCOMPARE(fileTypeOf(path), FileType::Link);
        const QString target = linkTargetOf(path);
        if (index == 2) {
            CallRecordDb copied(target);
            QCOMPARE(copied.callCount().value_or(-1), 6);
        } else {
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().startsWith(index == 1 ? "Port,Sim," : "<?xml"));
        }
    }

    void saveSettings()
    {
        Rig rig;
        CallsReport::SettingsRow row{QStringLiteral("abc"), QStringLiteral("0"), QString(), 2, true};
        rig.prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        rig.report.saveSettings(row);
        QCOMPARE(rig.prompt.count(), 2);
        QCOMPARE(rig.prompt.at(0).text, QStringLiteral("Path not found ,the path will changed to default value."));
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("path not found"));
        QCOMPARE(row.path, rig.home.filePath(QStringLiteral("Data")));
        QCOMPARE(row.downLimit, QStringLiteral("0"));
        QCOMPARE(row.recordLimit, QStringLiteral("1000"));
        QCOMPARE(rig.setting(QStringLiteral("DownLimit")), QStringLiteral("0"));
        QCOMPARE(rig.setting(QStringLiteral("Header")), QStringLiteral("1"));
        QCOMPARE(rig.setting(QStringLiteral("Mode")), QStringLiteral("0"));
        QCOMPARE(rig.setting(QStringLiteral("Max")), QStringLiteral("1000"));
        QCOMPARE(rig.setting(QStringLiteral("Format")), QStringLiteral("2"));
        QCOMPARE(rig.setting(QStringLiteral("Path")), rig.home.filePath(QStringLiteral("Data")));
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("Auto downloading is disable"));

        // An existing folder, minutes and records that are numbers: no box, the timer armed.
        CallsReport::SettingsRow good{QStringLiteral("15"), QStringLiteral("250"), rig.home.path(), 1, false};
        rig.report.saveSettings(good);
        QCOMPARE(rig.prompt.count(), 2);
        QCOMPARE(CdrMax, QStringLiteral("250"));
        QCOMPARE(CdrPath, rig.home.path());
        QCOMPARE(CdrHeader, std::int16_t(0));
        QVERIFY(rig.records.download().tmrCDRLimit().isActive());
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("Next check will start in 15 min"));
        QCOMPARE(CallsReport::currentSettings(), good);
    }

    // The page: every control has a name for assistive tools, a header click sorts the view, the
    // total label follows the report, the format options govern "Include header".
    void pageWidgets()
    {
        Rig rig;
        CallsPage page(rig.report, rig.core.ucCDRProg);
        page.resize(720, 480);
        page.show();
        rig.report.BuildCDRList();
        rig.report.refreshCallsReport();
        QCOMPARE(page.totalLabel()->text(), QStringLiteral("6"));
        QCOMPARE(page.totalLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(page.callList()->model()->rowCount(), 6);
        QCOMPARE(page.callList()->horizontalHeader()->sortIndicatorSection(), 5);

        page.callList()->horizontalHeader()->sectionClicked(0);
        QCOMPARE(page.callList()->model()->index(0, 0).data().toString(), QStringLiteral("12"));
        QCOMPARE(page.callList()->horizontalHeader()->sortIndicatorSection(), 0);
        QCOMPARE(page.callList()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

        page.formatOption(1)->click();
        QVERIFY(page.headerBox()->isEnabled());
        page.formatOption(2)->click();
        QVERIFY(!page.headerBox()->isEnabled());

        // The field list's choice fills the value list.
        page.fieldList()->setCurrentIndex(1);
        emit page.fieldList()->activated(1);
        QCOMPARE(page.valueList()->count(), 4);

        // Clear opens its box after the click has returned.
        rig.prompt.answer(Prompt::No);
        page.button(5)->click();
        QCOMPARE(rig.prompt.count(), 0);
        QTRY_COMPARE(rig.prompt.count(), 1);

        for (QWidget *w : page.findChildren<QWidget *>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&page) || qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            const bool buddied = [&] {
                for (QLabel *l : page.findChildren<QLabel *>())
                    if (l->buddy() == w)
                        return true;
                return false;
            }();
            const auto *b = qobject_cast<QAbstractButton *>(w);
            QVERIFY2(buddied || !w->accessibleName().isEmpty() || (b && !b->text().isEmpty()),
                     qPrintable(w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className())));
        }
    }
};

QTEST_MAIN(TestCallsReport)
#include "tst_callsreport.moc"
