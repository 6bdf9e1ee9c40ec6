// The owner-drawn button (OwnerButtonModel): option groups, the events in their order, the hover
// colours, persistence, and the painted image and window region of every style and shape.
#include "controls/optiongroup.h"
#include "controls/ownerbutton.h"
#include "support/buttonscript.h"
#include "support/scriptedprompt.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using halvane::ControlPicture;
using halvane::OptionGroup;
using halvane::OwnerButtonModel;
using halvane::PropertyBag;
using halvane::test::ButtonEventLog;
using halvane::test::firstWrongPixel;
using halvane::test::runButtonScript;
namespace colour = halvane::colour;
using colour::rgb;

namespace {

// The expected shades in styleImage_data are written out for this face, so another value here
// means working them all out again.
constexpr colour::Rgb kFace = rgb(200, 200, 200);

// Records every event of a button as one line of text: the shared events, the pointer on and off
// the button and double clicks.
class EventLog : public ButtonEventLog<OwnerButtonModel> {
public:
    explicit EventLog(OwnerButtonModel &b) : ButtonEventLog(b)
    {
        // The flag is logged as 1 or 0, which gives the MouseOnButton(1) and MouseOnButton(0) of
        // the expected texts. With this log as the context object, the connection ends with the
        // log, even if the button lives longer.
        connect(&b, &OwnerButtonModel::MouseOnButton, this, [this](bool on) { add("MouseOnButton", on ? 1 : 0); });
        connect(&b, &OwnerButtonModel::DoubleClick, this, [this](int bt) { add("DoubleClick", bt); });
    }
};

// A button as the hosts make one: on a container, sized, with plain RGB colours.
struct Button {
    // The default size of 60 by 24 is what the pixel positions in styleImage_data rely on: columns
    // 0 to 59 and rows 0 to 23.
    explicit Button(QObject *container = nullptr, int w = 60, int h = 24)
    {
        b.setContainer(container);
        b.InitNew(QString(), QFont(), kFace);
        b.setCaption(QString());
        b.setBackColor(kFace);
        b.setForeColor(0);
        // The model asks this function where the pointer is, so a script can move the pointer
        // without any real mouse. It holds this, so a Button must stay at its address while its
        // model is alive.
        b.cursorOverButton = [this] { return pointerOver; };
        b.Resize(w, h);
    }
    // Fetches the window image anew on each call, so it reads the button as it is now. The point
    // must lie inside the image; a button of size zero has none.
    colour::Rgb at(int x, int y) const { return colour::fromQRgb(b.windowImage().pixel(x, y)); }
    // Runs one scripted input: the shared steps, "tick" (the hover check), "dbl" (a double click
    // at 5, 5), "char K" (a key press) and "access K" (the host reports its access key, or Enter
    // 13 or Escape 27 for its default or cancel button).
    void run(const QString &script)
    {
        // The shared runner is given pointerOver and the script, and passes steps to this function
        // by name and number. The result tells it whether the step was one of the four known here;
        // "tick" and "dbl" ignore the number.
        runButtonScript(b, pointerOver, script, [this](const QString &op, int n) {
            if (op == QLatin1String("tick"))
                b.CheckHover();
            else if (op == QLatin1String("dbl"))
                b.onDoubleClick(5, 5);
            else if (op == QLatin1String("char"))
                b.onKeyPress(n);
            else if (op == QLatin1String("access"))
                b.onAccessKey(n);
            else
                return false;
            return true;
        });
    }

    OwnerButtonModel b;
    // Where the scripted pointer is, not what the model believes: after "out" the model still
    // counts as hovered until a "tick" makes it check.
    bool pointerOver = false;
};

// Makes a plain test picture: a filled background with one solid block. Both ends of the block are
// included, so QRect(2, 2, 3, 3) inks columns and rows 2 to 4, and the block must lie inside the
// picture. The format has no alpha, so any transparency in these tests comes from a key colour.
QImage picture(int w, int h, QRgb background, const QRect &block, QRgb ink)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before the block is drawn.
    img.fill(background);
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            img.setPixel(x, y, ink);
    return img;
}

} // namespace

// Most tests drive a Button by setters or a script and then read back its log, its getters or its
// pixels. Options group by their container object, so tests on groups make a page of their own and
// share nothing with the others.
class TestOwnerButton : public QObject {
    Q_OBJECT

private slots:
    // --- Option groups ----------------------------------------------------------------------

