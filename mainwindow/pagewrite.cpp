/*
 * Gives the settings pages their common front end for reading or writing a node of the ports tree.
 * A page's write asks portToWrite for a key, builds its commands from that key and passes them to
 * start, which loads the write queue; readSelectedPort does a Refresh in one call. The connection,
 * the trees and the commands come from the caller, and an empty key tells the caller to stop.
 */
#include "mainwindow/pagewrite.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/grouptrees.h"
#include "model/portnumbers.h"
#include "model/prompt.h"
#include "model/simcommand.h"

namespace halvane::pagewrite {

bool runActive(ConsoleCore &core)
{
    return writeRunActive(core);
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

void readSelectedPort(ConsoleCore &core, GroupTrees &trees)
{
    if (!core.objSpool.isConnected()) {
        showNotConnected();
        return;
    }
    const QString key = trees.tree(0).selectedKey();
    if (key.isEmpty()) {
        showSelectPortFirst();
        return;
    }
    startMainRead(core, {QueueEntry{QStringLiteral("R_") + key, getTextPort(key), QString()}}, 1000, 2, true);
}

QString portToWrite(ConsoleCore &core, GroupTrees &trees)
{
    if (!core.objSpool.isConnected()) {
        showNotConnected();
        return QString();
    }
    if (runActive(core))
        return QString();
    // The values written are the pane's: they go only to the node it shows, the one highlighted.
    if (!trees.paneShowsSelection())
        return QString();
    return trees.tree(0).selectedKey();
}

void start(ConsoleCore &core, const CmdList &queue)
{
    QVector<QueueEntry> items;
    // Count and the length of Items are separate numbers, so the smaller one bounds the loop: a
    // Count of 5 over 3 items queues 3 entries instead of reading past the end.
    const int n = int(qMin<qsizetype>(queue.Count, queue.Items.size()));
    for (int i = 0; i < n; ++i)
        items.push_back({queue.Items.at(i).Key, queue.Items.at(i).Caption, queue.Items.at(i).Respons});
    if (items.isEmpty())
        return;
    // Emptied only after the check above, so a call with nothing to send keeps the errors of the
    // write before it.
    WriteErrors.clear();
    startWrite(core, items, QStringLiteral("write"), 3000, QStringLiteral("send data to: ") + items.first().caption);
}

} // namespace halvane::pagewrite
