// StatisticsWindow: the statistics window frmStatics ("Ports informations") without its widgets.
// It repeats two tabs of the monitor's statistics panel: "Calls Statistics" (the call statistics
// of every SIM read from the gateway into a list, exported to a comma-separated file) and "Time
// table chart" (monitor/timetablechart.h, with its own copy of the legend colours).
//
// Both "Get Data" buttons start a read batch on the shared read queue ReadCmds, paced by the
// window's own bar (ConsoleCore::statisticsBar, 1000 ms per item) and stepped by sendNextQueued:
// the statistics batch ("R_STR" card module "," SIM ",") and the SIM-settings batch ("R_SIM" card
// module SIM), one item per SIM slot of every present module. While the statistics batch runs the
// parser hands the "A_STR" replies to this window (StatisticsView), and the parser's answer test
// looks at this window's bar as at the others.
//
//     StatisticsWindow w(core);                  // installs itself as the core's StatisticsView
//     w.Form_Load();                             // colours, Monday drawn
//     w.cmdGetAllSTR_Click();                    // R_STR11,1, goes out, the bar is shown
//     // each recognised reply hurries the bar; prgLoading_progressTime(3, ...) steps the batch
//
// Every end of a batch (completed, given up, answered No, superseded by another read, the window
// closed) resumes the call-record bar when this batch paused it, hides and stops the bar and
// redraws the chart. The queue is held through a ReadBatch (monitor/readbatch.h), as the monitor's
// statistics panel holds it: a batch of either window started while this one runs ends this one at
// once; a batch whose queue a read of the main window has replaced ends at its next step, without a
// message. A reply for a SIM already listed replaces its line, so late replies add no line.
#pragma once

#include "link/hosts.h"
#include "monitor/readbatch.h"
#include "monitor/timetablechart.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace halvane {

class ConsoleCore;
class CoolProgressBar;

class StatisticsWindow : public QObject, public StatisticsView {
    Q_OBJECT
public:
    // One line of the statistics list.
    struct Line {
        QString port;    // "Port": 1 to 32
        QString sim;     // "Sim": field 1 as received (empty when the reply has no SIM field)
        QString talk;    // "Conversation Minutes": talk time as received
        QString dialed;  // "Dialed calls #"
        QString success; // "Success calls #"
        QString asr;     // "ASR": "57 %"
        QString acd;     // "ACD": "17 Minutes 52 Seconds "
        QString simId;   // "SIM ID"
        QStringList texts() const { return {port, sim, talk, dialed, success, asr, acd, simId}; }
        bool operator==(const Line &) const = default;
    };
    enum class Batch { None, Statistics, SimSettings };

    static constexpr int kMaxLines = 128;
    static constexpr int kItemMs = 1000;

    static QString caption() { return QStringLiteral("Ports informations"); }
    // The list's column captions, in order.
    static QStringList columnCaptions();
    // The line of one "A_STR" reply (its split fields: key, SIM, talk time, dialled, successful,
    // balance, SIM identifier, IMSI; without the SIM field the others stand one place lower), or
    // nullopt when the key names no port. The figures are those of SimStatistics
    // (monitor/simstatistics.h), as the monitor shows them.
    static std::optional<Line> lineOf(const QStringList &arrData);

    explicit StatisticsWindow(ConsoleCore &core, QObject *parent = nullptr);
    // Ends a running batch and gives the parser's seam back.
    ~StatisticsWindow() override;

    // Loading: the bar hidden, the chart's colours read, Monday pressed and drawn.
    void Form_Load();
    TimeTableChart &chart() { return chart_; }
    CoolProgressBar &bar();

    // --- "Calls Statistics" --------------------------------------------------------------------
    void cmdGetAllSTR_Click();
    void cmdExportCsv_Click();
    const QVector<Line> &lines() const { return lines_; }

    // --- "Time table chart" ---------------------------------------------------------------------
    void cmdGetASRSimData_Click();

    // --- batches ---------------------------------------------------------------------------------
    Batch batch() const { return batch_; }
    // The bar's tick (progressTime); only timer code 3 steps.
    void prgLoading_progressTime(int tCode, int value);
    void sendNextQueued();
    // Shows the bar for false, hides it for true.
    void FormEnableProgress(bool value);
    // The window closes: a running batch ends without a message.
    void closing();

    // --- StatisticsView --------------------------------------------------------------------------
    bool g_GetAllASR() const override { return getAllAsr_; }
    void updateAllSTR(const QStringList &arrData) override;

signals:
    void linesChanged();
    // The bar is to be shown (centred over the window) or hidden.
    void progressShown(bool shown);

private:
    bool startBatch(Batch kind);
    void endBatch(const QString &message);
    void sendItem(int index);

    QPointer<ConsoleCore> core_;
    TimeTableChart chart_;
    QVector<Line> lines_;
    Batch batch_ = Batch::None;
    bool getAllAsr_ = false;
    bool pausedCdr_ = false;
    bool inStep_ = false;
    ReadBatch readBatch_;
};

} // namespace halvane
