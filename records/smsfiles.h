// The files the SMS window writes: its boxes as rich text (RTF) or plain text, the received
// messages of a port as comma-separated text, and its log as comma-separated text. Every file is
// written whole or not at all: an existing file is replaced only once the new one is complete.
//
// Received messages: "port,sim,senderNumber,recvTime,MSG", then one line per message; log:
// "port,sim,time,Log", then one line per row. A value holding ",", a double quote, CR or LF is
// quoted (RFC 4180), so a message text never breaks a line; lines end with CR LF; UTF-8.
#pragma once

#include "model/prompt.h"
#include "records/callrecorddb.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <vector>

namespace halvane {

// One run of text in one colour (24-bit, red in the low byte) as a box shows it.
struct SmsTextRun {
    QString text;
    std::uint32_t colour = 0;
    bool operator==(const SmsTextRun &) const = default;
};

// An RTF document of the runs in the font, left- or right-aligned. Line ends (CR LF, CR or LF)
// become paragraphs; characters outside ASCII are written as Unicode escapes.
QByteArray smsRtfDocument(const QVector<SmsTextRun> &runs, const Prompt::FontChoice &font, bool rightAligned = false);
// The runs' text, as the box holds it.
QString smsPlainText(const QVector<SmsTextRun> &runs);

QByteArray smsListCsv(const std::vector<SmsRow> &rows);
QByteArray smsLogCsv(const std::vector<LogRow> &rows);


} // namespace halvane
