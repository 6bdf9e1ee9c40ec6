// The debug console's log: what the link sent (green, or light red for remote and shown-only
// texts) and what it received (yellow), the received-line filter, the line counter and the
// "Max lines" clearing. plainText() mirrors what the log holds and is emptied with it.

#include "link/debuglog.h"

#include "link/fieldsplit.h"
#include "link/secrets.h"
#include "model/textrules.h"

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

QString DebugLog::stamp() const
{
    return now().toString(QStringLiteral("HH:mm:ss"));
}

void DebugLog::append(const Segment &s)
{
    plain_ += s.text;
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

bool DebugLog::filterHides(const QString &line) const
{
    if (!enableFilter)
        return false;
    const QStringList patterns = splitString(firstPatterns(filter), QStringLiteral("|"));
    bool hidden = false;
    for (int i = 0; i < kFilterPatterns; ++i) {
        const QString &pattern = patterns.at(i);
        if (!pattern.isEmpty()
            && text::matchesLike(line, QString(u'*' + pattern + u'*'))) {
            // The first matching pattern decides.
            return !invertFilter;
        }
        if (invertFilter)
            hidden = true;
    }
    return hidden;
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
        plain_.clear();
        lineCount_ = 1;
        emit cleared();
    }
    emit lineCountChanged(lineCount_);
}

void DebugLog::clear()
{
    plain_.clear();
    lineCount_ = 0;
    emit cleared();
    emit lineCountChanged(lineCount_);
}

} // namespace halvane
