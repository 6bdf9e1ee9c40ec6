/*
 * Runs the checks between choosing a file name and writing to it: first whether the path can be
 * replaced at all, then whether an existing file may be.
 */
#include "model/chosenfile.h"

#include "model/privatefile.h"
#include "model/prompt.h"

#include <QFileInfo>

namespace halvane {

bool mayWriteChosenFile(const QString &path, const QString &title)
{
    QString why;
    if (!isReplaceable(path, &why)) {
        prompts().message({QStringLiteral("Can't write to the file:\r\n") + path + QStringLiteral("\r\n") + why, title,
                           Prompt::Icon::Warning, Prompt::OkOnly, Prompt::Ok});
        return false;
    }
    if (!QFileInfo::exists(path))
        return true;
    // Anything but an explicit Yes counts as a refusal.
    return prompts().message({path + QStringLiteral("  already exists.\r\nDo you want to replace it?"), QString(),
                              Prompt::Icon::Warning, Prompt::YesNo, Prompt::No})
           == Prompt::Yes;
}

std::optional<QString> chooseFileToWrite(const Prompt::FileDialog &d, const QString &title)
{
    std::optional<QString> path = prompts().saveFile(d);
    // The order matters: path is dereferenced only once it is known to hold a value, and a
    // cancelled dialog or empty name raises no further box.
    if (!path || path->isEmpty() || !mayWriteChosenFile(*path, title))
        return std::nullopt;
    return path;
}

} // namespace halvane
