// The console's loadable modules (the audio output, the console's windows): shared libraries
// looked for by name in a list of folders, the first that loads and exports the asked entry point
// kept loaded for the rest of the session.
#pragma once

#include <QtGlobal>
#include <QString>
#include <QStringList>

namespace halvane {

// Where the console looks for its modules: beside the executable, their install location (the
// build sets it from the install layout, relative to the executable's folder) and the build tree's
// lib/halvane, as seen from the program at its top and from the tests and benchmarks one folder
// down.
QStringList moduleFolders();

// The entry point `symbol` of the module `name` (a library name without prefix or suffix, as
// QLibrary takes it) from the first folder holding one that loads and exports it; the library stays
// loaded, and `file`, if given, receives its path. Null when none does: `failures`, if given, then
// receives the loader's reason for each try.
QFunctionPointer loadModuleEntry(const QStringList &folders, const QString &name, const char *symbol,
                                 QStringList *failures = nullptr, QString *file = nullptr);

} // namespace halvane
