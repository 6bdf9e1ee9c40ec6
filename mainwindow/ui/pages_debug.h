// Page 5 (toolbar key "dbg"): the debug console. The log of the link's traffic (DebugLog), its
// switches and counters, and three tabs: "Send CMD" (the command line), "Network" (the forwarding
// socket) and "Filter". The page shows a DebugConsole and a ForwardSocket (mainwindow/), which hold
// the rules; the widgets here only show them and hand the operator's edits and clicks over.
//
// Its two history boxes (the filter txtDBGFilter and the forwarding client txtDBGNetC) are kept
// here from start-up, so their histories in Data.xml are loaded as the console starts.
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

    // Builds the page's controls around the console's log, its command line and the forwarding
    // socket (all owned by the main window).
    void bind(ConsoleCore &core, DebugConsole &console, ForwardSocket &forward);

    // The controls, for the window's tests.
    QTextEdit *log() const { return txtBuf_; }
    QLabel *lineCountLabel() const { return lblDBGLineCount_; }
    QLineEdit *maxLinesBox() const { return txtDBGMaxLines_; }
    QCheckBox *enableDebugBox() const { return chkDBGEnableDbg_; }
    QCheckBox *analyzeBox() const { return chkDBGAnalyze_; }
    QCheckBox *enableFilterBox() const { return chkDBGEnableFilter_; }
    QCheckBox *addTimeBox() const { return chkDBGAddTime_; }
    QCheckBox *showSendBox() const { return chkDBGShowSend_; }
    QCheckBox *eraseBox() const { return chkDBGErase_; }
    QLineEdit *sendBox() const { return txtDBGSend_; }
    QPushButton *sendButton() const { return cmdSEND_; }
    QPushButton *analyzeButton() const { return cmdDBGAnalyze_; }
    QPushButton *binaryButton() const { return cmdDBGBinary_; }
    QPushButton *searchButton() const { return cmdDBGSearch_; }
    QPushButton *macroButton() const { return cmdWriteFromFile_; }
    QPushButton *clearButton() const { return cmdClearBuffer_; }
    QPushButton *listenButton() const { return cmdDBGListenStart_; }
    QPushButton *connectButton() const { return cmdDBGConnect_; }
    QPushButton *filterButton() const { return cmdDBGFilter_; }
    QLineEdit *listenAddressBox() const { return txtDBGListenAddress_; }
    QLineEdit *listenPortBox() const { return txtDBGPort_[0]; }
    QLineEdit *clientPortBox() const { return txtDBGPort_[1]; }
    AutoCombo *filterCombo() const { return txtDBGFilter_; }
    AutoCombo *clientCombo() const { return txtDBGNetC_; }
    QRadioButton *invertOption() const { return optDBGFilter_[1]; }
    QTabWidget *tabs() const { return tabDBG_; }
    StateLed *led() const { return shpDBG_LED_; }
    QLabel *forwardState() const { return lblDBGNetState_; }

signals:
    // "Macro CMD": the command-file loader is to be shown, modally.
    void macroRequested();

private:
    QWidget *buildSendTab();
    QWidget *buildNetworkTab();
    QWidget *buildFilterTab();
    void appendSegment(const QString &text, std::uint32_t colour, const QString &fontName, double size, bool bold);
    void showForward();
    void selectFound(qsizetype position, qsizetype length);

    HistoryList filter_;
    HistoryList client_;

    QPointer<DebugConsole> console_;
    QPointer<ForwardSocket> forward_;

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
