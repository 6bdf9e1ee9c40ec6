// The SMS window's widgets over its logic: one window per port (opened again, it is the same one,
// and only a new one reads the module's status), what the boxes and labels show (the counter as
// the operator types, the status reply, received texts as plain text in their colours), the Send
// button acting once its click has returned, and the windows closing with the call records.
// With HALVANE_SHOTS_DIR set, pictures of the three tabs are kept there.
#include "link/cmdqueue.h"
#include "link/ui/coolprogresswidget.h"
#include "mainwindow/ui/qtprompt.h"
#include "records/smscenter.h"
#include "records/ui/frmsms.h"
#include "support/modalwatch.h"
#include "support/shots.h"
#include "support/smsrig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QAccessible>
#include <QtTest>
#include <functional>

using namespace halvane;
using namespace halvane::test;

class TestSmsWindowUi : public QObject {
    Q_OBJECT

private slots:
    void oneWindowPerPort()
    {
        SmsRig rig;
        FrmSMS *w = openSmsWindow(rig.sms(), 7);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Port 7"));
        // 5280 x 5520 twips or larger: every control laid out in full at the platform's font.
        QVERIFY(w->width() >= 352 && w->height() >= 368);
        QVERIFY(w->width() <= 1366 && w->height() <= 728);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,0,122,,")});
        QVERIFY(w->progressWidget()->isVisible());

        QCOMPARE(openSmsWindow(rig.sms(), 7), w);
        QCOMPARE(rig.sent(), QStringList());
        FrmSMS *other = openSmsWindow(rig.sms(), 8);
        QVERIFY(other != w);
        delete other;
        delete w;
        QCOMPARE(rig.sms().window(7), nullptr);
    }

