// One console per home folder. Two consoles on one home folder would download into the same
// database and each save its settings and port groups over the other's, so the console takes the
// lock file "halvane.lock" in its home folder at start, before any other file there is read or
// written, and holds it until it ends. A second console on the same folder finds the lock, shows
// one box naming the folder and ends without touching anything there.
//
//     HomeLock lock(home::folder());
//     if (!claimHomeFolder(lock, prompt))
//         return 1; // another console uses the folder
//
// The lock file names the process holding it (QLockFile): a lock left by a console that is gone
// (killed, crashed, the machine restarted) is taken over. A lock is never taken over for its age:
// a console runs for weeks. A folder that cannot take the lock file (it cannot take any file)
// leaves the console running without the lock; the home folder warning then tells the operator.
#pragma once

#include "model/prompt.h"

#include <QLockFile>
#include <QString>

namespace halvane {

class HomeLock {
public:
    enum class State {
        Free,     // not tried yet
        Held,     // this console holds the home folder
        InUse,    // a console that is still running holds it
        NotTaken, // no lock file could be made in the folder (the system refused the file)
    };

    // The lock file's name in the home folder.
    static QString fileName();

    // Nothing is made until take().
    explicit HomeLock(const QString &homeFolder);
    // Releases the lock (the lock file goes) when it is held.
    ~HomeLock() = default;
    HomeLock(const HomeLock &) = delete;
    HomeLock &operator=(const HomeLock &) = delete;

    // Tries once, at once: Held when the lock file was made (over one left by a process that is
    // gone), InUse when a running console holds it, NotTaken when the file cannot be made.
    State take();
    State state() const { return state_; }

    const QString &folder() const { return folder_; }
    QString lockFilePath() const;

private:
    QString folder_;
    QLockFile file_;
    State state_ = State::Free;
};

// The box a second console on the same home folder shows before it ends.
Prompt::Message homeInUseMessage(const QString &homeFolder);

// Start-up's first step: takes the lock. When another console holds it, shows homeInUseMessage
// through `prompt` and returns false: the console ends at once, without reading or writing
// anything in the folder. True when this console holds the folder, and also when no lock could
// be made there (start-up goes on as before the lock, and the home folder warning follows).
bool claimHomeFolder(HomeLock &lock, Prompt &prompt);

} // namespace halvane
