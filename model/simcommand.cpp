#include "model/simcommand.h"

#include "model/linktext.h"
#include "model/textrules.h"

#include <optional>

namespace halvane {

namespace {

// The builder messages, as the gateway's console has always worded them.
const char *const kFromFormat = "ERROR: 'Time table limit from' must to be in the format: HH:MM ";
const char *const kToFormat = "ERROR: 'Time table limit to' must to be in the format: HH:MM ";
const char *const kFromNumber = "ERROR: 'Time table limit from' must to be Number in the format: HH:MM ";
const char *const kToNumber = "ERROR: 'Time table limit to' must to be Number in the format: HH:MM ";
const char *const kCellLockRange = "ERROR: BCCH Lock must be in the ranges: 1-124 OR 512-885 OR 975-1024";
const char *const kTimerRange = "ERROR: BCCH Timer must to be in the ranges: 30-65535 .";
const char *const kOperatorRange = "ERROR: BCCH Operator ID must to be in the ranges: 0-999999 .";

QString lineMessage(const char *head, int n, const char *tail)
{
    return QString::fromLatin1(head) + QString::number(n) + QString::fromLatin1(tail);
}

// A text that must stand in a command field as it is: no comma, CR or LF.
QString fieldBreakMessage(const char *name)
{
    return QStringLiteral("ERROR: '") + QLatin1String(name)
           + QStringLiteral("' may not hold a comma or a line break .");
}

// A numeric field: empty, or ASCII digits only.
QString digitsMessage(const char *name)
{
    return QStringLiteral("ERROR: '") + QLatin1String(name) + QStringLiteral("' must hold digits only .");
}

// A numeric field above the range its label gives.
QString rangeMessage(const char *name, int high)
{
    return QStringLiteral("ERROR: '") + QLatin1String(name) + QStringLiteral("' must to be in the ranges: 0-")
           + QString::number(high) + QStringLiteral(" .");
}

QString twoDigits(const QString &s)
{
    return s.size() >= 2 ? s : QString(2 - s.size(), u'0') + s;
}

bool inCellLockRanges(double v)
{
    return (v >= 1 && v <= 124) || (v >= 512 && v <= 885) || (v >= 975 && v <= 1024);
}

// The card, module and SIM digits (characters 4, 5 and 6) of a key, when they name a SIM.
struct SimUnit {
    int card = 0;
    int module = 0;
    int sim = 0;
};
std::optional<SimUnit> simUnitOf(const QString &key)
{
    if (key.size() < 6)
        return std::nullopt;
    auto digit = [&key](int i) {
        const char16_t c = key.at(i).unicode();
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    const SimUnit u{digit(3), digit(4), digit(5)};
    if (u.card < 1 || u.card > kCards || u.module < 1 || u.module > kModulesPerCard || u.sim < 1
        || u.sim > kSimsPerModule)
        return std::nullopt;
    return u;
}

enum class Form { Group, Single };

SimCommandResult refuse(const QString &message)
{
    return {QString(), message};
}

// The shared steps of both forms; the differences are marked by form.
SimCommandResult build(const QString &key, SimPageValues &v, bool validate, bool store, Form form)
{
    using namespace siminclude;
    const bool single = form == Form::Single;

    // 1. The time table: each line's interval (MMHHMMHH, two digits each) and day mask.
    std::array<QString, 4> intervals;
    std::array<int, 4> masks{};
    if (v.include[TimeTable]) {
        for (int k = 0; k < 4; ++k) {
            SimTimeLine &line = v.lines[std::size_t(k)];
            const int n = k + 1;
            if (line.from.isEmpty())
                line.from = QStringLiteral("00:00");
            if (line.to.isEmpty())
                line.to = QStringLiteral("23:59");
            const QString fromHour = line.from.mid(0, 2);
            const QString fromMinute = line.from.mid(3, 2);
            const QString toHour = line.to.mid(0, 2);
            const QString toMinute = line.to.mid(3, 2);
            if (validate) {
                if (!line.from.contains(u':'))
                    return refuse(QLatin1String(kFromFormat));
                if (!line.to.contains(u':'))
                    return refuse(QLatin1String(kToFormat));
            }
            // Hours and minutes are digits in every form: nothing else may reach the line.
            if (!text::isDigits(fromHour) || !text::isDigits(fromMinute))
                return refuse(QLatin1String(kFromNumber));
            if (!text::isDigits(toHour) || !text::isDigits(toMinute))
                return refuse(QLatin1String(kToNumber));
            if (validate) {
                if (fromHour.toInt() > 23 || toHour.toInt() > 23)
                    return refuse(toHour.toInt() > 23
                                      ? lineMessage("ERROR: 'Time table limit To' (Line ", n, ") , Hour not correct .")
                                      : lineMessage("ERROR: 'Time table limit From' (Line ", n, ") , Hour not correct ."));
                if (toMinute.toInt() > 59)
                    return refuse(lineMessage("ERROR: 'Time table limit To' (Line ", n, ") , Minutes not correct . "));
                if (fromMinute.toInt() > 59)
                    return refuse(lineMessage("ERROR: 'Time table limit From' (Line ", n, ") , Minutes not correct ."));
            }
            intervals[std::size_t(k)] = twoDigits(fromMinute) + twoDigits(fromHour) + twoDigits(toMinute)
                                        + twoDigits(toHour);
            int mask = 0;
            for (int d = 0; d < weekday::kDays; ++d) {
                if (line.days[std::size_t(d)])
                    mask += weekday::maskBit(d);
            }
            masks[std::size_t(k)] = mask;
        }
    }

    // 2. Defaults of the two texts the page may leave empty.
    const QString callMinutes = v.callMinutes.isEmpty() ? QStringLiteral("59999") : v.callMinutes;
    const QString cellLock = v.cellLock.isEmpty() ? QStringLiteral("0") : v.cellLock;

    // 3. The BCCH ranges.
    if (validate && v.include[Network]) {
        if (v.bcch == BcchOption::Lock && !inCellLockRanges(text::val(cellLock)))
            return refuse(QLatin1String(kCellLockRange));
        if (v.bcch == BcchOption::Random) {
            const double timer = text::val(v.bcchTimer);
            if (timer < 30 || timer > 65535)
                return refuse(QLatin1String(kTimerRange));
        }
        const double op = text::val(v.operatorId);
        if (op < 0 || op > 999999)
            return refuse(QLatin1String(kOperatorRange));
    }

    // 4. The top-up bundle value.
    QString bundle;
    if (v.include[TopUp]) {
        const int b = bundleValue(v.topUpDay, v.balanceRenew, v.disconnectAtZero);
        if (b < 0)
            return refuse(QStringLiteral("ERROR: 'Top Up Day' must be Disabled, Every Day or a day from 1 to 31 ."));
        bundle = QString::number(b);
    }

    // Every text that goes into the line as it stands: free texts without field breaks, numeric
    // texts as digits (or empty, which leaves the gateway's value).
    const bool cellLockSent = !single || v.include[Network];
    if (v.include[Phone] && text::holdsFieldBreak(v.phone))
        return refuse(fieldBreakMessage("Predial"));
    if (v.include[Pin] && text::holdsFieldBreak(v.pin))
        return refuse(fieldBreakMessage("PIN Code"));
    if (v.include[Phone]) {
        if (const QString refused = uncarriedText(quotedField(QStringLiteral("Predial")), v.phone); !refused.isEmpty())
            return refuse(refused);
    }
    // "PIN Code (1-8 Digits)": a blank PIN keeps its blank form (a single blank in the single-SIM line).
    if (v.include[Pin] && !text::trimBlanks(v.pin).isEmpty() && (!text::isDigits(v.pin) || v.pin.size() > 8))
        return refuse(QStringLiteral("ERROR: 'PIN Code' must to be 1-8 digits ."));
    // The ranges the labels give: recharge 0-65535 units, billing interval 0-255 sec, cost 0-255 units.
    if (v.include[Recharge] && !text::isEmptyOrDigits(v.monthlyContract))
        return refuse(digitsMessage("Periodic SIM - recharge value"));
    if (v.include[Recharge] && text::digitsAbove(v.monthlyContract, 65535))
        return refuse(rangeMessage("Periodic SIM - recharge value", 65535));
    if (v.include[BillingTime] && !text::isEmptyOrDigits(v.billingTime))
        return refuse(digitsMessage("Billing time interval"));
    if (v.include[BillingTime] && text::digitsAbove(v.billingTime, 255))
        return refuse(rangeMessage("Billing time interval", 255));
    if (v.include[BillingCost] && !text::isEmptyOrDigits(v.billingCost))
        return refuse(digitsMessage("Cost per billing interval"));
    if (v.include[BillingCost] && text::digitsAbove(v.billingCost, 255))
        return refuse(rangeMessage("Cost per billing interval", 255));
    if (cellLockSent && !text::isDigits(cellLock))
        return refuse(digitsMessage("BCCH Lock"));
    if (v.include[Network]) {
        if (!text::isEmptyOrDigits(v.bcchTimer))
            return refuse(digitsMessage("BCCH Timer"));
        if (!text::isEmptyOrDigits(v.operatorId))
            return refuse(digitsMessage("BCCH Operator ID"));
    }

    // 5. The SIM the key names; a group node's key names none.
    const std::optional<SimUnit> unit = simUnitOf(key);
    if (!unit)
        return single ? SimCommandResult{} : SimCommandResult{QStringLiteral("OK"), QString()};

    // 6. Fields 1 to 10, blanked by their boxes.
    QString phone = v.phone;
    QString pin = v.pin;
    if (single) {
        if (text::trimBlanks(phone).isEmpty())
            phone = QStringLiteral(" ");
        if (text::trimBlanks(pin).isEmpty())
            pin = QStringLiteral(" ");
    }
    auto kept = [&v](int box, const QString &s) { return v.include[std::size_t(box)] ? s : QString(); };
    const QString callerId = kept(CallerId, QString::number(v.callerIdIndex));
    const std::array<QString, 10> fields = {
        kept(Phone, phone),
        kept(Pin, pin),
        kept(Recharge, v.monthlyContract),
        callerId,
        kept(BillingTime, v.billingTime),
        kept(BillingCost, v.billingCost),
        cellLockSent ? cellLock : QString(),
        kept(Network, QString::number(v.bcchRssiIndex)),
        kept(Network, v.bcchTimer),
        kept(Network, v.operatorId),
    };

    // 7. The record keeps what the line does not carry.
    if (single || store) {
        SimInfoRec &rec = GatewayData.sim(unit->card, unit->module, unit->sim);
        rec.CallerId = callerId;
        rec.CallMinutes = callMinutes;
    }

    // 8. The line.
    QString line = QStringLiteral("C_") + key;
    for (const QString &f : fields)
        line += u',' + f;
    for (int k = 0; k < 4; ++k) {
        if (v.include[TimeTable])
            line += u',' + intervals[std::size_t(k)] + u',' + QString::number(masks[std::size_t(k)]);
        else
            line += QStringLiteral(",,");
    }
    line += u',' + bundle;
    if (single)
        line += u',';
    return {line, QString()};
}

} // namespace

QString writeBuilderTitle()
{
    return QStringLiteral("Quintar message");
}

int bundleValue(const QString &topUpDay, const QString &balanceRenew, const QString &disconnectAtZero)
{
    int day = 0;
    if (topUpDay == u"Disabled") {
        day = 0;
    } else if (topUpDay == u"Every Day") {
        day = 32;
    } else {
        // A typed day: a whole number of the list's range, nothing else.
        if (!text::isDigits(topUpDay) || topUpDay.size() > 2)
            return -1;
        day = topUpDay.toInt();
        if (day < 1 || day > 31)
            return -1;
    }
    const int renew = balanceRenew == u"By Addition" ? 0 : 64;
    const int disconnect = disconnectAtZero == u"Enabled" ? 128 : 0;
    return day + renew + disconnect;
}

SimCommandResult BuildSimCommand(const QString &key, SimPageValues &values, bool validate, bool store)
{
    return build(key, values, validate, store, Form::Group);
}

SimCommandResult BuildSimCommandEx(const QString &key, SimPageValues &values, bool validate)
{
    return build(key, values, validate, true, Form::Single);
}

} // namespace halvane
