/*
 * Holds both sides of one TCP login: the choice the console starts from and the gateway's script
 * of expected lines and answers. loginLines() repeats the four commands scriptLogin() expects, in
 * the same order, so the two must be changed together.
 */
#include "support/gatewaylogin.h"

#include "support/fakegateway.h"

namespace halvane::test {

ConnectionChoice netChoice(const QString &host, quint16 port, const QString &password, const QString &unitId)
{
    ConnectionChoice c;
    c.g_Mode = QStringLiteral("NET");
    c.g_ip = host;
    c.g_port = QString::number(port);
    c.g_Pass = password;
    c.g_Server = QStringLiteral("0");
    c.g_Login = QStringLiteral("0");
    c.g_UnitID = unitId;
    return c;
}

void scriptLogin(FakeGateway &gw, const QString &password, const QString &mask, const QString &esn,
                 const QString &presentPorts)
{
    // Each sendLine() answers the expect() just before it, so the pairs must stay together. With
    // mask "1028" the first answer is "A_CPW1028".
    gw.expect(QStringLiteral("C_CPW") + password)
        .sendLine(QStringLiteral("A_CPW") + mask)
        .expect(QStringLiteral("R_ESN"))
        .sendLine(QStringLiteral("A_ESN") + esn)
        .expect(QStringLiteral("R_CLK"))
        .sendLine(QStringLiteral("A_CLK05,02,07,3,14,05"))
        .expect(QStringLiteral("R_PPR"))
        .sendLine(QStringLiteral("A_PPR") + presentPorts);
}

QStringList loginLines(const QString &password)
{
    return {QStringLiteral("C_CPW") + password, QStringLiteral("R_ESN"), QStringLiteral("R_CLK"),
            QStringLiteral("R_PPR")};
}

} // namespace halvane::test
