/*
 * Turns plain values into gateway command lines and reads the gateway's clock record back into
 * values; nothing here sends a line or keeps state between calls. The two builders test their
 * input step by step and stop at the first refusal, which carries an empty line, a message and
 * kInfo; a built command carries the line and two empty texts. clockFill goes the other way and
 * returns a fill only once the record gives a real date. The link-mode and boot-load functions map
 * a list index to fixed text and answer an unlisted index with an empty result.
 */
#include "model/systemcommands.h"

#include "model/linktext.h"
#include "model/textrules.h"

namespace halvane {

namespace {

const QString kInfo = QStringLiteral("info");

// One "0" in front of a text shorter than two characters ("" -> "0", "7" -> "07").
QString twoDigits(const QString &s)
{
    return s.size() < 2 ? QStringLiteral("0") + s : s;
}

} // namespace

// ---- Clock ----------------------------------------------------------------------------------------

const QStringList &weekdayEntries()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // order has to agree with weekdayIndexOf, whose result is an index into this list.
    static const QStringList entries = {QStringLiteral("Sunday "),   QStringLiteral("Monday "),
                                        QStringLiteral("Tuesday "),  QStringLiteral("Wednesday "),
                                        QStringLiteral("Thursday "), QStringLiteral("Friday "),
                                        QStringLiteral("Saturday ")};
    return entries;
}

int weekdayIndexOf(const QDate &date)
{
    if (!date.isValid())
        return -1;
    // The remainder moves only Sunday, from 7 to 0; Monday to Saturday keep 1 to 6.
    return date.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7
}

BuiltCommand buildClockCommand(const ClockValues &v)
{
    // Four-digit years only, because the two-digit year below is cut from a fixed position in the
    // text.
    if (!v.date.isValid() || v.date.year() < 1000 || v.date.year() > 9999)
        return {QString(), QStringLiteral("Error: the date is not valid."), kInfo};
    // This test has to precede digitsAbove, which subtracts u'0' from each character without
    // checking that it is a digit. An empty box passes both tests, as its value stays 0.
    if (!text::isEmptyOrDigits(v.hours) || !text::isEmptyOrDigits(v.minutes))
        return {QString(), QStringLiteral("Error: Time (hh : mm) takes digits only."), kInfo};
    // "hh : mm": an hour the gateway would take for 25 or a minute for 61 never goes out.
    if (text::digitsAbove(v.hours, 23))
        return {QString(), QStringLiteral("Error: Time (hh : mm) takes hours from 0 to 23."), kInfo};
    if (text::digitsAbove(v.minutes, 59))
        return {QString(), QStringLiteral("Error: Time (hh : mm) takes minutes from 0 to 59."), kInfo};

    const QString year = QString::number(v.date.year()).mid(2, 2);
    // Sunday 5 March 2023 with hours "9" and minutes "5" gives "C_CLK05,03,23,1,09,05".
    const QStringList fields = {twoDigits(QString::number(v.date.day())), twoDigits(QString::number(v.date.month())),
                                year, QString::number(weekdayIndexOf(v.date) + 1), twoDigits(v.hours),
                                twoDigits(v.minutes)};
    return {QStringLiteral("C_CLK") + fields.join(u','), QString(), QString()};
}

