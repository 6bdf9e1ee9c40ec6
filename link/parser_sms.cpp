// The SMS replies of the gateway. "A_SMS" answers a read of one stored message (the PDU, in one
// line or two) or the SMS window's status request; the call records store and show both. An
// "I_ALR" event of code 19 reports the result of a send or a message that arrived in a module:
// the call records log it and read the message; a send result answers the SMS write in flight.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/hosts.h"
#include "link/realtimeupdate.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"
#include "link/queues.h"

#include <stdexcept>

namespace halvane {

namespace {

// "A_SMS": field 0 the port key (card and module digits), field 2 the flags.
void smsReply(ReplyParser &p, ReplyLine &l)
{
    // A fed-back command is never the module's answer.
    if (l.fedBack)
        return;
    const ReplyFields f(l.fields());
    const QString &key = f.at(0);
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (key.size() != 2 || !digit(key.at(0)) || !digit(key.at(1)))
        throw std::invalid_argument("A_SMS key");
    const auto card = static_cast<std::int16_t>(key.at(0).unicode() - u'0');
    const auto module = static_cast<std::int16_t>(key.at(1).unicode() - u'0');
    if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard)
        throw std::out_of_range("A_SMS port");
    const std::int32_t flags = wholeNumber(f.at(2));
    if ((flags & kSmsStatusFlags) == kSmsStatusFlags) {
        p.core().records().smsReply(card, module, flags, f.record());
        return;
    }
    // A message read: its PDU may run past the payload's 255 characters, and a PDU cut short is
    // no message. Its fields are read from the line, as far as the longest PDU needs.
    const ReplyFields whole(splitString(l.longPayload(kSmsMessageReplyChars)));
    p.core().records().smsReply(card, module, flags, whole.record());
}

} // namespace

namespace stages {

void smsEvent(ReplyParser &p, ReplyLine &l, std::int16_t card, std::int16_t module, std::int16_t sim)
{
    // An event line fed back from a command file is not the module's report.
    if (l.fedBack)
        return;
    const ReplyFields f(l.fields());
    p.core().records().smsEvent(card, module, sim, f.record());

    // A send result answers only an SMS write: a late report must not settle another write's item.
    const double result = text::val(f.at(3));
    if ((result != 2 && result != 3) || WriteCmds.Expect != kSmsWriteTag)
        return;
    if (result == 2) {
        p.acknowledge(l, true);
        return;
    }
    // The module's error text goes with the item; the write step shows it when it names a CMS error.
    if (WriteCmds.hasCurrent())
        WriteCmds.current().Respons = f.at(4);
    p.acknowledge(l, false);
}

} // namespace stages

void registerSmsReplies(ReplyParser &p)
{
    p.registerHandler(QStringLiteral("A_SMS"), [&p](ReplyLine &l) { smsReply(p, l); });
}

} // namespace halvane
