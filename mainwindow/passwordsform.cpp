/*
 * Turns the boxes of the passwords dialog into gateway commands. Form_Load spreads the granted
 * mask over the rights boxes; cmdOk_Click trims and checks both passwords and queues one command
 * for each filled box, using PermissionText to fold the rights into a mask again. Both directions
 * put box i on bit i + 2, so that layout must be changed in both places together.
 */
#include "mainwindow/passwordsform.h"

#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/transferprompts.h"
#include "model/gatewaydata.h"
#include "model/linktext.h"
#include "model/prompt.h"
#include "model/rights.h"
#include "model/textrules.h"

namespace halvane {

namespace {

void info(const QString &text)
{
    prompts().message({text, QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

} // namespace

PasswordsForm::PasswordsForm(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core) {}

QString PasswordsForm::rightCaption(int i)
{
    return rights::caption(static_cast<rights::Item>(i));
}

void PasswordsForm::Form_Load()
{
    const std::int32_t mask = rights::maskValue(GatewayData.FeatureMask);
    adminEnabled_ = (mask & 1) != 0;
    // Bits 0 and 1 have no box: a mask of 14 (bits 1, 2 and 3) ticks boxes 0 and 1.
    for (int i = 0; i < kRights; ++i)
        rights[std::size_t(i)] = (mask & (std::int32_t(1) << (i + 2))) != 0;
}

QString PasswordsForm::PermissionText(const Rights &r)
{
    // Bit 1 is set whatever the boxes say. Boxes 0 and 2 give 2 + 4 + 16 = 22, "00022"; nine
    // ticked boxes give 2046, so five digits are enough.
    int value = 2;
    for (int i = 0; i < kRights; ++i)
        if (r[std::size_t(i)])
            value += 1 << (i + 2);
    return QString::number(value).rightJustified(5, u'0');
}

bool PasswordsForm::fitsCommand(const QString &password)
{
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        // The user command puts a comma between mask and password, so a comma inside the password
        // would read as one more field.
        if (u == u',' || u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return false;
    }
    return true;
}

bool PasswordsForm::cmdOk_Click()
{
    // A write beside a running transfer would replace its queue half-way.
    if (!transferprompts::mayStart(core_))
        return false;
    const QString a = text::trimBlanks(admin);
    const QString u = text::trimBlanks(user);
    // An empty box leaves that password as it is. The rights travel only with a user password.
    if (a.isEmpty() && u.isEmpty()) {
        info(QStringLiteral("No change"));
        return false;
    }
    if ((!a.isEmpty() && a.size() < 4) || (!u.isEmpty() && u.size() < 4) || a.size() > kMaxLength
        || u.size() > kMaxLength) {
        info(QStringLiteral("The password length must to be up to 4 digits"));
        return false;
    }
    if (!fitsCommand(a) || !fitsCommand(u)) {
        info(QStringLiteral("A password may not hold a comma or a control character."));
        return false;
    }
    // A character the link has no byte for would turn the gateway's password into "?".
    if (refuseUncarried(quotedField(QStringLiteral("Admin")), a) || refuseUncarried(quotedField(QStringLiteral("User")), u))
        return false;

    QVector<QueueEntry> items;
    if (!a.isEmpty())
        items.push_back({QStringLiteral("C_APW") + a, QStringLiteral("Admin password"), QString()});
    if (!u.isEmpty())
        items.push_back({QStringLiteral("C_UPW") + PermissionText(rights) + u',' + u, QStringLiteral("User password"),
                         QString()});
    startWrite(core_, items, QStringLiteral("write"), 3000);
    return true;
}

} // namespace halvane
