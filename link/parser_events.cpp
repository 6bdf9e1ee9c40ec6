// The events the gateway reports on its own ("I_ALR" lines): registration and call states of
// ports and SIMs, alarms of the system, the ISDN line and the B-channels, results of enable
// commands, the progress of a firmware update, and a plain "OK" or "ERROR" for some writes.
// Also installs the parser's live-update routine, through which these and the state replies
// reach the main window and the monitor.

#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/realtimeupdate.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"

#include <array>
#include <stdexcept>

namespace halvane {

namespace {

// Codes of the firmware-update progress events; their second value is the progress text.
bool isFirmwareProgress(double code)
{
    return code == 90 || code == 91 || code == 92 || code == 84 || code == 85 || code == 86;
}

// The text of a key digit (getIndexs gives 0 to 9): one shared text each, not one made per event.
const QString &digitText(std::int16_t digit)
{
    static const std::array<QString, 10> texts = [] {
        std::array<QString, 10> t;
        for (int i = 0; i < 10; ++i)
            t[std::size_t(i)] = QString::number(i);
        return t;
    }();
    return texts.at(std::size_t(digit));
}

// "I_ALR": field 0 the unit key (card, module, SIM digits; SIM digit 0 for a module event, "000"
// for a system event), field 1 the event code, fields 2 to 4 the event values 1 to 3.
void gatewayEvent(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    const ReplyFields f(l.fields());

    // Firmware progress: the text goes to the system page and the status bar, nowhere else.
    if (isFirmwareProgress(text::val(f.at(1)))) {
        const QString &progress = f.at(3);
        core.mainView().setUpdateStatus(progress);
        core.ucProgress.setPanelText(progress, QStringLiteral("connect"));
        return;
    }

    // The unit: missing digits of a short key are 0; a key that is not all digits drops the line.
    const std::vector<std::int16_t> unit = getIndexs(f.at(0));
    if (unit.empty())
        throw std::invalid_argument("unit key");
    const std::int16_t card = unit[0];
    const std::int16_t module = unit[1];
    const std::int16_t sim = unit[2];

    const QStringList record = {digitText(card), digitText(module), digitText(sim), f.at(1), f.at(2),
                                f.at(3),         f.at(4)};

    // A plain write result.
    if (f.at(1) == u"OK") {
        p.acknowledge(l, true);
        return;
    }
    if (f.at(1) == u"ERROR") {
        p.acknowledge(l, false);
        return;
    }

    // The monitor applies the event.
    realTimeUpdate(p, QStringLiteral("ALR"), record);

    // A module or system event ends here; so does a SIM outside the gateway's range.
    if (sim == 0)
        return;
    if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard || sim < 1
        || sim > kSimsPerModule)
        return;

    // A SIM's SMS event (the code compared as exact text); every other code reached only the monitor.
    if (f.at(1) == u"19")
        stages::smsEvent(p, l, card, module, sim);
}

} // namespace

void registerEventReplies(ReplyParser &p)
{
    installRealTimeUpdate(p);
    p.registerHandler(QStringLiteral("I_ALR"), [&p](ReplyLine &l) { gatewayEvent(p, l); });
}

} // namespace halvane
