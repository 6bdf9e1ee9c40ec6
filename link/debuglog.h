// The traffic log of the debug console and the switches that govern it. The link echoes what it
// sends and what it receives through this object; the debug page (mainwindow/ui) draws the
// appended segments and writes the switches when the operator changes them. "Enable Analyze" also
// decides whether the reply parser acts on received lines at all.
#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>

namespace halvane {

class DebugLog : public QObject {
    Q_OBJECT
public:
    // Colours of echoed text (24-bit, red in the low byte).
    static constexpr std::uint32_t kSentColour = 0x00FF00;      // RGB(0, 255, 0)
    static constexpr std::uint32_t kRemoteColour = 0x6464FF;    // RGB(255, 100, 100)
    static constexpr std::uint32_t kReceivedColour = 0x00FFFF;  // RGB(255, 255, 0)

    // The page's switches, with their values at start.
    bool enableDebug = false;   // chkDBGEnableDbg "Enable Debug"
    bool analyze = true;        // chkDBGAnalyze "Enable Analyze"
    bool enableFilter = true;   // chkDBGEnableFilter "Enable Filter"
    bool addTime = false;       // chkDBGAddTime "Add line time"
    bool showSend = true;       // chkDBGShowSend "Show send CMD"
    bool invertFilter = false;  // optDBGFilter(1) "Invert" selected (else "Normal")
    QString maxLinesText = QStringLiteral("2000"); // txtDBGMaxLines
    // g_DBG_Filter: the active filter, patterns separated by "|".
    QString filter = QStringLiteral("I_ALR*,25*|A_CDR*|C_CDR*");

    // One appended piece of the log. useLogFont false: the font the end of the log already has.
    struct Segment {
        QString text;
        std::uint32_t colour = 0;
        bool useLogFont = true;
    };

    explicit DebugLog(QObject *parent = nullptr);

    // Echo of a line the link sent (or dropped): only with "Enable Debug" and "Show send CMD".
    // The caller has already withheld password lines.
    void echoSent(const QString &line, bool remote);
    // A text only shown, never sent (decoded SMS and the like): echoed as a remote line.
    void showText(const QString &text);
    // A remark of the console itself about the traffic (a dropped line): shown with "Enable
    // Debug" whatever the other switches say, in the remote colour, never counted as a line.
    void showNotice(const QString &text);
    // Echo of a received line (stage 3 of the parser): filter, "A_CPW" never shown, line count and
    // the "Max lines" clearing.
    void echoReceived(const QString &line);
    // True when the filter hides this line (the rules of "Enable Filter", "Normal" and "Invert").
    bool filterHides(const QString &line) const;
    // Empties the log and the line counter.
    void clear();

    int lineCount() const { return lineCount_; }     // lblDBGLineCount
    const QString &plainText() const { return plain_; }

    // The clock that stamps lines when "Add line time" is ticked (tests fix it).
    std::function<QTime()> now = [] { return QTime::currentTime(); };

signals:
    void appended(const halvane::DebugLog::Segment &segment);
    void cleared();
    void lineCountChanged(int count);

private:
    void append(const Segment &s);
    QString stamp() const;

    int lineCount_ = 0;
    QString plain_;
};

} // namespace halvane
