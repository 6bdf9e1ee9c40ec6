// The chameleon button (ChameleonModel): events in their order, access keys, check-box mode,
// palettes, persistence, and the painted looks with their regions.
#include "controls/chameleonbutton.h"
#include "support/buttonscript.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using halvane::ChameleonModel;
using halvane::ControlPicture;
using halvane::PropertyBag;
using halvane::test::ButtonEventLog;
using halvane::test::firstWrongPixel;
using halvane::test::runButtonScript;
namespace colour = halvane::colour;
using colour::rgb;

namespace {

// The shared events and the pointer's arrival and departure.
class EventLog : public ButtonEventLog<ChameleonModel> {
public:
    // The shared events and these two go into the same `events` list, and the slots run at once
    // while the model emits, so the log keeps the true order. With `this` as context the
    // connections end with the log.
    explicit EventLog(ChameleonModel &b) : ButtonEventLog(b)
    {
        connect(&b, &ChameleonModel::MouseOver, this, [this] { events.append(QStringLiteral("MouseOver")); });
        connect(&b, &ChameleonModel::MouseOut, this, [this] { events.append(QStringLiteral("MouseOut")); });
    }
};

// A button with the fixed grey palette (scheme 3): face C0C0C0, light DFDFDF, highlight white,
// shadow 808080, dark shadow and text black, hot 000080, hot light ADADD1.
struct Key {
    // cursorOverControl reads pointerOver through `this`, so a Key must stay where it was built.
    // Its setup is done before a test attaches a log or spy, which therefore sees just what the
    // test itself does.
    explicit Key(int look = 3, int w = 40, int h = 30)
    {
        b.InitNew(QString(), QFont());
        b.setColorScheme(3);
        b.setButtonType(look);
        b.cursorOverControl = [this] { return pointerOver; };
        b.Resize(w, h);
    }
    colour::Rgb at(int x, int y) const { return colour::fromQRgb(b.image().pixel(x, y)); }
    // The shared steps, "tick" (the hover timer) and "dbl" (a double click).
    void run(const QString &script)
    {
        // The runner gets pointerOver along with the button, because nothing else here changes
        // what cursorOverControl answers. The callback covers the two further steps and returns
        // false for a step it does not know either.
        runButtonScript(b, pointerOver, script, [this](const QString &op, int) {
            if (op == QLatin1String("tick"))
                b.OverTimerTick();
            else if (op == QLatin1String("dbl"))
                b.onDoubleClick();
            else
                return false;
            return true;
        });
    }

    ChameleonModel b;
    bool pointerOver = false;
};

} // namespace

class TestChameleonButton : public QObject {
    Q_OBJECT

private slots:
    // Scripts are steps joined by ";", and the expected log joins the events by one space, with
    // the button or key code in brackets. Each row starts with a new Key.
    void eventOrder_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("drawn"); // the state last drawn: 0 up, 2 down

