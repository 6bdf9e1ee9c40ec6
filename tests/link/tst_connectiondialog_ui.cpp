// The "Select Connection" window: it shows the form's state, hands the operator's changes to it,
// runs modally through the connection seam, and its history boxes work with the keyboard.
#include "controls/ui/autocombo.h"
#include "link/ui/frmconnectionselect.h"
#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "support/scriptedprompt.h"
#include "support/shots.h"
#include "support/temphome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using halvane::AutoCombo;
using halvane::ConnectionChoice;
using halvane::FrmConnectionSelect;
using halvane::Prompt;
using halvane::SettingsFile;
using halvane::test::ScriptedPrompt;
using halvane::test::TempHome;
using halvane::test::keepShot;

namespace {

// The order matters: the tests expect index 0, "/dev/ttyS0", to be chosen when no settings exist,
// and select index 1 to see a change reach the form.
const QStringList kDevices = {"/dev/ttyS0", "/dev/ttyUSB0"};

// Call this before the dialog is built, as the tests do, so that it opens with the value. QVERIFY
// leaves the enclosing function with a plain return, so a helper that uses it has to return void.
void writeSetting(const QString &key, const QString &value)
{
    SettingsFile file(halvane::home::resolve(QStringLiteral("Setting.xml")));
    QVERIFY(file.save(QStringLiteral("IPConfig"), key, value));
}

// The position in the list becomes the key: {"a", "b"} is stored as ip0 = a and ip1 = b. The same
// ip keys serve every section, and the host box opens with the text of ip0.
void writeHistory(const QString &section, const QStringList &entries)
{
    SettingsFile file(halvane::home::resolve(QStringLiteral("Data.xml")));
    for (int i = 0; i < entries.size(); ++i)
        QVERIFY(file.save(section, QStringLiteral("ip%1").arg(i), entries.at(i)));
}

// Searches the whole widget tree by object name and by type, so a widget of another class under
// the same name is not found. Callers use the result unchecked; the warning tells which name was
// missing.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Shows the window without blocking, unlike FrmConnectionSelect::show(), which runs the dialog and
// returns the operator's choice. Activation is requested because focusWidget() gives a widget only
// while a window of the application is active.
void showAndWait(QWidget &w)
{
    w.setVisible(true);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(), which it calls around
// every one of them. A new test therefore belongs among the slots, and helper data under the plain
// private section.
class TestConnectionDialogUi : public QObject {
    Q_OBJECT

private slots:
    // Each test gets its own temporary home, so settings and histories written by one test do not
    // carry over. textsAndSerialMode() depends on this, as it expects the defaults.
    void init()
    {
        home_ = std::make_unique<TempHome>();
        QVERIFY(home_->isValid());
    }
    void cleanup() { home_.reset(); }

    void textsAndSerialMode()
    {
        FrmConnectionSelect dlg(kDevices);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Select Connection"));
        // The texts are gathered into one list, so the check is that each text exists on some
        // label, whichever label that is.
        QStringList labels;
        for (QLabel *l : dlg.findChildren<QLabel *>())
            labels.append(l->text());
        for (const char *text : {"Connection mode",
                                 "Please select the number of com and the bits rate that you want to connect , and "
                                 "press ok to continue :",
                                 "Phone number :", "Optional Mdm Cmd",
                                 "Please enter detail for the host that you want to connect :", "Host address :",
                                 "Port number :", "(default port: 4001)", "Unit ID", "Password"})
            QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
        // The trailing space is part of the expected text.
        QCOMPARE(child<QCheckBox>(dlg, "chkSERVER")->text(), QStringLiteral("Work as SERVER "));
        QCOMPARE(child<QCheckBox>(dlg, "chkMasterLog")->text(), QStringLiteral("Login to Master PC"));
        QCOMPARE(child<QPushButton>(dlg, "cmdOK")->text(), QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>(dlg, "cmdCancel")->text(), QStringLiteral("Cancel"));
        auto *mode = child<QComboBox>(dlg, "cmbConSelect");
        // The other tests pick a mode by these positions: 0 serial, 1 net, 2 modem. The LastCon
        // setting uses the same numbers, so "1" opens the dialog with the net frame.
        QCOMPARE(mode->count(), 3);
        QCOMPARE(mode->itemText(0), QStringLiteral("Com port"));
        QCOMPARE(mode->itemText(1), QStringLiteral("TCP/IP (net)"));
        QCOMPARE(mode->itemText(2), QStringLiteral("Modem"));

        showAndWait(dlg);
        // No settings: serial mode, the first device, 115200, port 4001, unit ID 0 disabled.
        QCOMPARE(mode->currentIndex(), 0);
        // isVisible() is true only when the parents are shown too, so these checks have to come
        // after showAndWait().
        QVERIFY(child<QGroupBox>(dlg, "framCOM")->isVisible());
        QVERIFY(!child<QGroupBox>(dlg, "framNET")->isVisible());
        auto *port = child<QComboBox>(dlg, "cmbComNum");
        QVERIFY(port->isVisible());
        QCOMPARE(port->currentText(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(child<QComboBox>(dlg, "cmbRate")->currentText(), QStringLiteral("115200"));
        QVERIFY(!child<QComboBox>(dlg, "cmbMComNum")->isVisible());
        QVERIFY(!child<QLineEdit>(dlg, "txtPhone")->isVisible());
        QVERIFY(!child<AutoCombo>(dlg, "txtOptionalMdn")->isVisible());
        QCOMPARE(child<QLineEdit>(dlg, "txtPort")->text(), QStringLiteral("4001"));
        QCOMPARE(child<QLineEdit>(dlg, "txtUnitID")->text(), QStringLiteral("0"));
        QVERIFY(!child<QLineEdit>(dlg, "txtUnitID")->isEnabled());
        // Focus arrives through the event loop, so the check is repeated until it holds or times
        // out.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(port));
        QVERIFY(keepShot(dlg, QStringLiteral("connection-serial.png")));

        // The operator's choice reaches the form.
        port->setCurrentIndex(1);
        child<QComboBox>(dlg, "cmbRate")->setCurrentIndex(0);
        QCOMPARE(dlg.form().serialPortIndex(), 1);
        QCOMPARE(dlg.form().serialRateIndex(), 0);

        // Modem mode shows the modem lists, the phone and the optional commands in the same frame.
        mode->setCurrentIndex(2);
        QCOMPARE(dlg.form().mode(), QStringLiteral("MDM"));
        QVERIFY(child<QGroupBox>(dlg, "framCOM")->isVisible());
        QVERIFY(!port->isVisible());
        QVERIFY(child<QComboBox>(dlg, "cmbMComNum")->isVisible());
        // The modem rate has its own box and its own default; the serial rate changed just above
        // does not affect it.
        QCOMPARE(child<QComboBox>(dlg, "cmbMRate")->currentText(), QStringLiteral("19200"));
        QVERIFY(child<QLineEdit>(dlg, "txtPhone")->isVisible());
        QVERIFY(child<AutoCombo>(dlg, "txtOptionalMdn")->isVisible());
        QVERIFY(keepShot(dlg, QStringLiteral("connection-modem.png")));
    }

    // One size per mode, whatever the dialog showed before or its histories hold, and centred on
    // the window it belongs to when it opens and each time its mode changes.
    void oneSizePerModeCentred()
    {
        QWidget owner;
        owner.setGeometry(40, 30, 1200, 700);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Opens a new dialog, steps it through the modes and returns the size seen in each. As the
        // lambda returns a value it cannot use QVERIFY; a dialog off centre gives an empty list
        // instead, which fails the caller's comparison.
        const auto sizes = [&owner](std::initializer_list<int> modes) {
            QList<QSize> out;
            FrmConnectionSelect dlg(kDevices, &owner);
            showAndWait(dlg);
            for (int mode : modes) {
                child<QComboBox>(dlg, "cmbConSelect")->setCurrentIndex(mode);
                // Lets pending layout, resize and move events run before the dialog is measured.
                QCoreApplication::processEvents();
                out << dlg.size();
                const QPoint off = dlg.frameGeometry().center() - owner.frameGeometry().center();
                // manhattanLength() is |x| + |y|, so an offset of (1, 1) passes and (2, 1) fails.
                // The margin leaves room for centres rounded to whole pixels.
                if (off.manhattanLength() > 2) {
                    qWarning() << "mode" << mode << "off centre by" << off;
                    return QList<QSize>();
                }
            }
            return out;
        };
        // Serial mode is visited twice, so the fourth size shows whether the larger or smaller
        // modes in between left a trace on it.
        const QList<QSize> first = sizes({0, 1, 2, 0});
        QCOMPARE(first.size(), 4);
        QCOMPARE(first.at(3), first.at(0));
        // A later opening, in another mode first and with long history entries.
        writeSetting(QStringLiteral("LastCon"), QStringLiteral("1"));
        writeHistory(QStringLiteral("IPSave"), {QStringLiteral("relay-server-in-the-far-away-data-centre.example.net")});
        writeHistory(QStringLiteral("OMDM"), {QStringLiteral("AT&F&C1&D2+CBST=71,0,1S0=0E0V1X4")});
        // LastCon is now 1, so selecting mode 1 changes nothing and the first size is the one the
        // dialog opened with. The expected list is reordered to match: net, modem, serial.
        const QList<QSize> later = sizes({1, 2, 0});
        QCOMPARE(later, (QList<QSize>{first.at(1), first.at(2), first.at(0)}));
    }

    // Over a main window that stands at the screen's edge, the dialog is kept inside the screen's
    // available area, its title bar on the screen, in every mode.
    void keptOnTheScreen()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const QRect area = owner.screen()->availableGeometry();
        // The first corner puts the centre of the 500 by 400 owner at 50 pixels left of and above
        // the area (-300 + 250, -250 + 200). The second puts it about 150 and 120 pixels beyond
        // the opposite corner. Plain centring would therefore push the dialog off the screen both
        // times.
        for (const QPoint corner : {area.topLeft() - QPoint(300, 250), area.bottomRight() - QPoint(100, 80)}) {
            owner.setGeometry(QRect(corner, QSize(500, 400)));
            FrmConnectionSelect dlg(kDevices, &owner);
            showAndWait(dlg);
            for (int mode : {0, 1, 2}) {
                child<QComboBox>(dlg, "cmbConSelect")->setCurrentIndex(mode);
                QCoreApplication::processEvents();
                // frameGeometry() includes the title bar and borders, which geometry() would leave
                // out.
                QVERIFY2(area.contains(dlg.frameGeometry()),
                         qPrintable(QStringLiteral("mode %1 at %2,%3").arg(mode).arg(dlg.frameGeometry().x())
                                        .arg(dlg.frameGeometry().y())));
            }
        }
    }

    // Opens in net mode as a server with login set, where the host box and the login box are both
    // locked, then clears the two options one after the other and checks what each releases or
    // disables.
    void serverAndLoginFromSettings()
    {
        writeSetting(QStringLiteral("LastCon"), QStringLiteral("1"));
        writeSetting(QStringLiteral("server"), QStringLiteral("1"));
        writeSetting(QStringLiteral("login"), QStringLiteral("1"));
        writeSetting(QStringLiteral("unitID"), QStringLiteral("4"));
        writeHistory(QStringLiteral("IPSave"), {"192.168.10.20", "gateway.local"});
        FrmConnectionSelect dlg(kDevices);
        showAndWait(dlg);

        QVERIFY(child<QGroupBox>(dlg, "framNET")->isVisible());
        QVERIFY(!child<QGroupBox>(dlg, "framCOM")->isVisible());
        auto *host = child<AutoCombo>(dlg, "txtIP");
        // The control's own flag is checked along with its two inner widgets, since the flag alone
        // would not show that the edit and the button follow it.
        QVERIFY(!host->ucEnabled());
        QVERIFY(!host->textBox()->isEnabled());
        QVERIFY(!host->listButton()->isEnabled());
        // A palette keeps colours per state. The box is disabled here, so the Disabled group is
        // the one drawn; after it is enabled below, the Active group is read instead.
        QCOMPARE(host->textBox()->palette().color(QPalette::Disabled, QPalette::Base), QColor(224, 224, 224));
        QCOMPARE(host->Text(), QStringLiteral("192.168.10.20"));
        auto *login = child<QCheckBox>(dlg, "chkMasterLog");
        QVERIFY(login->isChecked());
        QVERIFY(!login->isEnabled());
        // The unit ID follows the login check mark, not whether the login box itself can be
        // clicked.
        QVERIFY(child<QLineEdit>(dlg, "txtUnitID")->isEnabled());
        QCOMPARE(child<QLineEdit>(dlg, "txtUnitID")->text(), QStringLiteral("4"));
        QVERIFY(keepShot(dlg, QStringLiteral("connection-server.png")));

        // Clearing "Work as SERVER " gives the host box back (white).
        child<QCheckBox>(dlg, "chkSERVER")->click();
        QVERIFY(!dlg.form().server());
        QVERIFY(host->ucEnabled());
        QVERIFY(host->textBox()->isEnabled());
        QCOMPARE(host->textBox()->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
        QVERIFY(login->isEnabled());
        // click() has no effect on a disabled button, so this works only after the server option
        // has been cleared. Login was checked, so the click clears it and the unit ID is disabled.
        login->click();
        QVERIFY(!child<QLineEdit>(dlg, "txtUnitID")->isEnabled());
        QVERIFY(keepShot(dlg, QStringLiteral("connection-net.png")));
    }

    void passwordBox()
    {
        FrmConnectionSelect dlg(kDevices);
        showAndWait(dlg);
        auto *pass = child<QLineEdit>(dlg, "txtPass");
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        // The box opens with a text already in it. The click below empties both the box and the
        // form's password, so the typed keys give exactly "abc1" and are not added to the old
        // text.
        QCOMPARE(pass->text(), QStringLiteral("qwzep"));
        QTest::mouseClick(pass, Qt::LeftButton);
        QCOMPARE(pass->text(), QString());
        QCOMPARE(dlg.form().password(), QString());
        QTest::keyClicks(pass, QStringLiteral("abc1"));
        QCOMPARE(dlg.form().password(), QStringLiteral("abc1"));
    }

    // dlg.show() blocks until the dialog closes, so each block first arms a zero timer that plays
    // the operator once the modal loop is running. The blocks share one home, so the history saved
    // by the first is there for the next two.
    void modalOkAndCancel()
    {
        writeSetting(QStringLiteral("LastCon"), QStringLiteral("1"));
        {
            FrmConnectionSelect dlg(kDevices);
            QSignalSpy caption(&dlg, &FrmConnectionSelect::mainCaption);
            QTimer::singleShot(0, &dlg, [&dlg] {
                child<AutoCombo>(dlg, "txtIP")->setText(QStringLiteral(" 10.0.0.8 "));
                child<QPushButton>(dlg, "cmdOK")->click();
            });
            const ConnectionChoice c = dlg.show();
            QCOMPARE(c.g_Mode, QStringLiteral("NET"));
            QCOMPARE(c.g_ip, QStringLiteral("10.0.0.8"));
            QCOMPARE(c.g_port, QStringLiteral("4001"));
            QCOMPARE(caption.count(), 1);
            QCOMPARE(caption.at(0).at(0).toString(),
                     QStringLiteral("Velmora Dododad Halvane Software ver 6.9 {10.0.0.8:4001}"));
            dlg.saveHistories();
            // Read through a new SettingsFile, so the check covers what was stored and not what
            // the dialog still holds.
            QCOMPARE(SettingsFile(halvane::home::resolve(QStringLiteral("Data.xml")))
                         .get(QStringLiteral("IPSave"), QStringLiteral("ip0")),
                     QStringLiteral(" 10.0.0.8 "));
        }
        {
            // A refused host keeps the dialog open; then the close box gives "ERR".
            ScriptedPrompt prompt;
            // The reply is set up before the dialog runs, because the message appears inside the
            // click on OK.
            prompt.answer(Prompt::Ok);
            FrmConnectionSelect dlg(kDevices);
            bool stayedOpen = false;
            QTimer::singleShot(0, &dlg, [&] {
                // Emptied explicitly, since the history saved by the block above would otherwise
                // fill the box with an address.
                child<AutoCombo>(dlg, "txtIP")->setText(QString());
                child<QLineEdit>(dlg, "txtPort")->setText(QStringLiteral("4002"));
                child<QPushButton>(dlg, "cmdOK")->click();
                // Recorded between the click and close(), the only moment that tells a refusal
                // from an accepted choice. It is verified after show() returns, as a QVERIFY in
                // the lambda would leave only the lambda.
                stayedOpen = dlg.isVisible();
                // Without this the modal loop would go on and show() would not return.
                dlg.close();
            });
            const ConnectionChoice c = dlg.show();
            QVERIFY(stayedOpen);
            QCOMPARE(prompt.texts(), QStringList{"Wrong host address, please enter a valid host address!!"});
            QCOMPARE(c.g_Mode, QStringLiteral("ERR"));
        }
        {
            FrmConnectionSelect dlg(kDevices);
            QTimer::singleShot(0, &dlg, [&dlg] { child<QPushButton>(dlg, "cmdCancel")->click(); });
            QCOMPARE(dlg.show().g_Mode, QStringLiteral("ERR"));
        }
    }

    void hostHistoryWithTheKeyboard()
    {
        // The host box is in the net frame, so the dialog must open in that mode for the box to be
        // visible and take the focus.
        writeSetting(QStringLiteral("LastCon"), QStringLiteral("1"));
        writeHistory(QStringLiteral("IPSave"), {"10.0.0.1", "10.0.1.7", "gateway.local"});
        FrmConnectionSelect dlg(kDevices);
        showAndWait(dlg);
        auto *host = child<AutoCombo>(dlg, "txtIP");
        QLineEdit *edit = host->textBox();
        QListWidget *list = host->dropList();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));

        // The box opens with the first history entry, and the typed keys would be mixed with it.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("10.0"));
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->parentWidget(), static_cast<QWidget *>(&dlg)); // floats over the window
        // The list may open below or above the edit, with one pixel of overlap allowed. For an
        // edit at y 20 with height 30, its top must be at 49 or lower down the window, or its
        // bottom at 21 or higher up. Both sides use the dialog's coordinates, as the list is its
        // child.
        QVERIFY(list->geometry().top() >= edit->mapTo(&dlg, QPoint(0, edit->height())).y() - 1 ||
                list->geometry().bottom() <= edit->mapTo(&dlg, QPoint(0, 0)).y() + 1);
        QVERIFY(keepShot(dlg, QStringLiteral("connection-history.png")));

        // Down into the list, Return takes the selected row and the focus goes to OK.
        QSignalSpy enter(host, &AutoCombo::Enter);
        QTest::keyClick(edit, Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(host->Text(), QStringLiteral("10.0.1.7"));
        QVERIFY(!list->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<QPushButton>(dlg, "cmdOK")));
        QVERIFY(dlg.isVisible()); // Return in the list did not press OK

        // The button shows every entry; leaving the box closes the list.
        host->listButton()->click();
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 3);
        QCOMPARE(host->listButton()->text(), QStringLiteral("<"));
        host->listButton()->click();
        QVERIFY(!list->isVisible());
        QCOMPARE(host->listButton()->text(), QStringLiteral(">"));
        QTest::keyClicks(edit, QStringLiteral("x"));
        // Cleared again so that the text is just "g", which matches gateway.local and opens the
        // list for the focus check.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("g"));
        QVERIFY(list->isVisible());
        child<QLineEdit>(dlg, "txtPort")->setFocus();
        QTRY_VERIFY(!list->isVisible());
    }

private:
    // Held by pointer so that init() can build a new home for each test and cleanup() can destroy
    // it afterwards.
    std::unique_ptr<TempHome> home_;
};

// Creates the QApplication that widgets need and runs the slots. The moc include after it is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestConnectionDialogUi)
#include "tst_connectiondialog_ui.moc"
