/*
 * Takes the lock file of a home folder for this process and turns the outcome into start-up's go
 * or stop. claimHomeFolder() calls take(), which makes its attempt through QLockFile and records
 * the result in state_; only InUse brings up the box and stops the console. The lock lasts as long
 * as the HomeLock object, so the caller has to keep that object for the whole run.
 */
#include "model/homelock.h"

#include <QLoggingCategory>

namespace halvane {

namespace {

Q_LOGGING_CATEGORY(lcHome, "halvane.home", QtWarningMsg)

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString HomeLock::fileName()
{
    return QStringLiteral("halvane.lock");
}

HomeLock::HomeLock(const QString &homeFolder)
    : folder_(homeFolder), file_(homeFolder + QLatin1Char('/') + fileName())
{
    // Only the process check decides that a lock is left over: the age of a lock says nothing
    // about a console that runs for weeks.
    file_.setStaleLockTime(0);
}

QString HomeLock::lockFilePath() const
{
    return file_.fileName();
}

HomeLock::State HomeLock::take()
{
    // QLockFile refuses a second lock through the same object, so without this return a repeated
    // call would report the console's own lock as another's.
    if (state_ == State::Held)
        return state_;
    // A timeout of 0 means one attempt without waiting; after InUse or NotTaken a later call tries
    // again.
    if (file_.tryLock(0)) {
        state_ = State::Held;
        return state_;
    }
    switch (file_.error()) {
    case QLockFile::LockFailedError:
        state_ = State::InUse;
        break;
    case QLockFile::NoError:
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        qCWarning(lcHome) << "home folder not locked, lock error" << int(file_.error());
        state_ = State::NotTaken;
        break;
    }
    return state_;
}

Prompt::Message homeInUseMessage(const QString &homeFolder)
{
    Prompt::Message m;
    m.text = QStringLiteral("Another console is already using the home folder:") + kCrLf + homeFolder + kCrLf + kCrLf +
             QStringLiteral("Only one console can use a home folder at a time. This console closes now; the one "
                            "already running goes on.");
    m.title = QStringLiteral("Home folder");
    m.icon = Prompt::Icon::Warning;
    m.buttons = Prompt::OkOnly;
    m.defaultButton = Prompt::Ok;
    return m;
}

bool claimHomeFolder(HomeLock &lock, Prompt &prompt)
{
    if (lock.take() != HomeLock::State::InUse)
        return true;
    prompt.message(homeInUseMessage(lock.folder()));
    return false;
}

} // namespace halvane
