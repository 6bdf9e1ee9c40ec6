// The two progress widgets drawn offscreen: the status bar and the skinned bar in their typical
// states, the clicks on the stop and pause pictures, the tooltips, and the bar widget following
// its logic's Visible. Each picture is saved as a PNG; with HALVANE_SHOTS_DIR set, copies (and a
// gallery at twice the size) go there for a person to look at.
#include "link/coolprogressbar.h"
#include "link/statusprogress.h"
#include "link/ui/coolprogresswidget.h"
#include "link/ui/ucprogress.h"
#include "support/manualtimer.h"
#include "support/shots.h"

#include <QDir>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QAccessible>
#include <QtTest>

using namespace halvane;
using halvane::test::ManualTimer;
using halvane::test::ManualTimerFactory;
using Piece = CoolProgressWidget::Piece;
using halvane::test::keepShot;

namespace {

// Gathers every picture the tests take, in order. The temporary directory and the files in it go
// when this object is destroyed, while the images themselves stay in memory so the gallery can be
// drawn from them at the end.
struct Shots {
    QTemporaryDir dir;
    QList<QPair<QString, QImage>> taken;

    QImage take(QWidget &w, const QString &name)
    {
        // Polishing first lets the style and font settle before the size hint is asked for. The
        // tests then look up pixels at widget coordinates, which works only while the grab has one
        // image pixel per widget pixel.
        w.ensurePolished();
        w.resize(w.sizeHint());
        // RGB32 has no alpha, so colours read back are opaque and can be compared exactly with
        // plain QColor values.
        const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString file = dir.filePath(name + QStringLiteral(".png"));
        // A failed save only warns, because the checks use the returned image and not the file.
        if (!img.save(file))
            qWarning("could not save %s", qPrintable(file));
        keepShot(img, name + QStringLiteral(".png"));
        taken.append({name, img});
        return img;
    }

    // All pictures one under another, twice the size, with their names.
    void saveGallery(const QString &name) const
    {
        // An unset variable reads as an empty string, so a normal run draws no gallery.
        const QString extra = qEnvironmentVariable("HALVANE_SHOTS_DIR");
        if (extra.isEmpty() || taken.isEmpty())
            return;
        int w = 0, h = 0;
        for (const auto &t : taken) {
            w = std::max(w, t.second.width());
            // Each picture takes 16 rows for its name and 2 spare rows besides its own height. A
            // 26 high status bar uses 44, so the next name starts 44 further down.
            h += t.second.height() + 18;
        }
        // The image has twice the size but the painter is scaled by 2, so the layout below stays
        // in unscaled units.
        QImage gallery(QSize(w, h) * 2, QImage::Format_RGB32);
        gallery.fill(QColor(250, 250, 250));
        QPainter p(&gallery);
        p.scale(2, 2);
        int y = 0;
        for (const auto &t : taken) {
            p.setPen(Qt::darkGray);
            p.drawText(QRect(2, y, w, 16), Qt::AlignLeft | Qt::AlignVCenter, t.first);
            p.drawImage(0, y + 16, t.second);
            y += t.second.height() + 18;
        }
        p.end();
        gallery.save(QDir(extra).filePath(name + QStringLiteral(".png")));
    }
};

// Serves as a test for real content: a blank picture gives 1, and the callers ask for more than
// 20.
int distinctColours(const QImage &img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

QColor at(const QImage &img, const QPoint &p) { return QColor(img.pixel(p)); }

// The colour tests compare channels by margin instead of by exact value, so shading and smoothing
// don't upset them. They are loose: amber also accepts yellow, and blue ignores green, so cyan
// passes too.
bool isGreen(const QColor &c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; }
bool isAmber(const QColor &c) { return c.red() > c.blue() + 80 && c.green() > c.blue() + 20; }
bool isGrey(const QColor &c)
{
    return std::abs(c.red() - c.green()) < 25 && std::abs(c.green() - c.blue()) < 25;
}
bool isBlue(const QColor &c) { return c.blue() > c.red() + 40; }

// Pixels in a rectangle that are far from a colour.
int pixelsUnlike(const QImage &img, const QRect &r, const QColor &c)
{
    // The distance is the sum of the three channel differences, and up to 60 counts as alike.
    // White against (234, 237, 244) gives 21 + 18 + 11 = 50, so it is not counted. The rectangle
    // is not clipped and must lie inside the image.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p(img.pixel(x, y));
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
                    std::abs(p.blue() - c.blue()) > 60)
                ++n;
        }
    return n;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase before and
// cleanupTestCase after the others, so the gallery shows the pictures in that same order.
class TestProgressWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void statusBarStates();
    void statusBarClicksAndTooltips();
    void statusBarTellsAssistiveTechnology();
    void barSkinsAndPercent();
    void barCustomSkinAndCaption();
    void barFollowsVisible();

private:
    // Shared by all the tests. A picture's name is also its file name, so a repeated name would
    // overwrite the earlier file.
    Shots shots_;
};

