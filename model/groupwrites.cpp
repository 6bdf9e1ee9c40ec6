/*
 * Turns one set of page values into queued commands for the members of a port group. Each routine
 * recognises its kind of node key, rewrites key to the group's member folder, reads that folder's
 * children and queues what the command builder accepts. Port writes address the member modules
 * themselves; SIM writes go one level deeper, to the SIMs below each module.
 */
#include "model/groupwrites.h"

#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/portnumbers.h"

namespace halvane {

void QueueGroupPortWrites(QString &key, const QString &text2, const PortPageValues &values, CmdList &queue)
{
    if (!key.contains(u"GRP") && !key.contains(u"MDD") && !key.contains(u"PRT"))
        return;
    key = QStringLiteral("PRT") + key.mid(3, 2);
    queue.clear();
    const QStringList members = GetChildKeys(key);
    queue.Tag = text2.mid(7);
    for (const QString &member : members) {
        if (member.isEmpty())
            break;
        // The last two characters are card and module: "MOD31" gives "MDD31".
        const QString portKey = QStringLiteral("MDD") + member.right(2);
        const PortCommandResult r = WriteMod(portKey, values, false, false);
        if (r.ok())
            queue.append(r.command, getTextPort(portKey));
    }
}

void QueueGroupSimWrites(QString &key, const SimPageValues &values, CmdList &queue)
{
    if (!key.contains(u"SMM"))
        return;
    // Read before key is overwritten: "SMM072" gives slot "2", then key becomes "PRT07".
    const QString slot = key.mid(5, 1);
    key = QStringLiteral("PRT") + key.mid(3, 2);
    const QStringList modules = GetChildKeys(key);
    queue.clear();
    for (const QString &module : modules) {
        if (!module.contains(u"MOD"))
            break;
        if (GetModuleType(module) != u"GSM")
            continue; // only GSM modules hold SIMs
        for (const QString &sim : GetChildKeys(module)) {
            if (!sim.contains(u"SIM"))
                break;
            if (sim.mid(5, 1) != slot)
                continue;
            SimPageValues page = values; // the builder fills empty time boxes in its copy
            const SimCommandResult r = BuildSimCommand(sim, page, true, false);
            // A successful result whose command is just "OK" is not queued.
            if (r.ok() && r.command != u"OK")
                queue.append(r.command, getTextPort(sim));
        }
    }
}

} // namespace halvane
