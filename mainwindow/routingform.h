// RoutingForm: the routing-tables page (page 7, toolbar key "tsl") without its widgets.
//
// It holds what the page's controls show: five tabs ("Ports / Prefixes", "B-Ch Numbers",
// "Prefixes", "Access to GSM", "Access to E1"); on the first the 32 port rows (enable box,
// B-channel label, prefix group, stock cell), the allocation mode, waiting time, prefix length
// and the number-modification grid; on the second the 30 B-channel rows, the two reserved ports'
// numbers and the clearing-cause grid; then the prefix grid and the two caller lists with their
// options. It runs the page's reads and writes (through the console's read and write queues),
// the drag and drop of B-channel labels, the prefix-group "Set", "Enable all" / "Disable all",
// the erase of the prefix table and the CSV import and export. The reply parser fills it through
// RoutingView and the main window's live-update calls; the widget (mainwindow/ui/pages_routing.h)
// shows it and feeds the operator's edits in.
//
//     RoutingForm form(core);
//     form.InitTslGrids();
//     form.LayoutTslTab();
//     form.tabTSLPrtBch_Click(3);         // "Prefixes": read once per connection while the link is up
//     form.cmdTslWritePrefixes_Click();   // 65 lines through the write queue
//
// Every text box whose value goes into a command line refuses ",", CR and LF.
#pragma once

#include "controls/rozorude.h"
#include "link/hosts.h"
#include "model/routing.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace halvane {

class ConsoleCore;

class RoutingForm : public QObject, public RoutingView {
    Q_OBJECT
public:
    // The two columns of B-channel labels a drag can start from.
    enum class LabelColumn { Channel, Stock };

    struct PortRow {
        QString caption;      // lblTSLPort: "Port #" and the port number
        int enabled = 0;      // chkTSLPort: 0, 1 or 2 (grey)
        TslLabel bch;         // lblTSLBch
        TslLabel stock;       // lblTSLStock
        QString prefix;       // txtTSLPRF
        QString prefixTag;    // "1" light, "2" darker row
        std::uint32_t prefixColour = 0; // back colour of txtTSLPRF, red in the low byte
    };
    struct ChannelRow {
        QString caption;      // lblTSLBchNum: "B-Ch #" and the channel
        int enabled = 0;      // chkTSLChannel
        QString number;       // txtTSLNumber
        bool visible = true;  // rows 31 and 32 are hidden
    };

    static const QStringList &tabCaptions();   // "Ports / Prefixes", ...
    static const QStringList &frameCaptions(); // "Port/Prefixes Setting", ...
    // The help texts of the three help labels (lines ended by CR).
    static QString helpText(int index);
    // The text of the write refused for a table not read in this connection.
    static QString notReadText();
    // True for a text that may stand in a command field (no ",", CR or LF).
    static bool fitsCommandField(const QString &text);

    explicit RoutingForm(ConsoleCore &core, QObject *parent = nullptr);
    ~RoutingForm() override;

    // ---- Start-up -----------------------------------------------------------------------------
    // The rows of the first two tabs, the prefix-group list, frame 1 shown.
    void LayoutTslTab();
    // The five grids shaped, headed, numbered; their EnterCell rules connected.
    void InitTslGrids();

    // ---- Tabs and reads -------------------------------------------------------------------------
    int tabIndex() const { return tab_; }
    // Shows tab 1 to 5 and, while the link is up, reads it when it is not loaded.
    void tabTSLPrtBch_Click(int tab);
    // Whether tab 1 to 5 holds the gateway's table of this connection.
    bool tabLoaded(int tab) const;
    // "Refresh": reads tab index + 1 (index 0 to 4).
    void cmdTslGetData_Click(int index);
    // "Refresh" of "Access to E1".
    void cmdDELA_Click();
    // Fills tabs 1 and 2 from GatewayData (the end of a read, the toolbar).
    void ShowTslSettings();
    // Empties the routing grids the page keeps of its own (prefix table, access lists, number
    // modification, clearing causes) and counts the prefix table and access lists as not read:
    // what a reset of the gateway data does to the page, and what a restore's end does.
    void blankTables();

    // ---- Tab 1 ------------------------------------------------------------------------------------
    const PortRow &portRow(int i) const { return ports_.at(std::size_t(i)); }
    void setPortEnabled(int i, int value);
    bool setPortPrefix(int i, const QString &text);
    // A label of column `from`, row sourceIndex, dropped on port row target's label
    // (lblTSLBch_DragDrop) or on stock cell target (lblTSLStock_DragDrop).
    void lblTSLBch_DragDrop(int target, LabelColumn from, int sourceIndex);
    void lblTSLStock_DragDrop(int target, LabelColumn from, int sourceIndex);
    int allPorts() const { return allPorts_; }
    void chkTSLAllPort_Click(int value);

    int modeOption() const { return mode_; }        // -1 none, 0 Static, 1 Cyclic, 2 Random
    bool staticEnabled() const { return staticEnabled_; }
    void optTSLMode_Click(int index);
    bool byPrefix() const { return byPrefix_; }
    // Sets "By Prefixes"; a change runs its rule (chkTSLByPrefix_Click).
    void setByPrefix(bool on);
    int mnp() const { return mnp_; }
    bool mnpEnabled() const { return mnpEnabled_; }
    QString prefixDigits() const { return prefixDigits_; }
    bool setPrefixDigitsText(const QString &text);
    QString waitTime() const { return waitTime_; }
    bool setWaitTimeText(const QString &text);
    int dialingModeIndex() const { return ews_; }   // cmbEWS
    void setDialingModeIndex(int index) { ews_ = index; }
    int prefixGroupIndex() const { return group_; } // cmbTSLGRP
    void setPrefixGroupIndex(int index);
    QString prefixGroupPorts() const { return groupPorts_; } // txtTSLGRPCol
    void setPrefixGroupPorts(const QString &text) { groupPorts_ = text; }
    // "Set": the chosen group into the prefix boxes of the listed ports.
    void txtTSLGRPSet_Click();
    int numModMode() const { return numMod_; }
    void cmdTSLWrite_PRT_Click();