// If this check fails, Qt Test does not run the other tests.
void TestProgressWidgets::initTestCase() { QVERIFY(shots_.dir.isValid()); }

void TestProgressWidgets::cleanupTestCase() { shots_.saveGallery(QStringLiteral("gallery")); }

void TestProgressWidgets::statusBarStates()
{
    // Declared first so that it outlives the logic and the widget, which are destroyed in reverse
    // order. Timers are fired by hand, so no test waits for real time.
    ManualTimerFactory timers;
    StatusProgress logic;
    UcProgressWidget w(logic);
    QCOMPARE(w.sizeHint(), QSize(727, 26));
    QCOMPARE(w.lampRect(0), QRect(650, 7, 16, 16));
    QCOMPARE(w.pauseRect(), QRect(710, 7, 16, 16));
    // prStatus over panel 4: 40 twips in from its left edge, 60 down, bar width - left - 100.
    QCOMPARE(w.progressBarRect().left(), 461);
    QCOMPARE(w.progressBarRect().top(), 4);
    QCOMPARE(w.progressBarRect().height(), 20);

    QImage img = shots_.take(w, QStringLiteral("status_01_disconnected"));
    QVERIFY(distinctColours(img) > 20);
    QVERIFY(isGrey(at(img, w.lampRect(0).center())));
    QVERIFY(isAmber(at(img, w.lampRect(1).center())));

    logic.StartProgress(QStringLiteral("connecting"));
    for (int i = 0; i < 37; ++i)
        ManualTimer::of(logic.timer(0)).fire();
    ManualTimer::of(logic.animateTimer()).fire();
    ManualTimer::of(logic.animateTimer()).fire();
    img = shots_.take(w, QStringLiteral("status_02_connecting_37"));
    QVERIFY(distinctColours(img) > 20);
    // Some of the progress bar is filled: its left and right halves differ.
    const QRect bar = w.progressBarRect();
    // Samples 10 pixels in from each end at mid height. After 37 ticks the bar is part filled, so
    // the two points must differ.
    QVERIFY(at(img, QPoint(bar.left() + 10, bar.center().y())) !=
            at(img, QPoint(bar.right() - 10, bar.center().y())));

    // The lamps swap roles here: lamp 0 goes from grey to green and lamp 1 from amber to grey.
    logic.StartProgress(QStringLiteral("connected"));
    logic.setPanelText(QStringLiteral("12:30:05 - 01/02/2024"), QStringLiteral("time"));
    img = shots_.take(w, QStringLiteral("status_03_connected"));
    QVERIFY(isGreen(at(img, w.lampRect(0).center())));
    QVERIFY(isGrey(at(img, w.lampRect(1).center())));

    logic.StartProgress(QStringLiteral("write"), 5, 3);
    // The tags are there to show whether the panel treats its text as plain; that is judged by eye
    // from the saved picture.
    logic.setPanelText(QStringLiteral("send data : SIM 3 of module 12 <b>not bold</b>"));
    ManualTimer::of(logic.timer(3)).fire();
    ManualTimer::of(logic.timer(3)).fire();
    logic.cmdPauseProgress_Click();
    img = shots_.take(w, QStringLiteral("status_04_write_paused"));
    QVERIFY(distinctColours(img) > 20);
    // With the picture at (710, 7), this samples (713, 19), which is blue while paused.
    QVERIFY(isBlue(at(img, w.pauseRect().topLeft() + QPoint(3, 12))));

    logic.StartServer();
    ManualTimer::of(logic.serverTimer()).fire();
    ManualTimer::of(logic.serverTimer()).fire();
    img = shots_.take(w, QStringLiteral("status_05_server_blink"));
    QVERIFY(isAmber(at(img, w.lampRect(0).center())));
}

