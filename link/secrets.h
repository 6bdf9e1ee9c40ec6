// The one list of the line codes that carry a password. Every place that echoes, forwards, shows
// or re-parses a line asks here, so the list cannot drift between them.
//
//   "C_CPW" gateway login, "C_APW" administrator password, "C_UPW" user password,
//   ":PSW"  the relay-server login line ("SRV...:PSW...").
//
// Such lines are sent, but never echoed in the debug console, never copied to the debug forwarding
// peer and never fed back into the parser. The gateway's login reply "A_CPW" is never shown.
// The comparisons are exact and case-sensitive, as everywhere on the link.
#pragma once

#include "link/linescan.h"

#include <QStringView>
#include <array>

namespace halvane {

inline constexpr std::array<QStringView, 4> kPasswordCodes = {
    QStringView(u"C_CPW"), QStringView(u"C_APW"), QStringView(u"C_UPW"), QStringView(u":PSW")};

inline constexpr QStringView kLoginReplyCode = u"A_CPW";

// Every password code, and the login reply, ends in "W", which gateway lines seldom hold: the
// tests below look for that character and compare the codes only where one stands.
inline constexpr QChar kPasswordCodeEnd = u'W';
static_assert([] {
    for (QStringView code : kPasswordCodes) {
        if (code.back() != kPasswordCodeEnd)
            return false;
    }
    return kLoginReplyCode.back() == kPasswordCodeEnd;
}());

// True when the line holds one of the password codes anywhere.
inline bool carriesPassword(QStringView line)
{
    return linescan::holdsAnyEndingIn(line, kPasswordCodes, kPasswordCodeEnd);
}

// True when the line holds the login reply code "A_CPW" anywhere (such a line is never shown).
inline bool isLoginReply(QStringView line)
{
    return linescan::holds(line, kLoginReplyCode, kLoginReplyCode.size() - 1);
}

} // namespace halvane
