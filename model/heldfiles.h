// The files the console holds while it runs, so that no save or export replaces one of them: an
// SQLite database it has open (with the "-wal" and "-shm" files SQLite keeps beside it) and the
// settings files of its home folder (Setting.xml, Data.xml, History.xml). Replacing a database
// the console has open leaves the console writing into a file that is no longer there: every
// record stored afterwards is lost.
//
//     holdDatabase(path);              // the connection is open
//     ...
//     releaseDatabase(path);           // the connection is closed
//
//     if (consoleHoldsFile(chosen)) ...refuse
//
// Paths are compared with symbolic links followed (the file a write would replace) and the
// folder's canonical path; a database opened twice is held until both have released it.
#pragma once

#include <QString>

namespace halvane {

// The database at path and its "-wal" and "-shm" are held (once more).
void holdDatabase(const QString &path);
// One hold of holdDatabase(path) ends.
void releaseDatabase(const QString &path);

// Whether a write to path would replace a file the console holds (see above).
bool consoleHoldsFile(const QString &path);

} // namespace halvane
