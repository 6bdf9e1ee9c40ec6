// A folder's state as a list of lines, to show that something left a folder exactly as it was:
// one line per entry below it (hidden ones too, symbolic links not followed), and one for the
// folder itself, each with its type, size and modification time to the nanosecond. A folder's own
// time changes when an entry is made or removed in it, so a file made and removed again shows too.
//
//     const QStringList before = folderListing(home.path());
//     runTheSecondConsole();
//     QCOMPARE(folderListing(home.path()), before);
#pragma once

#include <QString>
#include <QStringList>

namespace halvane::test {

// "<path below the folder, "." for the folder> <type letter> <size> <mtime s>.<ns>", sorted.
QStringList folderListing(const QString &folder);

} // namespace halvane::test
