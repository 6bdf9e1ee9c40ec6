// The passwords and user-rights dialog: the mask text of the rights boxes, the boxes a login mask
// ticks, and Save's checks and commands (never echoed).

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/passwordsform.h"
#include "mainwindow/ui/frmpsw.h"
#include "model/gatewaydata.h"
#include "support/fakelinkconsole.h"
#include "support/manualtimer.h"
#include "support/scriptedprompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest>

// Test columns travel through QVariant, so Rights must be a registered metatype before addColumn
// and QFETCH can carry a whole set of ticks in one cell.
Q_DECLARE_METATYPE(halvane::PasswordsForm::Rights)

using namespace halvane;
using namespace halvane::test;

namespace {

// Builds a full set of ticks from the indexes of the ticked boxes, 0 to 8 in these tests. The
// indexes are not checked here.
PasswordsForm::Rights rightsOf(std::initializer_list<int> ticked)
{
    // The empty braces start each right as false, so rightsOf({}) means nothing ticked.
    PasswordsForm::Rights r{};
    for (int i : ticked)
        r[std::size_t(i)] = true;
    return r;
}

// The form is built on the core held by the base class, which C++ constructs first. The prompt is
// declared before the form and so outlives it.
struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    PasswordsForm form{core};

    void linkUp()
    {
        netUp(QStringLiteral("192.0.2.1"));
        // Debug output is switched on so that save() can look for the passwords in it; with it
        // off, their absence would prove little.
        core.debug.enableDebug = true;
    }
};

} // namespace

