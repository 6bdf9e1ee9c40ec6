#include "model/portcommand.h"

#include "model/gatewaydata.h"
#include "model/textrules.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace halvane {

namespace {

constexpr int kTxCodes[] = {250, 252, 254, 0, 2, 4, 6};
constexpr int kRxCodes[] = {99, 83, 67, 51, 35, 19, 9};
// Switching values by entry; the mode is value / 8.
constexpr int kSwitchValues[] = {0, 32, 8, 40, 24};
// The entry "SIM Swapping", the one mode that uses the swapping time.
constexpr int kSimSwappingEntry = 1;

PortCommandResult refuse(const QString &message)
{
    return {QString(), message};
}

QString digitsMessage(const char *name)
{
    return QStringLiteral("ERROR: '") + QLatin1String(name) + QStringLiteral("' must hold digits only .");
}

} // namespace

const QStringList &simSwitchingEntries()
{
    static const QStringList entries = {QStringLiteral("Time Table"), QStringLiteral("SIM Swapping"),
                                        QStringLiteral("Purse with option 1"), QStringLiteral("Purse with option 2"),
                                        QStringLiteral("Purse with option 3")};
    return entries;
}

int simSwitchingValue(int index, bool reject)
{
    if (index < 0 || index >= int(std::size(kSwitchValues)))
        return -1;
    return kSwitchValues[index] + (reject ? 64 : 0);
}

int simSwitchingIndexOf(int value)
{
    const int mode = (value & 56) / 8;
    for (int i = 0; i < int(std::size(kSwitchValues)); ++i) {
        if (kSwitchValues[i] / 8 == mode)
            return i;
    }
    return -1;
}

int txGainCode(int position)
{
    return position >= 0 && position < 7 ? kTxCodes[position] : -1;
}

int rxGainCode(int position)
{
    return position >= 0 && position < 7 ? kRxCodes[position] : -1;
}

