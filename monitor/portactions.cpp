/*
 * Turns the operator's clicks into short text commands for the link, or into signals that ask for
 * another window. openPortMenu fills menu_ for one port, and the menu handlers then act on
 * menu_.port; it stays 0 until a menu has been opened, and they do nothing with 0. Enable states
 * are changed in the model first and sent second. The status refresh and the cell information take
 * the progress bar over, so both end a running statistics batch before they start.
 */
#include "monitor/portactions.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "link/queues.h"
#include "model/gatewaydata.h"
#include "model/prompt.h"
#include "model/textrules.h"
#include "monitor/cellinfo.h"
#include "monitor/lastcalls.h"
#include "monitor/monitormodel.h"
#include "monitor/statistics.h"

namespace halvane {

namespace {

const QString kNoNumber = QStringLiteral("--------");

} // namespace

PortActions::PortActions(ConsoleCore &core, MonitorModel &model, CellInfoPanel &cellInfo, StatisticsPanel &statistics,
                         QObject *parent)
    : QObject(parent), core_(core), model_(model), cellInfo_(cellInfo), statistics_(statistics)
{
}

QString PortActions::portKey(int n)
{
    return PortKeyDigits(n);
}

// The card is (n - 1) / 4 + 1 and the module (n - 1) % 4 + 1. Modules 1 and 2 share the key ending
// in 1, modules 3 and 4 the one ending in 3: port 6 (card 2, module 2) gives "21", port 7 gives
// "23".
QString PortActions::slaveKey(int n)
{
    const int module = (n - 1) % 4 + 1;
    return QString::number((n - 1) / 4 + 1) + (module <= 2 ? QStringLiteral("1") : QStringLiteral("3"));
}

// Tells the operator when the link is down, so callers test it last in their conditions: a click
// that is ignored for another reason then raises no notice.
bool PortActions::linkUp() const
{
    if (core_.objSpool.isConnected())
        return true;
    showNotConnected();
    return false;
}

const PortActions::Menu &PortActions::openPortMenu(int n)
{
    // A port out of range leaves the last opened menu in place and emits nothing.
    if (n < 1 || n > MonitorModel::kPorts)
        return menu_;
    menu_ = Menu{};
    menu_.port = n;
    const PortCell &c = model_.cell(n);
    menu_.enableCaption = c.enabled ? QStringLiteral("Disable Port") : QStringLiteral("Enable Port");
    menu_.getCellEnabled = c.netBcch != u"CDMA";
    menu_.slaveKey = slaveKey(n);
    // The pair starts at its odd port: n = 6 gives first = 5 and the caption "Reset Ports 5,6".
    const int first = n % 2 == 0 ? n - 1 : n;
    menu_.resetCaption = QStringLiteral("Reset Ports ") + QString::number(first) + u',' + QString::number(first + 1);
    for (int i = 0; i < 5; ++i)
        menu_.lastDial[std::size_t(i)] = kNoNumber;
    menu_.lastDial[5] = QStringLiteral("Clear");
    const QStringList numbers = lastcalls::INIT_lastCalls(n);
    // Numbers past the fifth are left out because entry 5 is the "Clear" line; with fewer than
    // five, the placeholders set above remain.
    for (int i = 0; i < numbers.size() && i < 5; ++i)
        menu_.lastDial[std::size_t(i)] = numbers.at(i);
    emit menuChanged();
    return menu_;
}

void PortActions::mnuPortEnable_Click()
{
    if (!actionsEnabled || menu_.port == 0 || !linkUp())
        return;
    bool ticked = false;
    {
        // The inner scope ends the edit before the command goes out; ticked carries the new state
        // past it.
        MonitorModel::CellEdit c(model_, menu_.port);
        c->enabled = !c->enabled;
        ticked = c->enabled;
    }
    core_.objSpool.SendCommand(QStringLiteral("C_STP") + portKey(menu_.port) + u','
                               + (ticked ? QStringLiteral("1") : QStringLiteral("0")));
}

void PortActions::mnuRefreshPort_Click()
{
    if (!actionsEnabled || menu_.port == 0 || !linkUp())
        return;
    core_.objSpool.SendCommand(QStringLiteral("R_STS") + portKey(menu_.port));
}

void PortActions::mnuDTMFDialer_Click()
{
    if (menu_.port == 0)
        return;
    emit dialerRequested(menu_.port);
}

void PortActions::mnuSMS_Click()
{
    if (menu_.port == 0 || !actionsEnabled)
        return;
    emit smsWindowRequested(menu_.port);
}

void PortActions::mnuGetCell_Click()
{
    if (!actionsEnabled || menu_.port == 0 || !menu_.getCellEnabled || !linkUp())
        return;
    // The panel's waits take the bar: a batch that held it ends first.
    statistics_.endIfRunning();
    cellInfo_.open(menu_.port);
}

void PortActions::mnuResetPort_Click()
{
    if (!actionsEnabled || menu_.port == 0 || !linkUp())
        return;
    // The command names the slave key, not the port key, so ports 5 and 6 both send "C_RST21",
    // matching the pair in the caption.
    core_.objSpool.SendCommand(QStringLiteral("C_RST") + menu_.slaveKey);
}

void PortActions::mnuLastDial_Click(int i)
{
    if (i != 5 || menu_.port == 0)
        return;
    try {
        lastcalls::clear(menu_.port);
    } catch (...) {
        logDropped("last dialled numbers", QStringLiteral("PORT"));
    }
    for (int k = 0; k < 5; ++k)
        menu_.lastDial[std::size_t(k)] = kNoNumber;
    emit menuChanged();
}

void PortActions::mnuResetSim_Click(int i)
{
    if (!actionsEnabled || menu_.port == 0 || i < 0 || i > 3 || !linkUp())
        return;
    // The question follows the link check, so no one is asked to confirm a reset while the link is
    // already known to be down.
    const Prompt::Button b = prompts().message({QStringLiteral("Are you sure you want to reset the sim statistics ?"),
                                                QStringLiteral("Reset sim"), Prompt::Icon::Information,
                                                Prompt::YesNo, Prompt::Yes});
    if (b != Prompt::Yes)
        return;
    // i counts from 0 and the command's SIM from 1: port 7 with i = 2 sends "C_STR23,3,".
    core_.objSpool.SendCommand(QStringLiteral("C_STR") + portKey(menu_.port) + u',' + QString::number(i + 1) + u',');
}

void PortActions::mnuReadSim_Click(int i)
{
    if (!actionsEnabled || menu_.port == 0 || i < 0 || i > 3 || !linkUp())
        return;
    core_.objSpool.SendCommand(QStringLiteral("R_STR") + portKey(menu_.port) + u',' + QString::number(i + 1) + u',');
}

// The same toggle and command as mnuPortEnable_Click, but for the port passed in, whichever menu
// was opened last, and without the link notice.
void PortActions::chkSTPEnable_Click(int n)
{
    if (!actionsEnabled || n < 1 || n > MonitorModel::kPorts)
        return;
    bool ticked = false;
    {
        MonitorModel::CellEdit c(model_, n);
        c->enabled = !c->enabled;
        ticked = c->enabled;
    }
    core_.objSpool.SendCommand(QStringLiteral("C_STP") + portKey(n) + u','
                               + (ticked ? QStringLiteral("1") : QStringLiteral("0")));
}

void PortActions::chkSTBEnable_MouseDown(int r)
{
    if (!actionsEnabled || r < 0 || r >= MonitorModel::kChannels)
        return;
    ChannelRow row = model_.channel(r);
    const bool wasTicked = row.enabled;
    row.enabled = !wasTicked;
    model_.setChannel(r, row);
    // Rows count from 0, the command from 1 with two digits: ticking row 4 sends "C_STB05,1". The
    // state sent is the opposite of wasTicked, which is what the model now holds.
    core_.objSpool.SendCommand(QStringLiteral("C_STB") + QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0'))
                               + u',' + (wasTicked ? QStringLiteral("0") : QStringLiteral("1")));
}

void PortActions::cmdIsdnRefresh_Click()
{
    if (!actionsEnabled || !linkUp())
        return;
    core_.objSpool.SendCommand(QStringLiteral("R_ILS"));
}

void PortActions::cmdResetIsdn_Click()
{
    if (!actionsEnabled || !linkUp())
        return;
    // The displayed counters go to "0" before the write is started, without waiting for its
    // outcome.
    MonitorHeader h = model_.header();
    for (QString &s : h.isdn)
        s = QStringLiteral("0");
    model_.setHeader(h);
    startWrite(core_, {{QStringLiteral("C_ILS"), QStringLiteral("Reset ISDN status counter"), {}}});
}

void PortActions::cmdSTSRefresh_Click()
{
    if (!actionsEnabled || !linkUp())
        return;
    try {
        StsCmds.clear();
        StsCmds.Index = 0;
        const QString &flags = GatewayData.PortFlags;
        for (int card = 1; card <= kCards; ++card) {
            for (int module = 1; module <= kModulesPerCard; ++module) {
                // n is the port counted from 1, so its flag is character n - 1: card 2, module 3
                // gives n = 7, character 6 and the command "R_STS23". A port past the end of the
                // flags counts as absent.
                const int n = (card - 1) * 4 + module;
                if (n > flags.size() || text::val(flags.mid(n - 1, 1)) <= 0)
                    continue;
                StsCmds.append(QStringLiteral("R_STS") + QString::number(card) + QString::number(module),
                               QStringLiteral("Get data from port ") + QString::number(n));
            }
        }
        // With no port present, return before the bar or the other panels are touched.
        if (StsCmds.Count == 0)
            return;
        // Cleared before the first command is sent, so an earlier answer does not count for this
        // refresh.
        StsOK = kFalse;

        // The refresh takes the bar: a batch that held it ends, the cell information closes.
        statistics_.endIfRunning();
        cellInfo_.hidePanel();
        CoolProgressBar &bar = core_.monitorBar;
        bar.setText(QStringLiteral("Please wait..."));
        bar.setVisible(true);
        bar.setSkin(3);
        // Only the first command goes out here; the others stay in StsCmds, and the bar is started
        // with the full count.
        core_.objSpool.SendCommand(StsCmds.Items[0].Key);
        bar.StartProgress(2, 300, StsCmds.Count);
    } catch (...) {
        // Ends without a message.
        logDropped("status refresh", QStringLiteral("R_STS"));
    }
}

} // namespace halvane