std::optional<ClockFill> clockFill(const SysTimeRec &clock, const QString &mailFlags)
{
    // val reads text without a leading number as 0, so an empty or unreadable day or month ends
    // here too.
    if (text::val(clock.Day) == 0 || text::val(clock.Month) == 0)
        return std::nullopt;
    const std::optional<std::int32_t> day = text::toInt32(text::val(clock.Day));
    const std::optional<std::int32_t> month = text::toInt32(text::val(clock.Month));
    // The century is put in front as text: "24" reads as 2024, while an empty year reads as 20 and
    // fails the range test below.
    const std::optional<std::int32_t> year = text::toInt32(text::val(QStringLiteral("20") + clock.Year));
    if (!day || !month || !year || *year < 1000 || *year > 9999)
        return std::nullopt;
    const QDate date{int(*year), int(*month), int(*day)};
    // Catches days the month does not have, such as 31 February.
    if (!date.isValid())
        return std::nullopt;

    ClockFill fill;
    fill.date = date;
    fill.hours = clock.Hour;
    fill.minutes = clock.Minute;
    fill.weekday = weekdayIndexOf(date);
    // Bit i sets box i, so a mask of 5 ticks boxes 0 and 2. An empty mask reads as 0 and clears
    // all five; a value outside 32 bits leaves mailFlags unset.
    if (const std::optional<std::int32_t> mask = text::toInt32(text::val(mailFlags))) {
        std::array<bool, 5> boxes{};
        for (int i = 0; i < 5; ++i)
            boxes[std::size_t(i)] = (*mask >> i) & 1;
        fill.mailFlags = boxes;
    }
    return fill;
}

const QStringList &mailFlagCaptions()
{
    static const QStringList captions = {QStringLiteral("Enable/Disable All notification"),
                                         QStringLiteral("System reboot"), QStringLiteral("ISDN Line loss"),
                                         QStringLiteral("Network loss by port"), QStringLiteral("CDR full for port")};
    return captions;
}

// ---- Link mode and reset ----------------------------------------------------------------------------

const QStringList &conSwitchCaptions()
{
    static const QStringList captions = {QStringLiteral("COM Port"), QStringLiteral("TCP/IP"), QStringLiteral("Modem"),
                                         QStringLiteral("Passwords"), QStringLiteral("Reset system")};
    return captions;
}

QString conSwitchMode(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("COM");
    case 1:
        return QStringLiteral("NET");
    case 2:
        return QStringLiteral("MDM");
    default:
        return QString();
    }
}

QStringList conSwitchLines(int index)
{
    // The cases must stay in step with conSwitchMode, which uses the same index.
    switch (index) {
    case 0:
        return {QStringLiteral("C_COM")};
    case 1:
        return {QStringLiteral("C_NET")};
    case 2:
        return {QStringLiteral("C_MDM1"), QStringLiteral("C_RSM")};
    default:
        return {};
    }
}

// ---- Firmware -------------------------------------------------------------------------------------

QString bootLoadLine(int index)
{
    if (index == 0)
        return QStringLiteral("C_MSU");
    if (index < 1 || index > 16)
        return QString();
    // Two entries per card: index 1 gives "C_SLU11", 2 gives "C_SLU12" and 16 gives "C_SLU82".
    const int card = (index + 1) / 2;
    const int mcu = index % 2 == 1 ? 1 : 2;
    return QStringLiteral("C_SLU%1%2").arg(card).arg(mcu);
}

// ---- Handset test ----------------------------------------------------------------------------------

BuiltCommand buildHandsetDial(const HandsetDial &dial)
{
    const QString badNumber = QStringLiteral("Error: The dial number is not correct");
    if (dial.number.isEmpty())
        return {QString(), badNumber, kInfo};
    if (dial.portKey.isEmpty())
        return {QString(), QStringLiteral("Error: you must select port to test "), kInfo};
    const QString number = text::trimBlanks(dial.number);
    // A comma separates the two fields of the line, so one inside either value would shift them,
    // and a line break would split the command.
    if (text::holdsFieldBreak(number) || text::holdsFieldBreak(dial.portKey))
        return {QString(), badNumber, kInfo};
    // An empty result from uncarriedText means the number may go out; otherwise its text becomes
    // the message.
    if (const QString refused = uncarriedText(quotedField(QStringLiteral("Dial number")), number); !refused.isEmpty())
        return {QString(), refused, kInfo};
    return {QStringLiteral("C_HST") + dial.portKey + u',' + number, QString(), QString()};
}

} // namespace halvane
