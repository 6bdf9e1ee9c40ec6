// Window shaping: the region of a small picture (pixels in and out), the region file and its
// checks, shaping widgets, and dragging a window by its body.
#include "controls/ui/transform.h"
#include "controls/windowshape.h"
#include "support/scriptedprompt.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <array>
#include <limits>

using halvane::clsTransForm;
using halvane::ControlError;
using halvane::DragTracker;
using halvane::RegionShaper;
using halvane::test::ScriptedPrompt;

namespace {

// White reads the same in either byte order of red and blue, so the tests don't depend on how Rgb
// packs its channels.
constexpr halvane::colour::Rgb kWhite = 0xFFFFFF;

// w x h pixels of ink with `white` columns at both ends of every row.
QImage framedPicture(int w, int h, int white)
{
    // RGB32 has no transparency, so a pixel counts as ink or white by its colour alone.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(20, 40, 60));
    // Each pass whitens a column and its mirror: with w = 12 and white = 2, x = 0 and 1 also give
    // columns 11 and 10, so ink stays in 2 to 9. The count must not exceed w, or setPixel would
    // leave the image.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < white; ++x) {
            img.setPixel(x, y, qRgb(255, 255, 255));
            img.setPixel(w - 1 - x, y, qRgb(255, 255, 255));
        }
    return img;
}

// Region-file bytes holding these rectangles (left, top, right, bottom) as they stand, under a
// header whose bounding rectangle is left empty.
QByteArray rawRegion(std::initializer_list<std::array<qint32, 4>> rects)
{
    // The bytes are put together by hand because a QRegion would sort and merge the rectangles;
    // this way the loader meets unsound values exactly as given. One rectangle makes 32 + 16 = 48
    // bytes.
    QByteArray out;
    auto put = [&out](qint32 v) {
        // The file is little-endian on every host, so each value is converted before its four
        // bytes are appended.
        char b[4];
        qToLittleEndian<qint32>(v, b);
        out.append(b, 4);
    };
    // The eight header fields of four bytes each: the header's own size, a constant 1, the
    // rectangle count, the byte length of the rectangles, then four zeros for the bounding
    // rectangle.
    for (qint32 v : {32, 1, int(rects.size()), 16 * int(rects.size()), 0, 0, 0, 0})
        put(v);
    for (const auto &r : rects)
        for (qint32 v : r)
            put(v);
    return out;
}

