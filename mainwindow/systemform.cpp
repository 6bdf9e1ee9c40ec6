/*
 * Keeps the system page's clock, mail ticks and version apart from its widgets and tells listeners
 * of changes through changed(). Values arrive singly through the setters or together from the
 * gateway data through InitTime, and cmdSetTime_Click turns date and time into one clock command
 * for a write run. A mode switch or reset is confirmed by the operator and then goes straight to
 * objSpool. Both paths need the rights flag and hold back while a write run is active.
 */
#include "mainwindow/systemform.h"

#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/transferprompts.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "model/systemcommands.h"

#include <QScopeGuard>

namespace halvane {

namespace {

const QString kInfo = QStringLiteral("info");

void info(const QString &text)
{
    prompts().message({text, kInfo, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

} // namespace

SystemForm::SystemForm(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core)
{
    setDate(QDate::currentDate());
    // A new connection empties the version box, so the page reads clock and version again.
    resetToken_ = onGatewayDataReset([this] { setSystemVersion(QString()); });
    // Progress changes are passed on as the page's own signal, so a listener needs to watch just
    // this object.
    connect(&core_.ucProgress, &StatusProgress::changed, this, &SystemForm::changed);
}

SystemForm::~SystemForm()
{
    // The handler captured this object, so it has to go first; a later reset would otherwise call
    // into a destroyed form.
    removeGatewayDataResetHandler(resetToken_);
}

void SystemForm::setDate(const QDate &date)
{
    // An invalid date is dropped and the previous one stays. A valid one is announced even when it
    // equals the old date.
    if (!date.isValid())
        return;
    date_ = date;
    emit changed();
}

int SystemForm::weekdayIndex() const
{
    // InitTime stores its date without passing through setDate, so validity is tested here too.
    return date_.isValid() ? weekdayIndexOf(date_) : -1;
}

void SystemForm::setHours(const QString &text)
{
    // A listener that writes the same text back on changed() ends here, which stops an endless
    // round of signals.
    if (hours_ == text)
        return;
    hours_ = text;
    emit changed();
}

void SystemForm::setMinutes(const QString &text)
{
    if (minutes_ == text)
        return;
    minutes_ = text;
    emit changed();
}

void SystemForm::setDateFormatIndex(int index)
{
    if (dateFormat_ == index)
        return;
    dateFormat_ = index;
    emit changed();
}

void SystemForm::setSystemVersion(const QString &text)
{
    if (systemVersion_ == text)
        return;
    systemVersion_ = text;
    emit changed();
}

void SystemForm::setMailFlag(int index, bool ticked)
{
    // The range tests stand before the comparison because the array may be read only with a valid
    // index.
    if (index < 0 || index >= int(mailFlags_.size()) || mailFlags_[std::size_t(index)] == ticked)
        return;
    mailFlags_[std::size_t(index)] = ticked;
    emit changed();
}

void SystemForm::InitTime()
{
    const std::optional<ClockFill> fill = clockFill(GatewayData.SysTime, GatewayData.MailFlags);
    // Without a usable clock the page keeps what it shows.
    if (!fill)
        return;
    date_ = fill->date;
    hours_ = fill->hours;
    minutes_ = fill->minutes;
    // The flags are optional in the fill; when absent, the present ticks stay.
    if (fill->mailFlags)
        mailFlags_ = *fill->mailFlags;
    // The members are set directly and announced once, so no listener sees the new date beside the
    // old time.
    emit changed();
}

void SystemForm::cmdSetTime_Click()
{
    if (!rightsEnabled_)
        return;
    // A write beside a running transfer would replace its queue half-way.
    if (!transferprompts::mayStart(core_))
        return;
    const BuiltCommand built = buildClockCommand({date_, hours_, minutes_});
    // Refused input ends here, before the date format is stored.
    if (!built.ok()) {
        info(built.message);
        return;
    }

    const QString format = QString::number(dateFormat_);
    SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));
    settings.save(QStringLiteral("CDRConfig"), QStringLiteral("DateFormat"), format);
    // The value loaded at start-up follows the file, so cdrPageValues gives the new format without
    // another loadSettings.
    CdrDateFormat = format;

    startWrite(core_, {{built.line, QStringLiteral("System Time"), QString()}});
}

void SystemForm::setSystemSettingsEnabled(bool on)
{
    if (rightsEnabled_ == on)
        return;
    rightsEnabled_ = on;
    emit changed();
}

bool SystemForm::conSwitchEnabled(int index) const
{
    if (index < 0 || index > 4 || !rightsEnabled_)
        return false;
    // Index 3 merely asks for the passwords window and sends nothing itself, so it stays usable
    // during a write run; 0 to 2 and 4 send lines and must wait.
    return index == 3 || !writeRunActive(core_);
}

QString SystemForm::connectionKind() const
{
    // A live connection knows its own mode; ConnMode answers when there is none.
    if (const Connection *c = Connection::of(core_))
        return c->sConnMode();
    return ConnMode;
}

void SystemForm::cmdConSwitch_Click(int index)
{
    // The question box runs the event loop, so a second click can arrive while it is open; asking_
    // turns that click away.
    if (asking_ || !conSwitchEnabled(index))
        return;
    const bool linkUp = core_.objSpool.isConnected();

    if (index == 3) {
        if (!linkUp) {
            showNotConnected();
            return;
        }
        emit passwordsRequested();
        return;
    }

    Prompt::Message question;
    if (index == 4) {
        if (!linkUp) {
            showNotConnected();
            return;
        }
        question = {QStringLiteral("Are you sure you want to Reset the Gateway?"), QStringLiteral("Reset system"),
                    Prompt::Icon::Warning, Prompt::YesNo, Prompt::NoButton};
    } else {
        // Indexes 0 to 2 arrive here. The link is tested first, so connection() is not consulted
        // when the link is down.
        if (!linkUp || !core_.connection().connectionOpen()) {
            showNotConnected();
            return;
        }
        if (conSwitchMode(index) == connectionKind()) {
            info(QStringLiteral("no change in connection mode!!"));
            return;
        }
        question = {QStringLiteral("Warning: if you change the connection mode your connection to the gateway will "
                                   "lose..!!\r\nAre you sure that you want to continue?"),
                    QStringLiteral("Warning"), Prompt::Icon::Warning, Prompt::YesNo, Prompt::NoButton};
    }

    Prompt::Button answer = Prompt::No;
    {
        asking_ = true;
        // The guard clears asking_ when the block ends, even by an exception; otherwise the
        // buttons would stay dead.
        const auto closed = qScopeGuard([this] { asking_ = false; });
        answer = prompts().message(question);
    }
    // The box spun the event loop: a write run that started meanwhile keeps the line back.
    if (answer != Prompt::Yes || writeRunActive(core_))
        return;
    // A reset is one line, a mode switch the lines of conSwitchLines, sent in list order.
    const QStringList lines = index == 4 ? QStringList{QStringLiteral("C_RSM")} : conSwitchLines(index);
    for (const QString &line : lines)
        core_.objSpool.SendCommand(line, false);
}

} // namespace halvane