    // ---- Tab 2 ------------------------------------------------------------------------------------
    const ChannelRow &channelRow(int i) const { return channels_.at(std::size_t(i)); }
    void setChannelEnabled(int i, int value);
    bool setChannelNumber(int i, const QString &text);
    int allChannels() const { return allChannels_; }
    void chkTSLAllChannel_Click(int value);
    QString outgoingNumber(int i) const { return outgoing_.at(std::size_t(i)); }
    bool setOutgoingNumberText(int i, const QString &text);
    void cmdTSLWrite_BCH_Click();

    // ---- Tabs 3 to 5 ------------------------------------------------------------------------------
    // cmbTslAccessE1(0) "Unlisted Numbers" of "Access to E1", (1) "Mode:" and (2) "Unlisted
    // numbers " of "Access to GSM": list indexes, -1 for nothing chosen.
    int accessList(int index) const { return access_.at(std::size_t(index)); }
    bool accessListEnabled(int index) const { return accessEnabled_.at(std::size_t(index)); }
    int accessMode() const { return accessMode_; }          // cmbAccessMode (hidden)
    int numList(int index) const { return numList_.at(std::size_t(index)); } // chkNumList (hidden)
    void cmdTslWritePrefixes_Click();
    void cmdTslPrfEraseAll_Click();
    void cmdTslWriteAccE1_Click(); // "Access to GSM"
    void cmdWriteDela_Click();     // "Access to E1"
    // "Disable all" (2) and "Enable all" (3) of "Access to GSM".
    void cmdTslAccessE1_Click(int index);
    // "Import" (0, 4) and "Export" (1, 5) of the prefix table (0, 1) and "Access to GSM" (4, 5).
    void cmdTslImport_Click(int index);

    // ---- Grids ------------------------------------------------------------------------------------
    RozoRude &ucTslNumModif() { return *numModif_; }
    RozoRude &ucTslClearCause() { return *clearCause_; }
    RozoRude &ucTslPrefixes() { return *prefixes_; }
    // ucTslAccessE1(0) "Access to E1", ucTslAccessE1(1) "Access to GSM".
    RozoRude &ucTslAccessE1(int index) { return index == 0 ? *accessE1_ : *accessGsm_; }
    // Writes every open grid editor into its cell (done before any write reads the grids).
    void commitEditors();

    // ---- What the reply parser fills ----------------------------------------------------------------
    RozoRude *tslGrid(Grid g) override;
    void setPrefixDigits(const QString &text) override;
    void setMnp(int value) override;
    void setWaitTime(const QString &text) override;
    void setOutgoingNumber(int index, const QString &text) override;
    void setNumModMode(int listIndex) override;
    void setAccessMode(int listIndex) override;
    void setNumList(int index, int value) override;
    void setAccessList(int index, int listIndex) override;
    // The live updates of the main window (see MainWindowView).
    void setTslPort(int port, bool enabled, const QString &bchTag, const QString &bchCaption, const QString &prefix);
    void setTslChannel(int index, bool enabled, const QString &number);
    void setTslAllocation(bool byPrefix, bool staticEnabled, int mode);

signals:
    void tabChanged(int tab);
    void portRowChanged(int i);
    void channelRowChanged(int i);
    // Any other control of the page changed.
    void controlsChanged();

private:
    bool beginWrite(int tab);
    void chkTSLByPrefix_Click();
    void chkNumList_Click();
    void write(const RoutingCommands &commands, std::int32_t perItemMs = 3000);
    TslLabel &label(LabelColumn column, int index);
    QVector<PrefixRow> prefixRows();
    QVector<AccessRow> accessRows(RozoRude &grid);
    void importTable(int index);
    void exportTable(int index);

    ConsoleCore &core_;
    int tab_ = 1;

    std::array<PortRow, kTslPorts> ports_{};
    int allPorts_ = 0;
    int mode_ = -1;
    bool staticEnabled_ = true;
    bool byPrefix_ = false;
    int mnp_ = 0;
    bool mnpEnabled_ = false;
    QString prefixDigits_;
    QString waitTime_;
    int ews_ = 0;
    int group_ = -1;
    QString groupPorts_;
    int numMod_ = -1;

    std::array<ChannelRow, kTslPorts> channels_{};
    int allChannels_ = 0;
    std::array<QString, 2> outgoing_{};

    std::array<int, 3> access_{-1, -1, -1};
    std::array<bool, 3> accessEnabled_{true, true, true};
    int accessMode_ = -1;
    std::array<int, 2> numList_{0, 0};

    std::unique_ptr<RozoRude> numModif_;
    std::unique_ptr<RozoRude> clearCause_;
    std::unique_ptr<RozoRude> prefixes_;
    std::unique_ptr<RozoRude> accessE1_;
    std::unique_ptr<RozoRude> accessGsm_;

    int resetToken_ = 0;
};

} // namespace halvane
