// The link label: clicks anywhere on it, Enter as its only access key, its defaults and stored
// values, auto-size, and the focus rectangle.
#include "controls/linklabel.h"
#include "controls/ui/hyperlink.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using halvane::ctlHyperLink;
using halvane::LinkLabelModel;
using halvane::PropertyBag;

// The model is driven directly through its on... handlers; only the last test makes a real widget
// and sends it mouse and key events. What a handler does is seen through signals, return values
// and getters.
class TestLinkLabel : public QObject {
    Q_OBJECT

private slots:
    void eventsOnTheLabel()
    {
        LinkLabelModel m;
        QStringList log;
        // All signals write to one list, so the final comparison checks their order as well as
        // their number. The coordinates are left out of the text.
        connect(&m, &LinkLabelModel::handCursorRequested, this, [&] { log << QStringLiteral("hand"); });
        connect(&m, &LinkLabelModel::MouseDown, this, [&](int b, int, float, float) { log << QStringLiteral("MouseDown(%1)").arg(b); });
        connect(&m, &LinkLabelModel::MouseUp, this, [&](int b, int, float, float) { log << QStringLiteral("MouseUp(%1)").arg(b); });
        connect(&m, &LinkLabelModel::Click, this, [&] { log << QStringLiteral("Click"); });
        connect(&m, &LinkLabelModel::DblClick, this, [&] { log << QStringLiteral("DblClick"); });
        m.onLabelMouseDown(1, 0, 15, 15);
        m.onLabelMouseUp(1, 0, 15, 15);
        m.onLabelClick();
        m.onLabelDblClick();
        m.onControlClick(); // outside the label: Click without the pointer
        QCOMPARE(log.join(QLatin1Char(' ')),
                 QStringLiteral("hand MouseDown(1) hand MouseUp(1) hand Click hand DblClick Click"));
    }

    void onlyEnterIsAnAccessKey()
    {
        LinkLabelModel m;
        QSignalSpy click(&m, &LinkLabelModel::Click);
        // The return value is the key still to be handled: 65 (A) comes back unchanged, while 13
        // (Enter) is used up and gives 0.
        QCOMPARE(m.onAccessKey(65), 65);
        QCOMPARE(click.size(), 0);
        QCOMPARE(m.onAccessKey(13), 0);
        QCOMPARE(click.size(), 1);
    }

    void defaultsAndStoredValues()
    {
        LinkLabelModel m;
        QCOMPARE(m.Caption(), QStringLiteral("HyperLink"));
        QVERIFY(m.Font().underline());

        // The underline is switched off on purpose: the label starts underlined, so the check
        // below can tell the host's font from the one it had before.
        QFont host(QStringLiteral("Arial"));
        host.setUnderline(false);
        // An empty bag gives each property its stored default, and that caption is not the one a
        // new label starts with.
        m.ReadProperties(PropertyBag(), host);
        QCOMPARE(m.Caption(), QStringLiteral("ctlHyperLink"));
        QCOMPARE(m.ForeColor(), halvane::colour::kHighlight);
        QCOMPARE(m.BackColor(), halvane::colour::kButtonFace);
        QVERIFY(!m.Font().underline()); // the host's font as it is

        m.setCaption(QStringLiteral("Select all ports"));
        m.setAlignment(2);
        // Only the 2 set before may reach the bag, so the copy read below must also show 2.
        m.setAlignment(7); // out of range: ignored
        PropertyBag bag;
        m.WriteProperties(bag);
        LinkLabelModel n;
        n.ReadProperties(bag, host);
        QCOMPARE(n.Caption(), QStringLiteral("Select all ports"));
        QCOMPARE(n.Alignment(), 2);
    }

    void focusRectangle()
    {
        LinkLabelModel m;
        QVERIFY(m.focusRect(QSize(100, 20), QSize(100, 20)).isEmpty());
        m.onFocusIn();
        QCOMPARE(m.focusRect(QSize(100, 20), QSize(100, 20)), QRect(0, 0, 100, 20));
        // With the first size 4 pixels larger than the second each way, the rectangle comes out 4
        // smaller than the second: 100 - 4 = 96 and 20 - 4 = 16.
        QCOMPARE(m.focusRect(QSize(104, 24), QSize(100, 20)), QRect(0, 0, 96, 16));
        m.onFocusOut();
        QVERIFY(m.focusRect(QSize(100, 20), QSize(100, 20)).isEmpty());
    }

    void widget()
    {
        QWidget host;
        ctlHyperLink link(&host);
        // The tags would turn into bold text if the label read its text as markup; they must come
        // out literally on the label and in the accessible name.
        link.setCaption(QStringLiteral("<b>Unselect</b> all"));
        link.resize(200, 30);
        host.show();
        QCOMPARE(link.lblTitre()->textFormat(), Qt::PlainText);
        QCOMPARE(link.lblTitre()->text(), QStringLiteral("<b>Unselect</b> all"));

        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&link);
        QCOMPARE(a->role(), QAccessible::Link);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("<b>Unselect</b> all"));

        QSignalSpy click(&link, &ctlHyperLink::Click);
        // The click goes to the inner label, which covers the place a user hits, and is counted on
        // the outer control's signal.
        QTest::mouseClick(link.lblTitre(), Qt::LeftButton);
        QCOMPARE(click.size(), 1);
        QTest::mouseClick(link.lblTitre(), Qt::RightButton);
        QCOMPARE(click.size(), 1);
        link.setFocus();
        // The key goes to the control itself, not the label; Return adds one click and A below
        // adds none.
        QTest::keyClick(&link, Qt::Key_Return);
        QCOMPARE(click.size(), 2);
        QTest::keyClick(&link, Qt::Key_A);
        QCOMPARE(click.size(), 2);

        // Auto-size: a new caption resizes the label, the control waits for AutoSize or a showing.
        link.model().setAutoSize(true);
        const QSize fitted = link.size();
        QCOMPARE(fitted, link.lblTitre()->sizeHint());
        link.setCaption(QStringLiteral("A much longer caption than before"));
        QCOMPARE(link.size(), fitted);
        // AutoSize is already true here; setting it again is what fits the control to the longer
        // caption.
        link.model().setAutoSize(true);
        QVERIFY(link.width() > fitted.width());
    }
};

QTEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