void TestProgressWidgets::statusBarClicksAndTooltips()
{
    ManualTimerFactory timers;
    StatusProgress logic;
    // The link is reported as up, which goes with the Connected text expected after the stop at
    // the end.
    logic.isLinkUp = [] { return true; };
    UcProgressWidget w(logic);
    w.resize(w.sizeHint());

    QCOMPARE(w.toolTipAt(w.stopRect().center()), QStringLiteral("Click to stop the progress"));
    QCOMPARE(w.toolTipAt(w.pauseRect().center()), QStringLiteral("Click to pause/play the progress"));
    QCOMPARE(w.toolTipAt(w.lampRect(0).center()), QString());

    logic.StartProgress(QStringLiteral("write"), 5, 3);
    QTest::mouseClick(&w, Qt::LeftButton, {}, w.pauseRect().center());
    // The tag "P" marks a paused timer. The first click sets it and halts the timer; the second
    // clears it and starts the timer again.
    QCOMPARE(logic.timerTag(3), QStringLiteral("P"));
    QVERIFY(!logic.timer(3).isActive());
    QTest::mouseClick(&w, Qt::LeftButton, {}, w.pauseRect().center());
    QCOMPARE(logic.timerTag(3), QString());
    QVERIFY(logic.timer(3).isActive());

    // A press on one picture and a release elsewhere is no click.
    QTest::mousePress(&w, Qt::LeftButton, {}, w.stopRect().center());
    QTest::mouseRelease(&w, Qt::LeftButton, {}, w.lampRect(0).center());
    QVERIFY(logic.timer(3).isActive());

    QTest::mouseClick(&w, Qt::LeftButton, {}, w.stopRect().center());
    QVERIFY(!logic.timer(3).isActive());
    QCOMPARE(logic.panelText(0), QStringLiteral("Connected        "));
}

// The painted panels reach a screen reader through the widget's accessible name and description
// (the Linux bridge passes no value alone), and a panel's tooltip shows over that panel.
void TestProgressWidgets::statusBarTellsAssistiveTechnology()
{
    ManualTimerFactory timers;
    StatusProgress logic;
    UcProgressWidget w(logic);
    w.resize(w.sizeHint());
    // Qt owns this interface, so it is not deleted here. It is queried again further down and must
    // then give the new texts, not those of the first query.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&w);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Status bar"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Disconnected; Time; Ready"));

    logic.StartProgress(QStringLiteral("connected"));
    logic.setPanelText(QStringLiteral("12:30:05 - 01/02/24"), QStringLiteral("time"));
    // Given no panel name, the tooltip goes to panel 0. The description reads it out right after
    // that panel's text.
    logic.setPanelToolTip(QStringLiteral("Gateway at 192.0.2.7:40001"));
    logic.StartProgress(QStringLiteral("write"), 4, 3);
    // Moves the simulated time on, which brings the write to the 25% expected at the end of the
    // description.
    timers.advance(3000);
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("Sending Data...; Gateway at 192.0.2.7:40001; 12:30:05 - 01/02/24; 25%"));
    QCOMPARE(w.toolTipAt(w.panelRect(0).center()), QStringLiteral("Gateway at 192.0.2.7:40001"));
    QCOMPARE(w.toolTipAt(w.panelRect(1).center()), QString());
}

void TestProgressWidgets::barSkinsAndPercent()
{
    ManualTimerFactory timers;
    CoolProgressBar logic;
    logic.setVisible(true);
    CoolProgressWidget w(logic);
    QCOMPARE(w.sizeHint(), QSize(191, 54));
    QCOMPARE(w.stripRect().topLeft(), QPoint(2, 3));
    // The caption ends at 2 + 187 = 189 across and 37 + 15 = 52 down, leaving 2 pixels of the 191
    // by 54 widget at the right and at the bottom.
    QCOMPARE(w.captionRect(), QRect(2, 37, 187, 15));

    QImage img = shots_.take(w, QStringLiteral("bar_00_empty"));
    // The logic keeps colours with red in the low byte, so they must pass through fromBgr before
    // being compared with pixels.
    const QColor back = CoolProgressWidget::fromBgr(logic.ProgressBackColour());
    QCOMPARE(back, QColor(234, 237, 244));
    // The strip's top row is left out of the check; the rest of an empty bar must match the
    // background within the tolerance.
    QCOMPARE(pixelsUnlike(img, w.stripRect().adjusted(0, 1, 0, 0), back), 0);
    QCOMPARE(at(img, QPoint(0, 20)), CoolProgressWidget::fromBgr(logic.BorderColour()));
    QVERIFY(pixelsUnlike(img, w.captionRect(), CoolProgressWidget::fromBgr(logic.TextBackColor())) > 5);

    // One percentage for each built-in skin. The last is 100, where no background is left to
    // sample past the right cap.
    const int percents[4] = {50, 25, 75, 100};
    for (int skin = 0; skin < 4; ++skin) {
        logic.setSkin(skin);
        logic.setText(QStringLiteral("Loading SIM %1 of module 7").arg(skin + 1));
        logic.SetProgress(percents[skin]);
        img = shots_.take(w, QStringLiteral("bar_%1_skin%2_%3pct").arg(skin + 1).arg(skin).arg(percents[skin]));
        const QRect sec = w.pieceRect(Piece::Section);
        QVERIFY(!sec.isEmpty());
        // sectionWidth counts fifteenths of a pixel, so 1500 would be 100 pixels; rounding to
        // whole pixels may put the drawn width off by up to 1.
        QVERIFY(std::abs(sec.width() - logic.strip().sectionWidth / 15.0) <= 1.0);
        const QColor mid = at(img, sec.center());
        // The rectangle is a single pixel, so the count is 0 or 1, and 1 means the section's
        // middle stands out from the background.
        QVERIFY2(pixelsUnlike(img, QRect(sec.center(), QSize(1, 1)), back) == 1,
                 qPrintable(mid.name()));
        if (percents[skin] < 90) {
            // Past the right cap the strip shows its background.
            const QPoint beyond(w.pieceRect(Piece::Right).right() + 4, sec.center().y());
            QCOMPARE(at(img, beyond), back);
        }
    }
    // No new SetProgress follows, so the bar is still at the 100 set in the last round and changes
    // only its skin.
    logic.setSkin(0);
    QVERIFY(isBlue(at(img = shots_.take(w, QStringLiteral("bar_5_skin0_full")), w.pieceRect(Piece::Section).center())));

    // Going back to 0 must leave nothing of the full bar behind. The widget is grabbed directly,
    // so this state is not added to the gallery.
    logic.SetProgress(0);
    img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pixelsUnlike(img, w.stripRect().adjusted(0, 1, 0, 0), back), 0);
}

