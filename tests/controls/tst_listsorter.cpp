// The list sorter: the keys of the sort types, and the header clicks (a new column ascending, the
// same column reversed, a fresh sort of the current column, sorting off) on a list whose cells
// are never overwritten, with its header picture always that of the order shown.
#include "controls/listsorter.h"

#include <QLocale>
#include <QStandardItemModel>
#include <QtTest>

using namespace halvane;

namespace {

// A six-column list; the proxy sorts it and reports its header picture.
struct Rig {
    QStandardItemModel source;
    KeyedSortProxy proxy;
    ListSorter sorter;
    int pictureColumn = -2;
    Qt::SortOrder pictureOrder = Qt::AscendingOrder;

    explicit Rig(const QList<QStringList> &rows)
    {
        source.setColumnCount(6);
        for (const QStringList &r : rows)
            add(r);
        proxy.setSourceModel(&source);
        QObject::connect(&proxy, &KeyedSortProxy::sortPictureChanged, [this](int c, Qt::SortOrder o) {
            pictureColumn = c;
            pictureOrder = o;
        });
    }
    void add(const QStringList &r)
    {
        QList<QStandardItem *> items;
        for (const QString &t : r)
            items << new QStandardItem(t);
        source.appendRow(items);
    }
    // Column (0-based) of the rows as shown.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < proxy.rowCount(); ++r)
            out << proxy.index(r, c).data().toString();
        return out;
    }
};

QStringList row(const QString &first, const QString &third = QString(), const QString &sixth = QString())
{
    return {first, QStringLiteral("s"), third, QStringLiteral("d"), QStringLiteral("e"), sixth};
}

} // namespace

