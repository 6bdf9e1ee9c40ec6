/*
 * Gives the CDR columns their names and captions from one table and converts between unit numbers
 * and two-character unit keys. The conversions mirror each other but count differently: getMCU_XY
 * takes units from 1, while unitSlotOfKey returns a slot from 0. Unit 6 has the key "33", and "33"
 * leads back to slot 5.
 */
#include "records/cdrrecord.h"

#include <stdexcept>

namespace halvane {

namespace {

struct ColumnText {
    const char16_t *name;
    const char16_t *caption;
};

// The value of a CdrColumn is the index into this table, so the rows must keep the order of the
// enum.
constexpr ColumnText kColumns[kCdrColumns] = {
    {u"port", u"Port"},
    {u"sim", u"Sim"},
    {u"Direction", u"Direction"},
    {u"TypeOfCall", u"Type of call"},
    {u"SimID", u"Sim ID"},
    {u"Dialed_CLI", u"Dialed \\ CLI number"},
    {u"Calling_Redirect", u"Calling \\ Redirect number"},
    {u"OriginateTime", u"Originate Time"},
    {u"AnswerTime", u"AnswerTime"},
    {u"DisconnectTime", u"Disconnect Time"},
    {u"Duration", u"Duration"},
    {u"ClearCause", u"Clear Cause"},
    {u"ReleaseCause", u"Release Cause"},
    {u"RSSI", u"RSSI"},
    {u"BCCH", u"BCCH"},
    {u"OperatorID", u"Operator ID"},
};

const ColumnText &column(int c)
{
    if (c < 0 || c >= kCdrColumns)
        throw std::out_of_range("call record column");
    return kColumns[c];
}

} // namespace

QString cdrColumnName(int c)
{
    return QString::fromUtf16(column(c).name);
}

QString cdrColumnCaption(int c)
{
    return QString::fromUtf16(column(c).caption);
}

QStringList cdrColumnCaptions()
{
    QStringList out;
    for (int c = 0; c < kCdrColumns; ++c)
        out << cdrColumnCaption(c);
    return out;
}

QString getMCU_XY(int n)
{
    if (n < 1 || n > kUnits)
        return {};
    const int card = (n + 1) / 2;
    return QString::number(card) + (n % 2 ? QLatin1Char('1') : QLatin1Char('3'));
}

int unitSlotOfKey(QStringView key)
{
    if (key.size() != 2)
        throw std::invalid_argument("unit key");
    const QChar c = key[0];
    const QChar s = key[1];
    // With the card held to 1 to 8 and the slot digit to 1 or 3, McuIndex yields 1 to 16 and the
    // result stays within slots 0 to 15.
    if (c < u'1' || c > u'8' || (s != u'1' && s != u'3'))
        throw std::invalid_argument("unit key");
    return McuIndex(static_cast<std::int16_t>(c.unicode() - u'0'), static_cast<std::int16_t>(s.unicode() - u'0')) - 1;
}

} // namespace halvane
