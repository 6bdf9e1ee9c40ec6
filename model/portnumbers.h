// The port number of a node key, as every window names a port ("Port 5" for the keys MOD21 and
// SIM213): port = (card - 1) * 4 + module.
#pragma once

#include <QString>
#include <cstdint>

namespace halvane {

// The port number (card - 1) * 4 + module. When sKey is not empty X (card) and Y (module) are first
// set from its 4th and 5th characters (the numeric value of one character each). No range check.
std::int16_t getNumPort(std::int16_t &X, std::int16_t &Y, const QString &sKey);
// "Port " + the port number of the key's 4th and 5th characters ("SIM213" -> "Port 5").
QString getTextPort(const QString &sKey);

} // namespace halvane
