/*
 * Splits one statistics reply into named fields and works out the success rate and the mean call
 * length. The field positions are settled once, on reading, so the later methods need not know the
 * layout.
 */
#include "monitor/simstatistics.h"

#include "model/textrules.h"
#include "monitor/portkey.h"

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

// At this bound the largest product, successful * 10000, is 10^16 and still fits in 64 bits.
constexpr std::int64_t kMaxCount = 1'000'000'000'000LL;

// A missing field reads as an empty string, so a short reply is accepted.
QString element(const QStringList &a, int i)
{
    return i >= 0 && i < a.size() ? a.at(i) : QString();
}

QString twoDigits(std::int64_t v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

SimStatistics SimStatistics::of(const QStringList &arrData)
{
    SimStatistics s;
    s.key = element(arrData, 0);
    s.field1 = element(arrData, 1);
    const QString sim = text::trimBlanks(s.field1);
    const double simNumber = text::val(sim);
    s.hasSim = text::isDigits(sim) && simNumber >= 1 && simNumber <= 4;
    // Without a SIM field each later index drops by one: the balance moves from 5 to 4.
    const int shift = s.hasSim ? 0 : 1;
    s.talk = element(arrData, 2 - shift);
    const QString dialled = element(arrData, 3 - shift);
    const QString successful = element(arrData, 4 - shift);
    s.dialledText = text::normalized(dialled);
    s.successText = text::normalized(successful);
    s.dialled = countOf(dialled);
    s.successful = countOf(successful);
    s.balance = element(arrData, 5 - shift);
    s.simId = element(arrData, 6 - shift);
    s.imsi = element(arrData, 7 - shift);
    return s;
}

std::optional<int> SimStatistics::port() const
{
    return portOfKey(key);
}

std::int64_t SimStatistics::countOf(const QString &s)
{
    const double v = text::roundHalfEven(text::val(s));
    if (!std::isfinite(v))
        return 0;
    // Clamped while still a double, because converting an out-of-range double to an integer is
    // undefined.
    return std::int64_t(std::clamp(v, double(-kMaxCount), double(kMaxCount)));
}

std::int64_t SimStatistics::talkSeconds(const QString &talkTime)
{
    if (talkTime.size() < 3)
        return 0;
    // The character before the two seconds digits is skipped, whatever it is: "125:05" gives 125 *
    // 60 + 5 = 7505.
    return countOf(talkTime.left(talkTime.size() - 3)) * 60 + countOf(talkTime.right(2));
}

QString SimStatistics::asrText(std::int64_t successful, std::int64_t dialled)
{
    if (dialled <= 0)
        return QStringLiteral("0 %");
    // 2 of 3 gives 20000 / 3, rounded to 6667, then cut to 66.
    const std::int64_t ratio = text::divideHalfEven(successful * 10000, dialled); // four decimals
    const std::int64_t percent = ratio <= 0 ? 0 : ratio / 100;             // cut to two
    return QString::number(percent) + QStringLiteral(" %");
}

QString SimStatistics::acdText(const QString &talkTime, std::int64_t successful)
{
    if (successful <= 0)
        return QStringLiteral("0 Minutes");
    // 7505 s over 7 calls rounds to 1072 s, which is 17 minutes 52 seconds.
    const std::int64_t t = text::divideHalfEven(talkSeconds(talkTime), successful);
    if (t <= 0)
        return QStringLiteral("0 Minutes ");
    return twoDigits(t / 60) + QStringLiteral(" Minutes ") + twoDigits(t % 60) + QStringLiteral(" Seconds ");
}

} // namespace halvane
