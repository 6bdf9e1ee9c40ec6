// The traffic log of the debug console and the switches that govern it. The link echoes what it
// sends and what it receives through this object; the debug page (mainwindow/ui) draws the
// appended segments and writes the switches when the operator changes them. "Enable Analyze" also
// decides whether the reply parser acts on received lines at all.
//
// The log keeps what it shows as runs of one colour and one font (the saved rich-text file is
// written from them) and as one plain text with every line ended by LF (what the page's text box
// holds, character for character, so a search position is a position in the box). It holds at
// most kMaxLogChars characters: a line that would pass that empties the log first.
#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <vector>

namespace halvane {

class DebugLog : public QObject {
    Q_OBJECT
public:
    // Colours of echoed text (24-bit, red in the low byte).
    static constexpr std::uint32_t kSentColour = 0x00FF00;      // RGB(0, 255, 0)
    static constexpr std::uint32_t kRemoteColour = 0x6464FF;    // RGB(255, 100, 100)
    static constexpr std::uint32_t kReceivedColour = 0x00FFFF;  // RGB(255, 255, 0)

    // The most characters the log holds (its plain text).
    static constexpr qsizetype kMaxLogChars = 4 * 1024 * 1024;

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

    // A font of the log.
    struct Font {
        QString name;
        double size = 11;
        bool bold = true;
        bool operator==(const Font &o) const { return name == o.name && size == o.size && bold == o.bold; }
    };

    // One appended piece of the log. useLogFont false: the font the end of the log already has.
    // font is the font it is shown in, either way.
    struct Segment {
        QString text;              // as appended (sent lines end with CR LF)
        std::uint32_t colour = 0;
        bool useLogFont = true;
        Font font;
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
    // The log as its text box holds it: each line ended by LF.
    const QString &plainText() const { return plain_; }
    // What the log holds now, in order (emptied with it): the appended segments, those of one
    // colour and font in a row joined into one.
    const std::vector<Segment> &segments() const { return segments_; }

    // The font lines in "the log's font" take: DbgFontSetting as it is now.
    static Font logFont();
    // A text as the log's box shows it: CR LF and a lone CR become LF.
    static QString displayed(const QString &text);

    // The clock that stamps lines when "Add line time" is ticked; unset: the time of day, the
    // local time worked out once a second (tests set a fixed clock).
    std::function<QTime()> now;

signals:
    void appended(const halvane::DebugLog::Segment &segment);
    void cleared();
    void lineCountChanged(int count);

private:
    // A pattern of the filter: "*" piece "*" for the matcher, and, when the piece holds no
    // character of the pattern syntax but "*", the literal texts between its stars, which match
    // when they stand in the line in that order (the same answer, found by plain searches).
    struct Pattern {
        QString like;
        bool literal = false;
        std::vector<QString> runs;
        bool matches(const QString &line) const;
    };

    void append(Segment &s);
    void emptyLog();
    QString stamp();
    const std::vector<Pattern> &patterns() const;
    double maxLines();

    int lineCount_ = 0;
    QString plain_;
    std::vector<Segment> segments_;

    // The time stamp of the current second, made once a second.
    qint64 stampSecond_ = -1;
    QString stampText_;

    // The filter's patterns ("*" + piece + "*", empty pieces kept empty), made when it changes.
    mutable QString patternsOf_;
    mutable bool patternsMade_ = false;
    mutable std::vector<Pattern> patterns_;

    // "Max lines" as a number, worked out when its text changes.
    QString maxLinesOf_;
    bool maxLinesMade_ = false;
    double maxLines_ = 0;
};

} // namespace halvane
