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

QString DebugLog::displayed(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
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

    const QString shown = displayed(s.text);
    if (plain_.size() + shown.size() > kMaxLogChars) {
        // The log is full: it starts again, as "Max lines" empties it.
        emptyLog();
        lineCount_ = 0;
        emit cleared();
        emit lineCountChanged(lineCount_);
    }
    plain_ += shown;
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
        s.text = stamp() + QStringLiteral(" >  ") + line + QStringLiteral("\r\n");
        s.useLogFont = false;
    } else {
        s.text = line + QStringLiteral("\r\n");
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
        s.text = stamp() + QStringLiteral(" !  ") + text + QStringLiteral("\r\n");
        s.useLogFont = false;
    } else {
        s.text = text + QStringLiteral("\r\n");
    }
    append(s);
}

const std::vector<QString> &DebugLog::patterns() const
{
    if (!patternsMade_ || patternsOf_ != filter) {
        patternsOf_ = filter;
        patternsMade_ = true;
        patterns_.clear();
        const QStringList pieces = splitString(firstPatterns(filter), QStringLiteral("|"));
        for (int i = 0; i < kFilterPatterns; ++i) {
            const QString &piece = pieces.at(i);
            patterns_.push_back(piece.isEmpty() ? QString() : QString(u'*' + piece + u'*'));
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
    for (const QString &pattern : patterns()) {
        if (!pattern.isEmpty() && text::matchesLike(line, pattern))
            return !invertFilter;
    }
    return invertFilter;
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
    s.text = addTime ? stamp() + QStringLiteral(" > ") + line + QStringLiteral("\r\n")
                     : line + u'\n';
    append(s);

    // The counter holds the received lines shown since the last clear; past "Max lines" the log
    // is emptied, the line just shown included, and the counter starts again at 1.
    ++lineCount_;
    if (text::val(maxLinesText) < lineCount_) {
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