// Ink in columns 2 to 9 of all eight rows, except the hole at (6, 3). The expected regions below
// are worked out from these numbers.
QImage labelPicture()
{
    QImage img = framedPicture(12, 8, 2);
    img.setPixel(6, 3, qRgb(255, 255, 255)); // one hole in the middle
    return img;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot named with _data fills the table for the
// test of the same name. Files live in a temporary directory of each test, so no test depends on
// another's output.
class TestWindowShape : public QObject {
    Q_OBJECT

private slots:
    void scanKeepsTheNonWhitePixels()
    {
        const QRegion r = RegionShaper::scan(labelPicture(), QRect(0, 0, 12, 8), kWhite);
        // (5, 3) and (7, 3) are the hole's direct neighbours: the hole must cost one pixel, not
        // its row.
        for (QPoint in : {QPoint(2, 0), QPoint(9, 7), QPoint(5, 3), QPoint(7, 3)})
            QVERIFY2(r.contains(in), qPrintable(QStringLiteral("(%1, %2)").arg(in.x()).arg(in.y())));
        // (12, 0) is one past the last column, so it checks that the region does not run beyond
        // the picture.
        for (QPoint out : {QPoint(0, 0), QPoint(1, 5), QPoint(10, 2), QPoint(11, 7), QPoint(6, 3), QPoint(12, 0)})
            QVERIFY2(!r.contains(out), qPrintable(QStringLiteral("(%1, %2)").arg(out.x()).arg(out.y())));
        QCOMPARE(r.boundingRect(), QRect(2, 0, 8, 8));

        // All white: nothing left. No white: the whole base (a button's base leaves out its edge).
        QImage white(5, 5, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(RegionShaper::scan(white, QRect(0, 0, 5, 5), kWhite).isEmpty());
        QImage ink(8, 6, QImage::Format_RGB32);
        ink.fill(Qt::black);
        // The result keeps the picture's coordinates: an 8 x 6 picture less two pixels on each
        // side gives the base (2, 2, 4, 2), and the region is not moved to the origin.
        QCOMPARE(RegionShaper::scan(ink, QRect(2, 2, 4, 2), kWhite), QRegion(2, 2, 4, 2));
    }

    void regionFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("panel.rgn"));
        const QRegion r = RegionShaper::scan(labelPicture(), QRect(0, 0, 12, 8), kWhite);
        ControlError err;
        QVERIFY(RegionShaper::save(r, path, &err));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // A header of 32 bytes, then 16 for each rectangle: four rectangles would take 96 bytes.
        QCOMPARE(bytes.size(), 32 + 16 * r.rectCount());
        // 0x20 is 32, the header size, low byte first; the next field is the constant 1.
        QCOMPARE(bytes.left(4), QByteArray("\x20\x00\x00\x00", 4));
        QCOMPARE(bytes.mid(4, 4), QByteArray("\x01\x00\x00\x00", 4));

        const auto loaded = RegionShaper::load(path, QStringLiteral("x.cDIBSectionRegion"), &err);
        QVERIFY(loaded);
        QCOMPARE(*loaded, r);

        // The widest rectangle an int can measure loads and is written back as it came.
        const qint32 lo = std::numeric_limits<qint32>::min();
        // The right edge is exclusive, so the width is -1 - (-2147483648) = 2147483647, the
        // largest int. One more and the file would have to be refused.
        const QByteArray widest = rawRegion({{lo, 0, -1, 1}});
        const auto edge = RegionShaper::fromRegionData(widest);
        QVERIFY(edge);
        QCOMPARE(edge->boundingRect().left(), lo);
        // Only the bytes after the header are compared, since rawRegion leaves the header's
        // bounding rectangle empty.
        QCOMPARE(RegionShaper::regionData(*edge).mid(32), widest.mid(32));

        // A region whose bounding box no int can measure has no region data: nothing is written.
        const QRegion apart = QRegion(-2000000000, 0, 10, 10) + QRegion(2000000000, 0, 10, 10);
        QVERIFY(RegionShaper::regionData(apart).isEmpty());
        const QString wide = dir.filePath(QStringLiteral("wide.rgn"));
        QVERIFY(!RegionShaper::save(apart, wide, &err));
        QCOMPARE(err.number, RegionShaper::kNoRegionSize);
        // The refusal must come before the file is created, or an unusable file would be left for
        // a later load.
        QVERIFY(!QFile::exists(wide));
    }

    void badRegionFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("number");
        // A valid file of two rectangles in two bands, 64 bytes long. Most rows below change one
        // thing in it, so that a single check has to catch each.
        const QByteArray good = RegionShaper::regionData(QRegion(0, 0, 4, 4) + QRegion(0, 6, 2, 2));
        QByteArray badHeader = good;
        badHeader[0] = 40;
        QByteArray badCount = good;
        // Byte 8 is the low byte of the count. Nine rectangles would need 32 + 144 = 176 bytes,
        // and the file has 64.
        badCount[8] = 9;
        QByteArray emptyRect = good;
        emptyRect[32 + 8] = 0; // right = left
        // The two rectangles change places, so the band at y = 6 comes before the one at y = 0.
        QByteArray unsorted = good.left(32);
        unsorted += good.mid(48, 16);
        unsorted += good.mid(32, 16);
        QByteArray overlapping = RegionShaper::regionData(QRegion(0, 0, 4, 4) + QRegion(6, 0, 2, 4));
        // Byte 48 is the low byte of the second rectangle's left edge: 6 becomes 2, while the
        // first rectangle reaches to 4.
        overlapping[48] = 2; // the band's second rectangle starts inside the first
        // A null array stands for no file at all, while the non-null empty one in the next row
        // makes a file of zero bytes. The test tells them apart with isNull().
        QTest::newRow("missing") << QByteArray() << uint(RegionShaper::kFileNotFound);
        QTest::newRow("empty") << QByteArray("") << uint(RegionShaper::kBadFormat);
        QTest::newRow("header size") << badHeader << uint(RegionShaper::kBadFormat);
        QTest::newRow("count against length") << badCount << uint(RegionShaper::kBadFormat);
        QTest::newRow("truncated") << good.left(good.size() - 3) << uint(RegionShaper::kBadFormat);
        QTest::newRow("empty rectangle") << emptyRect << uint(RegionShaper::kBadFormat);
        QTest::newRow("out of order") << unsorted << uint(RegionShaper::kBadFormat);
        QTest::newRow("overlapping in a band") << overlapping << uint(RegionShaper::kBadFormat);
        // Sizes no int can hold: a rectangle across the whole 32-bit range, and two rectangles
        // whose bounding box spans more than it.
        const qint32 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
        QTest::newRow("rectangle wider than an int") << rawRegion({{lo, 0, hi, 10}}) << uint(RegionShaper::kBadFormat);
        QTest::newRow("rectangle taller than an int") << rawRegion({{0, lo, 10, hi}}) << uint(RegionShaper::kBadFormat);
        // Each rectangle is 10 wide and they stand in order within one band, so only a check of
        // the whole box, 4000000010 wide, can refuse them.
        QTest::newRow("bounding box wider than an int")
            << rawRegion({{-2000000000, 0, -1999999990, 10}, {2000000000, 0, 2000000010, 10}})
            << uint(RegionShaper::kBadFormat);
        QTest::newRow("bounding box taller than an int")
            << rawRegion({{0, -2000000000, 10, -1999999990}, {0, 2000000000, 10, 2000000010}})
            << uint(RegionShaper::kBadFormat);
    }

    void oversizedRegionFileIsNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("panel.rgn"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(RegionShaper::regionData(QRegion(0, 0, 4, 4)));
        QVERIFY(f.resize(RegionShaper::kMaxFileSize + 16)); // sparse: one rectangle past the cap
        // Closed before the load so that the buffered bytes are in the file by then.
        f.close();
        ControlError err;
        QVERIFY(!RegionShaper::load(path, clsTransForm::loadErrorSource(), &err));
        QCOMPARE(err.number, RegionShaper::kBadFormat);
    }

    void badRegionFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(uint, number);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("panel.rgn"));
        // The inner scope closes the file, and so flushes it, before the load reads it.
        if (!bytes.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        ControlError err;
        QVERIFY(!RegionShaper::load(path, clsTransForm::loadErrorSource(), &err));
        QCOMPARE(err.number, number);
        QVERIFY(err.source.endsWith(QLatin1String(".cDIBSectionRegion")));
        QVERIFY(!QFile::exists(path) == bytes.isNull()); // a missing file is not made by the read
    }

    void shapeWidgets()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("info.rgn"));
        // The host is declared first and so destroyed last: the child widgets on the stack detach
        // themselves before it goes. In the other order it would delete them as its children.
        QWidget host;
        QLabel panel(&host);
        panel.setPixmap(QPixmap::fromImage(labelPicture()));
        // The widget has the picture's size and no margins, so a point in the mask is the same
        // point in labelPicture().
        panel.resize(12, 8);
        panel.setContentsMargins(0, 0, 0, 0);

        clsTransForm shaper;
        // With the third argument false the outline is scanned from the widget and also written to
        // the path, which the next part loads.
        QVERIFY(shaper.ShapeMe(&panel, kWhite, false, path));
        QVERIFY(panel.mask().contains(QPoint(5, 3)));
        QVERIFY(!panel.mask().contains(QPoint(0, 0)));
        QVERIFY(QFile::exists(path));

        // Loading the file gives the same outline without scanning.
        QLabel other(&host);
        // This label has no picture of its own, so a mask equal to the panel's can only come from
        // the file.
        other.resize(12, 8);
        clsTransForm loader;
        QVERIFY(loader.ShapeMe(&other, kWhite, true, path));
        QCOMPARE(other.mask(), panel.mask());

        // A button keeps a two-pixel edge off its outline.
        QPushButton button(QStringLiteral("OK"), &host);
        button.resize(20, 10);
        clsTransForm b;
        b.ShapeMe(&button, kWhite, false, QString());
        // Shaping a button also clears its caption.
        QVERIFY(button.text().isEmpty());
        QVERIFY(!b.region().contains(QPoint(1, 1)));
        // An empty region's bounding rectangle starts at 0, so this also fails if the button kept
        // nothing.
        QVERIFY(b.region().boundingRect().top() >= 2);

        // A fully white widget keeps nothing.
        QWidget blank(&host);
        // A child widget does not paint its own background by default; without this the white
        // palette colour would not be drawn.
        blank.setAutoFillBackground(true);
        QPalette pal = blank.palette();
        pal.setColor(QPalette::Window, Qt::white);
        blank.setPalette(pal);
        blank.resize(6, 6);
        clsTransForm w;
        QVERIFY(w.ShapeMe(&blank, kWhite, false, QString()));
        QVERIFY(w.region().isEmpty());
        QVERIFY(!blank.mask().contains(QPoint(3, 3)));
    }

    void badFileLeavesTheWindowRectangular_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Twelve bytes, fewer than the header alone; the second row has a sound header and length
        // but a rectangle too wide to measure.
        QTest::newRow("not a region") << QByteArray("not a region");
        QTest::newRow("rectangle wider than an int")
            << rawRegion({{std::numeric_limits<qint32>::min(), 0, std::numeric_limits<qint32>::max(), 10}});
    }

    void badFileLeavesTheWindowRectangular()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.rgn"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QWidget panel;
        panel.resize(10, 10);
        // A mask is set beforehand so that the empty mask checked later proves the failed load
        // removed it, not that there never was one.
        panel.setMask(QRegion(0, 0, 3, 3));
        ScriptedPrompt prompt;
        prompt.answer(halvane::Prompt::Ok);
        clsTransForm shaper;
        QVERIFY(!shaper.ShapeMe(&panel, kWhite, true, path));
        QVERIFY(panel.mask().isEmpty());
        QCOMPARE(prompt.count(), 0); // the box waits for the caller's handler to return
        // Runs the pending events, among them the one that shows the box; the count goes from 0 to
        // 1 only here.
        QCoreApplication::processEvents();
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.last().text, QStringLiteral("Invalid file format"));
        QVERIFY(shaper.lastError()->source.endsWith(QLatin1String(".cDIBSectionRegion")));
    }

    void dragging()
    {
        DragTracker t;
        // The first point is the mouse, the second the window's corner. The mouse moves by (30,
        // -10), so the corner goes from (10, 20) to (40, 10).
        t.start(QPoint(100, 100), QPoint(10, 20));
        QCOMPARE(t.move(QPoint(130, 90)), QPoint(40, 10));

        QWidget host;
        host.resize(300, 300);
        QWidget panel(&host);
        panel.setGeometry(10, 20, 50, 50);
        host.show();

        clsTransForm::DragForm(&panel, 2); // right button: nothing
        QVERIFY(panel.findChildren<QObject *>().isEmpty());

        QCursor::setPos(host.mapToGlobal(QPoint(30, 40)));
        // The position is read back because a platform may ignore setPos; the events below are
        // offsets from where the cursor really is.
        const QPoint start = QCursor::pos();
        clsTransForm::DragForm(&panel, 1);
        // The local point stays (5, 5) while the global one moves by (25, 15), so the drag must
        // follow the global position: (10, 20) becomes (35, 35).
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(start + QPoint(25, 15)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&panel, &move);
        QCOMPARE(panel.pos(), QPoint(35, 35));
        // The release carries a further move, to (30, 15) from the start, and that last position
        // is applied too: the panel ends at (40, 35).
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(start + QPoint(30, 15)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &release);
        QCOMPARE(panel.pos(), QPoint(40, 35));
        QMouseEvent later(QEvent::MouseMove, QPointF(5, 5), QPointF(start + QPoint(90, 90)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&panel, &later);
        QCOMPARE(panel.pos(), QPoint(40, 35)); // the drag ended with the release
    }
};

// The full application is needed because the tests create, show and scan real widgets.
QTEST_MAIN(TestWindowShape)
#include "tst_windowshape.moc"