void TestProgressWidgets::barCustomSkinAndCaption()
{
    ManualTimerFactory timers;
    CoolProgressBar logic;
    logic.setVisible(true);
    CoolProgressWidget w(logic);
    // Each piece gets its own flat colour, so a single pixel tells which one was painted there.
    QPixmap left(10, 34), mid(1, 34), right(10, 34);
    left.fill(QColor(0, 120, 0));
    mid.fill(QColor(255, 0, 255));
    right.fill(QColor(0, 0, 160));
    // setVisible above does not count as a property change; setting the custom pictures does.
    QVERIFY(!logic.propertyChanged());
    w.setSkinCustomLeft(left);
    w.setSkinCustomSection(mid);
    w.setSkinCustomRight(right);
    QVERIFY(logic.propertyChanged());
    // Skin 4 selects the custom pictures, after the built-in skins 0 to 3.
    logic.setSkin(4);
    logic.setText(QStringLiteral("<i>plain</i> caption"));
    logic.setTextColour(0x0000C0); // red, in the low byte
    logic.setTextBackColor(0xFFFFFF);
    logic.setBorderColour(0x000000);
    CoolProgressBar::Font f;
    f.name = QStringLiteral("DejaVu Sans");
    f.bold = true;
    logic.setTextFont(f);
    logic.SetProgress(40);

    const QImage img = shots_.take(w, QStringLiteral("bar_6_custom_skin"));
    const QRect sec = w.pieceRect(Piece::Section);
    // The left piece starts 5 pixels before the strip and is 10 wide. With the strip at 2, the
    // section starts at 2 - 5 + 10 = 7.
    QCOMPARE(sec.left(), w.stripRect().left() - 5 + 10);
    QCOMPARE(at(img, sec.center()), QColor(255, 0, 255));
    QCOMPARE(at(img, w.pieceRect(Piece::Right).center()), QColor(0, 0, 160));
    // The caption is drawn in its colour.
    int reddish = 0;
    const QRect cap = w.captionRect();
    for (int y = cap.top(); y <= cap.bottom(); ++y)
        for (int x = cap.left(); x <= cap.right(); ++x) {
            const QColor c(img.pixel(x, y));
            // The text colour has red 192 and green 0, so it counts; the white behind it has green
            // 255 and does not. A half blended edge, with green near 127, is left out too.
            reddish += (c.red() > 150 && c.green() < 120) ? 1 : 0;
        }
    QVERIFY(reddish > 20);

    // A bad Skin keeps the custom pictures on show.
    logic.setSkin(7);
    const QImage kept = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(at(kept, sec.center()), QColor(255, 0, 255));
}

void TestProgressWidgets::barFollowsVisible()
{
    ManualTimerFactory timers;
    CoolProgressBar logic;
    QWidget host;
    // The host is never shown, so isVisible would stay false whatever the logic says; isHidden
    // reports the widget's own state. The host is declared first, so the child is destroyed before
    // its parent.
    CoolProgressWidget w(logic, &host);
    QVERIFY(w.isHidden()); // the bar starts invisible
    logic.setVisible(true);
    QVERIFY(!w.isHidden());
    logic.setVisible(false);
    QVERIFY(w.isHidden());
}

// Supplies main with the application object that widgets and pixmaps need. The moc include that
// follows is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestProgressWidgets)
#include "tst_progresswidgets.moc"
