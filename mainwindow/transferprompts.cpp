/*
 * Puts the boxes and the file choice that transfers share on top of prompts(). mayStart tests the
 * link first and the running write second, so a refusal shows one box, not two.
 */
#include "mainwindow/transferprompts.h"

#include "link/consolecore.h"
#include "link/queues.h"
#include "model/prompt.h"

#include <optional>

namespace halvane::transferprompts {

void info(const QString &text, const QString &title)
{
    prompts().message({text, title, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

void noData()
{
    info(QStringLiteral("No data to write!."), QStringLiteral("no data"));
}

bool mayStart(ConsoleCore &core)
{
    if (!core.objSpool.isConnected()) {
        showNotConnected();
        return false;
    }
    return !refusedWhileBusy(core);
}

bool refusedWhileBusy(ConsoleCore &core)
{
    if (!writeRunActive(core))
        return false;
    info(QStringLiteral("The gateway is still busy with another transfer; wait until it ends."));
    return true;
}

bool chooseFile(QString &path, const QString &title, const QString &filter, bool save)
{
    Prompt::FileDialog d;
    d.title = title;
    // The path passed in preselects the file. A cancelled dialog returns no value, and path then
    // keeps its old content.
    d.fileName = path;
    d.filter = filter;
    const std::optional<QString> chosen = save ? prompts().saveFile(d) : prompts().openFile(d);
    if (!chosen)
        return false;
    path = *chosen;
    return true;
}

} // namespace halvane::transferprompts
