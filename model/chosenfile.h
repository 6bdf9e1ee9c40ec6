// The file an operator chose in a save dialog, before anything is written to it: a name held by
// anything but a regular file, or a file the console itself holds, is refused, and an existing
// file is replaced only when the operator says so.
//
//     const std::optional<QString> path = chooseFileToWrite(d, QStringLiteral("export"));
//     if (!path)
//         return;
//     writeFileAtomically(*path, bytes, &error);
#pragma once

#include "model/prompt.h"

#include <QString>
#include <optional>

namespace halvane {

// Whether the chosen file may be written. A folder, a device, a FIFO or a socket under that name
// (a symbolic link is followed), and a file the console holds (its open call-record database with
// its "-wal" and "-shm", its settings files: model/heldfiles.h), is refused with one box, under
// title, naming the path and why; nothing is asked and nothing is deleted. An existing regular
// file may be replaced only when the operator answers Yes to "<path>  already exists." / "Do you
// want to replace it?" (no title, No by default). A name nothing holds may be written.
bool mayWriteChosenFile(const QString &path, const QString &title);

// The save dialog d, then mayWriteChosenFile on the file chosen: the file to write, or nullopt when
// the dialog was cancelled, gave no name or the name was refused (after its box).
std::optional<QString> chooseFileToWrite(const Prompt::FileDialog &d, const QString &title);

} // namespace halvane
