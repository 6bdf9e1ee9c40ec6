// The reply parser behind CSpooling::AnalyzeCmd: the stages every line passes in order, the split
// into code and payload, and the dispatch on the five-character code to the handlers that the
// reply modules register. Any exception a stage or handler throws ends the line silently; what was
// already done stays done.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace halvane {

class ConsoleCore;
class CSpooling;

// One line on its way through the parser.
struct ReplyLine {
    QString line;      // the whole line, without its CR
    QString code;      // characters 1 to 5 (empty for lines holding "OK#", "END#" or "ERROR#")
    QString payload;   // characters 6 to 260
    bool fedBack = false; // an accepted queued command applied to the model, not a gateway line

    // The payload split on "," (51 elements, "<end>" after the last piece). Throws when the
    // payload holds 50 or more commas, which drops the line.
    const QStringList &fields() const;

private:
    mutable std::optional<QStringList> fields_;
};

class ReplyParser {
public:
    using Handler = std::function<void(ReplyLine &)>;

    ReplyParser(ConsoleCore &core, CSpooling &link);

    // Runs one line through every stage. fedBack lines skip the forward copy, the echo, the read
    // and transfer acknowledgements and every acknowledgement or send a handler would make.
    void analyze(const QString &strLine, bool fShowInDBG, bool fedBack);

    // Registers the handler of a five-character code (or of a whole-line code such as "OK").
    // A later registration for the same code replaces the earlier one.
    void registerHandler(const QString &code, Handler handler);
    bool hasHandler(const QString &code) const { return handlers_.contains(code); }

    // --- services for the handlers ---
    // Acknowledges (true) or refuses (false) the write in flight: raises WriteResult and sets
    // WriteOK / WriteFailed. Does nothing for a fed-back line.
    void acknowledge(const ReplyLine &l, bool ok);
    // Sends a line to the gateway on behalf of a handler. Does nothing for a fed-back line.
    void send(const ReplyLine &l, const QString &cmd);

    ConsoleCore &core() { return core_; }
    CSpooling &link() { return link_; }

    // RealTimeUpdate(kind, fields): the live-update routine of the event replies. Does nothing
    // until the module that owns it installs itself here.
    std::function<void(const QString &kind, const QStringList &fields)> realTimeUpdate;

private:
    void registerBuiltInHandlers();

    ConsoleCore &core_;
    CSpooling &link_;
    QHash<QString, Handler> handlers_;
};

// Registration of each family of replies (one source file each).
void registerLinkReplies(ReplyParser &p);   // acknowledgements, C_SFT, A_ATC, A_CPW
void registerStateReplies(ReplyParser &p);  // gateway state: A_PPR, A_ESN, A_CLK/C_CLK, A_SYS, A_VER,
                                            // A_CLM, A_CLN, A_ISD/C_ISD, A_SIM/C_SIM, A_MOD/C_MOD,
                                            // A_MON, A_ILS
void registerStatsReplies(ReplyParser &p);  // statistics and status: A_SID, A_STR, A_STS, A_EML/C_EML,
                                            // A_DAC, A_DST
void registerEventReplies(ReplyParser &p);  // events: I_ALR; installs the live update (RealTimeUpdate)
void registerRoutingReplies(ReplyParser &p); // routing tables: A_SEL/C_SEL, A_WTP, A_PRT/C_PRT, A_BCH/C_BCH,
                                             // A_CCC, A_EDN, A_PRF/C_PRF, A_ICL, A_IIL
void registerRecordReplies(ReplyParser &p); // call records: A_CDR
void registerSmsReplies(ReplyParser &p);    // SMS: A_SMS

// The connection stages of the parser (parser_link.cpp), run by ReplyParser::analyze in order.
// Each returns true when it ends the line.
namespace stages {
// stage 7: a line holding "OK#", "END#" or "ERROR#" (marker: the first of them it holds)
void hashLine(ReplyParser &p, ReplyLine &l, const QString &marker);
bool relayServer(ReplyParser &p, ReplyLine &l);        // stage 8: lines matching "*SRV*:*"
void readAcknowledge(ReplyParser &p, ReplyLine &l);    // stage 9: the read queue's answer test
void transferAcknowledge(ReplyParser &p, ReplyLine &l); // stage 10: file transfer and backup runs
bool modemResult(ReplyParser &p, ReplyLine &l);        // stage 11: CONNECT and the failure words
// The SMS event of an "I_ALR" line with code "19" for a SIM of the gateway (parser_sms.cpp).
void smsEvent(ReplyParser &p, ReplyLine &l, std::int16_t card, std::int16_t module, std::int16_t sim);
} // namespace stages

} // namespace halvane
