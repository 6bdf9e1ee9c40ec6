// What the operator does from the monitor window: the port menu of each cell (enable or disable
// the port, refresh it, open the dialler or the cell information, reset its slave controller,
// the last five dialled numbers, reset or read one SIM's statistics, open its SMS window), the
// enable boxes of the cells and of the B-channel rows, the ISDN line counters, and the status
// refresh of every present port.
//
// Every command goes out through the link's SendCommand (dropped there while the link is down).
// The actions marked "link" in the window's rules first check the link and say so when it is down.
// While the login's rights do not include the monitor, nothing here sends anything.
#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace halvane {

class CellInfoPanel;
class ConsoleCore;
class MonitorModel;
class StatisticsPanel;

class PortActions : public QObject {
    Q_OBJECT
public:
    // The port menu (mnuSims) as it was last opened.
    struct Menu {
        int port = 0;                  // the menu's tag
        QString enableCaption;         // mnuPortEnable: "Disable Port" / "Enable Port"
        bool getCellEnabled = true;    // mnuGetCell: not for a CDMA cell
        QString resetCaption;          // mnuResetPort: "Reset Ports " and the pair
        QString slaveKey;              // mnuResetPort's tag
        std::array<QString, 6> lastDial; // mnuLastDial(0..4): numbers or "--------"; (5) "Clear"
    };

    PortActions(ConsoleCore &core, MonitorModel &model, CellInfoPanel &cellInfo, StatisticsPanel &statistics,
                QObject *parent = nullptr);

    // The port key ("11" to "84") and the slave key ("11", "13", ... "83") of port n.
    static QString portKey(int n);
    static QString slaveKey(int n);

    // A click on the menu button of cell n: the menu filled for port n (INIT_lastCalls runs).
    const Menu &openPortMenu(int n);
    const Menu &menu() const { return menu_; }

    void mnuPortEnable_Click();
    void mnuRefreshPort_Click();
    void mnuDTMFDialer_Click();
    // "SMS...": the SMS window of the menu's port.
    void mnuSMS_Click();
    void mnuGetCell_Click();
    void mnuResetPort_Click();
    // mnuLastDial(i): 0 to 4 do nothing; 5 ("Clear") deletes the port's numbers.
    void mnuLastDial_Click(int i);
    // mnuResetSim(i) / mnuReadSim(i): SIM i + 1.
    void mnuResetSim_Click(int i);
    void mnuReadSim_Click(int i);

    // The cell's enable box clicked: it toggles, and "C_STP" asks the gateway for that state.
    void chkSTPEnable_Click(int n);
    // The enable box of B-channel row r pressed: it toggles, and "C_STB" asks for that state.
    void chkSTBEnable_MouseDown(int r);

    // The ISDN counters: "Refresh" reads them, "Reset" zeroes them through the write queue.
    void cmdIsdnRefresh_Click();
    void cmdResetIsdn_Click();

    // "Refresh": every present port asked for its status through the status queue.
    void cmdSTSRefresh_Click();

    bool actionsEnabled = true;

signals:
    // The dialler is to be shown for a port (0: with the port it last had).
    void dialerRequested(int port);
    // The SMS window of a port (1 to 32) is to be shown.
    void smsWindowRequested(int port);
    void menuChanged();

private:
    bool linkUp() const;

    ConsoleCore &core_;
    MonitorModel &model_;
    CellInfoPanel &cellInfo_;
    StatisticsPanel &statistics_;
    Menu menu_;
};

} // namespace halvane
