// PasswordsForm: the passwords and user-rights dialog (frmPsw, " Passwords setting") without its
// widgets. It shows the rights the gateway granted at login and sends a new Admin password and a
// new user password, with the user's rights mask, through the write queue.
//
//     PasswordsForm form(core);
//     form.Form_Load();                 // rights boxes from GatewayData.FeatureMask
//     form.user = "secret1";
//     form.cmdOk_Click();               // "C_UPW<mask>,secret1" through the write queue
//
// Nothing is stored on the console side, and neither command is ever echoed or forwarded.
#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace halvane {

class ConsoleCore;

class PasswordsForm : public QObject {
    Q_OBJECT
public:
    static constexpr int kRights = 9;
    static constexpr int kMaxLength = 8;
    using Rights = std::array<bool, kRights>;

    explicit PasswordsForm(ConsoleCore &core, QObject *parent = nullptr);

    static QString caption() { return QStringLiteral(" Passwords setting"); }
    static QString heading() { return QStringLiteral("Passwords setting"); }
    static QString frameCaption() { return QStringLiteral("User permesion"); }
    // The caption of chkPer(i) ("SIM / Port" ... "System setting").
    static QString rightCaption(int i);

    // The boxes.
    QString admin;      // txtAdmin
    QString user;       // txtUser
    Rights rights{};    // chkPer(0..8)

    // Whether txtAdmin and the rights frame may be changed (the Admin user is logged in).
    bool adminEnabled() const { return adminEnabled_; }

    // Load: the rights boxes from the mask the gateway granted; an odd mask (the Admin user)
    // enables the Admin password and the rights.
    void Form_Load();
    // Save: checks the boxes and queues the commands; false when nothing was sent.
    bool cmdOk_Click();

    // The mask text: 2 plus the values of the ticked boxes (box i is 2 ^ (i + 2)), five digits.
    static QString PermissionText(const Rights &rights);
    // True for a password that may travel in a command line: no comma, CR, LF or other control
    // character.
    static bool fitsCommand(const QString &password);

private:
    ConsoleCore &core_;
    bool adminEnabled_ = false;
};

} // namespace halvane
