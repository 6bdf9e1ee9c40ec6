// ucToolBar: the buttons, the remembered page key and the host's recaption / enable by key.
#include "controls/toolbarmodel.h"
#include "controls/ui/uctoolbar.h"

#include "support/shots.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using halvane::ToolbarButton;
using halvane::ToolbarModel;
using halvane::ucToolBar;
using halvane::test::keepShot;

namespace {

// Flattens the spy's records into the first argument of each emission, oldest first, so a whole
// click sequence can be compared with one list of keys.
QStringList reported(const QSignalSpy &spy)
{
    QStringList keys;
    for (const auto &args : spy)
        keys.append(args.at(0).toString());
    return keys;
}


} // namespace

// Each test function builds its own bar or model, so no remembered page or disabled button carries
// over from one test to the next.
class TestToolbar : public QObject {
    Q_OBJECT

private slots:
    // Walks the toolbar's actions and the model's buttons with one index. This works only because
    // a separator takes a place in both lists.
    void buttonsInOrder()
    {
        struct Row {
            const char *caption, *key;
            ToolbarButton::Style style;
            const char *tip;
        };
        using S = ToolbarButton::Style;
        // The order of the rows is part of the check: row i must match action i and model button
        // i.
        const Row expected[] = {
            {"Connect", "connect", S::Plain, "connect to gateway"},
            {"", "", S::Separator, ""},
            {"Main PRI", "main", S::Group, "main PRI setting"},
            {"ISDN", "isdn", S::Group, "setting ISDN"},
            {"System", "system", S::Group, "system setting"},
            {"Call Report", "call", S::Group, "incoming & outgoing calls report"},
            {"Groups", "groups", S::Group, "Organize custom group"},
            {"Handset", "hst", S::Group, "Test the ports by handset"},
            {"B-Ch / Port", "tsl", S::Group, "change the b-channel setting"},
            {"Debug", "dbg", S::Group, "Debug /Log"},
            {"", "", S::Separator, ""},
            {"Monitor", "sim", S::Plain, "Show the gatway status"},
            {"Exit", "exit", S::Plain, "Exit the program"},
        };
        ucToolBar bar;
        const auto actions = bar.actions();
        // A failed QCOMPARE returns from the test function, so these two size checks keep the loop
        // below from indexing past the end of either list.
        QCOMPARE(actions.size(), 13);
        const auto &buttons = bar.model().buttons();
        QCOMPARE(int(buttons.size()), 13);
        for (int i = 0; i < 13; ++i) {
            const Row &r = expected[i];
            QCOMPARE(buttons[std::size_t(i)].style, r.style);
            QCOMPARE(actions.at(i)->isSeparator(), r.style == S::Separator);
            // For a separator only the style and the separator flag are compared; the empty
            // strings in its row are never read.
            if (r.style == S::Separator)
                continue;
            QCOMPARE(buttons[std::size_t(i)].key, QString::fromLatin1(r.key));
            // The picture name must equal the key, so the table needs no separate column for it.
            QCOMPARE(buttons[std::size_t(i)].picture, QString::fromLatin1(r.key));
            QCOMPARE(actions.at(i)->text(), QString::fromLatin1(r.caption));
            QCOMPARE(actions.at(i)->toolTip(), QString::fromLatin1(r.tip));
            // Only Group buttons can stay pressed; Plain ones such as "connect" must not be
            // checkable.
            QCOMPARE(actions.at(i)->isCheckable(), r.style == S::Group);
            QVERIFY(actions.at(i)->isEnabled());
            QVERIFY(!actions.at(i)->icon().isNull());
        }
        // The page keys are the keys of the eight Group rows above, in the same order, so a new
        // page button has to be added to both lists.
        QCOMPARE(ToolbarModel::pageKeys(),
                 (QStringList{"main", "isdn", "system", "call", "groups", "hst", "tsl", "dbg"}));
    }

    // A page key replaces the remembered one, and a plain key leaves it alone. With nothing
    // remembered yet, a click on "connect" gives "main"; after "hst" the same click keeps "hst".
    void rememberedPage_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("remembered");

