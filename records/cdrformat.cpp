/*
 * Decodes the split fields of a call-record reply into the texts of the CDR columns.
 * ParseCDRRecord reads the flags and the unit key, fills a fresh set of columns and moves it into
 * the slot; getTotalTime then reads the answer and disconnect texts back from that slot to work
 * out the duration. DeviceTimeText puts a blank and the weekday at the end of a time and
 * StripWeekday cuts off the same three characters, so the two must change together. The date order
 * passed to both writing and reading has to be the same, or day and year are swapped.
 */
#include "records/cdrformat.h"

#include "model/textrules.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <optional>
#include <stdexcept>

namespace halvane {

namespace {

// Fields 0 to 14. ParseCDRRecord throws when fewer arrive, and recordReplyText stops at field 14,
// so an "<end>" behind it stays out of the compared text.
constexpr int kRecordFields = 15;

// Characters start to start + len - 1 (1-based) of t; what lies past the end is left out.
QString mid(const QString &t, int start, int len)
{
    return t.mid(start - 1, len);
}

// QChar::isDigit also accepts the digits of other scripts; the limit of 128 narrows it to "0" to
// "9". The size test comes first, so both index accesses stay inside the text.
bool twoDigits(const QString &s)
{
    return s.size() == 2 && s[0].isDigit() && s[1].isDigit() && s[0].unicode() < 128 && s[1].unicode() < 128;
}

// A two-digit year of a device time lies in this century.
int fullYear(int yy)
{
    return 2000 + yy;
}

// "YY-MM-DD" (or "DD-MM-YY") as a calendar date; nullopt when it is none.
std::optional<QDate> readDate(const QString &a, const QString &b, const QString &c, bool dayFirstDates)
{
    if (!twoDigits(a) || !twoDigits(b) || !twoDigits(c))
        return std::nullopt;
    const int yy = (dayFirstDates ? c : a).toInt();
    const int dd = (dayFirstDates ? a : c).toInt();
    // QDate checks the month and the length of the month: "24", "02", "30" gives an invalid date
    // and so nullopt.
    const QDate d(fullYear(yy), b.toInt(), dd);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool validClock(const QString &hh, const QString &mm, const QString &ss)
{
    if (!twoDigits(hh) || !twoDigits(mm) || !twoDigits(ss))
        return false;
    return QTime(hh.toInt(), mm.toInt(), ss.toInt()).isValid();
}

// A record time without its weekday: an optional date, then a clock time.
struct RecordMoment {
    std::optional<QDate> date;
    QTime time;
};

std::optional<RecordMoment> readMoment(const QString &t, bool dayFirstDates)
{
    // The date is one optional group and the seconds another: "24-05-06 13:07" fills captures 1 to
    // 5 and leaves 6 empty, which is read as 0 seconds below.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d\d)-(\d\d)-(\d\d)\s+)?(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    RecordMoment r;
    // A date that is written but impossible refuses the whole text; it is not taken for a time
    // without a date.
    if (m.capturedLength(1) > 0) {
        r.date = readDate(m.captured(1), m.captured(2), m.captured(3), dayFirstDates);
        if (!r.date)
            return std::nullopt;
    }
    r.time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!r.time.isValid())
        return std::nullopt;
    return r;
}

// The flags byte as a whole number; a value too large for 32 bits drops the line.
std::int32_t flagsOf(const QString &field)
{
    const std::optional<std::int32_t> v = text::toInt32(text::val(field));
    if (!v)
        throw std::out_of_range("call record flags");
    return *v;
}

} // namespace

bool dayFirst(const QString &dateFormatSetting)
{
    return text::val(dateFormatSetting) != 0;
}

QString DayAbbrev(const QString &t)
{
    static const char *const kDays[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    // The comparison is by number, so "02" and "2" both give kDays[1], "Mo".
    const double v = text::val(t);
    for (int d = 1; d <= 7; ++d) {
        if (v == d)
            return QString::fromLatin1(kDays[d - 1]);
    }
    return t;
}

// Cuts the text by fixed positions, except the year, which is taken from the right end.
// "05071306020524" gives ss 05, mm 07, hh 13, day 06, weekday 02, month 05 and year 24, so
// "24-05-06 13:07:05 Mo" with the year first.
QString DeviceTimeText(const QString &t, bool dayFirstDates)
{
    const QString yy = t.size() >= 2 ? t.right(2) : t;
    const QString mo = mid(t, 11, 2);
    const QString dd = mid(t, 7, 2);
    QString date;
    // The three parts are already told apart here, so the check always passes them year first;
    // dayFirstDates only orders the output.
    if (readDate(yy, mo, dd, false))
        date = dayFirstDates ? dd + u'-' + mo + u'-' + yy : yy + u'-' + mo + u'-' + dd;

    const QString hh = mid(t, 5, 2);
    const QString mm = mid(t, 3, 2);
    const QString ss = mid(t, 1, 2);
    QString time = hh + u':' + mm + u':' + ss + u' ' + DayAbbrev(mid(t, 9, 2));
    // The replacement drops the weekday too. An empty device time ends up as " 00:00:00", with the
    // blank that getTotalTime trims before comparing.
    if (!validClock(hh, mm, ss))
        time = QStringLiteral("00:00:00");
    return date + u' ' + time;
}

QString StripWeekday(const QString &t)
{
    // A text of three characters or fewer becomes empty, which readMoment then refuses.
    return t.size() > 3 ? t.left(t.size() - 3) : QString();
}

bool IsDeviceDate(const QString &t, bool dayFirstDates)
{
    return readMoment(StripWeekday(t), dayFirstDates).has_value();
}

void getTotalTime(CDRRecord &record, bool dayFirstDates)
{
    QString &duration = record.col(ColDuration);
    // Set first, so that each early return below leaves "0" and not the duration of an earlier
    // record.
    duration = QStringLiteral("0");
    const QString &answer = record.col(ColAnswerTime);
    const QString &release = record.col(ColDisconnectTime);
    // This test must come before the weekday is stripped: "00:00:00" carries none, and cutting
    // three characters would leave "00:00", which reads as midnight.
    if (text::trimBlanks(answer) == u"00:00:00" || text::trimBlanks(release) == u"00:00:00")
        return;
    const std::optional<RecordMoment> a = readMoment(StripWeekday(answer), dayFirstDates);
    const std::optional<RecordMoment> r = readMoment(StripWeekday(release), dayFirstDates);
    if (!a || !r)
        return;
    // One time with a date and the other without gives no span worth showing.
    if (a->date.has_value() != r->date.has_value())
        return;
    // When both times lack a date, they are placed on the same arbitrary day, so only the clock
    // times count.
    const QDate day = a->date.value_or(QDate(2000, 1, 1));
    const QDate endDay = r->date.value_or(day);
    // UTC has no daylight-saving jumps, so the difference is that of the written times.
    const qint64 s = QDateTime(day, a->time, Qt::UTC).secsTo(QDateTime(endDay, r->time, Qt::UTC));
    if (s < 0)
        return;
    const qint64 minutes = s / 60;
    // Under a minute the seconds follow "0." with two digits: 7 gives "0.07" and 45 gives "0.45".
    if (minutes == 0) {
        duration = (s < 10 ? QStringLiteral("0.0") : QStringLiteral("0.")) + QString::number(s);
        return;
    }
    // The digits after the point are seconds, not a fraction of a minute: 125 s is 2 minutes and a
    // rest of 5, written "2.05".
    const qint64 rest = s - 60 * minutes;
    duration = QString::number(minutes) + u'.' + (rest < 10 ? QStringLiteral("0") : QString()) + QString::number(rest);
}

QString recordReplyText(const QStringList &fields)
{
    return fields.mid(2, kRecordFields - 2).join(u',');
}

bool ParseCDRRecord(QStringList &fields, CDRRecord &slot, bool dayFirstDates)
{
    if (fields.size() < kRecordFields)
        throw std::out_of_range("call record fields");
    // Blanking the marker keeps it from being stored as a column text. The caller's list is
    // changed, so recordReplyText on the same list sees the blank too.
    for (int i = 0; i < kRecordFields; ++i) {
        if (fields[i] == u"<end>") {
            fields[i].clear();
            break;
        }
    }
    // Stored before the flags are looked at, so slot carries the new number even when the result
    // is false or a later check throws.
    slot.RecordId = fields[2];
    const std::int32_t flags = flagsOf(fields[3]);
    if (flags == 255)
        return false;

    const QString &key = fields[0];
    // The limit to ASCII digits keeps the subtraction in the next step within 0 to 9.
    if (key.isEmpty() || !key[0].isDigit() || key[0].unicode() > 127)
        throw std::invalid_argument("unit key");
    const auto card = static_cast<std::int16_t>(key[0].unicode() - u'0');
    const bool secondModule = (flags & 0x40) != 0;
    // The last character of the key picks the pair of modules and bit 0x40 the module in it. Key
    // "21" is card 2 with position 1 or 2, so port 5 or 6; key "23" gives port 7 or 8.
    const std::int16_t position = key.endsWith(u'1') ? (secondModule ? 2 : 1) : (secondModule ? 4 : 3);

    CdrColumns c;
    c[ColPort] = QString::number(PortPosition(card, position));
    // Bits 3 to 5 hold the SIM number. Flags 209 (0xD1) decode to SIM 2 (0x10 / 8), "IN", the
    // second module of the pair and "Voice".
    c[ColSim] = QString::number((flags & 0x38) / 8);
    c[ColDirection] = (flags & 0x80) ? QStringLiteral("IN") : QStringLiteral("OUT");
    switch (flags & 0x07) {
    case 1: c[ColTypeOfCall] = QStringLiteral("Voice"); break;
    case 2: c[ColTypeOfCall] = QStringLiteral("Data"); break;
    case 3: c[ColTypeOfCall] = QStringLiteral("Fax"); break;
    case 4: c[ColTypeOfCall] = QStringLiteral("SMS"); break;
    default: break; // an unknown call type stays empty
    }
    c[ColSimID] = fields[4];
    c[ColDialedCli] = fields[5];
    c[ColCallingRedirect] = fields[6];
    c[ColOriginateTime] = DeviceTimeText(fields[7], dayFirstDates);
    c[ColAnswerTime] = DeviceTimeText(fields[8], dayFirstDates);
    c[ColDisconnectTime] = DeviceTimeText(fields[9], dayFirstDates);
    c[ColClearCause] = fields[10];
    c[ColReleaseCause] = fields[11];
    // The reported value is shifted by 111: 31 becomes -80.
    c[ColRssi] = text::numberText(text::val(fields[12]) - 111) + QStringLiteral("db");
    c[ColBcch] = fields[13];
    c[ColOperatorId] = fields[14];
    slot.Columns = std::move(c);
    // Has to follow the move: it reads both times from slot and writes Duration there, a column
    // left empty until now.
    getTotalTime(slot, dayFirstDates);
    return true;
}

} // namespace halvane
