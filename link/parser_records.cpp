// The call-record replies and the hash lines. "A_CDR" count and record replies go to the call
// records, which store a record and then acknowledge it to the gateway. A line holding "OK#",
// "END#" or "ERROR#" gets no code: the call records see an "OK#" first (the confirmation of an
// acknowledged record), then the parser answers the SMS write in progress and the dialler.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/replyparser.h"
#include "link/queues.h"

namespace halvane {

namespace {

void callRecordReply(ReplyParser &p, ReplyLine &l)
{
    // A fed-back command is never a gateway's record.
    if (l.fedBack)
        return;
    p.core().records().cdrReply(l.fields());
}

} // namespace

namespace stages {

void hashLine(ReplyParser &p, ReplyLine &l, const QString &marker)
{
    if (l.fedBack)
        return;
    p.core().records().hashLine(l.line, marker);

    if (marker == u"OK#") {
        // Only the item tagged as the first half of an SMS is acknowledged by "OK#".
        if (WriteCmds.hasCurrent() && WriteCmds.current().Respons == kSmsWriteTag)
            p.acknowledge(l, true);
    } else if (marker == u"END#") {
        if (DtmfPending == kTrue)
            DtmfDone = kTrue;
    } else {
        if (DtmfPending == kTrue)
            DtmfError = kTrue;
        // Any item of an SMS write is refused.
        if (WriteCmds.Expect == kSmsWriteTag)
            p.acknowledge(l, false);
    }
}

} // namespace stages

void registerRecordReplies(ReplyParser &p)
{
    p.registerHandler(QStringLiteral("A_CDR"), [&p](ReplyLine &l) { callRecordReply(p, l); });
}

} // namespace halvane
