// QtPrompt: the boxes and dialogs the windows show, driven from a timer while they are open.
#include "mainwindow/ui/qtprompt.h"
#include "support/modalwatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

using namespace halvane;
using namespace halvane::test;

namespace {

struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget *parent = nullptr;
    int width = 0;
    int depth = -1;
    bool stayedOpen = false;
};

enum class Action { Click, Escape, CloseWindow, EscapeThenClick };

// Answers the next message box with action (clicking `click` for Action::Click), noting what it showed.
void answerBox(SeenBox *seen, Action action, QMessageBox::StandardButton click = QMessageBox::NoButton)
{
    onModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return false;
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->format = box->textFormat();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->defaultButton = box->standardButton(box->defaultButton());
        seen->parent = box->parentWidget();
        seen->width = box->width();
        seen->depth = modalDepth();
        switch (action) {
        case Action::Click:
            if (QAbstractButton *b = box->button(click))
                b->click();
            else
                box->reject(); // the button is missing: the test sees the wrong answer
            break;
        case Action::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Action::CloseWindow:
            box->close();
            break;
        case Action::EscapeThenClick:
            // A box without Cancel ignores Escape and the close button: it must still be open.
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            seen->stayedOpen = box->isVisible();
            if (QAbstractButton *b = box->button(click))
                b->click();
            break;
        }
        return true;
    });
}

} // namespace

Q_DECLARE_METATYPE(Action)

class TestQtPrompt : public QObject {
    Q_OBJECT
private slots:
    void messageBoxButtons_data();
    void messageBoxButtons();
    void messageBoxShowsPlainTextAndTitles();
    void boxOpensOverTheWindowThatAsked_data();
    void boxOpensOverTheWindowThatAsked();
    void boxesOverARecordedWindow_data();
    void boxesOverARecordedWindow();
    void boxGoesWithItsWindow();
    void colourConversion_data();
    void colourConversion();
    void colourDialog();
    void saveDialog();
    void fontDialogCancelled();
};

void TestQtPrompt::messageBoxButtons_data()
{
    QTest::addColumn<uint>("buttons");
    QTest::addColumn<uint>("defaultButton");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("shownButtons");
    QTest::addColumn<int>("shownDefault");
    QTest::addColumn<uint>("answer");

    using M = QMessageBox;
    const int okCancel = M::Ok | M::Cancel;
    const int ari = M::Abort | M::Retry | M::Ignore;
    const int yesNo = M::Yes | M::No;
    const int ync = M::Yes | M::No | M::Cancel;
    const int retryCancel = M::Retry | M::Cancel;

    QTest::newRow("ok only, click ok") << uint(Prompt::OkOnly) << uint(Prompt::NoButton) << Action::Click << int(M::Ok)
                                       << int(M::Ok) << int(M::Ok) << uint(Prompt::Ok);
    QTest::newRow("ok cancel, click cancel") << uint(Prompt::OkCancel) << uint(Prompt::NoButton) << Action::Click
                                             << int(M::Cancel) << okCancel << int(M::Ok) << uint(Prompt::Cancel);
    QTest::newRow("abort retry ignore, click retry")
        << uint(Prompt::AbortRetryIgnore) << uint(Prompt::NoButton) << Action::Click << int(M::Retry) << ari
        << int(M::Abort) << uint(Prompt::Retry);
    QTest::newRow("abort retry ignore, click ignore")
        << uint(Prompt::AbortRetryIgnore) << uint(Prompt::NoButton) << Action::Click << int(M::Ignore) << ari
        << int(M::Abort) << uint(Prompt::Ignore);
    QTest::newRow("yes no, default no, click yes") << uint(Prompt::YesNo) << uint(Prompt::No) << Action::Click
                                                   << int(M::Yes) << yesNo << int(M::No) << uint(Prompt::Yes);
    QTest::newRow("yes no cancel, escape") << uint(Prompt::YesNoCancel) << uint(Prompt::NoButton) << Action::Escape
                                           << 0 << ync << int(M::Yes) << uint(Prompt::Cancel);
    QTest::newRow("retry cancel, escape") << uint(Prompt::RetryCancel) << uint(Prompt::NoButton) << Action::Escape
                                          << 0 << retryCancel << int(M::Retry) << uint(Prompt::Cancel);
    QTest::newRow("retry cancel, window closed") << uint(Prompt::RetryCancel) << uint(Prompt::NoButton)
                                                 << Action::CloseWindow << 0 << retryCancel << int(M::Retry)
                                                 << uint(Prompt::Cancel);
    QTest::newRow("abort retry ignore, escape and close ignored")
        << uint(Prompt::AbortRetryIgnore) << uint(Prompt::NoButton) << Action::EscapeThenClick << int(M::Ignore) << ari
        << int(M::Abort) << uint(Prompt::Ignore);
    QTest::newRow("yes no, escape and close ignored") << uint(Prompt::YesNo) << uint(Prompt::No)
                                                      << Action::EscapeThenClick << int(M::Yes) << yesNo << int(M::No)
                                                      << uint(Prompt::Yes);
    QTest::newRow("ok only, escape") << uint(Prompt::OkOnly) << uint(Prompt::NoButton) << Action::Escape << 0
                                     << int(M::Ok) << int(M::Ok) << uint(Prompt::Ok);
}

