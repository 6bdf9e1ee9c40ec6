// The debug console's log: what the link sent (green, or light red for remote and shown-only
// texts) and what it received (yellow), the received-line filter, the line counter and the
// "Max lines" clearing. plainText() mirrors what the log holds and is emptied with it.

#include "link/debuglog.h"

#include "link/fieldsplit.h"
#include "link/secrets.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"

#include <QDateTime>

namespace halvane {

namespace {

// Only the first seven patterns of the filter take part.
constexpr int kFilterPatterns = 7;

// The filter cut after its seventh pattern: the pieces 0 to 6 of its split are those of the whole
// text, and a filter of any length splits without overflowing the field list.
QString firstPatterns(const QString &filter)
{
    qsizetype pos = 0;
    for (int seen = 0; seen < kFilterPatterns; ++seen) {
        pos = filter.indexOf(u'|', pos + 1);
        if (pos < 0)
            return filter;
    }
    return filter.left(pos);
}

} // namespace

DebugLog::DebugLog(QObject *parent) : QObject(parent) {}

DebugLog::Font DebugLog::logFont()
{
    Font f;
    f.name = DbgFontSetting.FontName;
    f.size = text::val(DbgFontSetting.FontSize);
    f.bold = DbgFontSetting.FontBold == QLatin1String("1");
    return f;
}

namespace {

// The length of a text as the log's box shows it (each CR LF one LF).
qsizetype displayedLength(QStringView text)
{
    qsizetype n = text.size();
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', cr + 1)) {
        if (cr + 1 < text.size() && text[cr + 1] == u'\n')
            --n;
    }
    return n;
}

// Appends a text to `out` as the log's box shows it: CR LF and a lone CR become LF.
void appendDisplayed(QString &out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', from)) {
        out.append(text.sliced(from, cr - from)).append(u'\n');
        from = cr + 1;
        if (from < text.size() && text[from] == u'\n')
            ++from;
    }
    out.append(text.sliced(from));
}

// A line of the log: the pieces joined into one text made at its full size at once.
QString joined(std::initializer_list<QStringView> pieces)
{
    qsizetype n = 0;
    for (QStringView p : pieces)
        n += p.size();
    QString out;
    out.reserve(n);
    for (QStringView p : pieces)
        out.append(p);
    return out;
}

} // namespace

QString DebugLog::displayed(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(displayedLength(text));
    appendDisplayed(out, text);
    return out;
}

QString DebugLog::stamp()
{
    if (now)
        return now().toString(QStringLiteral("HH:mm:ss"));
    // Reading the local time looks the time zone up; a busy link stamps thousands of lines a
    // second, so the text is made once per second of the system clock.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    if (second != stampSecond_) {
        stampSecond_ = second;
        stampText_ = QDateTime::fromMSecsSinceEpoch(second * 1000).time().toString(QStringLiteral("HH:mm:ss"));
    }
    return stampText_;
}

void DebugLog::emptyLog()
{
    plain_.clear();
    segments_.clear();
}

void DebugLog::append(Segment &s)
{
    if (s.useLogFont || segments_.empty())
        s.font = logFont();
    else
        s.font = segments_.back().font;

    const qsizetype shown = displayedLength(s.text);
    if (plain_.size() + shown > kMaxLogChars) {
        // The log is full: it starts again, as "Max lines" empties it.
        emptyLog();
        lineCount_ = 0;
        emit cleared();
        emit lineCountChanged(lineCount_);
    }
    appendDisplayed(plain_, s.text);
    // Pieces of one colour and font in a row are kept as one (a flood of short lines costs the
    // characters only).
    if (!segments_.empty() && segments_.back().colour == s.colour && segments_.back().font == s.font)
        segments_.back().text += s.text;
    else
        segments_.push_back(s);
    emit appended(s);
}

void DebugLog::echoSent(const QString &line, bool remote)
{
    if (!enableDebug || !showSend)
        return;
    Segment s;
    s.colour = remote ? kRemoteColour : kSentColour;
    if (addTime) {
        s.text = joined({stamp(), u" >  ", line, u"\r\n"});
        s.useLogFont = false;
    } else {
        s.text = joined({line, u"\r\n"});
        s.useLogFont = true;
    }
    append(s);
}

void DebugLog::showText(const QString &text)
{
    echoSent(text, true);
}

void DebugLog::showNotice(const QString &text)
{
    if (!enableDebug)
        return;
    Segment s;
    s.colour = kRemoteColour;
    if (addTime) {
        s.text = joined({stamp(), u" !  ", text, u"\r\n"});
        s.useLogFont = false;
    } else {
        s.text = joined({text, u"\r\n"});
    }
    append(s);
}

bool DebugLog::Pattern::matches(const QString &line) const
{
    if (!literal)
        return text::matchesLike(line, like);
    // "*a*b*": a, then b after it. The first place of each leaves the most room for the next.
    qsizetype at = 0;
    for (const QString &run : runs) {
        const qsizetype found = line.indexOf(run, at);
        if (found < 0)
            return false;
        at = found + run.size();
    }
    return true;
}

const std::vector<DebugLog::Pattern> &DebugLog::patterns() const
{
    if (!patternsMade_ || patternsOf_ != filter) {
        patternsOf_ = filter;
        patternsMade_ = true;
        patterns_.clear();
        const QStringList pieces = splitString(firstPatterns(filter), u"|");
        for (int i = 0; i < kFilterPatterns; ++i) {
            const QString &piece = pieces.at(i);
            Pattern p;
            if (!piece.isEmpty()) {
                p.like = u'*' + piece + u'*';
                p.literal = !piece.contains(u'?') && !piece.contains(u'#') && !piece.contains(u'[')
                            && !piece.contains(u']');
                if (p.literal) {
                    for (const QString &run : piece.split(u'*', Qt::SkipEmptyParts))
                        p.runs.push_back(run);
                }
            }
            patterns_.push_back(std::move(p));
        }
    }
    return patterns_;
}

bool DebugLog::filterHides(const QString &line) const
{
    if (!enableFilter)
        return false;
    // The first matching pattern decides: "Normal" hides the line, "Invert" shows it. A line no
    // pattern matches is shown in "Normal" mode and hidden in "Invert" mode.
    for (const Pattern &pattern : patterns()) {
        if (!pattern.like.isEmpty() && pattern.matches(line))
            return !invertFilter;
    }
    return invertFilter;
}

double DebugLog::maxLines()
{
    if (!maxLinesMade_ || maxLinesOf_ != maxLinesText) {
        maxLinesOf_ = maxLinesText;
        maxLinesMade_ = true;
        maxLines_ = text::val(maxLinesText);
    }
    return maxLines_;
}

void DebugLog::echoReceived(const QString &line)
{
    if (!enableDebug)
        return;
    if (isLoginReply(line) || filterHides(line))
        return;

    Segment s;
    s.colour = kReceivedColour;
    s.useLogFont = true;
    s.text = addTime ? joined({stamp(), u" > ", line, u"\r\n"}) : joined({line, u"\n"});
    append(s);

    // The counter holds the received lines shown since the last clear; past "Max lines" the log
    // is emptied, the line just shown included, and the counter starts again at 1.
    ++lineCount_;
    if (maxLines() < lineCount_) {
        emptyLog();
        lineCount_ = 1;
        emit cleared();
    }
    emit lineCountChanged(lineCount_);
}

void DebugLog::clear()
{
    emptyLog();
    lineCount_ = 0;
    emit cleared();
    emit lineCountChanged(lineCount_);
}

} // namespace halvane
