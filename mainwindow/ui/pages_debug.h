// Page 5 (toolbar key "dbg"): the debug console. The log of the link's traffic (DebugLog), its
// switches and counters, and three tabs: "Send CMD" (the command line), "Network" (the forwarding
// socket) and "Filter". The page shows a DebugConsole and a ForwardSocket (mainwindow/), which hold
// the rules; the widgets here only show them and hand the operator's edits and clicks over.
//
// Its two history boxes (the filter txtDBGFilter and the forwarding client txtDBGNetC) are kept
// here from start-up, so their histories in Data.xml are loaded as the console starts. Its
// controls are built when the page is first shown (or a control is first asked for): they show
// what the log, the command line and the forwarding socket hold then, and follow them from there.
#pragma once

#include "controls/historylist.h"
#include "mainwindow/ui/pages.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace halvane {

class AutoCombo;
class ConsoleCore;
class DebugConsole;
class DebugLog;
class ForwardSocket;

// The forwarding socket's state lamp (shpDBG_LED): a filled green circle, or the window's
// background colour in the blinker's off phase; it says its state to assistive technology.
class StateLed : public QWidget {
    Q_OBJECT
public:
    explicit StateLed(QWidget *parent = nullptr);
    void setLit(bool lit);
    bool lit() const { return lit_; }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool lit_ = true;
};

class DebugPage : public MainPageBase {
    Q_OBJECT
public:
    explicit DebugPage(QWidget *parent = nullptr);

    // The filter box txtDBGFilter and the forwarding client box txtDBGNetC.
    HistoryList &filterBox() { return filter_; }
    HistoryList &clientBox() { return client_; }

    // Start-up: the two boxes load their histories ("DBGFilter", "DBGClient"). A store failure is
    // passed over.
    void loadHistories();

    // Binds the page to the console's log, its command line and the forwarding socket (all owned
    // by the main window), whose controls it builds when first shown.
    void bind(ConsoleCore &core, DebugConsole &console, ForwardSocket &forward);

    // Shown: the controls are built first.
    void setVisible(bool visible) override;

    // The controls (built first), for the window's tests.
    QTextEdit *log() const { return built(txtBuf_); }
    QLabel *lineCountLabel() const { return built(lblDBGLineCount_); }
    QLineEdit *maxLinesBox() const { return built(txtDBGMaxLines_); }
    QCheckBox *enableDebugBox() const { return built(chkDBGEnableDbg_); }
    QCheckBox *analyzeBox() const { return built(chkDBGAnalyze_); }
    QCheckBox *enableFilterBox() const { return built(chkDBGEnableFilter_); }
    QCheckBox *addTimeBox() const { return built(chkDBGAddTime_); }
    QCheckBox *showSendBox() const { return built(chkDBGShowSend_); }
    QCheckBox *eraseBox() const { return built(chkDBGErase_); }
    QLineEdit *sendBox() const { return built(txtDBGSend_); }
    QPushButton *sendButton() const { return built(cmdSEND_); }
    QPushButton *analyzeButton() const { return built(cmdDBGAnalyze_); }
    QPushButton *binaryButton() const { return built(cmdDBGBinary_); }
    QPushButton *searchButton() const { return built(cmdDBGSearch_); }
    QPushButton *macroButton() const { return built(cmdWriteFromFile_); }
    QPushButton *clearButton() const { return built(cmdClearBuffer_); }
    QPushButton *listenButton() const { return built(cmdDBGListenStart_); }
    QPushButton *connectButton() const { return built(cmdDBGConnect_); }
    QPushButton *filterButton() const { return built(cmdDBGFilter_); }
    QLineEdit *listenAddressBox() const { return built(txtDBGListenAddress_); }
    QLineEdit *listenPortBox() const { return built(txtDBGPort_[0]); }
    QLineEdit *clientPortBox() const { return built(txtDBGPort_[1]); }
    AutoCombo *filterCombo() const { return built(txtDBGFilter_); }
    AutoCombo *clientCombo() const { return built(txtDBGNetC_); }
    QRadioButton *invertOption() const { return built(optDBGFilter_[1]); }
    QTabWidget *tabs() const { return built(tabDBG_); }
    StateLed *led() const { return built(shpDBG_LED_); }
    QLabel *forwardState() const { return built(lblDBGNetState_); }

signals:
    // "Macro CMD": the command-file loader is to be shown, modally.
    void macroRequested();

private:
    // Builds the controls (once, after bind).
    void ensureBuilt();
    template <typename Control>
    Control *built(Control *const &control) const
    {
        const_cast<DebugPage *>(this)->ensureBuilt();
        return control;
    }
    QWidget *buildSendTab();
    QWidget *buildNetworkTab();
    QWidget *buildFilterTab();
    void appendSegment(const QString &text, std::uint32_t colour, const QString &fontName, double size, bool bold);
    void showForward();
    void selectFound(qsizetype position, qsizetype length);

    HistoryList filter_;
    HistoryList client_;

    QPointer<DebugLog> log_;
    QPointer<DebugConsole> console_;
    QPointer<ForwardSocket> forward_;
    bool built_ = false;

    QTextEdit *txtBuf_ = nullptr;
    QLabel *lblDBGLineCount_ = nullptr;
    QLineEdit *txtDBGMaxLines_ = nullptr;
    QCheckBox *chkDBGEnableDbg_ = nullptr;
    QCheckBox *chkDBGAnalyze_ = nullptr;
    QCheckBox *chkDBGEnableFilter_ = nullptr;
    QCheckBox *chkDBGAddTime_ = nullptr;
    QCheckBox *chkDBGShowSend_ = nullptr;
    QPushButton *cmdDBGFont_ = nullptr;
    QPushButton *cmdDBGSaveFile_ = nullptr;
    QPushButton *cmdClearBuffer_ = nullptr;
    QPushButton *cmdWriteFromFile_ = nullptr;
    QTabWidget *tabDBG_ = nullptr;
    QLineEdit *txtDBGSend_ = nullptr;
    QPushButton *cmdSEND_ = nullptr;
    QPushButton *cmdDBGAnalyze_ = nullptr;
    QPushButton *cmdDBGBinary_ = nullptr;
    QPushButton *cmdDBGSearch_ = nullptr;
    QCheckBox *chkDBGErase_ = nullptr;
    QLineEdit *txtDBGListenAddress_ = nullptr;
    QLineEdit *txtDBGPort_[2] = {nullptr, nullptr};
    QPushButton *cmdDBGListenStart_ = nullptr;
    AutoCombo *txtDBGNetC_ = nullptr;
    QPushButton *cmdDBGConnect_ = nullptr;
    StateLed *shpDBG_LED_ = nullptr;
    QLabel *lblDBGNetState_ = nullptr;
    AutoCombo *txtDBGFilter_ = nullptr;
    QPushButton *cmdDBGFilter_ = nullptr;
    QRadioButton *optDBGFilter_[2] = {nullptr, nullptr};
};

} // namespace halvane
