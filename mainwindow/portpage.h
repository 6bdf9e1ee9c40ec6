// The port settings frame (framPort) of the main window's page 0 without its widgets: what it shows
// for one GSM or CDMA module, an absent module or a group's ports, its fill from GatewayData, the
// switching list's rule, Refresh and Write Port Setting. The widget (mainwindow/ui/portframe.h)
// mirrors PortFrameState on changed() and hands the operator's edits back: plain values straight
// into values(), the switching list through cmbSimSwitching_Click. SettingsFrames
// (mainwindow/simpage.h) holds it beside the SIM frame and calls its fills from ShowData.
#pragma once

#include "model/portcommand.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace halvane {

class ConsoleCore;
class GroupTrees;
class SimPage;

// What the port frame shows.
struct PortFrameState {
    QString caption;              // lblModCaption
    bool captionRed = false;      // an absent port
    QString moduleType;           // lblModuleType: "WaveCom", "Siemens" or empty
    bool refreshVisible = true;   // cmdModRefresh
    bool writeEnabled = true;     // cmdWritePort

    std::array<bool, portinclude::kCount> include{true, true, true, true, true, true, true, true};
    bool gainsIncludeVisible = true; // chkIncGrpMod(5): hidden for a group

    QString minDigits;            // TxtMinDigits
    QString maxDigits;            // TxtMaxDigits
    QString digitPause;           // TxtIntDigPause
    int sendCompleteIndex = 0;    // CmbSendComplete
    int relaxIndex = 0;           // cmbRelaxTime
    int tx = 3;                   // SldTXvol, 0 to 6
    int rx = 3;                   // SldRXvol, 0 to 6
    int txSe = 0;                 // SldTX_SE, 0 to 4
    int rxSe = 0;                 // SldRX_SE, 0 to 4
    bool firstMakeGainsVisible = true;   // framRX_TX(0)
    bool secondMakeGainsVisible = false; // framRX_TX(1)
    QString noRegTimer;           // txtNoRegTimer
    QString cdmaNumber;           // txtCdmaNumber (never editable)
    bool cdmaNumberVisible = false;

    int callRejectIndex = 0;      // cmbCallReject
    int simSwitchingIndex = 0;    // cmbSimSwitching
    QString simSwap;              // txtSimSwap
    bool simSwapEnabled = false;
};

class PortPage : public QObject {
    Q_OBJECT
public:
    PortPage(ConsoleCore &core, GroupTrees &trees, SimPage &sim, QObject *parent = nullptr);

    // The fixed lists.
    static const QStringList &sendCompleteEntries(); // "OMIT", "HASH"
    static const QStringList &relaxEntries();        // "0.5" to "5"
    static const QStringList &callRejectEntries();   // "Accept", "Reject"

    const PortFrameState &state() const { return state_; }
    // Plain values that carry no rule; the widget writes what the operator changes here.
    PortFrameState &values() { return state_; }

    // Start-up: every list on its first entry ("OMIT", "0.5", "Accept", "Time Table").
    void selectFirstEntries();

    // cmbSimSwitching set to index: "SIM Swapping" makes the swapping time editable.
    void cmbSimSwitching_Click(int index);

    void cmdModRefresh_Click();
    void cmdWritePort_Click();

    // --- the fill (SettingsFrames::ShowData) ------------------------------------------------------
    // Every fill first: the caption back to black, Write Port Setting enabled.
    void entryReset();
    // One module from GatewayData.
    void showPort(int card, int module);
    // An absent module: the red caption and no writing.
    void showAbsent(int card, int module);
    // A group's ports: the caption and the group's include boxes (the values stay).
    void showGroup(const QString &folderKey, int g1, int g2);

    // The values WriteMod takes from the frame.
    PortPageValues pageValues() const;

signals:
    void changed();

private:
    // ResetDataFrame(All) with "MOD".
    void resetFrame(bool single);

    ConsoleCore &core_;
    GroupTrees &trees_;
    SimPage &sim_;
    PortFrameState state_;
};

} // namespace halvane
