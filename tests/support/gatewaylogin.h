// A login over TCP as tests play it: the choice the connection dialog hands back and the
// gateway's side of the login that follows.
//
//     ScriptedDialog dialog;
//     dialog.always(netChoice(QStringLiteral("127.0.0.1"), gw.port(), kPass));
//     scriptLogin(gw, kPass, QStringLiteral("1028"), QStringLiteral("GW-7"), QString(32, u'1'));
//     ...
//     QCOMPARE(gw.lines(), loginLines(kPass));
#pragma once

#include "link/connectionchoice.h"

#include <QStringList>

namespace halvane::test {

class FakeGateway;

// A TCP choice as a client, without the login window: host, port and password as typed, and the
// unit ID (none when null).
ConnectionChoice netChoice(const QString &host, quint16 port, const QString &password,
                           const QString &unitId = QStringLiteral("1"));

// The gateway's side of a login: the password line answered with the rights mask, then the serial
// number, the clock (05/02/07 14:05, weekday 3) and the present-ports flags.
void scriptLogin(FakeGateway &gw, const QString &password, const QString &mask, const QString &esn,
                 const QString &presentPorts);

// The lines of that login as the gateway receives them.
QStringList loginLines(const QString &password);

} // namespace halvane::test
