/*
 * Holds the program-wide gateway record, the ways to empty it and the helpers that turn card,
 * module, SIM and group numbers into text keys. A full reset clears the record first and then
 * calls the subscribed handlers, whereas ForgetGatewaySettings clears selected parts silently. The
 * key builders share the range checks at the top, so a bad number throws instead of yielding a key
 * that names nothing.
 */
#include "model/gatewaydata.h"

#include "model/textrules.h"

#include <string>
#include <utility>
#include <vector>

namespace halvane {

namespace detail {

// The text in what opens the range part of the message: card 9 of 8 reads "subscript out of range:
// card 9 not in 1..8".
void checkOneBased(int index, int size, const char *what)
{
    if (index < 1 || index > size)
        throw std::out_of_range(std::string("subscript out of range: ") + what + " "
                                + std::to_string(index) + " not in 1.." + std::to_string(size));
}

void checkZeroBased(int index, int size, const char *what)
{
    if (index < 0 || index >= size)
        throw std::out_of_range(std::string("subscript out of range: ") + what + " "
                                + std::to_string(index) + " not in 0.."
                                + std::to_string(size - 1));
}

} // namespace detail

GatewayRecord GatewayData;

std::int16_t SmsSeq = 0;
DbgFont DbgFontSetting;
QString CdrDateFormat;
QString CdrDownLimit;
QString CdrMode = QStringLiteral("0");
QString CdrMax;
QString CdrFormat;
QString CdrPath;
std::int16_t CdrHeader = 0;
std::int16_t CdrMinuteCount = 0;
std::unique_ptr<Configs::_cPlexsets> g_History;
QString CDRDbPath;
QString GroupsFileName = QStringLiteral("\\data\\groups.grp");

namespace {

struct ResetHandler {
    int token;
    std::function<void()> fn;
};

// Function-local so that a window may subscribe from anywhere, even during static set-up.
std::vector<ResetHandler> &resetHandlers()
{
    static std::vector<ResetHandler> handlers;
    return handlers;
}

// The last token given out. It moves on with each subscription and not on removal, so isSubscribed
// does not take a newly added handler for one just removed.
int &lastToken()
{
    static int token = 0;
    return token;
}

bool isSubscribed(int token)
{
    for (const ResetHandler &h : resetHandlers())
        if (h.token == token)
            return true;
    return false;
}

QString digits(int n)
{
    return QString::number(n);
}

} // namespace

void ResetGatewayData()
{
    // Emptied before the handlers run, so a handler that reads the record sees no old values.
    GatewayData = GatewayRecord{};

    // Work on a snapshot so that a handler may subscribe or unsubscribe; one removed meanwhile is
    // not called.
    const std::vector<ResetHandler> snapshot = resetHandlers();
    // The snapshot holds copies of the functions, so a handler that unsubscribes itself does not
    // destroy the function it is running in. One added during the loop waits for the next reset.
    for (const ResetHandler &h : snapshot) {
        if (!isSubscribed(h.token) || !h.fn)
            continue;
        try {
            h.fn();
        } catch (...) {
            // A window that fails to reset must not keep the others from resetting.
        }
    }
}

void ForgetGatewaySettings()
{
    GatewayRecord &g = GatewayData;
    // Members not named in this function keep their values, so a new GatewayRecord member survives
    // unless it is cleared here.
    g.AllocMode.clear();
    g.PrtTable = {};
    g.BchTable = {};
    g.SimInfo = {};
    // Here the rule is reversed: each port starts from an empty record and only the copied fields
    // survive, so a new PortInfoRec field is forgotten by default. The ISDN settings below work
    // the same way.
    for (PortInfoRec &port : g.PortInfo) {
        PortInfoRec kept;
        kept.Type = port.Type;
        kept.CdmaNumber = port.CdmaNumber;
        port = kept;
    }
    IsdnSettingRec isdn;
    isdn.SystemVersion = g.IsdnSetting.SystemVersion;
    g.IsdnSetting = isdn;
}

int onGatewayDataReset(std::function<void()> handler)
{
    int &last = lastToken();
    ++last;
    if (last <= 0)
        last = 1;
    resetHandlers().push_back({last, std::move(handler)});
    return last;
}

void removeGatewayDataResetHandler(int token)
{
    std::vector<ResetHandler> &handlers = resetHandlers();
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (it->token == token) {
            // Erasing invalidates the loop's iterator, so the function returns at once.
            handlers.erase(it);
            return;
        }
    }
}

QString &PadString(QString &text, int width, const QString &padChar, bool side)
{
    if (padChar.isEmpty() || text.size() >= width)
        return text;
    // Whole pad strings are added until the text reaches width, as the one-by-one loop would.
    const qsizetype missing = qsizetype(width) - text.size();
    // Rounds up to whole pads. For "7", width 4 and pad "ab", 3 characters are missing, giving (3
    // + 1) / 2 = 2 rounds and "abab7" when padding in front.
    const qsizetype rounds = (missing + padChar.size() - 1) / padChar.size();
    const QString pad = padChar.repeated(rounds);
    if (side)
        text.append(pad);
    else
        text.prepend(pad);
    return text;
}

QString GetModuleType(const QString &key)
{
    // A "MODxy" key has five characters; a shorter one cannot name both a card and a module.
    if (key.size() < 5)
        return QString();
    // "MOD24" gives card 2 and module 4. The prefix is not checked: "SIM243" would give card 2 and
    // take its SIM digit 3 as the module.
    const double card = text::val(QStringView(key).mid(3, 1));
    const double module = text::val(QStringView(key).right(1));
    // Only whole numbers in range name a module (a single character gives 0 to 9 or 0).
    if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard)
        return QString();
    try {
        return text::trimBlanks(GatewayData.PortInfo(int(card), int(module)).Type);
    } catch (...) {
        return QString();
    }
}

QString PortKeyDigits(int port)
{
    // Division rounded up gives the card, and remainder 0 stands for module 4. Port 5 gives card 1
    // + 1 and module 1, "21"; port 8 gives card 2 and module 4, "24".
    const int card = port / 4 + ((port % 4 != 0) ? 1 : 0);
    const int module = (port % 4 == 0) ? 4 : port % 4;
    return digits(card) + digits(module);
}

QString portKey(int card, int module)
{
    detail::checkOneBased(card, kCards, "card");
    detail::checkOneBased(module, kModulesPerCard, "module");
    return digits(card) + digits(module);
}

QString simKey(int card, int module, int sim)
{
    detail::checkOneBased(sim, kSimsPerModule, "SIM");
    return portKey(card, module) + digits(sim);
}

QString nodeKey(QStringView prefix, int card, int module)
{
    return prefix.toString() + portKey(card, module);
}

QString simNodeKey(int card, int module, int sim)
{
    return nodekey::kSim.toString() + simKey(card, module, sim);
}

QString groupNodeKey(QStringView prefix, int group)
{
    detail::checkOneBased(group, nodekey::kMaxGroups, "group");
    // The number is zero-padded to two digits, so group 5 becomes "05" and a slot digit added
    // after it stays at a fixed position.
    return prefix.toString() + QStringLiteral("%1").arg(group, 2, 10, QLatin1Char('0'));
}

QString groupSimNodeKey(int group, int slot)
{
    detail::checkOneBased(slot, kSimsPerModule, "slot");
    return groupNodeKey(nodekey::kGroupSim, group) + digits(slot);
}

} // namespace halvane