    void optionGroupKeepsOneValueTrue()
    {
        // The containers are declared before the buttons and so destroyed after them; the buttons
        // hold them only as plain pointers.
        QObject page, otherFrame;
        Button a(&page), b(&page), c(&page), d(&otherFrame);
        for (Button *x : {&a, &b, &c, &d})
            x->b.setMode(OwnerButtonModel::kOption);
        // Only a, b and c count here, since d sits on the other container.
        QCOMPARE(OptionGroup::of(&page)->count(), 3);

        a.b.setValue(true);
        d.b.setValue(true); // another container: its own group
        QVERIFY(a.b.Value() && d.b.Value());

        EventLog logB(b.b);
        // Press, release and click are separate steps, as a host delivers them. The selection and
        // the Click signal come with the last one.
        b.run("press 1;release 1;click");
        QCOMPARE(logB.text(), QStringLiteral("MouseDown(1) MouseUp(1) Click"));
        QVERIFY(b.b.Value());
        QVERIFY(!a.b.Value());
        QVERIFY(!c.b.Value());
        QVERIFY(d.b.Value());

        // The selected one: no change and no Click.
        logB.events.clear();
        b.run("press 1;release 1;click");
        QCOMPARE(logB.text(), QStringLiteral("MouseDown(1) MouseUp(1)"));
        QVERIFY(b.b.Value());

        // Value from code selects without Click.
        EventLog logC(c.b);
        c.b.setValue(true);
        QVERIFY(c.b.Value() && !b.b.Value());
        QVERIFY(logC.events.isEmpty());
    }

    void optionGroupRegistry()
    {
        QObject page;
        // Held by pointer so that this one button can be destroyed in the middle of the test while
        // its group lives on.
        auto a = std::make_unique<Button>(&page);
        Button b(&page), c(&page);
        for (Button *x : {a.get(), &b, &c})
            x->b.setMode(OwnerButtonModel::kOption);
        OptionGroup *g = OptionGroup::of(&page);

        // Removing the middle one: two left, the third moves to place 2.
        b.b.setMode(OwnerButtonModel::kToggle);
        QCOMPARE(g->count(), 2);
        // Places count from 1: with a at 1 and b gone, c moves from 3 to 2.
        QCOMPARE(g->at(2), &c.b);

        // Leaving option mode with Value True: False and out of the group.
        c.b.setValue(true);
        c.b.setMode(OwnerButtonModel::kCommand);
        QVERIFY(!c.b.Value());
        // Only a is left now, as b is a toggle button and c a command button.
        QCOMPARE(g->count(), 1);

        // Toggle to option with Value True keeps it and releases the group.
        a->b.setValue(true);
        // Still a toggle, b is outside the group, so its True leaves a selected until the mode
        // changes on the next line.
        b.b.setValue(true);
        b.b.setMode(OwnerButtonModel::kOption);
        QVERIFY(b.b.Value());
        QVERIFY(!a->b.Value());

        // A destroyed button leaves its place; releasing the others never reaches it.
        a.reset();
        // The one member left is b; setting its value again makes the group run its release with a
        // already destroyed.
        QCOMPARE(g->count(), 1);
        b.b.setValue(true);
    }

    void commandButtonRefusesValue()
    {
        Button a;
        // A new button is a command button, so the value stays False; the same call works once the
        // mode is toggle.
        a.b.setValue(true);
        QVERIFY(!a.b.Value());
        a.b.setMode(OwnerButtonModel::kToggle);
        a.b.setValue(true);
        QVERIFY(a.b.Value());

        // In design mode the refusal says why.
        halvane::test::ScriptedPrompt prompt;
        // The answer is given before the call that asks, so the message is answered by the script
        // and the test does not wait for a user.
        prompt.answer(halvane::Prompt::Ok);
        Button c;
        c.b.setDesignMode(true);
        c.b.setValue(true);
        QCOMPARE(prompt.last().text, QStringLiteral("This property is not applicable for command button modes."));
    }

    // --- Events in their order --------------------------------------------------------------

