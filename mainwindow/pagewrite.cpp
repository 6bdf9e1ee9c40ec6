#include "mainwindow/pagewrite.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "model/prompt.h"
#include "model/simcommand.h"

namespace halvane::pagewrite {

bool runActive(ConsoleCore &core)
{
    return core.ucProgress.timer(3).isActive();
}

void showBuilderMessage(const QString &text)
{
    if (text.isEmpty())
        return;
    prompts().message({text, writeBuilderTitle(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

void showNoPorts()
{
    prompts().message({QStringLiteral("There is no ports in this group!!"), QStringLiteral("info"),
                       Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

void showSelectPortFirst()
{
    prompts().message({QStringLiteral("Please select first the port in the ports list."), QString(),
                       Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

void start(ConsoleCore &core, const CmdList &queue)
{
    QVector<QueueEntry> items;
    const int n = int(qMin<qsizetype>(queue.Count, queue.Items.size()));
    for (int i = 0; i < n; ++i)
        items.push_back({queue.Items.at(i).Key, queue.Items.at(i).Caption, queue.Items.at(i).Respons});
    if (items.isEmpty())
        return;
    WriteErrors.clear();
    startWrite(core, items, QStringLiteral("write"), 3000, QStringLiteral("send data to: ") + items.first().caption);
}

} // namespace halvane::pagewrite
