// The call-record reply "A_CDR<unit>,1,..." decoded into the sixteen CDR columns: the flags byte
// (direction, module of the pair, SIM slot, call type), the three 14-digit device times as date,
// time and weekday texts under the date-format setting, the answered duration and the signal level.
//
//     QStringList f = splitString(payload);        // fields 0 to 14 and "<end>"
//     if (ParseCDRRecord(f, slot, dayFirst(CdrDateFormat)))
//         store(slot.Columns);
#pragma once

#include "records/cdrrecord.h"

#include <QString>
#include <QStringList>

namespace halvane {

// True when the "DateFormat" setting asks for day-first dates (its numeric value is not 0).
bool dayFirst(const QString &dateFormatSetting);

// Fills slot from a record reply's split fields (field 0 the unit key, field 2 the record id,
// field 3 the flags, 4 to 14 the call). The first "<end>" among fields 0 to 14 is blanked (in the
// list as well). RecordId always takes field 2. Flags 255 mean the unit had no record: false, and
// nothing else changes. Otherwise every column is written afresh (a call type other than 1 to 4
// gives an empty TypeOfCall) and the result is true. Throws std::invalid_argument when the first
// character of field 0 is not a digit.
bool ParseCDRRecord(QStringList &fields, CDRRecord &slot, bool dayFirstDates);

// The record a reply carries, as one text: fields 2 (the record number) to 14 (the operator) of
// the fields ParseCDRRecord has read, joined by ",". Two replies of a unit carry the same record
// only when these texts are equal; the record number alone does not tell.
QString recordReplyText(const QStringList &fields);

// "YY-MM-DD hh:mm:ss Dd" of a device time "ssmmhhDDwwMMYY" (day first: "DD-MM-YY ..."). A date
// that is no calendar date is left out (the text then begins with a blank); a time that is no
// clock time becomes "00:00:00" without the weekday.
QString DeviceTimeText(const QString &t, bool dayFirstDates);

// "Su" .. "Sa" for a weekday text whose numeric value is 1 to 7; any other text comes back as it is.
QString DayAbbrev(const QString &t);

// The record time without its last three characters (the weekday and its blank).
QString StripWeekday(const QString &t);

// Whether a record time, without its weekday, reads as a date and time ("YY-MM-DD hh:mm[:ss]" in
// the given date order, or a time alone).
bool IsDeviceDate(const QString &t, bool dayFirstDates);

// Sets Duration from AnswerTime and DisconnectTime: "m.ss" minutes and seconds ("0.05", "2.05",
// "10.00"); "0" when either time is unreadable or "00:00:00", when the span cannot be worked out
// (one time with a date and the other without) and when the release came before the answer.
void getTotalTime(CDRRecord &record, bool dayFirstDates);

} // namespace halvane