PortCommandResult WriteMod(const QString &sKey, const PortPageValues &v, bool validate, bool isCdma)
{
    using namespace portinclude;
    const auto &inc = v.include;

    // Characters 4 and 5 name the card and the module; the last two go into a rewritten key.
    if (sKey.size() < 5 || !text::isDigits(QStringView(sKey).mid(3, 2)) || !text::isDigits(QStringView(sKey).right(2)))
        return {};

    // 1. The no-registration timer: 60 to 255 seconds, or 0 to switch it off.
    QString noRegTimer;
    if (inc[NoRegTimer]) {
        noRegTimer = text::trimBlanks(v.noRegTimer);
        const double t = text::val(noRegTimer);
        if ((t < 60 || t > 255) && t != 0)
            return refuse(QStringLiteral("ERROR: 'No REG Timer' have to be number between (60-255) or 0 for disable"));
    }

    // 2. SIM switching and swapping time.
    QString switching;
    QString swap;
    if (inc[SimSwitching]) {
        const int value = simSwitchingValue(v.simSwitchingIndex, v.callRejectIndex == 1);
        if (value < 0)
            return {}; // nothing chosen in the switching list
        switching = QString::number(value);
        swap = v.simSwap;
    }

    // 3. Gains of a single port, by the module's make; any other key is written without them.
    QString key = sKey;
    QString txCode;
    QString rxCode;
    if (isCdma || sKey.contains(u"MOD")) {
        if (inc[Gains]) {
            const int card = sKey.at(3).unicode() - u'0';
            const int module = sKey.at(4).unicode() - u'0';
            if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard)
                return {};
            if (GatewayData.port(card, module).Make == u"1") {
                txCode = QString::number(4 - v.txSePosition);
                rxCode = QString::number(4 - v.rxSePosition);
            } else {
                const int tx = txGainCode(v.txPosition);
                const int rx = rxGainCode(v.rxPosition);
                if (tx < 0 || rx < 0)
                    return {};
                txCode = QString::number(tx);
                rxCode = QString::number(rx);
            }
        }
    } else {
        key = QStringLiteral("MOD") + sKey.right(2);
    }

    // 4. The ranges of the dialling settings.
    if (validate) {
        const double minDigits = text::val(v.minDigits);
        const double maxDigits = text::val(v.maxDigits);
        const double pause = text::val(v.digitPause);
        if (inc[MaxDigits] && maxDigits <= minDigits)
            return refuse(QStringLiteral("ERROR: Max Digit have to be bigger then Min Digit"));
        if (inc[MinDigits] && (v.minDigits.isEmpty() || minDigits < 2 || minDigits > 7))
            return refuse(QStringLiteral("ERROR: Min Digit"));
        if (inc[MaxDigits] && (v.maxDigits.isEmpty() || maxDigits < 5 || maxDigits > 32))
            return refuse(QStringLiteral("ERROR: Max Digit"));
        if (inc[DigitPause] && (v.digitPause.isEmpty() || pause < 1 || pause > 200))
            return refuse(QStringLiteral("ERROR: Int Dig Pause"));
        if (inc[RelaxTime] && text::val(v.relaxTime) > 5)
            return refuse(QStringLiteral("ERROR: Relax Time have to be less than 5 seconds"));
    }

    // Numeric texts travel as they stand: digits only (or empty, which keeps the gateway's value).
    if (inc[NoRegTimer] && !text::isEmptyOrDigits(noRegTimer))
        return refuse(digitsMessage("No REG Timer"));
    if (inc[MinDigits] && !text::isEmptyOrDigits(v.minDigits))
        return refuse(digitsMessage("Min. Digits"));
    if (inc[MaxDigits] && !text::isEmptyOrDigits(v.maxDigits))
        return refuse(digitsMessage("Max. Digits"));
    if (inc[DigitPause] && !text::isEmptyOrDigits(v.digitPause))
        return refuse(digitsMessage("Inter digit pause"));
    // "SIM Swapping (1-255 min)" bounds the box while the operator can type in it, with "SIM
    // Swapping" chosen, in every form (group members too). Greyed in the other modes, the box holds
    // what the gateway reported and sends that back as it came, whatever its value; only a text
    // that would break the line is refused, and since the operator cannot edit that box the
    // refusal asks for the settings to be read again.
    if (inc[SimSwitching]) {
        const bool editable = v.simSwitchingIndex == kSimSwappingEntry;
        if (editable && !text::isEmptyOrDigits(swap))
            return refuse(digitsMessage("SIM Swapping"));
        if (!editable && text::holdsFieldBreak(swap))
            return refuse(QStringLiteral("ERROR: 'SIM Swapping' holds a comma or a line break; please read the "
                                         "settings again."));
        if (editable && (text::digitsAbove(swap, 255) || text::digitsWithin(swap, 0, 0))) // 0, 00, ...
            return refuse(QStringLiteral("ERROR: 'SIM Swapping' must to be in the ranges: 1-255 ."));
    }

    // 5. The relax time in 20 ms units: whole milliseconds (half to even), the remainder dropped.
    QString relax;
    if (inc[RelaxTime]) {
        const double ms = text::roundHalfEven(text::val(v.relaxTime) * 1000.0);
        // Unchecked forms (group writes) come here with any number: one whose count does not fit
        // a whole number is refused rather than converted out of range.
        const std::optional<std::int32_t> units = text::toInt32(std::trunc(ms / 20.0));
        if (!units)
            return refuse(QStringLiteral("ERROR: Relax Time have to be less than 5 seconds"));
        relax = QString::number(*units);
    }

    // 6. A CDMA port is written under its "MOD" key with the CDMA flag.
    QString cdma;
    if (isCdma) {
        cdma = QStringLiteral("1");
        key = QStringLiteral("MOD") + sKey.right(2);
    }

    // 7. Blanking by the include boxes, 8. the line.
    auto kept = [&inc](int box, const QString &s) { return inc[std::size_t(box)] ? s : QString(); };
    const std::array<QString, 16> fields = {
        cdma,
        QString(),
        QString(),
        noRegTimer,
        kept(Gains, txCode),
        kept(Gains, rxCode),
        kept(MinDigits, v.minDigits),
        kept(MaxDigits, v.maxDigits),
        kept(DigitPause, v.digitPause),
        kept(SendComplete, QString::number(v.sendCompleteIndex)),
        relax,
        switching,
        QStringLiteral("0"),
        swap,
        QString(),
        QString(),
    };
    QString line = QStringLiteral("C_") + key;
    for (const QString &f : fields)
        line += u',' + f;
    return {line, QString()};
}

} // namespace halvane