    void eventOrder_data()
    {
        // Modes are 0 for command, 1 for toggle and 2 for option. "value" is the state before the
        // script runs, and "events" is the whole log, so an extra event fails a row just as a
        // missing one does.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("events");
        QTest::addColumn<bool>("valueAfter");

        // "over" by itself logs nothing; the first move is what reports MouseOnButton(1).
        QTest::newRow("command click") << 0 << false << "over;move 0;press 1;release 1;click"
                                       << "MouseOnButton(1) MouseMove(0) MouseDown(1) MouseUp(1) Click" << false;
        QTest::newRow("toggle click") << 1 << false << "press 1;release 1;click"
                                      << "MouseDown(1) MouseUp(1) Click" << true;
        QTest::newRow("right press") << 0 << false << "press 2;release 2;click" << "MouseDown(2) MouseUp(2)" << false;
        // The first click turns the value on. The second press arrives as a double click, which
        // logs DoubleClick and MouseDown, and with no click step after it the value stays True.
        QTest::newRow("toggle double-click flips once")
            << 1 << false << "press 1;release 1;click;dbl;release 1"
            << "MouseDown(1) MouseUp(1) Click DoubleClick(1) MouseDown(1) MouseUp(1)" << true;
        // The MouseDown that follows DoubleClick(2) carries button 1, while the release still
        // reports button 2.
        QTest::newRow("right double-click") << 0 << false << "press 2;release 2;dbl;release 2"
                                            << "MouseDown(2) MouseUp(2) DoubleClick(2) MouseDown(1) MouseUp(2)" << false;
        // A command button clicks at the key press, before KeyUp.
        QTest::newRow("space on command") << 0 << false << "keydown 32;char 32;keyup 32"
                                          << "KeyDown(32) KeyPress(32) Click KeyUp(32)" << false;
        // A toggle clicks only when the space key comes up, so Click follows KeyUp here.
        QTest::newRow("space on toggle") << 1 << false << "keydown 32;char 32;keyup 32"
                                         << "KeyDown(32) KeyPress(32) KeyUp(32) Click" << true;
        // Arrow keys leave no KeyDown or KeyUp in the log. An option button is selected by one,
        // with a Click, while the command button in the next row logs nothing.
        QTest::newRow("arrow on option selects") << 2 << false << "keydown 39;keyup 39" << "Click" << true;
        QTest::newRow("arrow on command") << 0 << false << "keydown 37;keyup 37" << "" << false;
        // Enter as an access key clicks a command button only; the toggle and option rows below
        // expect no event and no change of value.
        QTest::newRow("Enter on command clicks") << 0 << false << "access 13" << "Click" << false;
        QTest::newRow("Enter on toggle does nothing") << 1 << false << "access 13" << "" << false;
        QTest::newRow("Escape on option does nothing") << 2 << false << "access 27" << "" << false;
        QTest::newRow("shift reports only its key-down") << 0 << false << "keydown 16;keyup 16" << "KeyDown(16)"
                                                         << false;
        // Leaving is noticed at "tick", so MouseOnButton(0) comes before the release. MouseUp is
        // still reported, but the value stays False.
        QTest::newRow("press, leave, release outside")
            << 1 << false << "over;move 0;press 1;out;tick;release 1"
            << "MouseOnButton(1) MouseMove(0) MouseDown(1) MouseOnButton(0) MouseUp(1)" << false;
        QTest::newRow("hover ends only when the pointer left") << 0 << false << "over;move 0;tick;move 0;out;tick"
                                                              << "MouseOnButton(1) MouseMove(0) MouseMove(0) MouseOnButton(0)"
                                                              << false;
        QTest::newRow("selected option") << 2 << true << "press 1;release 1;click" << "MouseDown(1) MouseUp(1)" << true;
        // The button is alone on its page and not selected, so gaining focus selects it and sends
        // Click.
        QTest::newRow("focus selects an empty group") << 2 << false << "focus" << "Click" << true;
    }

    void eventOrder()
    {
        QFETCH(int, mode);
        QFETCH(bool, value);
        QFETCH(QString, script);
        QFETCH(QString, events);
        QFETCH(bool, valueAfter);
        QObject page;
        Button a(&page);
        a.b.setMode(mode);
        // The mode must be set first, as a command button refuses a value. Both are set before the
        // log is connected, so the setup leaves no events in it.
        a.b.setValue(value);
        EventLog log(a.b);
        // The expected number comes from the script itself: each "keydown" of 37 to 40 must post
        // one arrow key. "keydown 39;keyup 39" gives 1, and "keydown 32" gives 0.
        QSignalSpy posted(&a.b, &OwnerButtonModel::arrowKeyPosted);
        a.run(script);
        QCOMPARE(log.text(), events);
        QCOMPARE(a.b.Value(), valueAfter);
        // Arrow keys go to the container, never to the host.
        QCOMPARE(posted.size(), int(script.count(QRegularExpression(QStringLiteral("keydown (3[7-9]|40)")))));
    }

    void hostMayDeleteTheButtonFromItsHandler()
    {
        // Made with new and without a parent because the handler below deletes it; a button on the
        // stack could not be used here.
        auto *b = new OwnerButtonModel;
        b->Resize(40, 20);
        // The button is destroyed while its own onMouseRelease is still running, so after sending
        // MouseUp that method may not touch any member unless it first checks that the button
        // still exists.
        connect(b, &OwnerButtonModel::MouseUp, this, [b] { delete b; });
        // A QPointer turns null when its object is destroyed, which proves that the handler ran.
        QPointer<OwnerButtonModel> watch(b);
        b->onMousePress(1, 0, 0, 0);
        b->onMouseRelease(1, 0, 0, 0);
        QVERIFY(watch.isNull());
    }

    void hoverTimerRunsOnlyWhileOver()
    {
        Button a;
        QSignalSpy timer(&a.b, &OwnerButtonModel::hoverTimerChanged);
        a.run("move 0");
        QCOMPARE(timer.size(), 0); // the pointer is not over the button
        // The pointer now counts as over the button and the move carries button 1 as held, so the
        // timer starts and the button is down.
        a.run("over;move 1");
        QCOMPARE(timer.size(), 1);
        QVERIFY(a.b.HoverTracking() && a.b.IsDown());
        // The check finds the pointer gone: it stops the timer, which is the second signal and
        // carries false, and lets the button up.
        a.run("out;tick");
        QCOMPARE(timer.size(), 2);
        QCOMPARE(timer.at(1).at(0).toBool(), false);
        QVERIFY(!a.b.HoverTracking() && !a.b.IsDown());
    }

    // --- Properties -------------------------------------------------------------------------

