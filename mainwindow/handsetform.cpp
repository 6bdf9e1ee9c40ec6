/*
 * Turns clicks on the handset page into gateway commands and keeps two flags, dialEnabled_ and
 * stopEnabled_, for what the operator may press next. Logon, logout and stop also ask
 * writeRunActive at the moment of the call, so the progress display's changes are passed on as
 * changed(). A dial is sent directly and also entered in WriteCmds, where the write run started
 * after it finds the item to judge.
 */
#include "mainwindow/handsetform.h"

#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "model/prompt.h"
#include "model/systemcommands.h"

namespace halvane {

namespace {

const QString kConnectPanel = QStringLiteral("connect");

} // namespace

HandsetForm::HandsetForm(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core)
{
    // The run's start and end change what may be pressed.
    connect(&core_.ucProgress, &StatusProgress::changed, this, &HandsetForm::changed);
    // Without a Connection the form still works, but no answer signal reaches onDialAnswered.
    if (Connection *c = Connection::of(core_))
        connect(c, &Connection::handsetDialAnswered, this, &HandsetForm::onDialAnswered);
}

// The lists run in parallel: the key at a position belongs to the name at that position. The
// selection restarts at the first port, or at -1 when there is none.
void HandsetForm::setPorts(const QStringList &names, const QStringList &keys)
{
    names_ = names;
    keys_ = keys;
    portIndex_ = names.isEmpty() ? -1 : 0;
    emit changed();
}

void HandsetForm::setPortIndex(int index)
{
    // -1 is accepted and means no port; with 32 names the range is -1 to 31.
    if (index < -1 || index >= names_.size() || index == portIndex_)
        return;
    portIndex_ = index;
    emit changed();
}

void HandsetForm::setNumber(const QString &text)
{
    // Cut before comparing, so a 17th character added at the end changes nothing and emits
    // nothing.
    const QString capped = text.left(16);
    if (number_ == capped)
        return;
    number_ = capped;
    emit changed();
}

bool HandsetForm::logonEnabled() const
{
    return !writeRunActive(core_);
}

bool HandsetForm::logoutEnabled() const
{
    return !writeRunActive(core_);
}

bool HandsetForm::stopEnabled() const
{
    // After a dial the flag is already set, yet this stays false until the write run ends.
    return stopEnabled_ && !writeRunActive(core_);
}

void HandsetForm::onDialAnswered()
{
    stopEnabled_ = true;
    emit changed();
}

void HandsetForm::cmdHSTLogon_Click()
{
    if (!logonEnabled())
        return;
    if (!core_.objSpool.isConnected()) {
        showNotConnected();
        return;
    }
    WriteOK = kFalse;
    WriteFailed = kFalse;
    WriteCmds.Mode = 0;
    core_.objSpool.SendCommand(QStringLiteral("C_TST1"), false);
    core_.ucProgress.StartProgress(QStringLiteral("logon"));
    dialEnabled_ = true;
    stopEnabled_ = false;
    emit changed();
}

void HandsetForm::cmdHSTLogout_Click()
{
    if (!logoutEnabled())
        return;
    // No link check: while the link is down the lines are dropped.
    core_.objSpool.SendCommand(QStringLiteral("C_HST0"), false);
    core_.objSpool.SendCommand(QStringLiteral("C_TST0"), false);
}

void HandsetForm::cmdHSTStart_Click()
{
    if (!core_.objSpool.isConnected()) {
        showNotConnected();
        return;
    }
    // No selection, or a key list shorter than the names, gives an empty key, which goes to
    // buildHandsetDial like any other.
    const QString key = portIndex_ >= 0 && portIndex_ < keys_.size() ? keys_.at(portIndex_) : QString();
    const BuiltCommand dial = buildHandsetDial({key, number_});
    if (!dial.ok()) {
        prompts().message({dial.message, dial.title, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        return;
    }

    dialEnabled_ = false;
    stopEnabled_ = true;
    // The queue is replaced by this one line, with Index on it.
    WriteCmds.clear();
    WriteCmds.append(dial.line, dial.line);
    WriteCmds.Index = 0;
    // An answer left over from an earlier write must not pass for this dial's.
    WriteOK = kFalse;
    WriteFailed = kFalse;
    core_.recordWriteOwner();
    core_.objSpool.SendCommand(dial.line, false);
    WriteCmds.Mode = 0;
    core_.ucProgress.StartProgress(QStringLiteral("write"), 1, 7, kDialWaitMs);
    core_.ucProgress.setPanelText(QStringLiteral("Dialing to:") + number_, kConnectPanel);
    emit changed();
}

void HandsetForm::cmdHSTStop_Click()
{
    if (!stopEnabled())
        return;
    WriteCmds.Mode = 0;
    core_.objSpool.SendCommand(QStringLiteral("C_HST0"), false);
    core_.ucProgress.EndProgress(3);
    // Starts only after EndProgress has closed the run shown before it.
    core_.ucProgress.StartProgress(QStringLiteral("connected"));
    dialEnabled_ = true;
    stopEnabled_ = false;
    emit changed();
}

} // namespace halvane
