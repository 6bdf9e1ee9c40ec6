// The main window's handlers of the link object's two events: WriteResult (an answer to the write
// in flight) and onSplAction (what happened to the link).
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/prompt.h"

#include <QScopeGuard>

namespace halvane {

namespace {

const QString kConnectPanel = QStringLiteral("connect");

// Disconnect, the box "can't connect" with Retry and Cancel, and what the answer asks for.
//
// A second failure reported while the box is open is the same failure: it does not stack a
// second box. A failure reported while Retry is reconnecting (an open that fails at once) is
// handled after that Retry has finished, as a new round of the dialogue, so the status panel ends
// with the outcome of the last attempt and retries do not nest one box inside another.
void linkFailure(ConsoleCore &core)
{
    ConsoleCore::LinkFailureState &st = core.linkFailureState;
    if (st.boxOpen)
        return;
    if (st.retrying) {
        st.failedAgain = true;
        return;
    }
    const auto forget = qScopeGuard([&st] { st = {}; });

    do {
        st.failedAgain = false;
        core.objSpool.Disconnect();
        core.connection().ConnectChange(QStringLiteral("disconnect"), true);
        core.ucProgress.setPanelText(QStringLiteral("Connection error"), kConnectPanel);

        Prompt::Button answer = Prompt::Cancel;
        {
            st.boxOpen = true;
            const auto closed = qScopeGuard([&st] { st.boxOpen = false; });
            answer = prompts().message(
                {QStringLiteral("Error: can't connect to the gateway ,please check your connection"),
                 QStringLiteral("Error"), Prompt::Icon::Critical, Prompt::RetryCancel, Prompt::Retry});
        }

        if (answer == Prompt::Retry) {
            st.retrying = true;
            const auto retried = qScopeGuard([&st] { st.retrying = false; });
            core.objSpool.Disconnect();
            core.connection().ConnectChange(QStringLiteral("connect"), false);
            core.ucProgress.setPanelText(QStringLiteral("Retrying Connecting..."), kConnectPanel);
        } else {
            core.ucProgress.StartProgress(QStringLiteral("disconnect"));
            core.ucProgress.setPanelText(QStringLiteral("Connection failed"), kConnectPanel);
        }
    } while (st.failedAgain);
}

} // namespace

void ConsoleCore::objSpool_WriteResult(bool isOK)
{
    WriteOK = kFalse;
    WriteFailed = kFalse;
    if (isOK)
        WriteOK = kTrue;
    else
        WriteFailed = kTrue;
    // The queue step waiting for this answer runs at once instead of at the end of its time-out.
    // Every write-family run is paced by timer 3, whatever its write mode (7 for the handset dial).
    if (ucProgress.timer(3).isActive())
        ucProgress.setProgressSpeed(3, 1);
    else
        ucProgress.setProgressSpeed(ucProgress.g_PROG_MOD, 1);
}

void ConsoleCore::objSpool_onSplAction(std::int32_t splCode)
{
    switch (splCode) {
    case 2: // the peer closed a client connection
        ucProgress.setPanelText(QStringLiteral("NET Disconnected"), kConnectPanel);
        connection().ConnectChange(QString(), true);
        break;
    case 3: // socket error, or a TCP client link that could not be opened
    case 7: // a serial link that could not be opened
        linkFailure(*this);
        break;
    case 6: // the DSR line changed
        if (connection().connectionOpen())
            connection().ConnectChange(QString(), true);
        break;
    default: // 1 connected, 4 send complete: nothing
        break;
    }
}

} // namespace halvane