    void hoverColoursFollowUntilLocked()
    {
        Button a;
        // With no lock set, the hover colour takes over each new fore colour.
        a.b.setForeColor(rgb(10, 20, 30));
        QCOMPARE(a.b.HoverForeColor(), rgb(10, 20, 30));
        a.b.setHoverForeColor(rgb(200, 0, 0));
        // Setting a hover colour locks it: 2 stands for the fore colour, 1 for the back colour as
        // seen below, and 0 for neither.
        QCOMPARE(a.b.HoverColorLocks(), 2);
        a.b.setForeColor(rgb(1, 2, 3));
        QCOMPARE(a.b.HoverForeColor(), rgb(200, 0, 0));

        // Removing the lock takes effect at once: the hover colour goes back to the current fore
        // colour without another call to setForeColor.
        a.b.setHoverColorLocks(0);
        QCOMPARE(a.b.HoverForeColor(), rgb(1, 2, 3));
        a.b.setBackColor(rgb(50, 60, 70));
        QCOMPARE(a.b.HoverBackColor(), rgb(50, 60, 70));
        a.b.setHoverBackColor(rgb(0, 0, 255));
        QCOMPARE(a.b.HoverColorLocks(), 1);
        a.b.setBackColor(rgb(9, 9, 9));
        QCOMPARE(a.b.HoverBackColor(), rgb(0, 0, 255));
    }

    void rangesAndAccessKey()
    {
        Button a;
        a.b.setPicture(ControlPicture(picture(8, 8, qRgb(255, 255, 255), QRect(2, 2, 3, 3), qRgb(0, 0, 0))));
        // A size of 5 is out of range and ends up as 16 pixels, whereas 3 is valid and means 40.
        a.b.setPictureSize(5);
        QCOMPARE(a.b.PicturePixels(), 16);
        a.b.setPictureSize(3);
        QCOMPARE(a.b.PicturePixels(), 40);
        // One past style 7, the last that the image tests use; it becomes style 0.
        a.b.setButtonStyle(8);
        QCOMPARE(a.b.ButtonStyle(), 0);

        a.b.setCaption(QStringLiteral("&Monday"));
        QCOMPARE(a.b.AccessKey(), QChar('M'));
        a.b.setCaption(QStringLiteral("Tuesday"));
        QCOMPARE(a.b.AccessKey(), QChar('M')); // no "&": the key stays
        // A doubled "&" stands for the character itself, so there is no access key and the old M
        // is replaced by a blank.
        a.b.setCaption(QStringLiteral("A && B"));
        QCOMPARE(a.b.AccessKey(), QChar(' '));
    }

    void delayedDrawingShowsNothingNew()
    {
        Button a;
        a.b.setButtonStyle(0);
        // Taken before drawing is delayed, as the picture that must stay on show while the
        // properties change.
        const QImage before = a.b.windowImage();
        QSignalSpy repaint(&a.b, &OwnerButtonModel::repaintRequested);
        a.b.DelayDrawing(true);
        a.b.setBackColor(rgb(10, 10, 200));
        a.b.setButtonStyle(4);
        QCOMPARE(repaint.size(), 0);
        QCOMPARE(a.b.windowImage(), before);
        // Refresh paints even though the delay is still on. Both changes come out in a single
        // repaint.
        a.b.Refresh();
        QCOMPARE(repaint.size(), 1);
        QCOMPARE(a.at(10, 12), rgb(10, 10, 200));
    }

