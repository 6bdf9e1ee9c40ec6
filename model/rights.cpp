/*
 * Turns the mask text of a login reply into nine on/off rights and holds the current set for the
 * window. The free functions are stateless: they map a right to its caption or page and decode the
 * mask. RightsState keeps the result, and its updates pass through one private setter, which
 * signals only real changes. A mask that cannot be applied clears the whole set.
 */
#include "model/rights.h"

#include "model/textrules.h"

namespace halvane {

namespace rights {

QString caption(Item item)
{
    // The entries stand in enum order, so a new or moved Item needs the same change here and in
    // pageOf().
    static const char *const captions[kItems] = {"SIM / Port", "ISDN",    "CDR",
                                                 "Handset",    "BCCH / Prefixes", "Debug",
                                                 "Monitor",    "Backup / Restore", "System setting"};
    if (item < 0 || item >= kItems)
        return {};
    return QString::fromLatin1(captions[item]);
}

int pageOf(Item item)
{
    // An Item outside the enum also gives -1, the same answer as a right without a page.
    static const int pages[kItems] = {0, 1, 3, 6, 7, 5, -1, -1, -1};
    if (item < 0 || item >= kItems)
        return -1;
    return pages[item];
}

std::int32_t maskValue(const QString &featureMask)
{
    return text::toInt32(text::val(featureMask)).value_or(0);
}

std::optional<States> applyFeatureMask(QString &featureMask)
{
    // The numeric value decides whether a mask was given at all; its whole number carries the bits
    // (so "0.4" is a mask that grants nothing, not a missing one).
    const double number = text::val(featureMask);
    if (number == 0)
        return std::nullopt;
    const std::optional<std::int32_t> whole = text::toInt32(number);
    if (!whole)
        return std::nullopt; // too large for a mask: no rights
    std::int32_t value = *whole;
    if (value & 1) {
        featureMask = QStringLiteral("65535");
        value = 65535;
    }
    // Item i is tested on bit i + 2: a mask of "20" (16 + 4) enables items 0 and 2 and clears the
    // other seven.
    States s{};
    for (int i = 0; i < kItems; ++i)
        s[std::size_t(i)] = (value & (std::int32_t(1) << (i + 2))) != 0;
    return s;
}

bool isAppliedMask(const QString &featureMask)
{
    // The decoder may rewrite its argument, so it works on a copy and the caller's text stays as
    // it is.
    QString copy = featureMask;
    return applyFeatureMask(copy).has_value();
}

} // namespace rights

RightsState::RightsState(QObject *parent) : QObject(parent) {}

bool RightsState::anyEnabled() const
{
    for (bool on : states_)
        if (on)
            return true;
    return false;
}

void RightsState::set(const rights::States &s)
{
    if (s == states_)
        return;
    // The new states are stored before the signal, so a slot that reads states() sees them.
    states_ = s;
    emit changed();
}

void RightsState::disableAll()
{
    set(rights::States{});
}

bool RightsState::applyLoginMask(QString &featureMask)
{
    // On a refusal the mask text is left alone, yet rights from an earlier login are still
    // withdrawn.
    const std::optional<rights::States> s = rights::applyFeatureMask(featureMask);
    if (!s) {
        disableAll();
        return false;
    }
    set(*s);
    return true;
}

QString RightsState::refusedLoginText()
{
    return QStringLiteral("The gateway refused the login: the password is wrong or grants no rights.\r\n"
                          "The pages stay disabled until a login succeeds.");
}

QString RightsState::refusedLoginTitle()
{
    return QStringLiteral("info");
}

} // namespace halvane
