// The reply parser behind CSpooling::AnalyzeCmd: the stages every line passes in order, the split
// into code and payload, and the dispatch on the five-character code to the handlers that the
// reply modules register. Any exception a stage or handler throws ends the line silently; what was
// already done stays done.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace halvane {

class ConsoleCore;
class CSpooling;

class ReplyParser;

// One line on its way through the parser. The code and the payload are views into the line.
struct ReplyLine {
    ReplyLine(const QString &whole, bool isFedBack, ReplyParser *parser = nullptr)
        : line(whole), fedBack(isFedBack), parser_(parser)
    {
    }
    ~ReplyLine();
    ReplyLine(const ReplyLine &) = delete;
    ReplyLine &operator=(const ReplyLine &) = delete;

    const QString line;   // the whole line, without its CR
    QStringView code;     // characters 1 to 5 (empty for lines holding "OK#", "END#" or "ERROR#")
    QStringView payload;  // characters 6 to 260
    const bool fedBack;   // an accepted queued command applied to the model, not a gateway line

    // The payload split on "," (51 elements, "<end>" after the last piece). Throws when the
    // payload holds 50 or more commas, which drops the line.
    const QStringList &fields() const;
    // What follows the code, up to `bound` characters instead of the payload's 255: for a reply
    // whose field may run past the payload (a message read's PDU). Empty for a line with no code.
    QStringView longPayload(qsizetype bound) const;

private:
    ReplyParser *parser_; // lends the field list, and takes it back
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
    bool hasHandler(const QString &code) const { return handlers_.find(QStringView(code)) != handlers_.end(); }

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
    friend struct ReplyLine;
    void registerBuiltInHandlers();
    // A field list for a line: one a finished line gave back, or a new one.
    QStringList takeFieldList();
    void giveBackFieldList(QStringList &&list);

    // Handlers by code, looked up with the line's code as a view (no copy of it per line).
    struct CodeHash {
        using is_transparent = void;
        std::size_t operator()(QStringView code) const noexcept { return qHash(code); }
    };

    ConsoleCore &core_;
    CSpooling &link_;
    std::unordered_map<QString, Handler, CodeHash, std::equal_to<>> handlers_;
    // Field lists of finished lines that nothing else holds (a line parsed inside another one's
    // handler takes a list of its own).
    std::vector<QStringList> spareFieldLists_;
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
// The first hash marker a line holds, in the order "OK#", "END#", "ERROR#"; null when it holds none.
const QString *hashMarker(QStringView line);
bool relayServer(ReplyParser &p, ReplyLine &l);        // stage 8: lines matching "*SRV*:*"
void readAcknowledge(ReplyParser &p, ReplyLine &l);    // stage 9: the read queue's answer test
void transferAcknowledge(ReplyParser &p, ReplyLine &l); // stage 10: file transfer and backup runs
bool modemResult(ReplyParser &p, ReplyLine &l);        // stage 11: CONNECT and the failure words
// The SMS event of an "I_ALR" line with code "19" for a SIM of the gateway (parser_sms.cpp).
void smsEvent(ReplyParser &p, ReplyLine &l, std::int16_t card, std::int16_t module, std::int16_t sim);
} // namespace stages

} // namespace halvane