    void customClickMovesOnePixel()
    {
        Button a;
        a.b.setCustomClick(3);
        QSignalSpy moves(&a.b, &OwnerButtonModel::moveRequested);
        // The press asks the host to move the button up and left by one pixel, and the release
        // asks for the opposite, so the two moves add up to zero.
        a.run("over;move 0;press 1");
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.at(0), (QVariantList{-1, -1}));
        a.run("release 1");
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves.at(1), (QVariantList{1, 1}));
    }

    // --- Persistence ----------------------------------------------------------------------------

    void descriptionRoundTrip()
    {
        Button a;
        a.b.setCaption(QStringLiteral("Mo"));
        // An alignment other than the default 2, so that the copy below can only get its 0 from
        // the bag.
        a.b.setCaptionAlign(0);
        a.b.setButtonStyle(2);
        a.b.setMode(OwnerButtonModel::kToggle);
        a.b.setValue(true);
        PropertyBag bag;
        a.b.WriteProperties(bag);
        QVERIFY(!bag.contains(QStringLiteral("Shape")));       // default: left out
        QVERIFY(bag.contains(QStringLiteral("Mode")) && bag.contains(QStringLiteral("Value")));
        // The bag keeps its keys in the order they were written, with Caption the first.
        QCOMPARE(bag.keys().first(), QStringLiteral("Caption"));

        Button b;
        b.b.ReadProperties(bag, kFace);
        QCOMPARE(b.b.Caption(), QStringLiteral("Mo"));
        QCOMPARE(b.b.CaptionAlign(), 0);
        QCOMPARE(b.b.ButtonStyle(), 2);
        // The new button starts as a command button, which refuses a value, so a True here shows
        // that the stored mode was in force when the value was loaded.
        QVERIFY(b.b.Value());

        // The hosts' stored descriptions hold their keys in lower case; a missing key is its default.
        PropertyBag day;
        day.write(QStringLiteral("caption"), QStringLiteral("Su"));
        day.write(QStringLiteral("backstyle"), 2);
        day.write(QStringLiteral("mode"), 2);
        day.write(QStringLiteral("value"), false);
        Button c;
        // The keys are found whatever their case, and the missing alignment falls back to 2.
        c.b.ReadProperties(day, kFace);
        QCOMPARE(c.b.CaptionAlign(), 2);
        QCOMPARE(c.b.Mode(), 2);
        QCOMPARE(c.b.ButtonStyle(), 2);
    }

    void loadingRegistersOptionButtons()
    {
        QObject page;
        PropertyBag on, off;
        on.write(QStringLiteral("Mode"), 2);
        on.write(QStringLiteral("Value"), true);
        off.write(QStringLiteral("Mode"), 2);
        off.write(QStringLiteral("Value"), false);
        Button first(&page), second(&page);
        first.b.ReadProperties(on, kFace);
        // Both descriptions say True, yet one button may be selected, so the one loaded last wins.
        // Loading alone must put both into the group.
        second.b.ReadProperties(on, kFace); // a loaded True releases the ones before it
        QVERIFY(!first.b.Value() && second.b.Value());
        QCOMPARE(OptionGroup::of(&page)->count(), 2);
    }

    // --- Colour arithmetic ------------------------------------------------------------------------

    void colourArithmetic()
    {
        // Each channel stops at 255, so white cannot get lighter.
        QCOMPARE(OwnerButtonModel::ShiftColour(colour::kWhite, 40), colour::kWhite);
        // With the last argument true the result is not the plain sum: blue comes out as 159,
        // where 200 - 40 would be 160.
        QCOMPARE(OwnerButtonModel::ShiftColour(rgb(0, 0, 200), -40, true), rgb(0, 0, 159));
        // The shift is added to each channel and cut off at 0: 10 - 20 gives 0, 250 - 20 gives 230
        // and 100 - 20 gives 80.
        QCOMPARE(OwnerButtonModel::ShiftColour(rgb(10, 250, 100), -20), rgb(0, 230, 80));
        // A table of one entry holds just the start colour, and the next line asks for no entries
        // and gets an empty table.
        QCOMPARE(OwnerButtonModel::BuildGradientTable(rgb(1, 2, 3), rgb(9, 9, 9), 1), (std::vector<colour::Rgb>{rgb(1, 2, 3)}));
        QVERIFY(OwnerButtonModel::BuildGradientTable(1, 2, 0).empty());
        // Six entries make five steps with both end colours included, so entry 1 is a fifth of the
        // way: 255 / 5 = 51, 100 / 5 = 20 and 10 / 5 = 2.
        const auto t = OwnerButtonModel::BuildGradientTable(rgb(0, 0, 0), rgb(255, 100, 10), 6);
        QCOMPARE(t.front(), rgb(0, 0, 0));
        QCOMPARE(t.back(), rgb(255, 100, 10));
        QCOMPARE(t[1], rgb(51, 20, 2));
        // The smaller of the two ratios scales both sides: 10 / 40 makes 40 by 20 into 10 by 5.
        // Small pictures grow as well: 20 / 8 = 2.5 makes 4 by 8 into 10 by 20. A side of 0 gives
        // an empty size.
        QCOMPARE(OwnerButtonModel::FitPicture(40, 20, 10, 10), QSize(10, 5));
        QCOMPARE(OwnerButtonModel::FitPicture(4, 8, 20, 20), QSize(10, 20));
        QCOMPARE(OwnerButtonModel::FitPicture(0, 8, 20, 20), QSize(0, 0));
    }

    // --- Painted images ---------------------------------------------------------------------------

    void styleImage_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("state");
        // Points and colours belong together by position, so both lists of a row must have the
        // same length and order.
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<quint32>>("colours");
        // The top edge, the right edge, the two rows below the top, the last row but one, and a
        // point well inside. On an empty button of 60 by 24 these tell the frame, its inner lines
        // and the face apart.
        const QList<QPoint> ring = {{30, 0}, {59, 12}, {30, 1}, {30, 2}, {30, 22}, {5, 12}};
        const quint32 white = colour::kWhite, black = 0, grey = colour::kGrey;
        const quint32 frame2 = rgb(0, 60, 115);
        // Style 2 on (200, 200, 200): face (248, 248, 250), shaded 25 levels top to bottom.
        QTest::newRow("2 normal") << 2 << 0 << "" << ring
                                  << QList<quint32>{frame2, frame2, white, white, rgb(200, 200, 188), rgb(236, 236, 235)};
        QTest::newRow("2 hot") << 2 << 0 << "hover" << QList<QPoint>{{30, 0}, {30, 22}, {30, 1}}
                               << QList<quint32>{frame2, rgb(231, 150, 0), rgb(255, 233, 166)};
        // The shading is turned round by the press: darker near the top and white at the bottom,
        // where the normal look has white at the top.
        QTest::newRow("2 pressed") << 2 << 0 << "pressed" << QList<QPoint>{{30, 1}, {30, 22}, {5, 12}}
                                   << QList<quint32>{rgb(216, 216, 209), white, rgb(204, 204, 196)};
        QTest::newRow("2 default") << 2 << 0 << "default" << QList<QPoint>{{30, 22}, {30, 2}}
                                   << QList<quint32>{rgb(107, 130, 239), rgb(189, 215, 247)};
        // Row 2 and the inner point have the same colour, as a disabled face is flat and not
        // shaded.
        QTest::newRow("2 disabled") << 2 << 0 << "disabled" << QList<QPoint>{{30, 0}, {30, 2}, {5, 12}}
                                    << QList<quint32>{rgb(164, 164, 141), rgb(224, 224, 219), rgb(224, 224, 219)};
        QTest::newRow("2 option on") << 2 << 2 << "on" << QList<QPoint>{{30, 1}, {30, 22}}
                                     << QList<quint32>{rgb(191, 191, 178), rgb(239, 239, 230)};
        QTest::newRow("0 normal") << 0 << 0 << "" << ring
                                  << QList<quint32>{white, black, rgb(233, 233, 233), kFace, grey, kFace};
        // The points (4, 4) and (5, 4) are neighbours with different colours, so a line moved by
        // one pixel would fail here.
        QTest::newRow("0 default") << 0 << 0 << "default" << QList<QPoint>{{30, 0}, {30, 1}, {30, 2}, {30, 22}, {4, 4}, {5, 4}}
                                   << QList<quint32>{black, white, rgb(233, 233, 233), black, rgb(55, 55, 55), kFace};
        // A toggle that is on swaps the light and dark edges of the normal look and fills its face
        // lighter, with 223 in place of 200.
        QTest::newRow("0 latched") << 0 << 1 << "on" << QList<QPoint>{{30, 0}, {59, 12}, {30, 22}, {5, 12}}
                                   << QList<quint32>{black, white, rgb(233, 233, 233), rgb(223, 223, 223)};
        QTest::newRow("1 normal") << 1 << 0 << "" << ring << QList<quint32>{black, black, white, white, grey, kFace};
        QTest::newRow("3 normal") << 3 << 0 << "" << ring
                                  << QList<quint32>{rgb(102, 102, 102), white, white, kFace, rgb(102, 102, 102), kFace};
        // The edge is one pixel thick: row 1 already shows the face.
        QTest::newRow("4 normal") << 4 << 0 << "" << QList<QPoint>{{30, 0}, {30, 23}, {30, 1}}
                                  << QList<quint32>{white, grey, kFace};
        // Style 5 shows only its face until the pointer is over it; the next row expects the white
        // and grey edges of the hovered look.
        QTest::newRow("5 at rest") << 5 << 0 << "" << QList<QPoint>{{30, 0}, {59, 12}} << QList<quint32>{kFace, kFace};
        QTest::newRow("5 hovered") << 5 << 0 << "hover" << QList<QPoint>{{30, 0}, {30, 23}}
                                   << QList<quint32>{white, grey};
        // The top edge has the colour of the face, so only the bottom line stands out.
        QTest::newRow("6 normal") << 6 << 0 << "" << QList<QPoint>{{30, 0}, {30, 23}, {30, 1}}
                                  << QList<quint32>{rgb(231, 231, 231), grey, rgb(231, 231, 231)};
        // Style 7: face (231, 231, 231) in a black frame.
        QTest::newRow("7 normal") << 7 << 0 << "" << QList<QPoint>{{30, 0}, {30, 1}, {30, 22}, {30, 21}, {1, 1}, {3, 3}}
                                  << QList<quint32>{black, white, rgb(167, 167, 154), rgb(231, 231, 231), black, white};
    }

    void styleImage()
    {
        QFETCH(int, style);
        QFETCH(int, mode);
        QFETCH(QString, state);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<quint32>, colours);
        QObject page;
        Button a(&page);
        a.b.setButtonStyle(style);
        a.b.setMode(mode);
        // An empty state leaves the button at rest. A name that is not in this chain would also be
        // tested at rest, so a new state in the data needs a branch here.
        if (state == QLatin1String("hover"))
            a.run("over;move 0");
        else if (state == QLatin1String("pressed"))
            a.run("over;move 0;press 1");
        else if (state == QLatin1String("default"))
            a.b.setDisplayAsDefault(true);
        else if (state == QLatin1String("disabled"))
            a.b.setEnabled(false);
        else if (state == QLatin1String("on"))
            a.b.setValue(true);
        // The result is a text about the first pixel that differs, empty if all match, so the
        // failure message can name the place.
        const QString wrong = firstWrongPixel([&a](int x, int y) { return a.at(x, y); }, points, colours);
        if (!wrong.isEmpty())
            QFAIL(qPrintable(wrong));
    }

    void gradientRunsFromTheEndColourOnTheLeft()
    {
        Button a;
        a.b.setButtonStyle(0);
        a.b.setGradientColor(rgb(0, 0, 255));
        a.b.setGradientMode(2);
        // One entry for each of the 60 columns. The table starts with the face colour, but the
        // button shows it from the right: column x has entry 59 - x, so column 3 has entry 56 and
        // column 56 has entry 3.
        const auto table = OwnerButtonModel::BuildGradientTable(kFace, rgb(0, 0, 255), 60);
        QCOMPARE(a.at(3, 12), table[56]);
        QCOMPARE(a.at(56, 12), table[3]);
        // Hovered without a press: the flat hover colour, unless it equals the gradient colour.
        a.run("over;move 0");
        // The gradient still shows at this point, as 59 - 30 = 29. It gives way to flat green once
        // a hover back colour is set below.
        QCOMPARE(a.at(30, 12), table[29]);
        a.b.setHoverBackColor(rgb(0, 255, 0));
        a.b.Refresh();
        QCOMPARE(a.at(30, 12), rgb(0, 255, 0));
    }

    void disabledCaptionPasses()
    {
        // Command button in style 0: white one pixel right and down, then grey in place.
        Button a(nullptr, 80, 30);
        a.b.setButtonStyle(0);
        QFont f;
        // A size in pixels keeps the letters equally tall on screens of any resolution.
        f.setPixelSize(16);
        a.b.setFont(f);
        a.b.setCaption(QStringLiteral("WWWW"));
        a.b.setEnabled(false);
        const QImage img = a.b.windowImage();
        const QRect cap = a.b.captionRect();
        // Pixels are counted and not looked up at fixed places, because the shape of the letters
        // depends on the font installed.
        int white = 0, grey = 0;
        // The loops go one pixel past the caption on the right and at the bottom, where the
        // shifted white pass reaches.
        for (int y = cap.top(); y <= cap.bottom() + 1; ++y)
            for (int x = cap.left(); x <= cap.right() + 1; ++x) {
                // A comparison adds 1 or 0. Only the exact colour counts, so blended pixels at the
                // edges of the letters are left out.
                white += img.pixel(x, y) == qRgb(255, 255, 255);
                grey += img.pixel(x, y) == qRgb(128, 128, 128);
            }
        QVERIFY(white > 0 && grey > 0);

        // A disabled toggle: one grey pass only.
        Button t(nullptr, 80, 30);
        t.b.setButtonStyle(0);
        t.b.setMode(OwnerButtonModel::kToggle);
        t.b.setFont(f);
        t.b.setCaption(QStringLiteral("WWWW"));
        t.b.setEnabled(false);
        const QImage timg = t.b.windowImage();
        int twhite = 0;
        // The rectangle of the first button serves here too, since both have the same size, font
        // and caption.
        for (int y = cap.top(); y <= cap.bottom() + 1; ++y)
            for (int x = cap.left(); x <= cap.right() + 1; ++x)
                twhite += timg.pixel(x, y) == qRgb(255, 255, 255);
        QCOMPARE(twhite, 0);
    }

    // --- Shapes and regions -----------------------------------------------------------------------

    void slantedButtonWidens()
    {
        // Too narrow for the slanted shape at this height: the button must grow from 20 to 40 wide
        // while its height stays 30.
        Button a(nullptr, 20, 30);
        QSignalSpy resized(&a.b, &OwnerButtonModel::resizeRequested);
        a.b.setButtonShape(1);
        QCOMPARE(a.b.size(), QSize(40, 30));
        QVERIFY(!resized.isEmpty());
        // The host has to be told the new size, or its own layout would keep the old width.
        QCOMPARE(resized.last(), (QVariantList{40, 30}));
        QCOMPARE(a.b.leftEdge(), 31);
        // A copy of the region, which stays as it is even if the button builds a new one later.
        const QRegion r = *a.b.windowRegion();
        // The left side leans: x = 5 is inside in row 1 but outside in row 29, where the button
        // still holds x = 35.
        QVERIFY(r.contains(QPoint(35, 29)));
        QVERIFY(!r.contains(QPoint(5, 29)));
        QVERIFY(r.contains(QPoint(5, 1)));
    }

    void cornerCuts()
    {
        Button a;
        a.b.setButtonStyle(3);
        QRegion r = *a.b.windowRegion();
        // Style 3 cuts only the bottom left and top right corners; a disabled button gets them
        // back.
        QVERIFY(!r.contains(QPoint(0, 23)) && !r.contains(QPoint(59, 0)));
        QVERIFY(r.contains(QPoint(0, 0)) && r.contains(QPoint(59, 23)));
        a.b.setEnabled(false);
        r = *a.b.windowRegion();
        QVERIFY(r.contains(QPoint(0, 23)) && r.contains(QPoint(59, 0)));

        Button b;
        b.b.setButtonStyle(1);
        r = *b.b.windowRegion();
        // Style 1 cuts all four corners, and by a single pixel, as (1, 0) right beside one still
        // belongs to the button.
        for (QPoint p : {QPoint(0, 0), QPoint(0, 23), QPoint(59, 0), QPoint(59, 23)})
            QVERIFY(!r.contains(p));
        QVERIFY(r.contains(QPoint(1, 0)));
    }

    void ovalShapes()
    {
        Button a(nullptr, 40, 20);
        a.b.setButtonStyle(2);
        a.b.setButtonShape(4);
        const QRegion r = *a.b.windowRegion();
        // The corners of the 40 by 20 rectangle lie outside the oval and its middle lies inside.
        QVERIFY(r.contains(QPoint(20, 10)) && !r.contains(QPoint(0, 0)) && !r.contains(QPoint(39, 19)));
        // Style 2 ovals get no rings, only the blue outline of the default look inside the outline.
        a.b.setDisplayAsDefault(true);
        const QRegion inner = *a.b.innerRegion1();
        // Column 20 is the middle, where the oval reaches its highest row, so the top of the
        // bounding rectangle is a point on the outline.
        const int top = inner.boundingRect().top();
        QCOMPARE(a.at(20, top), rgb(107, 130, 239));
    }

    void pictureShapeFollowsThePicture()
    {
        // Key (250, 250, 250): every pixel within 3 on each channel is transparent.
        QImage img = picture(20, 10, qRgb(250, 250, 250), QRect(5, 3, 10, 4), qRgb(0, 0, 0));
        // Red is 3 above the key and green 3 below, so the limit itself counts as transparent in
        // both directions.
        img.setPixel(1, 8, qRgb(253, 247, 250));  // within 3: cut
        img.setPixel(18, 8, qRgb(246, 250, 250)); // 4 off: kept
        // The button is as large as the picture, so a point in the region is the same point in the
        // picture.
        Button a(nullptr, 20, 10);
        a.b.setPicture(ControlPicture(img));
        a.b.setButtonShape(7);
        QCOMPARE(a.b.ButtonShape(), 7);
        QCOMPARE(a.b.size(), QSize(20, 10));
        const QRegion r = *a.b.windowRegion();
        QVERIFY(r.contains(QPoint(6, 4)));
        // The block covers columns 5 to 14 and rows 3 to 6. This is its last pixel, and (15, 4)
        // below is the first column past it.
        QVERIFY(r.contains(QPoint(14, 6)));
        QVERIFY(!r.contains(QPoint(1, 1)));
        QVERIFY(!r.contains(QPoint(1, 8)));
        QVERIFY(r.contains(QPoint(18, 8)));
        QVERIFY(!r.contains(QPoint(15, 4)));

        // An icon cannot shape a button: the shape falls back to a rectangle.
        a.b.setPicture(ControlPicture(img, true));
        // The fallback comes from the change of picture alone, with no new call to setButtonShape.
        QCOMPARE(a.b.ButtonShape(), 0);
    }

    void pictureLayoutAndGreying()
    {
        Button a(nullptr, 60, 30);
        const QImage img = picture(16, 16, qRgb(255, 255, 255), QRect(4, 4, 8, 8), qRgb(0, 0, 0));
        a.b.setPicture(ControlPicture(img));
        // No caption: align 1 places the picture like 0, align 3 like 2.
        a.b.setPictureAlign(1);
        const int left1 = a.b.pictureRect().left();
        a.b.setPictureAlign(0);
        // Only the two positions are compared first; the next line fixes the common one at 4
        // pixels from the left.
        QCOMPARE(a.b.pictureRect().left(), left1);
        QCOMPARE(left1, 4);
        a.b.setPictureAlign(3);
        const int left3 = a.b.pictureRect().left();
        a.b.setPictureAlign(2);
        QCOMPARE(a.b.pictureRect().left(), left3);

        // Enabled: black shows, the white key does not; disabled: black turns grey.
        const QRect pr = a.b.pictureRect();
        // The block spans 4 to 11 within the picture, so an offset of 6 hits black, while an
        // offset of 1 hits the white margin, through which the face shows.
        QCOMPARE(a.at(pr.left() + 6, pr.top() + 6), colour::kBlack);
        QCOMPARE(a.at(pr.left() + 1, pr.top() + 1), kFace);
        // The rectangle read before is still used below, so disabling must change the colours and
        // not the layout.
        a.b.setEnabled(false);
        QCOMPARE(a.at(pr.left() + 6, pr.top() + 6), colour::kGrey);
        QCOMPARE(a.at(pr.left() + 1, pr.top() + 1), kFace);

        // Size 40 fills the button less three pixels (one on shape 6).
        a.b.setPictureSize(3);
        // Three pixels go on each side: 60 - 6 = 54 and 30 - 6 = 24.
        QCOMPARE(a.b.pictureRect(), QRect(3, 3, 54, 24));
    }

    void zeroSizeDrawsNothing()
    {
        Button a(nullptr, 0, 0);
        // Each style, and then the slanted shape and a gradient, must get through its drawing with
        // no width or height to divide by or index into.
        for (int s = 0; s < 8; ++s)
            a.b.setButtonStyle(s);
        a.b.setButtonShape(1);
        a.b.setGradientMode(3);
        // The image is checked directly, because at() would ask a null image for a pixel.
        QVERIFY(a.b.windowImage().isNull());
    }
};

// An application object must exist before the tests make fonts and draw text.
QTEST_MAIN(TestOwnerButton)
#include "tst_ownerbutton.moc"