void TestQtPrompt::messageBoxButtons()
{
    QFETCH(uint, buttons);
    QFETCH(uint, defaultButton);
    QFETCH(Action, action);
    QFETCH(int, click);
    QFETCH(int, shownButtons);
    QFETCH(int, shownDefault);
    QFETCH(uint, answer);

    QtPrompt prompt;
    SeenBox seen;
    answerBox(&seen, action, QMessageBox::StandardButton(click));
    Prompt::Message m;
    m.text = QStringLiteral("Error: can't connect to the gateway ,please check your connection");
    m.title = QStringLiteral("Error");
    m.icon = Prompt::Icon::Critical;
    m.buttons = buttons;
    m.defaultButton = Prompt::Button(defaultButton);
    const Prompt::Button got = prompt.message(m);

    QVERIFY(seen.seen);
    QCOMPARE(int(seen.buttons), shownButtons);
    QCOMPARE(int(seen.defaultButton), shownDefault);
    QCOMPARE(uint(got), answer);
    if (action == Action::EscapeThenClick)
        QVERIFY(seen.stayedOpen);
    QCOMPARE(seen.depth, 1);
    QCOMPARE(modalDepth(), 0);
}

void TestQtPrompt::messageBoxShowsPlainTextAndTitles()
{
    QWidget window;
    QtPrompt prompt(&window);
    QCOMPARE(prompt.parentWidget(), &window);

    SeenBox seen;
    answerBox(&seen, Action::Click, QMessageBox::Ok);
    prompt.info(QStringLiteral("Modem Error: \r\n<b>NO CARRIER</b>\rend"), QString(), Prompt::Icon::Information);
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, applicationTitle());
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.text, QStringLiteral("Modem Error: \n<b>NO CARRIER</b>\nend"));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.parent, &window);

    SeenBox titled;
    answerBox(&titled, Action::Click, QMessageBox::Yes);
    prompt.setParentWidget(nullptr);
    QCOMPARE(prompt.message({"Do you really want to exit the software?", "Exit", Prompt::Icon::Warning, Prompt::YesNo,
                             Prompt::NoButton}),
             Prompt::Yes);
    QCOMPARE(titled.title, QStringLiteral("Exit"));
    QCOMPARE(titled.icon, QMessageBox::Warning);
    QCOMPARE(titled.parent, nullptr);

    // A short text never leaves the title cut: the box holds the title and a title bar's icon and
    // three buttons (each about two lines of text wide) at the default font.
    SeenBox narrow;
    answerBox(&narrow, Action::Click, QMessageBox::Ok);
    prompt.info(QStringLiteral("Permission denied"));
    const QFontMetrics fm(QApplication::font());
    QVERIFY2(narrow.width >= fm.horizontalAdvance(applicationTitle()) + 8 * fm.height(),
             qPrintable(QString::number(narrow.width)));
}

// A box or dialog opens over the window that raised it (the active modal window, else the active
// window, else the prompt's main window), as its child and transient for it, and that window is in
// front again when it closes.
void TestQtPrompt::boxOpensOverTheWindowThatAsked_data()
{
    QTest::addColumn<QString>("active"); // "main", "other", "modal" (over other) or "none"
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("main window active") << "main" << false;
    QTest::newRow("another window active") << "other" << false;
    QTest::newRow("a modal window open") << "modal" << false;
    QTest::newRow("no window active") << "none" << false;
    QTest::newRow("file dialog, another window active") << "other" << true;
}

