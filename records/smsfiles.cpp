/*
 * Turns SMS texts and lists into the content of export files: an RTF document, a plain text and
 * two CSV tables. The functions only return the content; writing it to disk is left to the caller.
 * Both CSV exports arrange their rows as text lists and share csv for quoting and line ends, while
 * the RTF export sends the font name and the message texts through appendEscaped, so that neither
 * can break the markup.
 */
#include "records/smsfiles.h"

#include "records/cdrexport.h"


#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

void appendEscaped(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\r') {
            out += "\\par\r\n";
            // A CR LF pair is one line break, so its LF is skipped; otherwise it would add an
            // empty paragraph.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (u == u'\n') {
            out += "\\par\r\n";
        } else if (u == u'\t') {
            // The blank ends the control word and is not shown; without it a following letter
            // would be read as part of the word.
            out += "\\tab ";
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            // Other control characters have no place in the document.
        } else {
            // RTF takes a signed 16-bit value; "?" stands in for readers without Unicode.
            out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
        }
    }
}

QByteArray csv(const QStringList &header, const std::vector<QStringList> &lines)
{
    QByteArray out;
    const auto line = [&out](const QStringList &values) {
        QStringList fields;
        for (const QString &v : values)
            fields << csvField(v);
        out += fields.join(u',').toUtf8() + kCrLf;
    };
    // The header is written even when there are no rows, so an empty list still gives a valid
    // table.
    line(header);
    for (const QStringList &l : lines)
        line(l);
    return out;
}

} // namespace

QByteArray smsRtfDocument(const QVector<SmsTextRun> &runs, const Prompt::FontChoice &font, bool rightAligned)
{
    std::vector<std::uint32_t> colours;
    for (const SmsTextRun &r : runs) {
        // Each colour is entered once, in order of first use, and its place in this list later
        // decides its \cf number.
        if (std::find(colours.begin(), colours.end(), r.colour) == colours.end())
            colours.push_back(r.colour);
    }
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil ";
    appendEscaped(out, font.name.isEmpty() ? QStringLiteral("Arial") : font.name);
    // The semicolon straight after \colortbl leaves entry 0 as the reader's default colour, so the
    // colours of the runs start at 1.
    out += ";}}\r\n{\\colortbl;";
    // Red is in the lowest byte: 0x0080FF gives red 255, green 128 and blue 0.
    for (std::uint32_t c : colours)
        out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) + "\\blue"
               + QByteArray::number((c >> 16) & 0xFF) + ';';
    out += "}\r\n\\pard";
    if (rightAligned)
        out += "\\qr";
    const double size = font.size > 0 ? font.size : 9;
    // RTF counts font sizes in half points: 9 becomes \fs18 and 10.5 becomes \fs21. A size of 0 or
    // less has been replaced by 9.
    out += "\\f0\\fs" + QByteArray::number(int(std::lround(size * 2)));
    if (font.bold)
        out += "\\b";
    if (font.italic)
        out += "\\i";
    out += ' ';
    for (const SmsTextRun &r : runs) {
        // The search cannot fail, because the first loop has entered the colour of every run.
        const auto at = std::find(colours.begin(), colours.end(), r.colour) - colours.begin();
        out += "\\cf" + QByteArray::number(qsizetype(at) + 1) + ' ';
        appendEscaped(out, r.text);
    }
    out += "}\r\n";
    return out;
}

QString smsPlainText(const QVector<SmsTextRun> &runs)
{
    QString out;
    // The runs are joined without a separator; line breaks appear only where the texts contain
    // them.
    for (const SmsTextRun &r : runs)
        out += r.text;
    return out;
}

QByteArray smsListCsv(const std::vector<SmsRow> &rows)
{
    std::vector<QStringList> lines;
    lines.reserve(rows.size());
    for (const SmsRow &r : rows)
        lines.push_back({r.port, r.sim, r.resvNum, r.recvTime, r.MSG});
    return csv({QStringLiteral("port"), QStringLiteral("sim"), QStringLiteral("senderNumber"), QStringLiteral("recvTime"),
                QStringLiteral("MSG")},
               lines);
}

QByteArray smsLogCsv(const std::vector<LogRow> &rows)
{
    std::vector<QStringList> lines;
    lines.reserve(rows.size());
    for (const LogRow &r : rows)
        lines.push_back({r.port, r.sim, r.time, r.Log});
    return csv({QStringLiteral("port"), QStringLiteral("sim"), QStringLiteral("time"), QStringLiteral("Log")}, lines);
}

} // namespace halvane