class TestListSorter : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        const QString dp = QLocale::system().decimalPoint();
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("text as it is") << "The Sea" << 0 << "The Sea";
        QTest::newRow("type 7 is text") << "The Sea" << 7 << "The Sea";
        QTest::newRow("title") << "The Sea" << 1 << "sea";
        QTest::newRow("title, blanks and 'a '") << "  A day  " << 1 << "day";
        QTest::newRow("title, both articles") << "the a b" << 1 << "b";
        QTest::newRow("title, no article") << "Another" << 1 << "another";
        QTest::newRow("five digits") << "42" << 2 << "+00042";
        QTest::newRow("five digits, negative") << "-7" << 2 << "-00007";
        QTest::newRow("five digits, six-digit number") << "123456" << 2 << "+123456";
        QTest::newRow("five digits, rounded half to even") << "2.5" << 2 << "+00002";
        QTest::newRow("five digits, not a number") << "abc" << 2 << "abc";
        QTest::newRow("ten digits") << "42" << 3 << "+0000000042";
        QTest::newRow("ten digits, negative") << "-7" << 3 << "-0000000007";
        QTest::newRow("decimal") << "3.5" << 4 << QStringLiteral("+0003") + dp + QStringLiteral("5000");
        QTest::newRow("decimal, negative") << "-12.25" << 4 << QStringLiteral("-0012") + dp + QStringLiteral("2500");
        QTest::newRow("date, ISO") << "2024-01-05" << 5 << "2024-01-05";
        QTest::newRow("date, month name") << "5 January 2024" << 5 << "2024-01-05";
        QTest::newRow("date, none") << "soon" << 5 << "soon";
        QTest::newRow("time, evening") << "7:05:09 PM" << 6 << "19-05-09";
        QTest::newRow("time, 24 hours") << "19:05:09" << 6 << "19-05-09";
        QTest::newRow("time, none") << "later" << 6 << "later";
    }

    void keys()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QString, key);
        QCOMPARE(listsort::GetSortKey(text, type), key);
    }

    void decimalOfNoNumberIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, listsort::GetSortKey(QStringLiteral("abc"), 4));
    }

    // SetUp: column 6 descending, picture and rows in step. A first click on column 6 turns it
    // ascending; a new column sorts ascending; the same column again reverses.
    void headerClicks()
    {
        Rig rig({row("b", "2", "y"), row("a", "10", "z"), row("c", "1", "x")});
        rig.sorter.SetUp(&rig.proxy);
        QCOMPARE(rig.sorter.sortIndex(), 6);
        QCOMPARE(rig.sorter.sortOrder(), 1);
        QCOMPARE(rig.pictureColumn, 5);
        QCOMPARE(rig.pictureOrder, Qt::DescendingOrder);
        QCOMPARE(rig.column(5), (QStringList{"z", "y", "x"}));

        rig.sorter.Sort(true, 6, 0);
        QCOMPARE(rig.column(5), (QStringList{"x", "y", "z"}));
        QCOMPARE(rig.pictureOrder, Qt::AscendingOrder);

        // Column 3 as text: "10" before "2".
        rig.sorter.Sort(true, 3, 0);
        QCOMPARE(rig.column(2), (QStringList{"1", "10", "2"}));
        QCOMPARE(rig.pictureColumn, 2);
        QCOMPARE(rig.pictureOrder, Qt::AscendingOrder);
        rig.sorter.Sort(true, 3, 0);
        QCOMPARE(rig.column(2), (QStringList{"2", "10", "1"}));
        QCOMPARE(rig.pictureOrder, Qt::DescendingOrder);
        rig.sorter.Sort(true, 3, 0);
        QCOMPARE(rig.column(2), (QStringList{"1", "10", "2"}));

        // Column 3 as numbers, descending, then sorted afresh: ascending with fresh keys.
        rig.sorter.Sort(true, 1, 0);
        rig.sorter.Sort(true, 3, 2);
        rig.sorter.Sort(true, 3, 2);
        QCOMPARE(rig.column(2), (QStringList{"10", "2", "1"}));
        rig.sorter.Sort(true, -1, 0);
        QCOMPARE(rig.column(2), (QStringList{"1", "2", "10"}));
        QCOMPARE(rig.sorter.sortIndex(), 3);
        QCOMPARE(rig.sorter.sortType(), 2);
        QCOMPARE(rig.sorter.sortOrder(), 0);
        QCOMPARE(rig.pictureOrder, Qt::AscendingOrder);

        // The cells themselves never change; the keys live in the sort role.
        QCOMPARE(rig.column(5).size(), 3);
        QVERIFY(!rig.column(5).contains(QStringLiteral("+00001")));
        QCOMPARE(rig.proxy.index(0, 2).data(KeyedSortProxy::SortKeyRole).toString(), QStringLiteral("+00001"));
    }

    // A sort that cannot be made leaves the rows, the picture and the sorter's column as they
    // were; sorting off keeps column, type and order.
    void failedSortAndSortingOff()
    {
        Rig rig({row("b", "2.5"), row("a", "abc")});
        rig.sorter.SetUp(&rig.proxy);
        rig.sorter.Sort(true, 1, 0);
        QCOMPARE(rig.column(0), (QStringList{"a", "b"}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rig.sorter.Sort(true, 3, 4));
        QCOMPARE(rig.sorter.sortIndex(), 1);
        QCOMPARE(rig.pictureColumn, 0);
        QCOMPARE(rig.column(0), (QStringList{"a", "b"}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rig.sorter.Sort(true, 7, 0));
        QCOMPARE(rig.sorter.sortIndex(), 1);

        rig.sorter.Sort(false, 0, 0);
        QCOMPARE(rig.sorter.sortIndex(), 1);
        QCOMPARE(rig.sorter.sortOrder(), 0);

        // On again (the same column: reversed); a row added later takes its place.
        rig.sorter.Sort(true, 1, 0);
        QCOMPARE(rig.column(0), (QStringList{"b", "a"}));
        rig.add(row("ab"));
        QCOMPARE(rig.column(0), (QStringList{"b", "ab", "a"}));
    }

    void beforeSetUp()
    {
        ListSorter sorter;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, sorter.Sort(true, 1, 0));
    }

    // An empty list: the column, the order and the picture are set; nothing else happens.
    void emptyList()
    {
        Rig rig({});
        rig.sorter.SetUp(&rig.proxy);
        rig.sorter.Sort(true, 2, 1);
        QCOMPARE(rig.sorter.sortIndex(), 2);
        QCOMPARE(rig.pictureColumn, 1);
        QCOMPARE(rig.proxy.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestListSorter)
#include "tst_listsorter.moc"