void TestQtPrompt::boxOpensOverTheWindowThatAsked()
{
    QFETCH(QString, active);
    QFETCH(bool, fileDialog);
    QWidget main;
    main.setGeometry(40, 40, 500, 400);
    QWidget other;
    other.setGeometry(600, 120, 400, 300);
    QDialog modal(&other);
    QtPrompt prompt(&main);

    QWidget *expected = &main;
    if (active == QLatin1String("none")) {
        QTRY_VERIFY(!QApplication::activeWindow());
    } else {
        main.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main) && QTest::qWaitForWindowExposed(&other));
        expected = active == QLatin1String("main") ? &main : &other;
        expected->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(expected));
        if (active == QLatin1String("modal")) {
            modal.open();
            QVERIFY(QTest::qWaitForWindowActive(&modal));
            expected = &modal;
        }
    }
    QCOMPARE(prompt.ownerWindow(), expected);

    QWidget *parent = nullptr;
    QWindow *transient = nullptr;
    bool seen = false;
    onModal([&](QWidget *w) {
        if (w == &modal)
            return false; // the box is not up yet
        seen = true;
        parent = w->parentWidget();
        transient = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->button(QMessageBox::Ok)->click();
        else if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        return true;
    });
    if (fileDialog)
        QVERIFY(!prompt.openFile({"Open", QDir::tempPath(), QString(), "Text file (*.txt)", QString()}));
    else
        prompt.info(QStringLiteral("Write data complete successful.."));
    QVERIFY(seen);
    QCOMPARE(parent, expected);
    if (active != QLatin1String("none")) {
        QCOMPARE(transient, expected->windowHandle());
        QTRY_COMPARE(QApplication::activeWindow(), expected);
    }
    QCOMPARE(modalDepth(), 0);
}

// A box raised under a BoxesOver scope opens over the window recorded when the run started,
// whichever window is active now, also when it comes right after another box of the run has
// closed; that window is in front when they close. A recorded window that was minimised is shown
// again before its box opens. A recorded window that is hidden or gone by then leaves the box to
// the usual choice (here the active main window).
void TestQtPrompt::boxesOverARecordedWindow_data()
{
    QTest::addColumn<QString>("recorded"); // what became of the recorded window
    QTest::newRow("still shown") << "shown";
    QTest::newRow("minimised") << "minimised";
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("gone") << "gone";
}

void TestQtPrompt::boxesOverARecordedWindow()
{
    QFETCH(QString, recorded);
    QWidget main;
    main.setGeometry(40, 40, 500, 400);
    auto other = std::make_unique<QWidget>(); // goes with the test, whatever it finds
    other->setGeometry(600, 120, 400, 300);
    QtPrompt prompt(&main);
    main.show();
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(&main) && QTest::qWaitForWindowExposed(other.get()));
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other.get()));
    const Prompt::Owner owner = prompt.ownerNow();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QWidget *expected = &main;
    if (recorded == QLatin1String("shown")) {
        expected = other.get();
    } else if (recorded == QLatin1String("minimised")) {
        expected = other.get();
        other->showMinimized();
        QVERIFY(other->isMinimized());
    } else if (recorded == QLatin1String("hidden")) {
        other->hide();
    } else {
        other.reset();
    }

    QList<QWidget *> parents;
    QList<bool> parentsOnScreen; // shown and not minimised while the box is open
    {
        BoxesOver boxes(owner);
        for (const char *text : {"Error: can't write : Port 1", "Error: can't write data to : "}) {
            onModal([&](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box)
                    return false;
                parents << box->parentWidget();
                parentsOnScreen << (box->parentWidget()->isVisible() && !box->parentWidget()->isMinimized());
                box->button(QMessageBox::Ok)->click();
                return true;
            });
            prompt.info(QString::fromLatin1(text));
        }
    }
    QCOMPARE(parents, (QList<QWidget *>{expected, expected}));
    QCOMPARE(parentsOnScreen, (QList<bool>{true, true}));
    QTRY_COMPARE(QApplication::activeWindow(), expected);
}

// A window that goes while its box is open takes the box along: the box goes at once and answers
// as closed, long before the fallback below would close a box left standing.
void TestQtPrompt::boxGoesWithItsWindow()
{
    QtPrompt prompt;
    auto *window = new QWidget;
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    bool seen = false;
    bool wentAlong = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&fallback, &QTimer::timeout, [&timedOut] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timedOut = true;
            box->reject();
        }
    });
    onModal([&](QWidget *w) {
        if (!qobject_cast<QMessageBox *>(w))
            return false;
        const QPointer<QWidget> box(w);
        seen = w->parentWidget() == window;
        delete window;
        wentAlong = box.isNull();
        fallback.start(2000);
        return true;
    });
    QCOMPARE(prompt.message({"Can't get data from the gateway", "Port 1", Prompt::Icon::Critical, Prompt::RetryCancel,
                             Prompt::Retry}),
             Prompt::Cancel);
    QVERIFY(seen);
    QVERIFY(wentAlong);
    QVERIFY(!timedOut);
    QCOMPARE(modalDepth(), 0);
}

