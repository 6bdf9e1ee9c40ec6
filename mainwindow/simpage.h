// The SIM settings frame (framSim) of the main window's page 0 without its widgets: what it shows,
// the rules that tie its inputs together, its fill from GatewayData, Refresh and Write SIM Setting.
// The widget (mainwindow/ui/simframe.h) mirrors SimFrameState on changed() and hands the
// operator's edits back: plain values straight into state(), clicks that carry a rule through the
// *_Click members.
//
// SettingsFrames holds this frame and the port frame (mainwindow/portpage.h), which share one place
// on the page, and ShowData, which fills one of them and shows it:
//
//     SettingsFrames frames(core, trees);
//     QString kind = "SIM";
//     frames.ShowData(kind, {2, 1, 3});     // port 5, SIM 3 from GatewayData.sim(2, 1, 3)
//     frames.sim().cmdWriteSIM_Click();     // "C_SIM213,..." into the write queue
//
// Every rule here also runs when the program itself changes a value (the fill, start-up), and is
// safe before any connection.
#pragma once

#include "model/gatewaydata.h"
#include "model/simcommand.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace halvane {

class ConsoleCore;
class GroupTrees;
class PortPage;

// What the SIM frame shows. Day boxes are indexed by the one weekday mapping (weekday::Saturday
// = 0 ... weekday::Sunday = 6); the screen shows them Monday first.
struct SimFrameState {
    QString caption;            // lblSimCaption
    bool refreshVisible = true; // cmdSimRefresh

    QString phone;              // txtPhoneNum
    QString pin;                // txtPIN
    QString callMinutes;        // txtCallMinutes (hidden)
    int callerIdIndex = 0;      // CmbCallID
    bool identityEnabled = true; // the four above

    QString monthlyContract;    // txtMonthlyContract
    QString billingTime;        // txtBillingTime(0)
    QString billingTime2;       // txtBillingTime(1) (hidden, never sent)
    QString billingCost;        // txtBillingCost
    std::array<QString, 3> topUp; // txtBundleLoading(0) to (2): editable lists
    bool topUpEnabled = true;

    BcchOption bcch = BcchOption::Auto; // optBcchLock
    bool bcchControlsVisible = true;    // the options, cell lock, RSSI, timer and their captions
    QString cellLock;                   // txtCelLock
    bool cellLockEnabled = true;
    int rssiIndex = -1;                 // cmbBcchRssi
    bool rssiEnabled = true;
    QString bcchTimer;                  // txtBcchTimer
    bool timerEnabled = true;
    QString operatorId;                 // txtBcchNetID

    std::array<bool, 4> intervalOn{};   // chkTimeIntEnable(k)
    std::array<QString, 4> from;        // txtTimeIntFrom(k)
    std::array<QString, 4> to;          // txtTimeIntTo(k)
    std::array<bool, 4> timesEnabled{};
    std::array<std::array<bool, weekday::kDays>, 4> day{};        // chkSIMDayOfWk_(k + 1)(d)
    std::array<std::array<bool, weekday::kDays>, 4> dayEnabled{};
    std::array<bool, weekday::kDays> noTimetable{};               // chkDayOfWkEnable(d)

    std::array<bool, siminclude::kCount> include{true, true, true, true, true,
                                                 true, true, true, true, true}; // chkIncGrpSim
};

class SimPage : public QObject {
    Q_OBJECT
public:
    SimPage(ConsoleCore &core, GroupTrees &trees, QObject *parent = nullptr);

    // The fixed lists.
    static const QStringList &callerIdEntries();  // "By network", "CLIR Hide", "CLIR Show"
    static const QStringList &topUpDayEntries();  // "Disabled", "Every Day", "1" to "31"
    static const QStringList &renewEntries();     // "By Addition", "By Refill"
    static const QStringList &disconnectEntries(); // "Disabled", "Enabled"
    // The day columns' captions by day index ("Sa" ... "Su") and the order they stand on screen.
    static QString dayCaption(int day);
    static const std::array<int, weekday::kDays> &screenOrder();