        QTest::newRow("click") << "over;move 0;press 1;release 1;click"
                               << "MouseMove(0) MouseOver MouseDown(1) MouseUp(1) Click" << 0;
        QTest::newRow("left press draws down") << "press 1" << "MouseDown(1)" << 2;
        QTest::newRow("right press") << "press 2" << "MouseDown(2)" << 0;
        // The click step is fed for the right button as well, and no Click may follow; the same
        // goes for the middle button, whose value is 4.
        QTest::newRow("right click") << "press 2;release 2;click" << "MouseDown(2) MouseUp(2)" << 0;
        QTest::newRow("middle click") << "press 4;release 4;click" << "MouseDown(4) MouseUp(4)" << 0;
        // The dbl step stands for the second press, so MouseDown comes again; without another
        // click step there is no second Click.
        QTest::newRow("double click") << "press 1;release 1;click;dbl;release 1"
                                      << "MouseDown(1) MouseUp(1) Click MouseDown(1) MouseUp(1)" << 0;
        // Leaving is noticed by the next move, which draws the key up. MouseOut is absent because
        // no tick has run.
        QTest::newRow("dragged off pops up") << "over;move 0;press 1;out;move 1"
                                             << "MouseMove(0) MouseOver MouseDown(1) MouseMove(1)" << 0;
        QTest::newRow("dragged back goes down") << "over;move 0;press 1;out;move 1;over;move 1"
                                                << "MouseMove(0) MouseOver MouseDown(1) MouseMove(1) MouseMove(1)" << 2;
        // The second move must not repeat MouseOver, nor the second tick MouseOut.
        QTest::newRow("hover ends") << "over;move 0;move 0;out;tick;tick"
                                    << "MouseMove(0) MouseOver MouseMove(0) MouseOut" << 0;
        // After a drag inside the key the next free move raises MouseOver again, with no MouseOut
        // in between, although the pointer never left.
        QTest::newRow("drag inside then move: MouseOver again")
            << "over;move 0;press 1;move 1;release 1;click;move 0"
            << "MouseMove(0) MouseOver MouseDown(1) MouseMove(1) MouseUp(1) Click MouseMove(0) MouseOver" << 0;
        QTest::newRow("space") << "keydown 32;keyup 32" << "KeyDown(32) KeyUp(32) Click" << 0;
        QTest::newRow("space held down") << "keydown 32" << "KeyDown(32)" << 2;
        // Another key (65) pressed in between cancels the Click, and the button is still drawn
        // down at the end.
        QTest::newRow("space interrupted") << "keydown 32;keydown 65;keyup 32" << "KeyDown(32) KeyDown(65) KeyUp(32)" << 2;
    }

    void eventOrder()
    {
        QFETCH(QString, script);
        QFETCH(QString, events);
        QFETCH(int, drawn);
        Key k;
        EventLog log(k.b);
        k.run(script);
        QCOMPARE(log.text(), events);
        QCOMPARE(k.b.lastState(), drawn);
    }

    void hostMayDeleteTheKeyFromItsHandler()
    {
        // Allocated by hand and not as a Key, since the handler deletes it in the middle of
        // onMousePress. That call must return without touching its members after the signal; the
        // QPointer turns null when the object is gone.
        auto *k = new ChameleonModel;
        k->Resize(40, 30);
        connect(k, &ChameleonModel::MouseDown, this, [k] { delete k; });
        QPointer<ChameleonModel> watch(k);
        k->onMousePress(1, 0, 0, 0);
        QVERIFY(watch.isNull());
    }

    void hoverPollRunsFromOverToOut()
    {
        Key k;
        // Two signals are expected: one when the first move starts the poll, and one when a tick
        // finds the pointer gone. The second move and the tick over the key must not add any.
        QSignalSpy timer(&k.b, &ChameleonModel::overTimerChanged);
        k.run("over;move 0;move 0;tick");
        QCOMPARE(timer.size(), 1);
        QVERIFY(k.b.overTimerRunning());
        k.run("out;tick");
        QCOMPARE(timer.size(), 2);
        QVERIFY(!k.b.overTimerRunning() && !k.b.hovered());
    }

    void disabledRaisesNothing()
    {
        Key k;
        k.b.setEnabled(false);
        EventLog log(k.b);
        k.run("over;move 0;press 1;release 1;click;keydown 32;keyup 32");
        QVERIFY(log.events.isEmpty());
    }

    void arrowsMoveTheFocus()
    {
        Key k;
        QSignalSpy moves(&k.b, &ChameleonModel::focusMoveRequested);
        // 37 is the left and 40 the down arrow; the signal's first argument must be false for the
        // one and true for the other.
        k.run("keydown 37;keydown 40");
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves.at(0).at(0).toBool(), false);
        QCOMPARE(moves.at(1).at(0).toBool(), true);
    }

    void accessKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        // The expected key is in lower case. "&&" counts as a pair and names no key, but the
        // search goes on behind it, which is why "A&&B &Call" gives "c". An "&" with nothing after
        // it gives none.
        QTest::newRow("single") << "&Send" << "s";
        QTest::newRow("doubled pair only") << "A&&B" << "";
        QTest::newRow("pair then single") << "A&&B &Call" << "c";
        QTest::newRow("last character") << "Send&" << "";
        QTest::newRow("one character") << "&" << "";
        QTest::newRow("none") << "Exit" << "";
    }

    void accessKey()
    {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        Key k;
        k.b.setCaption(caption);
        // A null QChar is turned into an empty string first; as a QString it would be one NUL
        // character and differ from the empty text of the row.
        QCOMPARE(k.b.AccessKey().isNull() ? QString() : QString(k.b.AccessKey()), key);
    }

    void checkBoxMode()
    {
        Key k;
        k.b.setCheckBoxBehaviour(true);
        // One click switches the value on. Hovering afterwards must not lift the key; only
        // setValue(false) does so here.
        k.run("press 1;release 1;click");
        QVERIFY(k.b.Value());
        QCOMPARE(k.b.lastState(), 2); // stays down
        k.run("over;move 0");
        QCOMPARE(k.b.lastState(), 2);
        k.b.setValue(false);
        QCOMPARE(k.b.lastState(), 0);

        Key plain;
        QSignalSpy repaint(&plain.b, &ChameleonModel::repaintRequested);
        plain.b.setValue(true); // outside check-box mode nothing changes on screen
        QCOMPARE(repaint.size(), 0);
    }

    void colourArithmetic()
    {
        Key k;
        // Each channel is shifted and held within 0 to 255: 10 - 20 gives 0, and in the next check
        // 250 + 10 gives 255.
        QCOMPARE(k.b.ShiftColor(rgb(10, 20, 192), -20, true), rgb(0, 0, 172));
        QCOMPARE(k.b.ShiftColor(rgb(250, 0, 0), 10), rgb(255, 10, 10));
        k.b.setSoftBevel(true);
        // Soft bevel halves the amount towards zero: -5 becomes -2, so 100 turns into 98 and not
        // 97.
        QCOMPARE(k.b.ShiftColor(rgb(100, 100, 100), -5), rgb(98, 98, 98));
        // The channels are squeezed into 176 to 255: 128 gives 176 + 128 * 79 / 255 = 215, with
        // the fraction dropped.
        QCOMPARE(ChameleonModel::LightenColor(rgb(0, 128, 255), 176), rgb(176, 215, 255));
    }

    void palettes()
    {
        Key k;
        QCOMPARE(k.b.palette().face, rgb(192, 192, 192));
        QCOMPARE(k.b.palette().gradientFace, rgb(240, 240, 240));
        k.b.setBackColor(rgb(100, 100, 96));
        k.b.setColorScheme(2);
        // The back colour lowered by 64: 100 - 64 = 36 and 96 - 64 = 32.
        QCOMPARE(k.b.palette().shadow, rgb(36, 36, 32));
        QCOMPARE(k.b.palette().hotLight, rgb(100, 100, 96));
        QCOMPARE(k.b.palette().gradientFace, rgb(148, 148, 120)); // proportional for look 3

        // Design mode: BackColor also sets BackOver; at run time not.
        k.b.setBackOver(rgb(1, 2, 3));
        k.b.setBackColor(rgb(9, 9, 9));
        QCOMPARE(k.b.BackOver(), rgb(1, 2, 3));
        k.b.setDesignMode(true);
        k.b.setBackColor(rgb(7, 7, 7));
        QCOMPARE(k.b.BackOver(), rgb(7, 7, 7));
    }

    void schemeTwoHoverColours()
    {
        Key k(7);
        k.b.setColorScheme(2);
        k.b.setBackColor(rgb(200, 200, 200));
        k.b.setBackOver(rgb(0, 0, 255));
        QCOMPARE(k.at(20, 15), rgb(200, 200, 200));
        k.run("over;move 0");
        QCOMPARE(k.at(20, 15), rgb(0, 0, 255));
        QCOMPARE(k.b.palette().face, rgb(200, 200, 200)); // restored after the redraw
        // The tick is needed, since the poll is what notices that the pointer has left.
        k.run("out;tick");
        QCOMPARE(k.at(20, 15), rgb(200, 200, 200));
    }

    void persistence()
    {
        Key k;
        k.b.setCaption(QStringLiteral("Send"));
        k.b.setMousePointer(3);
        PropertyBag bag;
        k.b.WriteProperties(bag);
        // A property added to the bag or taken out changes this count; BTYPE must stay the first
        // key and VALUE the last.
        QCOMPARE(bag.size(), 23);
        QCOMPARE(bag.keys().first(), QStringLiteral("BTYPE"));
        QCOMPARE(bag.keys().last(), QStringLiteral("VALUE"));

        // Lower-case keys, as the dialler stores them.
        PropertyBag lower;
        for (const QString &key : bag.keys())
            lower.write(key.toLower(), bag.read(key));
        Key l;
        l.b.ReadProperties(lower);
        QCOMPARE(l.b.Caption(), QStringLiteral("Send"));
        QCOMPARE(l.b.ButtonType(), 3);
        QCOMPARE(l.b.MousePointer(), 3);

        lower.write(QStringLiteral("hand"), true);
        Key h;
        h.b.ReadProperties(lower);
        QVERIFY(h.b.HandPointer());
        QCOMPARE(h.b.MousePointer(), 99);

        // A missing key takes its default.
        Key d;
        // The Key was built with look 3, so a 2 shows that reading an empty bag overwrites present
        // values. 12632256 is 0xC0C0C0.
        d.b.ReadProperties(PropertyBag());
        QCOMPARE(d.b.ButtonType(), 2);
        QCOMPARE(d.b.MaskColor(), 12632256u);
        QVERIFY(d.b.UseMaskColor() && d.b.Enabled());
    }

    void fontSizeAndLookFiveBold()
    {
        Key k;
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(8.25);
        k.b.setFont(f);
        QCOMPARE(k.b.FontSize(), 8);
        k.b.setButtonType(5);
        QVERIFY(!k.b.FontBold());
        // Back to look 3 so that the next call changes the look again, this time in design mode,
        // where look 5 turns bold on.
        k.b.setButtonType(3);
        k.b.setDesignMode(true);
        k.b.setButtonType(5);
        QVERIFY(k.b.FontBold());
    }

    void disableRefreshHoldsRedraws()
    {
        Key k;
        QSignalSpy repaint(&k.b, &ChameleonModel::repaintRequested);
        k.b.DisableRefresh();
        k.b.setCaption(QStringLiteral("1"));
        k.b.setButtonType(1);
        k.run("press 1");
        QCOMPARE(repaint.size(), 0);
        // The three changes held back above come out as a single repaint.
        k.b.Refresh();
        QCOMPARE(repaint.size(), 1);
    }

    // The n-th colour belongs to the n-th point. On the 40 by 30 key, row 29 and column 39 are the
    // last ones. Numbers have red in the lowest byte: 0x800000 in "9 hovered" is the hot colour
    // 000080 of Key's palette.
    void looks_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<quint32>>("colours");
        const quint32 white = 0xFFFFFF, black = 0, grey = 0x808080, face = 0xC0C0C0;
        QTest::newRow("3 up") << 3 << "" << QList<QPoint>{{20, 0}, {1, 1}, {20, 1}, {20, 28}, {20, 15}}
                              << QList<quint32>{0x733C00, 0x7B4D10, white, rgb(192, 192, 180), rgb(228, 228, 225)};
        QTest::newRow("3 hovered") << 3 << "hover" << QList<QPoint>{{20, 1}, {20, 28}}
                                   << QList<quint32>{0xCEF3FF, 0x0096E7};
        QTest::newRow("3 focused") << 3 << "focus" << QList<QPoint>{{20, 1}} << QList<quint32>{0xFFE7CE};
        // Hovering wins over the focus: the colour is that of "3 hovered".
        QTest::newRow("3 hovered and focused") << 3 << "focus;hover" << QList<QPoint>{{20, 1}} << QList<quint32>{0xCEF3FF};
        QTest::newRow("3 down") << 3 << "down" << QList<QPoint>{{20, 1}, {20, 15}}
                                << QList<quint32>{rgb(176, 176, 167), rgb(196, 196, 188)};
        QTest::newRow("3 disabled") << 3 << "disabled" << QList<QPoint>{{20, 0}, {1, 1}, {20, 15}}
                                    << QList<quint32>{rgb(156, 156, 135), rgb(168, 168, 150), rgb(216, 216, 210)};
        QTest::newRow("1 up") << 1 << "" << QList<QPoint>{{20, 0}, {20, 1}, {20, 2}, {20, 28}, {38, 15}, {1, 15}}
                              << QList<quint32>{black, white, white, grey, grey, white};
        // The bevel is the reverse of "1 up": grey at the top, white at the bottom.
        QTest::newRow("1 down") << 1 << "down" << QList<QPoint>{{20, 1}, {20, 28}} << QList<quint32>{grey, white};
        QTest::newRow("2 up") << 2 << "" << QList<QPoint>{{20, 0}, {20, 29}, {20, 1}, {20, 28}, {0, 29}}
                              << QList<quint32>{white, black, 0xDFDFDF, grey, black};
        // The black default frame takes row 0 and moves the white line, which is at row 0 in "2
        // up", one row inward.
        QTest::newRow("2 default") << 2 << "default" << QList<QPoint>{{20, 0}, {20, 1}} << QList<quint32>{black, white};
        QTest::newRow("7 up") << 7 << "" << QList<QPoint>{{20, 0}, {20, 29}, {20, 1}} << QList<quint32>{white, grey, face};
        QTest::newRow("8 rests flat") << 8 << "" << QList<QPoint>{{20, 0}} << QList<quint32>{face};
        QTest::newRow("9 hovered") << 9 << "hover" << QList<QPoint>{{20, 0}, {20, 15}}
                                   << QList<quint32>{0x800000, 0xD1ADAD};
        QTest::newRow("10 bare") << 10 << "down" << QList<QPoint>{{20, 0}, {20, 15}} << QList<quint32>{face, face};
        QTest::newRow("14 up") << 14 << "" << QList<QPoint>{{20, 0}, {20, 1}, {20, 2}, {20, 15}}
                               << QList<quint32>{rgb(78, 78, 78), rgb(183, 183, 183), white, rgb(226, 226, 226)};
        QTest::newRow("15 face only") << 15 << "" << QList<QPoint>{{0, 0}, {20, 15}} << QList<quint32>{face, face};
    }

    void looks()
    {
        QFETCH(int, look);
        QFETCH(QString, state);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<quint32>, colours);
        Key k(look);
        k.b.setCaption(QString());
        for (const QString &s : state.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (s == QLatin1String("hover"))
                k.run("over;move 0");
            else if (s == QLatin1String("focus"))
                k.b.onFocusIn();
            else if (s == QLatin1String("down"))
                k.b.RenderButton(2, true);
            else if (s == QLatin1String("disabled"))
                k.b.setEnabled(false);
            else if (s == QLatin1String("default"))
                k.b.setDisplayAsDefault(true);
        }
        const QString wrong = firstWrongPixel([&k](int x, int y) { return k.at(x, y); }, points, colours);
        if (!wrong.isEmpty())
            QFAIL(qPrintable(wrong));
    }

    void softBevelHalvesTheGradient()
    {
        Key k;
        k.b.setCaption(QString());
        QCOMPARE(k.at(20, 15), rgb(228, 228, 225)); // 12 of the 25 units down
        k.b.setSoftBevel(true);
        // Every amount halved: the gradient face is (216, 216, 216), the row 6 units down.
        QCOMPARE(k.b.palette().gradientFace, rgb(216, 216, 216));
        // The halved face is 192 + 24 = 216, and the drop at this row is 6 instead of 12: 216 - 6
        // = 210.
        QCOMPARE(k.at(20, 15), rgb(210, 210, 210));
    }

    void regions_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<QList<QPoint>>("out");
        QTest::addColumn<QList<QPoint>>("in");
        QTest::newRow("1") << 1 << QList<QPoint>{{0, 0}, {39, 0}, {0, 29}, {39, 29}} << QList<QPoint>{{1, 0}, {0, 1}};
        QTest::newRow("5") << 5 << QList<QPoint>{{39, 0}, {0, 29}} << QList<QPoint>{{0, 0}, {39, 29}};
        // Three pixels are cut off at a corner, (0, 0), (1, 0) and (0, 1), while their neighbours
        // (2, 0) and (1, 1) stay; the bottom right mirrors this.
        QTest::newRow("3") << 3 << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {38, 29}, {39, 28}} << QList<QPoint>{{2, 0}, {1, 1}};
        QTest::newRow("13") << 13 << QList<QPoint>{{0, 0}, {39, 29}} << QList<QPoint>{{20, 15}, {20, 1}};
        QTest::newRow("7") << 7 << QList<QPoint>{} << QList<QPoint>{{0, 0}, {39, 29}};
    }

    void regions()
    {
        QFETCH(int, look);
        QFETCH(QList<QPoint>, out);
        QFETCH(QList<QPoint>, in);
        Key k(look);
        for (QPoint p : out)
            QVERIFY2(!k.b.region().contains(p), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
        for (QPoint p : in)
            QVERIFY2(k.b.region().contains(p), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    }

    void zeroHeightDrawsNothing()
    {
        Key k(3, 40, 0);
        QSignalSpy repaint(&k.b, &ChameleonModel::repaintRequested);
        // A direct call to RenderButton must ask for no repaint at height 0, while the change to
        // height 1 gives exactly one.
        k.b.RenderButton(0, true);
        QCOMPARE(repaint.size(), 0);
        k.b.Resize(40, 1); // one gradient line
        QCOMPARE(repaint.size(), 1);
    }

    void pictureBlits()
    {
        // Look 10: the face and the picture only. The picture: [mask green, red, dark 384, light 385].
        QImage img(4, 1, QImage::Format_RGB32);
        img.setPixel(0, 0, qRgb(0, 255, 0));
        img.setPixel(1, 0, qRgb(255, 0, 0));
        img.setPixel(2, 0, qRgb(100, 150, 134));
        img.setPixel(3, 0, qRgb(100, 150, 135));
        Key k(10);
        k.b.setCaption(QString());
        k.b.setMaskColor(rgb(0, 255, 0));
        k.b.setPictureNormal(ControlPicture(img));
        const QPoint p = k.b.picturePos();
        // Centred: (40 - 4) / 2 = 18 and (30 - 1) / 2 = 14, with the fraction dropped.
        QCOMPARE(p, QPoint(18, 14));
        QCOMPARE(k.at(p.x(), p.y()), rgb(192, 192, 192)); // the mask colour is transparent
        QCOMPARE(k.at(p.x() + 1, p.y()), rgb(255, 0, 0));
        k.b.setUseMaskColor(false);
        QCOMPARE(k.at(p.x(), p.y()), rgb(0, 255, 0));

        // Greys only while up and not hovered.
        k.b.setUseGreyscale(true);
        // Weighted grey: pure red gives 76, about 0.3 * 255, where a plain average would give 85.
        QCOMPARE(k.at(p.x() + 1, p.y()), rgb(76, 76, 76));
        k.run("over;move 0");
        QCOMPARE(k.at(p.x() + 1, p.y()), rgb(255, 0, 0));

        // Disabled look 5 stamps dark pixels (sum 384 or less) in the shadow colour.
        Key s(5);
        s.b.setCaption(QString());
        s.b.setMaskColor(rgb(0, 255, 0));
        s.b.setPictureNormal(ControlPicture(img));
        s.b.setEnabled(false);
        const QPoint q = s.b.picturePos();
        // 100 + 150 + 134 = 384 is just dark enough and takes the shadow 808080; the next pixel
        // sums to 385 and leaves the face.
        QCOMPARE(s.at(q.x() + 2, q.y()), rgb(128, 128, 128));
        QCOMPARE(s.at(q.x() + 3, q.y()), rgb(192, 192, 192));

        // Look 9 shows the picture blended at two thirds over the face.
        Key n(9);
        n.b.setCaption(QString());
        n.b.setMaskColor(rgb(0, 255, 0));
        n.b.setPictureNormal(ControlPicture(img));
        const QPoint r = n.b.picturePos();
        // Red is 192 + (255 - 192) * 2 / 3 = 234; green and blue are 192 / 3 = 64.
        QCOMPARE(n.at(r.x() + 1, r.y()), rgb(234, 64, 64));

        // PictureOver alone never shows.
        Key o(10);
        o.b.setCaption(QString());
        o.b.setPictureOver(ControlPicture(img));
        o.run("over;move 0");
        QCOMPARE(o.at(20, 15), rgb(192, 192, 192));
    }

    void captionLayout()
    {
        Key k(3, 80, 30);
        k.b.setCaption(QStringLiteral("   "));
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        k.b.setPicturePosition(0);
        k.b.setPictureNormal(ControlPicture(img));
        // A caption of spaces places the picture as if there were none: centred.
        QCOMPARE(k.b.picturePos(), QPoint(35, 10));
        k.b.setCaption(QStringLiteral("Store"));
        const QRect c = k.b.captionRect();
        // Position 0 puts the picture left of the caption: its 10 pixels of width and a gap of 4
        // end at the caption's edge. Vertically it stays centred at (30 - 10) / 2 = 10.
        QCOMPARE(k.b.picturePos(), QPoint(c.left() - 10 - 4, 10));
    }
};

QTEST_MAIN(TestChameleonButton)
#include "tst_chameleonbutton.moc"