class TestPasswords : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the encoding: right i adds 2 to the power i + 2, on top of a constant 2, padded
    // to five digits. Rights 0 to 3 give 2 + 4 + 8 + 16 + 32 = 62, right 5 alone gives 2 + 128 =
    // 130, and all nine give 2046.
    void maskText_data()
    {
        QTest::addColumn<PasswordsForm::Rights>("rights");
        QTest::addColumn<QString>("mask");
        QTest::newRow("none") << rightsOf({}) << "00002";
        QTest::newRow("all nine") << rightsOf({0, 1, 2, 3, 4, 5, 6, 7, 8}) << "02046";
        QTest::newRow("SIM, ISDN, CDR, Handset") << rightsOf({0, 1, 2, 3}) << "00062";
        QTest::newRow("Debug alone") << rightsOf({5}) << "00130";
        QTest::newRow("System setting alone") << rightsOf({8}) << "01026";
    }

    void maskText()
    {
        QFETCH(PasswordsForm::Rights, rights);
        QFETCH(QString, mask);
        QCOMPARE(PasswordsForm::PermissionText(rights), mask);
    }

    // The reverse direction: 62 ticks the same four boxes that maskText encodes as 00062. An empty
    // mask ticks nothing and does not count as admin.
    void load_data()
    {
        QTest::addColumn<QString>("featureMask");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<PasswordsForm::Rights>("rights");
        QTest::newRow("admin (widened at login)") << "65535" << true << rightsOf({0, 1, 2, 3, 4, 5, 6, 7, 8});
        QTest::newRow("ordinary user") << "62" << false << rightsOf({0, 1, 2, 3});
        QTest::newRow("no mask") << "" << false << rightsOf({});
    }

    void load()
    {
        QFETCH(QString, featureMask);
        QFETCH(bool, admin);
        QFETCH(PasswordsForm::Rights, rights);
        Rig rig;
        // The mask lives in GatewayData, not in the form, so it has to be set before Form_Load
        // reads it.
        GatewayData.FeatureMask = featureMask;
        rig.form.Form_Load();
        QCOMPARE(rig.form.adminEnabled(), admin);
        QCOMPARE(rig.form.rights, rights);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::newRow("both blank") << "  " << "" << "No change";
        // The user password here is acceptable, so the row also shows that one bad password stops
        // both from being sent.
        QTest::newRow("admin of three") << "abc" << "abcd1" << "The password length must to be up to 4 digits";
        // Five characters as typed but three once trimmed: the length is judged after trimming.
        QTest::newRow("user of three after trimming") << "" << " ab1 " << "The password length must to be up to 4 digits";
        QTest::newRow("comma") << "ab,cd" << "" << "A password may not hold a comma or a control character.";
        QTest::newRow("tab") << "" << "ab\tcd" << "A password may not hold a comma or a control character.";
        // The link sends one byte a character: these would reach the gateway as "?".
        QTest::newRow("Cyrillic admin") << QStringLiteral("\u043F\u0430\u0440\u043E\u043B\u044C12") << ""
                                        << QStringLiteral("'Admin' holds characters that cannot be sent to the gateway: "
                                                          "\u043F (U+043F), \u0430 (U+0430), \u0440 (U+0440), "
                                                          "\u043E (U+043E), \u043B (U+043B), \u044C (U+044C).");
        // The same letter typed four times is listed once, and the message names the box at fault.
        QTest::newRow("Cyrillic user, admin fine") << "adm1n" << QStringLiteral("\u0436\u0436\u0436\u0436")
                                                   << QStringLiteral("'User' holds characters that cannot be sent to "
                                                                     "the gateway: \u0436 (U+0436).");
    }

    void refusals()
    {
        QFETCH(QString, admin);
        QFETCH(QString, user);
        QFETCH(QString, message);
        Rig rig;
        // With the link up, the refusal can only come from the passwords themselves, not from the
        // connection check.
        rig.linkUp();
        rig.form.admin = admin;
        rig.form.user = user;
        rig.prompt.answer(Prompt::Ok);
        QVERIFY(!rig.form.cmdOk_Click());
        QCOMPARE(rig.prompt.count(), 1);
        QCOMPARE(rig.prompt.at(0).text, message);
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("info"));
        // A refusal must leave the wire untouched, not just show the box.
        QVERIFY(rig.fakes.client()->written().isEmpty());
    }

    void notConnected()
    {
        Rig rig;
        // A password that passes the content checks, so that the missing connection is what stops
        // Save.
        rig.form.user = QStringLiteral("secret1");
        rig.prompt.answer(Prompt::Ok);
        QVERIFY(!rig.form.cmdOk_Click());
        QCOMPARE(rig.prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
    }

    // Both passwords, trimmed: the Admin password first, the user's with the ticked rights; the
    // write queue runs them, and neither is echoed.
    void save()
    {
        Rig rig;
        rig.linkUp();
        GatewayData.FeatureMask = QStringLiteral("65535");
        rig.form.Form_Load();
        // Set after Form_Load, which ticks all nine boxes for the 65535 mask and would overwrite
        // an earlier choice.
        rig.form.rights = rightsOf({0, 1, 2, 3});
        rig.form.admin = QStringLiteral(" adm1n ");
        rig.form.user = QStringLiteral("us3r");
        QVERIFY(rig.form.cmdOk_Click());

        QCOMPARE(WriteCmds.Count, std::int16_t(2));
        QCOMPARE(WriteCmds.Items[0].Key, QStringLiteral("C_APWadm1n"));
        QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Admin password"));
        QCOMPARE(WriteCmds.Items[1].Key, QStringLiteral("C_UPW00062,us3r"));
        QCOMPARE(WriteCmds.Items[1].Caption, QStringLiteral("User password"));
        // Both commands are queued, but only the first is on the wire: the second waits for the
        // gateway's answer.
        QCOMPARE(rig.fakes.client()->written(), QByteArray("C_APWadm1n\r"));
        QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadWrite));
        // The panel shows the command's caption, not its key, since the key contains the password.
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data : Admin password"));

        // The gateway accepts the first: the second goes out; nothing of either is echoed.
        rig.fakes.client()->deliver("OK\r");
        // The timer is manual, so the test fires it itself after delivering the reply to let the
        // queue move on.
        ManualTimer::of(rig.core.ucProgress.timer(3)).fire();
        // written() accumulates, so the exact match also shows that the first command was not sent
        // twice.
        QCOMPARE(rig.fakes.client()->written(), QByteArray("C_APWadm1n\rC_UPW00062,us3r\r"));
        QVERIFY(!rig.core.debug.plainText().contains(QStringLiteral("adm1n")));
        QVERIFY(!rig.core.debug.plainText().contains(QStringLiteral("us3r")));
    }

    // The window: password boxes hide what is typed; an ordinary user can change only the user
    // password and sends the rights already held.
    void window()
    {
        Rig rig;
        // Set before the window is built, because its boxes are checked straight after
        // construction with no separate load call.
        GatewayData.FeatureMask = QStringLiteral("62");
        FrmPsw w(rig.core);
        QCOMPARE(w.windowTitle(), QStringLiteral(" Passwords setting"));
        QCOMPARE(w.adminBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(w.userBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(w.userBox()->maxLength(), 8);
        QVERIFY(!w.adminBox()->isEnabled());
        QVERIFY(!w.rightsFrame()->isEnabled());
        // Mask 62 ends at right 3 (32); right 4 would need 64. Boxes 3 and 4 therefore check both
        // sides of the boundary.
        QVERIFY(w.rightBox(3)->isChecked());
        QVERIFY(!w.rightBox(4)->isChecked());
        QCOMPARE(w.rightBox(8)->text(), QStringLiteral("System setting"));
        w.userBox()->setText(QStringLiteral("abcd"));
        // The window has a form of its own, separate from rig.form, and typing reaches it at once,
        // without Save.
        QCOMPARE(w.form().user, QStringLiteral("abcd"));
    }
};

// Supplies main() with the application object that FrmPsw needs as a widget. The moc include
// follows because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
