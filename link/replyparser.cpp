// The reply parser: every line the link receives, and every accepted queued command fed back by the
// write queue, runs through analyze() once. The stages run in a fixed order and a stage may end the
// line; the last one hands the line to the handler registered for its five-character code.
//
// Fed-back lines (an accepted "C_" command re-parsed so that the model follows the write) update
// the model only. For them:
//   - stage 1 (receiving flag) runs as for any line;
//   - stage 2 (forward copy) and stage 3 (echo) are skipped;
//   - stages 4 to 7 run (the analysis gate holds for them too);
//   - stages 8 and 11 still end a line that matches them, but do nothing with it (a relay or modem
//     line is never a model update, and acting on it would send, log in or rebuild the queue);
//   - stages 9 and 10 (read and transfer acknowledgements) are skipped;
//   - the dispatch runs the code's handler, but acknowledge() and send() do nothing for the line,
//     so no WriteResult is raised and nothing goes to the gateway.
// A fed-back line that carries a password never gets here at all.

#include "link/replyparser.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/cspooling.h"
#include "link/fieldsplit.h"
#include "link/linescan.h"
#include "link/linklog.h"
#include "link/secrets.h"
#include "model/textrules.h"

#include <array>
#include <exception>

namespace halvane {

namespace {

// Codes of the gateway's replies whose handlers belong to later modules. They are dispatched to a
// handler that does nothing until the module registers its own (a later registration replaces
// these).
const char16_t *const kPendingCodes[] = {
    u"A_BCH", u"C_BCH", u"A_CCC", u"A_CDR", u"A_CLK", u"C_CLK", u"A_CLM", u"A_CLN", u"A_DAC",
    u"A_DST", u"A_EDN", u"A_EML", u"C_EML", u"A_ESN", u"A_ICL", u"A_IIL", u"A_ILS", u"A_ISD",
    u"C_ISD", u"A_MOD", u"C_MOD", u"A_MON", u"A_PPR", u"A_PRF", u"C_PRF", u"A_PRT", u"C_PRT",
    u"A_SEL", u"C_SEL", u"A_SID", u"A_SIM", u"C_SIM", u"A_SMS", u"A_STR", u"A_STS", u"A_SYS",
    u"A_TGN", u"A_VER", u"A_WTP", u"I_ALR",
};

// Field lists kept for the next lines (lines parsed inside a handler of another line need their
// own; deeper nesting makes new ones).
constexpr std::size_t kSpareLists = 4;

// Characters 1 to 5 are the code, 6 to 260 the payload.
constexpr qsizetype kCodeLength = 5;
constexpr qsizetype kPayloadLength = 255;

} // namespace

const QStringList &ReplyLine::fields() const
{
    if (!fields_) {
        QStringList list = parser_ ? parser_->takeFieldList() : QStringList();
        // A payload the split refuses leaves no fields: every later call refuses it again.
        splitInto(list, payload, u",");
        fields_ = std::move(list);
    }
    return *fields_;
}

QStringView ReplyLine::longPayload(qsizetype bound) const
{
    if (code.isEmpty())
        return {};
    return QStringView(line).mid(kCodeLength, bound);
}

ReplyLine::~ReplyLine()
{
    if (fields_ && parser_)
        parser_->giveBackFieldList(std::move(*fields_));
}

QStringList ReplyParser::takeFieldList()
{
    if (spareFieldLists_.empty())
        return QStringList();
    QStringList list = std::move(spareFieldLists_.back());
    spareFieldLists_.pop_back();
    return list;
}

void ReplyParser::giveBackFieldList(QStringList &&list)
{
    // A list a handler kept a copy of stays with it.
    if (list.isDetached() && spareFieldLists_.size() < kSpareLists)
        spareFieldLists_.push_back(std::move(list));
}

ReplyParser::ReplyParser(ConsoleCore &core, CSpooling &link) : core_(core), link_(link)
{
    spareFieldLists_.reserve(kSpareLists); // giving a list back never allocates
    registerBuiltInHandlers();
}

void ReplyParser::registerBuiltInHandlers()
{
    for (const char16_t *code : kPendingCodes)
        registerHandler(QString::fromUtf16(code), [](ReplyLine &) {});

    // The families of replies, one source file each. Later modules add their registration here.
    registerLinkReplies(*this);
    registerStateReplies(*this);
    registerStatsReplies(*this);
    registerEventReplies(*this);
    registerRoutingReplies(*this);
    registerRecordReplies(*this);
    registerSmsReplies(*this);
}

void ReplyParser::registerHandler(const QString &code, Handler handler)
{
    handlers_.insert_or_assign(code, std::move(handler));
}

void ReplyParser::acknowledge(const ReplyLine &l, bool ok)
{
    if (l.fedBack)
        return;
    setWriteResultFlags(ok);
    emit link_.WriteResult(ok);
}

void ReplyParser::send(const ReplyLine &l, const QString &cmd)
{
    if (l.fedBack)
        return;
    link_.SendCommand(cmd, false);
}

void ReplyParser::analyze(const QString &strLine, bool fShowInDBG, bool fedBack)
{
    if (fedBack && carriesPassword(strLine))
        return;

    ReplyLine l(strLine, fedBack, this);

    // Any fault in a stage or handler ends the line silently; what was done stays done.
    try {
        const QString &line = l.line;

        // 1. Receiving flag.
        if (!isSet(core_.vars.g_Receiving)
            && (line.contains(u"MOD") || line.contains(u"ESN") || line.contains(u"SIM"))) {
            core_.vars.g_Receiving = kTrue;
            core_.ucProgress.setPanelText(QStringLiteral("Receiving Data..."),
                                          QStringLiteral("connect"));
        }

        // 2. Forward copy to the debug peer, and 3. echo in the debug console. Only a line that
        // goes to one of them is looked at for a password.
        if (!fedBack) {
            const bool forward = core_.forward().isConnected();
            const bool echo = fShowInDBG && core_.debug.enableDebug;
            if ((forward || echo) && !carriesPassword(line)) {
                if (forward)
                    core_.forward().sendLine(line);
                if (echo)
                    core_.debug.echoReceived(line);
            }
        }

        // 4. Analysis gate.
        if (!core_.debug.analyze)
            return;

        // 5. The dialler's tone sequence ended.
        if (line.startsWith(u"A_TGN"))
            core_.monitor().dialerEndProgress();

        // 6. Firmware progress text.
        if (linescan::holds(line, u"Master Updating", 7)) {
            core_.mainView().setUpdateStatus(line);
            core_.ucProgress.setPanelText(line, QStringLiteral("connect"));
            return;
        }

        // 7. Hash lines get no code; every other line is split into code and payload.
        if (const QString *marker = stages::hashMarker(line)) {
            stages::hashLine(*this, l, *marker);
        } else {
            l.code = QStringView(line).left(kCodeLength);
            l.payload = QStringView(line).mid(kCodeLength, kPayloadLength);
        }

        // 8. Relay-server lines.
        if (stages::relayServer(*this, l))
            return;

        // 9. and 10. Acknowledgements of the read queue and of file and backup runs.
        if (!fedBack) {
            stages::readAcknowledge(*this, l);
            stages::transferAcknowledge(*this, l);
        }

        // 11. Modem result lines.
        if (stages::modemResult(*this, l))
            return;

        // 12. Dispatch on the exact code. 13. No code matched: nothing.
        if (!l.code.isEmpty()) {
            const auto it = handlers_.find(l.code);
            if (it != handlers_.end() && it->second) {
                const Handler handler = it->second; // a handler may register others while it runs
                handler(l);
            }
        }
    } catch (...) {
        logDropped(fedBack ? "parser (fed back)" : "parser", strLine);
    }
}

namespace stages {

const QString *hashMarker(QStringView line)
{
    static const std::array<QString, 3> markers = {QStringLiteral("OK#"), QStringLiteral("END#"),
                                                   QStringLiteral("ERROR#")};
    const qsizetype i = linescan::firstEndingIn(line, markers, u'#');
    return i < 0 ? nullptr : &markers[std::size_t(i)];
}

} // namespace stages

} // namespace halvane
