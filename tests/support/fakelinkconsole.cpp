/*
 * Links the console to a fake TCP client, then lets the test read and feed that client's bytes;
 * sentLines() and reply() work on the client that netUp() sets up.
 */
#include "support/fakelinkconsole.h"

#include "link/cspooling.h"

namespace halvane::test {

FakeTransport *FakeLinkConsole::netUp(const QString &host)
{
    core.objSpool.InitNET(host, QStringLiteral("4001"));
    core.objSpool.FillBuffer();
    fakes.client()->makeConnected();
    // Bytes written while connecting are dropped here, so they do not show up in sentLines().
    fakes.client()->clearWritten();
    return fakes.client();
}

QStringList FakeLinkConsole::sentLines() const
{
    QStringList lines = QString::fromLatin1(fakes.client()->written()).split(u'\r');
    // "R_CLK\r" splits into "R_CLK" and an empty piece, which goes; with nothing written the
    // single empty piece goes, leaving an empty list.
    lines.removeLast();
    return lines;
}

void FakeLinkConsole::reply(const QString &line) const { fakes.client()->deliver(line.toLatin1() + '\r'); }

} // namespace halvane::test