void TestQtPrompt::colourConversion_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<uint>("back");
    QTest::newRow("black") << 0u << QColor(0, 0, 0) << 0u;
    QTest::newRow("red is the low byte") << 0x0000FFu << QColor(255, 0, 0) << 0x0000FFu;
    QTest::newRow("green") << 0x00FF00u << QColor(0, 255, 0) << 0x00FF00u;
    QTest::newRow("blue is the high byte") << 0xFF0000u << QColor(0, 0, 255) << 0xFF0000u;
    QTest::newRow("mixed") << 0x123456u << QColor(0x56, 0x34, 0x12) << 0x123456u;
    QTest::newRow("rgb 255,100,100") << (255u + 256u * 100u + 65536u * 100u) << QColor(255, 100, 100)
                                     << (255u + 256u * 100u + 65536u * 100u);
    QTest::newRow("bits above 24 ignored") << 0x80123456u << QColor(0x56, 0x34, 0x12) << 0x123456u;
}

void TestQtPrompt::colourConversion()
{
    QFETCH(uint, value);
    QFETCH(QColor, colour);
    QFETCH(uint, back);
    QCOMPARE(QtPrompt::toQColor(value), colour);
    QCOMPARE(uint(QtPrompt::fromQColor(QtPrompt::toQColor(value))), back);
    QCOMPARE(uint(QtPrompt::fromQColor(colour)), back);
}

void TestQtPrompt::colourDialog()
{
    QtPrompt prompt;
    QColor shown;
    int depth = -1;
    onModal([&](QWidget *w) {
        auto *d = qobject_cast<QColorDialog *>(w);
        if (!d)
            return false;
        shown = d->currentColor();
        depth = modalDepth();
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
        return true;
    });
    QCOMPARE(prompt.colour(0x123456u), std::optional<std::uint32_t>(0x030201u));
    QCOMPARE(shown, QColor(0x56, 0x34, 0x12));
    QCOMPARE(depth, 1);

    onModal([](QWidget *w) {
        auto *d = qobject_cast<QColorDialog *>(w);
        if (d)
            d->reject();
        return d != nullptr;
    });
    QVERIFY(!prompt.colour(0x123456u));
}

// The save dialog as the callers use it; the name is typed the way the operator types it, once
// the dialog is active with its name box focused (QFileDialog::selectFile leaves a focused name
// box as it is, so a name put there before that moment stays only by luck). The dialog is Qt's own
// and names a file's type from its name alone: a file without a suffix that starts like a PNG
// image is not called one.
void TestQtPrompt::saveDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile picture(dir.filePath(QStringLiteral("picture")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    QVERIFY(picture.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")) == 16);
    picture.close();
    QtPrompt prompt;
    QString title;
    bool confirmsOverwrite = true;
    bool native = true;
    QString suffix;
    QString pictureType;
    bool typedIn = false;
    onModal([&](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        if (!d)
            return false;
        title = d->windowTitle();
        confirmsOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
        native = !d->testOption(QFileDialog::DontUseNativeDialog);
        suffix = d->defaultSuffix();
        pictureType = d->iconProvider()->type(QFileInfo(picture.fileName()));
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        typedIn = name && QTest::qWaitFor([&] { return d->isActiveWindow() && name->hasFocus(); }, 30000);
        if (typedIn) {
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("groups"));
        }
        static_cast<QDialog *>(d)->accept(); // what the dialog's Save button does
        return true;
    });
    const auto chosen = prompt.saveFile({"Export Groups", dir.path(), "start.grp", "Groups Data (*.grp)", "grp"});
    QVERIFY(typedIn);
    QCOMPARE(title, QStringLiteral("Export Groups"));
    QVERIFY(!confirmsOverwrite); // the callers ask their own question
    QVERIFY(!native);
    QCOMPARE(suffix, QStringLiteral("grp"));
    QCOMPARE(pictureType, QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
    QCOMPARE(chosen, std::optional<QString>(dir.filePath(QStringLiteral("groups.grp"))));

    onModal([](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        if (d)
            d->reject();
        return d != nullptr;
    });
    QVERIFY(!prompt.openFile({"Import Groups", dir.path(), QString(), "Groups Data (*.grp)", QString()}));
}

void TestQtPrompt::fontDialogCancelled()
{
    QtPrompt prompt;
    onModal([](QWidget *w) {
        auto *d = qobject_cast<QDialog *>(w);
        if (d)
            d->reject();
        return d != nullptr;
    });
    QVERIFY(!prompt.font({"Courier New", 10, true}));
    QCOMPARE(modalDepth(), 0);
}

QTEST_MAIN(TestQtPrompt)
#include "tst_qtprompt.moc"