    void boxesFollowTheLogic()
    {
        SmsRig rig;
        FrmSMS w(rig.sms(), 7);
        QCOMPARE(w.counterLabel()->text(), QStringLiteral("CharCount:0/160  Split into 1 PDUs"));
        QCOMPARE(w.statusLabel()->text(), QStringLiteral("- -"));
        QTest::keyClicks(w.messageBox(), QStringLiteral("Hello"));
        QCOMPARE(w.form().message(), QStringLiteral("Hello"));
        QCOMPARE(w.counterLabel()->text(), QStringLiteral("CharCount:5/160  Split into 1 PDUs"));
        w.formatList()->setCurrentIndex(2);
        emit w.formatList()->activated(2);
        QCOMPARE(w.counterLabel()->text(), QStringLiteral("CharCount:5/70  Split into 1 PDUs"));
        w.rtlBox()->click();
        QVERIFY(w.form().rightToLeft());
        QCOMPARE(w.messageBox()->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QTest::keyClicks(w.phoneBox(), QStringLiteral("5550100"));
        QCOMPARE(w.form().phone, QStringLiteral("5550100"));
        w.bulkBox()->click();
        QVERIFY(w.form().useBulk);

        rig.feed(QStringLiteral("A_SMS23,0,112,+31624000000,356938035643809,204043212345678,,,,,<b>Ready</b>"));
        QCOMPARE(w.statusLabel()->text(), QStringLiteral("<b>Ready</b>"));
        QCOMPARE(w.statusLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(w.imeiLabel()->text(), QStringLiteral("356938035643809"));
        QCOMPARE(w.smscBox()->text(), QStringLiteral("+31624000000"));

        // Received texts are plain text; the message line is blue.
        QVERIFY(rig.db().insertSms({"7", "1", "2024-03-09 10:00:00", "+3161", "<b>bold</b> & <i>"}));
        w.tabs()->setCurrentIndex(1);
        const QString shown = w.receivedBox()->toPlainText();
        QVERIFY2(shown.contains(u"<b>bold</b> & <i>"), qPrintable(shown));
        QTextBlock message = w.receivedBox()->document()->findBlockByNumber(4);
        QCOMPARE(message.text(), QStringLiteral("<b>bold</b> & <i>"));
        QCOMPARE(message.begin().fragment().charFormat().foreground().color(), QColor(Qt::blue));

        for (int t = 0; t < w.tabs()->count(); ++t) {
            w.tabs()->setCurrentIndex(t);
            const QImage shot = w.grab().toImage();
            QVERIFY(!shot.isNull());
            QVERIFY(keepShot(shot, QStringLiteral("sms%1.png").arg(t + 1)));
        }
    }

    // The window opens centred over the window that opened it; Escape closes it.
    void opensOverItsOpener()
    {
        SmsRig rig;
        QWidget opener;
        opener.setGeometry(300, 200, 600, 500);
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        QPointer<FrmSMS> w = openSmsWindow(rig.sms(), 7, QIcon(), &opener);
        QVERIFY(w);
        const QPoint offset = w->geometry().center() - opener.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 40, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->phoneBox(), Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
    }

    // Escape with a typed message not sent asks before the message goes (No keeps the window and
    // the text); with none, or one already sent, it closes as the close box does.
    void escapeAsksBeforeDroppingAMessage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("answer"); // Prompt::NoButton: no question
        QTest::addColumn<bool>("closes");
        QTest::newRow("nothing typed") << QString() << false << int(Prompt::NoButton) << true;
        QTest::newRow("blanks only") << QStringLiteral("  ") << false << int(Prompt::NoButton) << true;
        QTest::newRow("typed, kept") << QStringLiteral("Call me") << false << int(Prompt::No) << false;
        QTest::newRow("typed, discarded") << QStringLiteral("Call me") << false << int(Prompt::Yes) << true;
        QTest::newRow("typed and sent") << QStringLiteral("Call me") << true << int(Prompt::NoButton) << true;
    }

    void escapeAsksBeforeDroppingAMessage()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        SmsRig rig;
        QPointer<FrmSMS> w = openSmsWindow(rig.sms(), 7);
        QVERIFY(w);
        QTest::keyClicks(w->messageBox(), typed);
        if (sent) {
            w->form().phone = QStringLiteral("5550100");
            w->form().cmdSEND_Click();
            QVERIFY(rig.sent().last().startsWith(u"C_SMS23,"));
        }
        if (answer != Prompt::NoButton)
            rig.prompt.answer(Prompt::Button(answer));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->messageBox(), Qt::Key_Escape);
        if (closes) {
            QTRY_VERIFY(w.isNull());
        } else {
            QTRY_COMPARE(rig.prompt.count(), 1);
            QTest::qWait(20);
            QVERIFY(!w.isNull() && w->isVisible());
            QCOMPARE(w->messageBox()->toPlainText(), typed);
        }
        if (answer == Prompt::NoButton) {
            QCOMPARE(rig.prompt.count(), 0);
        } else {
            QCOMPARE(rig.prompt.count(), 1);
            QCOMPARE(rig.prompt.at(0).title, QStringLiteral("Warning"));
            QCOMPARE(rig.prompt.at(0).buttons, Prompt::YesNo);
            QCOMPARE(rig.prompt.at(0).defaultButton, Prompt::No);
        }
        delete w.data();
    }

    // Every Escape asks: after a No, the next Escape asks again, and its Yes closes the window.
    void escapeAsksAgainAfterNo()
    {
        SmsRig rig;
        QPointer<FrmSMS> w = openSmsWindow(rig.sms(), 7);
        QVERIFY(w);
        QTest::keyClicks(w->messageBox(), QStringLiteral("Call me"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        rig.prompt.answer(Prompt::No);
        QTest::keyClick(w->messageBox(), Qt::Key_Escape);
        QTRY_COMPARE(rig.prompt.count(), 1);
        QTest::qWait(20);
        QVERIFY(!w.isNull() && w->isVisible());

        rig.prompt.answer(Prompt::Yes);
        QTest::keyClick(w->messageBox(), Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(rig.prompt.count(), 2);
        QCOMPARE(rig.prompt.at(1).text, rig.prompt.at(0).text);
    }

    // A box's value is what it shows, however the text got there: set through the accessibility
    // interface (as an assistive tool does) or pasted.
    void boxesTakeTextsFromAnywhere()
    {
        SmsRig rig;
        FrmSMS w(rig.sms(), 7);
        const auto setByTool = [](QWidget *box, const QString &text) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
            QVERIFY(iface);
            iface->setText(QAccessible::Value, text);
        };
        setByTool(w.phoneBox(), QStringLiteral("5550100"));
        QCOMPARE(w.phoneBox()->text(), QStringLiteral("5550100"));
        QCOMPARE(w.form().phone, QStringLiteral("5550100"));
        setByTool(w.smscBox(), QStringLiteral("+31624000000"));
        QCOMPARE(w.form().smsc, QStringLiteral("+31624000000"));
        w.pathBox()->insert(QStringLiteral("numbers.txt"));
        QCOMPARE(w.form().bulkPath, QStringLiteral("numbers.txt"));
        // The status reply's service centre is shown and kept as it came.
        rig.feed(QStringLiteral("A_SMS23,0,112,+3197000,356938035643809,204043212345678,,,,,Ready"));
        QCOMPARE(w.smscBox()->text(), QStringLiteral("+3197000"));
        QCOMPARE(w.form().smsc, QStringLiteral("+3197000"));
    }

    // A received message holding a control character (a NUL) shows a mark in its place, so a
    // screen reader reads the whole box, the entries after it too; the stored message keeps it.
    void controlCharactersShownAsMarks()
    {
        SmsRig rig;
        const QString held = QStringLiteral("one") + QChar(0) + QStringLiteral("two");
        QVERIFY(rig.db().insertSms({"7", "1", "2024-03-09 10:00:00", "+3161", held}));
        QVERIFY(rig.db().insertSms({"7", "1", "2024-03-09 10:05:00", "+3162", "last entry"}));
        FrmSMS w(rig.sms(), 7);
        w.tabs()->setCurrentIndex(1);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.receivedBox());
        QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
        QVERIFY(text);
        const QString read = text->text(0, text->characterCount());
        QVERIFY2(!read.contains(QChar(0)), qPrintable(read));
        QVERIFY2(read.contains(QStringLiteral("one") + QChar(QChar::ReplacementCharacter) + QStringLiteral("two")),
                 qPrintable(read));
        QVERIFY2(read.contains(u"last entry"), qPrintable(read));
        QVERIFY(keepShot(w, QStringLiteral("sms-received-control-character.png")));
        QCOMPARE(rig.smsTexts().first(), QStringLiteral("7|1|2024-03-09 10:00:00|+3161|") + held);
    }

    void sendActsAfterItsClick()
    {
        SmsRig rig;
        FrmSMS w(rig.sms(), 7);
        w.form().setMessage(QStringLiteral("Hi"));
        w.form().phone = QStringLiteral("5550100");
        w.sendButton()->click();
        QCOMPARE(rig.sent(), QStringList());
        QCoreApplication::processEvents();
        const QStringList sent = rig.sent();
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].startsWith(u"C_SMS23,0,392,,"));
    }

    // A send the gateway refuses, while the operator has gone on in the main window: the
    // write's boxes open over the SMS window that sent it, the end box too (it comes once the
    // refused item's box has closed), and the SMS window is in front again after them.
    void writeBoxesOpenOverTheSmsWindow()
    {
        SmsRig rig;
        QWidget main;
        main.setWindowTitle(QStringLiteral("main"));
        main.setGeometry(40, 40, 700, 600);
        main.show();
        QtPrompt boxes(&main);
        Prompt *scripted = setPrompts(&boxes);
        const auto restore = qScopeGuard([scripted] { setPrompts(scripted); });
        FrmSMS *w = openSmsWindow(rig.sms(), 7, QIcon(), &main);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->form().setMessage(QStringLiteral("Hello"));
        w->form().phone = QStringLiteral("5550100");
        rig.sent();
        w->sendButton()->click();
        QCoreApplication::processEvents();
        QCOMPARE(rig.sent().size(), 1);
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        QStringList seen; // "<parent>: <text's first line>"
        // Answers the boxes as they come: Cancel on the refused (last) item's box, then OK.
        std::function<void(QList<QMessageBox::StandardButton>)> answer = [&](QList<QMessageBox::StandardButton> left) {
            onModal([&, left](QWidget *m) {
                auto *box = qobject_cast<QMessageBox *>(m);
                if (!box || !box->button(left.first()))
                    return false;
                seen << box->parentWidget()->windowTitle() + QStringLiteral(": ") + box->text().section(u'\n', 0, 0);
                box->button(left.first())->click();
                if (left.size() > 1)
                    answer(left.mid(1));
                return true;
            });
        };
        answer({QMessageBox::Cancel, QMessageBox::Ok});
        rig.feed(QStringLiteral("ERROR"));
        QVERIFY(ManualTimer::of(rig.core.ucProgress.timer(3)).fire());
        QCOMPARE(seen, (QStringList{"Port 7: Error: can't write : " + WriteCmds.Items.value(0).Caption,
                                    "Port 7: Error: can't write data to : "}));
        QTRY_COMPARE(QApplication::activeWindow(), w);
        delete w;
    }

    void windowsCloseWithTheCallRecords()
    {
        ProgramState state;
        TempHome home;
        ManualTimerFactory timers;
        ConsoleCore core;
        auto records = std::make_unique<CallRecords>(core);
        QPointer<FrmSMS> w = openSmsWindow(records->sms(), 3);
        QVERIFY(w);
        records.reset();
        QVERIFY(w.isNull());
    }
};

QTEST_MAIN(TestSmsWindowUi)
#include "tst_smswindow_ui.moc"