    const SimFrameState &state() const { return state_; }
    // Plain values that carry no rule (texts, list entries, day boxes); the widget writes what
    // the operator types here.
    SimFrameState &values() { return state_; }
    // The RSSI list cmbBcchRssi (filled at start-up).
    const QStringList &rssiEntries() const { return rssi_; }
    void fillBcchRssi(const QStringList &entries);

    // Start-up: every list on its first entry.
    void selectFirstEntries();

    // --- the rules -------------------------------------------------------------------------------
    // chkTimeIntEnable(k) set to ticked.
    void chkTimeIntEnable_Click(int k, bool ticked);
    // chkDayOfWkEnable(d) set to ticked.
    void chkDayOfWkEnable_Click(int d, bool ticked);
    // optBcchLock(index) selected: its rule runs when it was not the selected option.
    void selectBcchOption(BcchOption option);
    // chkIncGrpSim(i) set to ticked.
    void chkIncGrpSim_Click(int i, bool ticked);
    // The port frame shows which BCCH controls a module offers (a second-make module only the
    // operator id).
    void setBcchControlsVisible(bool visible);

    // --- the buttons -----------------------------------------------------------------------------
    void cmdSimRefresh_Click();
    void cmdWriteSIM_Click();

    // --- the fill (SettingsFrames::ShowData) ------------------------------------------------------
    // ResetDataFrameAll with "SIM": phone, PIN and call minutes empty, caller ID "By network",
    // these four enabled.
    void resetFrame();
    // One SIM from GatewayData.
    void showSim(int card, int module, int sim);
    // One SIM slot of a group: the caption only (the values stay).
    void showGroupSlot(const QString &folderKey, int g1, int g2, int slot);

    // The values the builders take from the frame.
    SimPageValues pageValues() const;

signals:
    // Something the frame shows changed.
    void changed();

private:
    void intervalRule(int k, const SimInfoRec *shown);
    void dayEnableRule(int d);
    void bcchRule(BcchOption option);
    void fillBcch(const SimInfoRec &rec);
    void fillTimeTable(const SimInfoRec &rec);
    void fillTopUp(const SimInfoRec &rec);

    ConsoleCore &core_;
    GroupTrees &trees_;
    SimFrameState state_;
    // An option was selected (until then no option's rule has run).
    bool bcchSelected_ = false;
    QStringList rssi_;
};

// The two frames of page 0 beside the port tree, and ShowData, which fills and shows one of them.
class SettingsFrames : public QObject {
    Q_OBJECT
public:
    SettingsFrames(ConsoleCore &core, GroupTrees &trees, QObject *parent = nullptr);
    ~SettingsFrames() override;

    SimPage &sim() { return *sim_; }
    PortPage &port() { return *port_; }

    // Which frame is shown: framSim (true) or framPort (false).
    bool simFrameShown() const { return simShown_; }

    // ShowData(sKey, andx): sKey "SIM", "SMM", "MOD", "CDM", "ERR" or "MDD" (a group node, its
    // port folder or its port settings); andx the key's digits from its fourth character (card,
    // module, SIM; or the group number's two digits and the slot). For "SMM" and "MDD" sKey becomes
    // the group's member folder "PRT" + nn. Any other kind shows nothing.
    void ShowData(QString &sKey, const std::vector<std::int16_t> &andx);

signals:
    void changed();

private:
    void showFrame(bool sim);

    GroupTrees &trees_;
    SimPage *sim_ = nullptr;
    PortPage *port_ = nullptr;
    bool simShown_ = true;
};

// The whole number a stored text holds (blanks around it allowed, a fraction taken half to even);
// nullopt for an empty text or one that is not a number, so that the fill leaves its control.
std::optional<int> wholeNumberOf(const QString &stored);

// "Groups " and the group number without a leading zero, then sep and, for every entry of
// SavedGroupList whose Parent is folderKey, its port number and ", ", then " Setting".
QString groupPortsCaption(int g1, int g2, const QString &sep, const QString &folderKey);

} // namespace halvane
