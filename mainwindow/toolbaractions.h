// What the toolbar's keys do on the main window: switch the page and start the page's opening
// read, connect or disconnect, show the monitor, close the window. Kept apart from the widgets so
// the rules run and test without a window: the window implements ToolbarHost and calls
// ucToolBar_BtnClick from its toolbar's click.
#pragma once

#include "link/hosts.h"

#include <QString>

namespace halvane {

class ConsoleCore;

// Page indexes of framMenu.
enum MainPage : int {
    PagePorts = 0,   // "main": ports, SIMs and groups
    PageIsdn = 1,    // "isdn"
    PageSystem = 2,  // "system"
    PageCalls = 3,   // "call"
    PageGroups = 4,  // "groups"
    PageDebug = 5,   // "dbg"
    PageHandset = 6, // "hst"
    PageRouting = 7, // "tsl"
    PageCount = 8
};

// The page a toolbar key shows (compared in lower case), or -1 for a key that shows no page.
int pageOfKey(const QString &key);

// Whether a toolbar key opens a window ("connect" the connection dialog, "sim" the monitor, "stc"
// the statistics, "exit" the exit question). The window runs such a key after the click that
// pressed it has returned, so a modal window never holds up the click (or an assistive tool that
// pressed the button).
bool opensWindow(const QString &key);

// The tooltip (read as the description by assistive technology) of the button of key while it
// shows caption: the connection key says what it does now ("Connect", "Disconnect", "Stop
// server"); an empty text leaves the tooltip as it is.
QString toolTipForCaption(const QString &key, const QString &caption);

// The parts of the main window the toolbar's keys reach beyond the link and the seams of the core.
class ToolbarHost {
public:
    virtual ~ToolbarHost() = default;
    // ShowMenuFrame: page n shown, the other seven hidden.
    virtual void ShowMenuFrame(int n) = 0;
    // TxtSystemVer of the system page (empty: the page reads clock and version again).
    virtual QString systemVersionText() const { return {}; }
    // The selected tab of the routing page, counted from 1.
    virtual int tslTabIndex() const { return 1; }
    // The routing page's refresh of tab index + 1 (cmdTslGetData_Click).
    virtual void cmdTslGetData_Click(int index) {}
    // The calls report filled from the gateway's database, when it was not loaded yet.
    virtual void loadCallsReport() {}
    // The monitor window shown (not modal).
    virtual void showMonitorWindow() {}
    // The statistics window shown (not modal).
    virtual void showStatisticsWindow() {}
    // The main window closed, which asks the exit question.
    virtual void closeMainWindow() {}
};

// The handler of the toolbar's BtnClick: does what the key means (letter case ignored).
void ucToolBar_BtnClick(ConsoleCore &core, ToolbarHost &host, const QString &sKey);

} // namespace halvane