        QTest::newRow("nothing yet") << QStringList{} << QString();
        QTest::newRow("connect first") << QStringList{"connect"} << "main";
        QTest::newRow("handset then connect") << QStringList{"hst", "connect"} << "hst";
        QTest::newRow("debug, monitor, exit") << QStringList{"dbg", "sim", "exit"} << "dbg";
        QTest::newRow("last page wins") << QStringList{"isdn", "tsl", "sim", "call"} << "call";
        QTest::newRow("page after plain") << QStringList{"exit", "groups"} << "groups";
    }

    // Runs once for each data row, with a fresh bar each time.
    void rememberedPage()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, remembered);
        ucToolBar bar;
        QSignalSpy spy(&bar, &ucToolBar::BtnClick);
        for (const QString &key : clicks)
            bar.click(key);
        // Clicks that leave the remembered page unchanged must still be reported, in order.
        QCOMPARE(reported(spy), clicks);
        QCOMPARE(bar.getKetPressed(), remembered);
    }

    // A handler of BtnClick may ask the bar for the page, so the key has to be stored before the
    // signal goes out. Emitted first, the signal would leave an empty string in "seen".
    void keyIsRememberedBeforeTheEvent()
    {
        ucToolBar bar;
        QString seen;
        connect(&bar, &ucToolBar::BtnClick, &bar, [&](const QString &) { seen = bar.getKetPressed(); });
        bar.click(QStringLiteral("system"));
        QCOMPARE(seen, QStringLiteral("system"));
    }

    void modelComparesKeysExactly()
    {
        ToolbarModel model;
        // "ISDN" differs from the key "isdn" in case, so it counts as no page: click hands it back
        // unchanged and, as the first click, it makes "main" the remembered page.
        QCOMPARE(model.click(QStringLiteral("ISDN")), QStringLiteral("ISDN"));
        QCOMPARE(model.getKetPressed(), QStringLiteral("main"));
        model.click(QStringLiteral("isdn"));
        // "DBG" is no page key either, and with "isdn" already remembered it changes nothing.
        model.click(QStringLiteral("DBG"));
        QCOMPARE(model.getKetPressed(), QStringLiteral("isdn"));
    }

    void pageButtonsShowOnePressed()
    {
        ucToolBar bar;
        bar.click(QStringLiteral("isdn"));
        QVERIFY(bar.buttonAction(QStringLiteral("isdn"))->isChecked());
        bar.click(QStringLiteral("tsl"));
        QVERIFY(bar.buttonAction(QStringLiteral("tsl"))->isChecked());
        QVERIFY(!bar.buttonAction(QStringLiteral("isdn"))->isChecked());
        // A plain button neither becomes checked nor releases the page button that is pressed.
        bar.click(QStringLiteral("connect"));
        QVERIFY(!bar.buttonAction(QStringLiteral("connect"))->isChecked());
        QVERIFY(bar.buttonAction(QStringLiteral("tsl"))->isChecked());

        // Shown pressed without a click: nothing remembered, nothing raised.
        ucToolBar fresh;
        QSignalSpy spy(&fresh, &ucToolBar::BtnClick);
        fresh.showPressed(QStringLiteral("main"));
        QVERIFY(fresh.buttonAction(QStringLiteral("main"))->isChecked());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(fresh.getKetPressed(), QString());
    }

    void captionAndEnableByKey()
    {
        ucToolBar bar;
        QSignalSpy spy(&bar, &ucToolBar::BtnClick);
        QVERIFY(bar.setButtonCaption(QStringLiteral("connect"), QStringLiteral("Disconnect")));
        QCOMPARE(bar.buttonAction(QStringLiteral("connect"))->text(), QStringLiteral("Disconnect"));
        QCOMPARE(bar.model().button(QStringLiteral("connect"))->caption, QStringLiteral("Disconnect"));
        QCOMPARE(bar.buttonAction(QStringLiteral("sim"))->text(), QStringLiteral("Monitor"));
        // The new caption does not touch the key, so the host still receives "connect".
        bar.click(QStringLiteral("connect"));
        QCOMPARE(reported(spy), QStringList{"connect"});

        QVERIFY(bar.setButtonEnable(QStringLiteral("connect"), false));
        QVERIFY(!bar.buttonAction(QStringLiteral("connect"))->isEnabled());
        // A click by key on a disabled button raises nothing: the count stays at 1 here and
        // reaches 2 only after the button is enabled again.
        bar.click(QStringLiteral("connect"));
        QCOMPARE(spy.count(), 1);
        QVERIFY(bar.setButtonEnable(QStringLiteral("connect"), true));
        bar.click(QStringLiteral("connect"));
        QCOMPARE(spy.count(), 2);

        // An unknown key changes nothing and says so.
        QVERIFY(!bar.setButtonCaption(QStringLiteral("stc"), QStringLiteral("Statistics")));
        // Keys are matched by exact case here as well, so "Connect" must not disable the "connect"
        // button.
        QVERIFY(!bar.setButtonEnable(QStringLiteral("Connect"), false));
        QVERIFY(!bar.setButtonCaption(QString(), QStringLiteral("x")));
        QVERIFY(bar.buttonAction(QStringLiteral("connect"))->isEnabled());
    }

    void clickOnTheButtonWidget()
    {
        QMainWindow window;
        // The window is the parent and deletes the bar, so there is no delete here.
        auto *bar = new ucToolBar(&window);
        bar->setObjectName(QStringLiteral("ucToolBar")); // as a host names it
        window.addToolBar(Qt::TopToolBarArea, bar);
        window.resize(743, 110); // the main window's width
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(bar, &ucToolBar::BtnClick);
        // The button widgets are found by object name, "btn_" followed by the key.
        auto *button = bar->findChild<QToolButton *>(QStringLiteral("btn_groups"));
        QVERIFY(button);
        // Unlike bar.click() in the other tests, this sends a real mouse event through the widget,
        // which must end in the same signal, remembered key and pressed state.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(reported(spy), QStringList{"groups"});
        QCOMPARE(bar->getKetPressed(), QStringLiteral("groups"));
        QVERIFY(button->isChecked());

        bar->setButtonCaption(QStringLiteral("connect"), QStringLiteral("Stop server"));
        bar->setButtonEnable(QStringLiteral("sim"), false);
        QTest::qWait(20); // the toolbar lays out the new caption
        QCOMPARE(bar->findChild<QToolButton *>(QStringLiteral("btn_connect"))->text(), QStringLiteral("Stop server"));
        QVERIFY(keepShot(window, QStringLiteral("toolbar.png")));
    }

    // buttonIcon is called on the class, so the pictures can be checked without building a bar.
    void picturesDrawAtAnySize()
    {
        const QStringList keys = {"connect", "main", "isdn", "system", "call", "groups",
                                  "hst",     "tsl",  "dbg",  "sim",    "exit"};
        for (const QString &key : keys) {
            const QIcon icon = ucToolBar::buttonIcon(key);
            // 32 by 32 logical pixels at a ratio of 2.0 must give an image of 64 by 64 device
            // pixels.
            const QImage normal = icon.pixmap(QSize(32, 32), 2.0).toImage();
            QCOMPARE(normal.size(), QSize(64, 64)); // drawn for the device pixels, not scaled up
            const QImage disabled = icon.pixmap(QSize(32, 32), 2.0, QIcon::Disabled).toImage();
            QVERIFY2(normal != disabled, qPrintable(key));
            // Opaque in the middle of the tile, transparent in the corner.
            QCOMPARE(qAlpha(normal.pixel(0, 0)), 0);
            // In device pixels, x = 32 is the middle of the width and y = 6 lies near the top
            // edge. The limit of 200 out of 255 leaves room for slight transparency.
            QVERIFY(qAlpha(normal.pixel(32, 6)) > 200);
        }
    }
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
