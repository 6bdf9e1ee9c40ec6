// The field helpers of the gateway link: splitting a reply into its fields, the digits of a port or
// SIM key, and the port number of a card and module.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace halvane {

// Raised by splitString when a text holds more fields than the field list can take; the reply
// parser drops the whole line.
class FieldOverflow : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// Number of elements splitString returns (indexes 0 to 50).
inline constexpr int kSplitSize = 51;

// Splits str at sCH. Always returns 51 elements: the pieces, then "<end>", then "" up to the last.
// The search for the first separator starts at the second character, so a separator in the first
// position stays at the start of the first piece. "" gives "" and "<end>"; a trailing separator
// gives a last empty piece. 50 or more split points throw FieldOverflow.
// sCH is meant to be one character; an empty separator splits nothing (the whole text is the one
// piece). For a longer separator the next piece starts right after the separator's first character.
QStringList splitString(QStringView str, QStringView sCH = u",");
// The same split written into `out` (made 51 elements long): its elements' text buffers that
// nothing else shares are reused. On FieldOverflow `out` holds a partial split.
void splitInto(QStringList &out, QStringView str, QStringView sCH = u",");

// The digits of a port or SIM key ("243" -> 2, 4, 3, 0, ...): 11 elements, element i - 1 the value
// of character i, the rest 0. A character that is not a digit 0-9, or a twelfth character, gives an
// empty vector.
std::vector<std::int16_t> getIndexs(const QString &str);

// The port number 1 to 32 of a card 1 to 8 and module 1 to 4: (card - 1) * 4 + module.
constexpr std::int16_t calcNumPort(std::int16_t card, std::int16_t module)
{
    return static_cast<std::int16_t>((card - 1) * 4 + module);
}

} // namespace halvane
