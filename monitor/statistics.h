// The statistics panel of the monitor (framSubMNU) and its read batches: the call statistics of
// every SIM read into the grid lstASR, reset on the gateway and exported to a CSV file; the
// slave-controller versions; the SIM settings the time-table chart draws. The message frame
// (framMSG) that shows one SIM's statistics is filled here too.
//
// A batch is a list of commands sent one after the other through the shared read queue ReadCmds,
// paced by the monitor's bar (mode 3, 1000 ms an item) and stepped by sendNextQueued. The queue is
// held through a ReadBatch (monitor/readbatch.h), as the statistics window holds it: a batch of
// either window started while this one runs ends this one at once, and a step that finds the
// queue taken over by another read ends the batch instead of walking someone else's queue. Every
// way a batch ends (done, given up, answered No, superseded, the link lost) hides the bar, clears
// the batch flags and the "OK*" pattern of the reset, resumes the call-record bar when the batch
// paused it and asks the chart to redraw.
#pragma once

#include "controls/rozorude.h"
#include "monitor/readbatch.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace halvane {

class ConsoleCore;

class StatisticsPanel : public QObject {
    Q_OBJECT
public:
    enum class Batch { None, Statistics, Reset, Versions, SimSettings };

    // One row of the slave-version list lstSID.
    struct VersionRow {
        QString slave;
        QString mcu;
        QString version;
        bool operator==(const VersionRow &) const = default;
    };

    explicit StatisticsPanel(ConsoleCore &core, QObject *parent = nullptr);
    ~StatisticsPanel() override;

    // Back to the state at the window's load (grid empty, no batch, panel and message hidden).
    void reset();

    RozoRude &lstASR() { return grid_; }
    const RozoRude &lstASR() const { return grid_; }

    // --- the batches ---------------------------------------------------------------------------
    // "Get Data", "Reset ports statistics", "Get Ports version" and the chart's "Get Data".
    // False when nothing was started (link down: the "not connected" box; no present module).
    bool cmdGetAllSTR_Click();
    bool cmdResetAllASR_Click();
    bool cmdGeSID_Click();
    bool cmdGetASRSimData_Click();
    // One step of the running batch (the bar's code-3 tick, after RestoreSpeed).
    void sendNextQueued();
    // The bar's code-3 tick: restore, step, caption "Loading <caption>   <percent>%".
    void progressTime();
    // Ends a running batch without a message (another run of the bar takes over).
    void endIfRunning();
    Batch running() const { return running_; }

    bool g_GetAllASR() const { return getAllAsr_; }
    bool g_GetAllSID() const { return getAllSid_; }

    // --- replies ---------------------------------------------------------------------------------
    // One "A_STR" reply (its split fields) into the grid: the row of that port and SIM, or the
    // next free row. A reply beyond row 128 is dropped; a malformed port key throws.
    void updateAllSTR(const QStringList &arrData);
    // One "A_STR" reply into the message frame.
    void updateSTR(const QStringList &arrData);
    // One "A_SID" reply added to the version list.
    void updateAllSID(const QStringList &arrData);

    // --- the grid's events (the balance, edited and sent from the grid) ----------------------------
    void lstASR_EnterCell(std::int32_t row, std::int32_t col);
    // The "update" button of a row: "C_ABF" key "," SIM "," balance ",", after checking the balance.
    void lstASR_CellButtonClick(std::int32_t row, std::int32_t col);

    // --- export ----------------------------------------------------------------------------------
    // "Export to file": asks for the file and writes it.
    void cmdExportCsv_Click();
    // Writes the grid's filled rows (columns 1 to 10) to path, atomically. False with the reason
    // in *error when the file could not be written (the old file is left as it was).
    bool writeStatisticsCsv(const QString &path, QString *error = nullptr);

    // --- the panel, its message frame and its version list -----------------------------------------
    // "Ports information" and "X": the panel's visibility inverted.
    void cmdShowBcch_Click();
    bool panelVisible() const { return panelVisible_; }
    bool messageVisible() const { return messageVisible_; }
    QString messageCaption() const { return messageCaption_; }
    QString messageText() const { return messageText_; }
    // "Close" of the message frame.
    void cmdMSG_BOX_Click();
    const QVector<VersionRow> &versions() const { return versions_; }

    // Whether the actions that change the gateway may run (the login's rights).
    bool actionsEnabled = true;

signals:
    void panelChanged();
    void messageChanged();
    void versionsChanged();
    // cmdASRefresh_Click: the chart draws its day again (every end of a batch).
    void chartRedrawRequested();
    // A batch started or ended.
    void batchChanged();

private:
    struct Item {
        QString key;
        QString caption;
    };
    bool startBatch(Batch kind, const QVector<Item> &items);
    void endBatch(const QString &message);
    void setupGrid();
    QVector<Item> simItems(const QString &prefix, bool commaForm) const;

    ConsoleCore &core_;
    RozoRude grid_;
    ReadBatch batch_;
    Batch running_ = Batch::None;
    bool getAllAsr_ = false;
    bool getAllSid_ = false;
    bool pausedCdr_ = false;
    bool inStep_ = false;
    bool panelVisible_ = false;
    bool messageVisible_ = false;
    QString messageCaption_;
    QString messageText_;
    QVector<VersionRow> versions_;
};

} // namespace halvane
