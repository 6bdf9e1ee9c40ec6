/*
 * Turns a toolbar key into page switches, gateway reads and window requests. The click handler
 * lower-cases the key, deals with the connection key first, then shows the page the key maps to
 * and decides from the link state and the data already held whether that page is refilled or read
 * anew. Keys without a page go on to the monitor, statistics and exit tests, and an unknown key
 * does nothing.
 */
#include "mainwindow/toolbaractions.h"

#include "link/consolecore.h"
#include "link/queues.h"
#include "model/gatewaydata.h"

namespace halvane {

namespace {

// A page read of the toolbar: 500 ms per item, first attempt counter 2. The caller has checked
// the link.
void pageRead(ConsoleCore &core, const QVector<QueueEntry> &items)
{
    startMainRead(core, items, 500, 2, false);
}

} // namespace

int pageOfKey(const QString &key)
{
    const QString k = key.toLower();
    if (k == u"main")
        return PagePorts;
    if (k == u"isdn")
        return PageIsdn;
    if (k == u"system")
        return PageSystem;
    if (k == u"call")
        return PageCalls;
    if (k == u"groups")
        return PageGroups;
    if (k == u"dbg")
        return PageDebug;
    if (k == u"hst")
        return PageHandset;
    if (k == u"tsl")
        return PageRouting;
    return -1;
}

bool opensWindow(const QString &key)
{
    const QString k = key.toLower();
    return k == u"connect" || k == u"sim" || k == u"stc" || k == u"exit";
}

QString toolTipForCaption(const QString &key, const QString &caption)
{
    // Unlike the functions above, this one compares key as it is given, so it has to arrive in
    // lower case.
    if (key != u"connect")
        return {};
    if (caption == u"Connect")
        return QStringLiteral("connect to gateway");
    if (caption == u"Disconnect")
        return QStringLiteral("disconnect from the gateway");
    if (caption == u"Stop server")
        return QStringLiteral("stop waiting for the gateway to connect");
    return {};
}

void ucToolBar_BtnClick(ConsoleCore &core, ToolbarHost &host, const QString &sKey)
{
    const QString key = sKey.toLower();
    const bool connected = core.objSpool.isConnected();

    if (key == u"connect") {
        // Handled before the page lookup, so the page on show stays where it is.
        core.connection().ConnectChange(QString(), true);
        return;
    }

    const int page = pageOfKey(key);
    if (page >= 0)
        host.ShowMenuFrame(page);

    // The page has already been switched here, so a return for lack of a link only leaves out the
    // read.
    switch (page) {
    case PageIsdn:
        if (!connected)
            return;
        // A filled Reserved7 counts as "settings already held" and saves the read.
        if (!GatewayData.IsdnSetting.Reserved7.isEmpty())
            core.mainView().ShowIsdnSetting();
        else
            pageRead(core, {{QStringLiteral("R_ISD"), QStringLiteral("ISDN"), {}}});
        return;
    case PageSystem:
        if (!connected)
            return;
        // The version text decides for the clock as well: while it is empty, both are read in one
        // run.
        if (!host.systemVersionText().isEmpty())
            core.mainView().InitTime();
        else
            pageRead(core, {{QStringLiteral("R_CLK"), QStringLiteral("System time"), {}},
                            {QStringLiteral("R_SYS"), QStringLiteral("System Version"), {}}});
        return;
    case PageCalls:
        // The link is not tested: a known GatewayESN is enough to load the report.
        if (!GatewayData.GatewayESN.isEmpty())
            host.loadCallsReport();
        return;
    case PageRouting:
        // The tab counts from 1 and the refresh from 0, so tab 3 is passed as 2. Without a link
        // the held values are shown, even if they are empty.
        if (connected && GatewayData.prt(1, 1).Enabled.isEmpty())
            host.cmdTslGetData_Click(host.tslTabIndex() - 1);
        else
            core.mainView().ShowTslSettings();
        return;
    case PagePorts:
    case PageGroups:
    case PageDebug:
    case PageHandset:
        return;
    default:
        break;
    }

    if (key == u"sim") {
        // The flag is set along with the read, so pressing the key again while it is on shows the
        // window without a second read.
        if (connected && !core.monitor().g_MON()) {
            core.monitor().setG_MON(true);
            pageRead(core, {{QStringLiteral("R_SYS"), QStringLiteral("System status"), {}},
                            {QStringLiteral("R_ILS"), QStringLiteral("ISDN Statistic"), {}},
                            {QStringLiteral("R_MON"), QStringLiteral("Gateway status"), {}}});
        }
        host.showMonitorWindow();
    } else if (key == u"stc") {
        host.showStatisticsWindow();
    } else if (key == u"exit") {
        host.closeMainWindow();
    }
}

} // namespace halvane
