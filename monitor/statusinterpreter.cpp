/*
 * Turns the gateway's status records into changes of the monitor model: port cells, B-channel
 * rows, system lamps and the count of calls in progress. UpdateSimStatus takes one record and
 * apply picks its handler by kind; a record of no named kind is a system event when card, module
 * and SIM are all 0, otherwise a port event. Helpers throw on bad input and UpdateSimStatus
 * catches it, so a record ends at its failing step and keeps its earlier changes. updateSTS feeds
 * a status reply through the same entry as a series of port events, whose order matters because
 * later codes overwrite what earlier ones set.
 */
#include "monitor/statusinterpreter.h"

#include "link/linklog.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"
#include "monitor/cellcolours.h"
#include "monitor/monitormodel.h"
#include "monitor/portkey.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace halvane {

namespace {

// Built once, on the first call, and shared after that. Keys are compared as text, so "3" has
// words and "03" has none. No other code may be given the words of 3 or 4, because portEvent
// recognises a call in progress by those two texts.
const QHash<QString, QString> &statusTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("1"), QStringLiteral("RING MS")},
        {QStringLiteral("2"), QStringLiteral("DIAL ISDN")},
        {QStringLiteral("3"), QStringLiteral("CONNECTING")},
        {QStringLiteral("4"), QStringLiteral("MS CONNECTED")},
        {QStringLiteral("5"), QStringLiteral("CLEAR ISDN")},
        {QStringLiteral("6"), QStringLiteral("DISCONNECTED MS")},
        {QStringLiteral("7"), QStringLiteral("BUSY MS")},
        {QStringLiteral("8"), QStringLiteral("BUSY ISDN")},
        {QStringLiteral("9"), QStringLiteral("DIAL ISDN")},
        {QStringLiteral("10"), QStringLiteral("REJECTED-OUT OF SERVICE")},
        {QStringLiteral("11"), QStringLiteral("EMERGENCY CALLS ONLY")},
        {QStringLiteral("12"), QStringLiteral("ISDN CONNECTED")},
        {QStringLiteral("13"), QStringLiteral("ERROR GSM")},
        {QStringLiteral("16"), QStringLiteral("ALERTING")},
        {QStringLiteral("21"), QStringLiteral("Network ID")},
        {QStringLiteral("22"), QStringLiteral("REGISTRATION")},
        {QStringLiteral("23"), QStringLiteral("REGISTERED")},
        {QStringLiteral("24"), QStringLiteral("UNREGISTERED")},
        {QStringLiteral("26"), QStringLiteral("SIM ABSENCE")},
        {QStringLiteral("27"), QStringLiteral("PIN RIGHT")},
        {QStringLiteral("28"), QStringLiteral("PIN2 RIGHT")},
        {QStringLiteral("29"), QStringLiteral("Required PIN CODE")},
        {QStringLiteral("30"), QStringLiteral("Required PIN2 CODE")},
        {QStringLiteral("31"), QStringLiteral("Required PUK CODE")},
        {QStringLiteral("32"), QStringLiteral("Required PUK2 CODE")},
        {QStringLiteral("33"), QStringLiteral("PIN CODE absent")},
        {QStringLiteral("34"), QStringLiteral("PIN2 CODE absent")},
        {QStringLiteral("35"), QStringLiteral("PIN CODE wrong")},
        {QStringLiteral("36"), QStringLiteral("PIN2 CODE wrong")},
        {QStringLiteral("37"), QStringLiteral("SIM LOCK is required")},
        {QStringLiteral("38"), QStringLiteral("NETWORK PERSONALIZATION is required")},
        {QStringLiteral("39"), QStringLiteral("SIM failure")},
        {QStringLiteral("40"), QStringLiteral("SIM ready")},
    };
    return table;
}

// The word text of a code; a code without one fails the step that needs it.
QString textOf(const QString &code)
{
    const auto t = statusText(code);
    if (!t)
        throw std::out_of_range("status text");
    return *t;
}

CellPicture pictureOf(const QString &key)
{
    const auto p = stockPicture(key);
    if (!p)
        throw std::out_of_range("picture key");
    return *p;
}

// A short record reads as empty fields instead of failing, so the handlers can ask for a field
// without checking the length first.
QString element(const QStringList &a, int i)
{
    return i >= 0 && i < a.size() ? a.at(i) : QString();
}

// The value of a text taken as a whole number (half to even); a value too large fails.
std::int32_t wholeValue(const QString &s)
{
    const auto v = text::toInt32(text::val(s));
    if (!v)
        throw std::overflow_error("value");
    return *v;
}

// Both ends count as inside. A fraction between two neighbouring ranges, such as 16.5 between 1 to
// 16 and 17 to 33, falls in neither.
bool inRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// The cell of a port key (card digit, module digit); a key that names no port fails the step.
int cellOfKey(const QString &key)
{
    const auto n = portOfKey(key);
    if (!n)
        throw std::out_of_range("port key");
    return *n;
}

// The row (0 to 29) of a B-channel text.
int channelRowOf(const QString &channel)
{
    // "1" gives row 0 and "30" gives row 29, while "0", "31" and "2.5" throw. The range is tested
    // before the cast, so int() gets a value it can hold.
    const double v = text::val(channel);
    if (v < 1 || v > MonitorModel::kChannels || v != std::floor(v))
        throw std::out_of_range("B-channel");
    return int(v) - 1;
}

// Port "5" and channel "12" give "Port #5,  B-Ch #12"; an empty channel leaves the text ending at
// its "#".
QString portBinding(const QString &port, const QString &channel)
{
    return QStringLiteral("Port #") + port + QStringLiteral(",  ") + QStringLiteral("B-Ch #") + channel;
}

const QString kDots = QStringLiteral("...........");
// The msgTag of a cell whose call is included in the header's loading count.
const QString kConnectedTag = QStringLiteral("CON");

} // namespace

std::optional<QString> statusText(const QString &code)
{
    const auto &t = statusTable();
    const auto it = t.constFind(code);
    if (it == t.constEnd())
        return std::nullopt;
    return *it;
}

// portEvent builds the keys IMG250 to IMG254 from code "25" and a band digit 0 to 4, so a new
// signal band needs its key here as well.
std::optional<CellPicture> stockPicture(const QString &key)
{
    if (key == u"IMG4" || key == u"IMG12")
        return CellPicture::Connected;
    if (key == u"IMG22")
        return CellPicture::Registering;
    if (key == u"IMG23" || key == u"IMG250")
        return CellPicture::Antenna0;
    if (key == u"IMG24")
        return CellPicture::Unregistered;
    if (key == u"IMG251")
        return CellPicture::Antenna1;
    if (key == u"IMG252")
        return CellPicture::Antenna2;
    if (key == u"IMG253")
        return CellPicture::Antenna3;
    if (key == u"IMG254")
        return CellPicture::Antenna4;
    return std::nullopt;
}

// Both arguments are kept as references and must outlive the interpreter. The two callbacks start
// empty, and portEvent tests each before calling it.
StatusInterpreter::StatusInterpreter(MonitorModel &model, const CellColours &colours)
    : model_(model), colours_(colours)
{
}

// The catch takes exceptions of every type, so one thrown by saveLastCall or statusTime also ends
// just this event. The log entry names the code of an "ALR" record and the kind of any other.
void StatusInterpreter::UpdateSimStatus(const QString &sKey, const QStringList &arrData)
{
    try {
        apply(sKey, arrData);
    } catch (...) {
        // The event ends at the failing step; what it changed stays.
        logDropped("monitor event", sKey == u"ALR" ? element(arrData, 3) : sKey);
    }
}

void StatusInterpreter::apply(const QString &sKey, const QStringList &arrData)
{
    // The named kinds are tested first because their leading fields mean something other than
    // card, module and SIM. A record with a card and module but SIM 0 still goes to portEvent.
    if (sKey == u"SYS")
        system(arrData);
    else if (sKey == u"PRT")
        port(arrData);
    else if (sKey == u"BCH")
        channel(arrData);
    else if (text::val(element(arrData, 0)) == 0 && text::val(element(arrData, 1)) == 0
             && text::val(element(arrData, 2)) == 0)
        systemEvent(arrData);
    else
        portEvent(arrData);
}

void StatusInterpreter::system(const QStringList &arrData)
{
    // The header is copied, changed and stored once, so the three lamps change together and its
    // other fields, such as the call count, keep their values.
    MonitorHeader h = model_.header();
    for (int i = 1; i <= 3; ++i) {
        const double v = text::val(element(arrData, i));
        if (v == 0)
            h.system[std::size_t(i - 1)] = Led::Red;
        else if (v == 1)
            h.system[std::size_t(i - 1)] = Led::Yellow;
        else if (v == 2)
            h.system[std::size_t(i - 1)] = Led::Green;
    }
    model_.setHeader(h);
}

void StatusInterpreter::port(const QStringList &arrData)
{
    const int n = cellOfKey(element(arrData, 0));
    MonitorModel::CellEdit c(model_, n);
    // Bit 0 alone decides: 3 enables the port and 2 disables it.
    c->enabled = (wholeValue(element(arrData, 1)) & 1) != 0;
    const QString bch = element(arrData, 2);
    const double b = text::val(bch);
    if (b == 31)
        c->bch = QStringLiteral("Port #%1 (RESERVED1)").arg(n);
    else if (b == 32)
        c->bch = QStringLiteral("Port #%1 (RESERVED2)").arg(n);
    else
        c->bch = portBinding(QString::number(n), bch);
    c->bchRed = !c->enabled;
}

void StatusInterpreter::channel(const QStringList &arrData)
{
    const int r = channelRowOf(element(arrData, 0));
    // The row is copied and stored back so that the cause text left by an earlier event survives
    // the change.
    ChannelRow row = model_.channel(r);
    row.enabled = (wholeValue(element(arrData, 1)) & 1) != 0;
    row.shade = row.enabled ? ChannelRow::Shade::InUse : ChannelRow::Shade::Disabled;
    model_.setChannel(r, row);
}

void StatusInterpreter::systemEvent(const QStringList &arrData)
{
    const QString code = element(arrData, 3);
    const QString val1 = element(arrData, 4);
    const QString val2 = element(arrData, 5);
    const QString val3 = element(arrData, 6);

    // Lamps 0 to 2 stand in the order of fields 1 to 3 of a "SYS" record. Each call reads the
    // header afresh, so nothing else in it is lost.
    const auto lamp = [this](int i, Led l) {
        MonitorHeader h = model_.header();
        h.system[std::size_t(i)] = l;
        model_.setHeader(h);
    };

    // System codes are compared as text, not by value as in portEvent, so the leading zero counts:
    // "010" switches a lamp and "10" does nothing. A code without a branch is ignored.
    if (code == u"010") {
        lamp(2, Led::Green);
    } else if (code == u"011") {
        lamp(2, Led::Red);
    } else if (code == u"020" || code == u"023") {
        lamp(0, Led::Yellow);
    } else if (code == u"021") {
        lamp(0, Led::Green);
    } else if (code == u"022" || code == u"024") {
        lamp(0, Led::Red);
    } else if (code == u"030" || code == u"033") {
        lamp(1, Led::Yellow);
    } else if (code == u"031") {
        lamp(1, Led::Green);
    } else if (code == u"032" || code == u"034") {
        lamp(1, Led::Red);
    } else if (code == u"100" || code == u"120") {
        // "100" names the port in val2 and the channel in val1, "120" the other way round.
        const QString port = code == u"100" ? val2 : val1;
        const QString bch = code == u"100" ? val1 : val2;
        // The port is a plain cell number here, whereas code "136" below sends a port key that
        // cellOfKey must translate.
        const double n = text::val(port);
        if (n < 1 || n > MonitorModel::kPorts || n != std::floor(n))
            throw std::out_of_range("port cell");
        MonitorModel::CellEdit c(model_, int(n));
        c->bch = portBinding(port, bch);
    } else if (code == u"101" || code == u"102" || code == u"110" || code == u"111" || code == u"112"
               || code == u"113" || code == u"114" || code == u"115") {
        const int r = channelRowOf(val1);
        ChannelRow row = model_.channel(r);
        row.cause = val2;
        row.shade = ChannelRow::Shade::InUse;
        model_.setChannel(r, row);
    } else if (code == u"140") {
        const int r = channelRowOf(val1);
        ChannelRow row = model_.channel(r);
        // Takes away the cause that one of the events "101" to "115" above stored in the row.
        row.cause.clear();
        row.shade = ChannelRow::Shade::Released;
        model_.setChannel(r, row);
    } else if (code == u"116") {
        // Without "OK" as its third value the event leaves the row as it was; "136" follows the
        // same rule for its port cell.
        if (val3 != u"OK")
            return;
        const int r = channelRowOf(val1);
        ChannelRow row = model_.channel(r);
        row.shade = text::val(val2) == 1 ? ChannelRow::Shade::InUse : ChannelRow::Shade::Disabled;
        model_.setChannel(r, row);
    } else if (code == u"136") {
        if (val3 != u"OK")
            return;
        MonitorModel::CellEdit c(model_, cellOfKey(val1));
        c->bchRed = text::val(val2) != 1;
    }
}

// Resets lamps, tips, picture, message and SIM texts, but not everything. msgTag stays, so the
// next count in portEvent still sees that the cell was counted and can take its call off. Antenna,
// strengthDb and netBcch stay too, so a signal level or channel text survives the clearing that
// SIM-less events cause.
void StatusInterpreter::clearPortCell(int port)
{
    MonitorModel::CellEdit c(model_, port);
    c->simLed = Led::Yellow;
    c->netLed = Led::Yellow;
    c->simTip = QStringLiteral("Sim status: no info");
    c->netTip = QStringLiteral("Network status: no info");
    c->animating = false;
    c->background = colours_.colour(CellColours::NotActive);
    c->status = CellPicture::None;
    c->networkIdBold = false;
    c->networkId.clear();
    c->msg.clear();
    c->msgNumber.clear();
    c->limit = QStringLiteral("Count:");
    c->simNum.clear();
}

// Each tick adds one dot to networkId: one dot, two, up to eight, then an empty text, after which
// the cycle starts again, nine ticks in all. An empty networkIdTag marks the start of a cycle, so
// a network name standing there is replaced by the first dot. The animating flag is not tested
// here.
void StatusInterpreter::animationTick(int port)
{
    MonitorModel::CellEdit c(model_, port);
    if (c->networkIdTag.isEmpty()) {
        c->networkId = QStringLiteral(".");
        c->networkIdTag = QStringLiteral(".");
    } else if (c->networkId.size() != 8) {
        c->networkIdTag = kDots.left(c->networkIdTag.size() + 1);
        c->networkId = kDots.left(c->networkId.size() + 1);
    } else {
        c->networkId.clear();
        c->networkIdTag.clear();
    }
}

void StatusInterpreter::portEvent(const QStringList &arrData)
{
    // Card and module must be whole and in range before they are cast and combined, so the cell
    // number cannot point at a neighbouring port.
    const double card = text::val(element(arrData, 0));
    const double module = text::val(element(arrData, 1));
    if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard || card != std::floor(card)
        || module != std::floor(module))
        throw std::out_of_range("port cell");
    const int n = (int(card) - 1) * kModulesPerCard + int(module);

    const QString sim = element(arrData, 2);
    const QString code = element(arrData, 3);
    const QString val1 = element(arrData, 4);
    const QString val2 = element(arrData, 5);
    const QString val3 = element(arrData, 6);
    // Branches below go by this number, while textOf looks up the code as it was sent. A code
    // whose value matches a branch but whose text is not in the table therefore ends the event at
    // that lookup.
    const double v = text::val(code);

    // 1. SIM absence: the cell is cleared and labelled once, the lamp turns red every time.
    if (code == u"26") {
        const QString t = textOf(code);
        // simAbsent remembers that the cell is already cleared and labelled, so repeated absence
        // events touch only the lamp and its tip.
        if (!model_.cell(n).simAbsent) {
            clearPortCell(n);
            MonitorModel::CellEdit c(model_, n);
            c->msg = t;
            c->simAbsent = true;
        }
        MonitorModel::CellEdit c(model_, n);
        c->simLed = Led::Red;
        c->simTip = QStringLiteral("sim status:") + t;
        return;
    }

    if (model_.cell(n).simAbsent) {
        // Any other port event ends the absence, so the next code 26 clears and labels the cell
        // again.
        MonitorModel::CellEdit c(model_, n);
        c->simAbsent = false;
    }

    // 3. A SIM-less event or a SIM absence by value clears the cell, the signal level excepted.
    if ((v == 26 || text::val(sim) == 0) && code != u"25")
        clearPortCell(n);

    MonitorModel::CellEdit c(model_, n);
    // Compares the cell's message with its tag instead of reacting to codes. CONNECTING adds one
    // and tags the cell, MS CONNECTED then changes nothing, and DISCONNECTED MS takes the one off
    // again. If an event ends early and never gets here, the next one that does puts the count
    // right.
    const auto calls = [&] {
        // 7. Calls in progress, counted once per cell. The header is copied only when the count
        // moves: this runs for every event of a burst.
        static const QString connecting = textOf(QStringLiteral("3"));
        static const QString msConnected = textOf(QStringLiteral("4"));
        const bool inCall = c->msg == connecting || c->msg == msConnected;
        const bool counted = c->msgTag == kConnectedTag;
        if (inCall == counted)
            return;
        MonitorHeader h = model_.header();
        h.loading += inCall ? 1 : -1;
        // Tag and count must change together; otherwise the same call would be added or taken off
        // again by the next event.
        c->msgTag = inCall ? kConnectedTag : QStringLiteral("DES");
        model_.setHeader(h);
    };

    // 4. The lamps.
    if (inRange(v, 26, 39)) {
        c->simLed = Led::Red;
        c->simTip = QStringLiteral("sim status:") + textOf(code);
    } else if (v == 40) {
        c->simLed = Led::Green;
        c->simTip = QStringLiteral("sim status:") + textOf(code);
    } else if (v == 20 || v == 24) {
        c->netLed = Led::Red;
        c->netTip = QStringLiteral("Network status:") + textOf(code);
    } else if (v == 22) {
        c->netLed = Led::Yellow;
        // The message is set here because step 6 only starts the animation for code 22.
        c->msg = QStringLiteral("REGISTRATION");
        c->netTip = QStringLiteral("Network status:") + textOf(code);
    } else if (v == 21 || v == 23 || v == 50) {
        c->netLed = Led::Green;
        // A fixed text, since 50 has no words in the table and those of 21 are not a state.
        c->netTip = QStringLiteral("Network status: REGISTERED");
    }

    // 5. An active SIM.
    if (inRange(v, 1, 9) || v == 12 || v == 23 || v == 40) {
        // The general colour comes first so that step 6 can replace it: codes 3, 4 and 12 end with
        // their own colours, while 23 and 40 keep this one.
        c->background = colours_.colour(CellColours::Active);
        c->simNum = QStringLiteral("SIM #") + sim;
    }

    // 6. The code's own effect.
    if (v == 18) {
        c->limit = QStringLiteral("Count:") + val1;
    } else if (v == 0) {
        // nothing
    } else if (v == 1 || v == 2) {
        c->msg = textOf(code);
        c->msgNumber = val1;
        // The message is already set when the number is stored, so it stays even if saveLastCall
        // throws. The stored text is the number followed by the time in brackets, which are empty
        // when statusTime is not set.
        if (v == 2 && saveLastCall) {
            const QString time = statusTime ? statusTime() : QString();
            saveLastCall(QString::number(n), val1 + QStringLiteral(" (") + time + QStringLiteral(")"));
        }
    } else if (v == 9) {
        c->msg = textOf(code);
        c->msgNumber = val1;
    } else if (v == 16) {
        c->msg = textOf(code);
        c->background = colours_.colour(CellColours::Alerting);
    } else if (v == 3) {
        c->msg = textOf(code);
        c->status = CellPicture::None;
        c->background = colours_.colour(CellColours::Call);
    } else if (v == 7 || v == 8 || v == 10 || v == 27 || v == 28 || v == 40 || v == 5) {
        c->msg = textOf(code);
        c->status = CellPicture::None;
    } else if (v == 6) {
        // With val1 "16" the cell reads "DISCONNECTED MS (16)".
        c->msg = textOf(code) + QStringLiteral(" (") + val1 + QStringLiteral(")");
        c->status = CellPicture::None;
        c->background = colours_.colour(CellColours::Active);
    } else if (v == 104) {
        c->limit = QStringLiteral("Count:") + val1;
    } else if (v == 4) {
        c->limit = QStringLiteral("Count:") + val1;
        c->msg = textOf(code);
        c->status = pictureOf(QStringLiteral("IMG4"));
        c->background = colours_.colour(CellColours::Connected);
    } else if (v == 12) {
        c->msg = textOf(code);
        c->status = pictureOf(QStringLiteral("IMG12"));
        c->background = colours_.colour(CellColours::Connected);
    } else if (v == 15) {
        // UpdateCDMA puts "CDMA" here for good, so channel events must not overwrite it. Otherwise
        // val1 "62", val2 "0" and val3 "71" give "BCCH: 62\71", and any other val2 gives "BCCH:
        // AUTO".
        if (c->netBcch != u"CDMA") {
            if (text::trimBlanks(val2) == u"0")
                c->netBcch = QStringLiteral("BCCH: ") + val1 + u'\\' + val3;
            else
                c->netBcch = QStringLiteral("BCCH: AUTO");
        }
    } else if (v == 21) {
        c->networkId = val1;
    } else if (v == 22 || v == 23 || v == 24 || v == 50) {
        // The four registration codes first stop the animation; code 22, which reaches the last
        // branch, starts it again with a bold network text.
        c->animating = false;
        c->networkIdBold = false;
        if (v == 24) {
            c->antenna = pictureOf(QStringLiteral("IMG24"));
            c->strengthDb.clear();
            c->msg = textOf(code);
        } else if (v == 23) {
            c->msg = textOf(code);
            c->rmHm = QStringLiteral("Hm");
        } else if (v == 50) {
            // Code 50 has no words of its own and borrows those of 23; the two differ in the cell
            // by "Rm" and "Hm".
            c->msg = textOf(QStringLiteral("23"));
            c->rmHm = QStringLiteral("Rm");
        } else {
            c->networkIdBold = true;
            c->animating = true;
        }
    } else if (v == 25) {
        // Level 31 gives 31 - 111 = -80 and band 2, hence key "IMG252" and the picture Antenna2.
        // Levels 0 and 99 show the empty antenna and no number. A level in no band, such as 80,
        // shows its number and keeps the previous picture.
        const double level = text::val(val1);
        c->strengthDb = text::numberText(level - 111) + QStringLiteral("db");
        QString band;
        if (level == 0 || level == 99) {
            band = QStringLiteral("0");
            c->strengthDb.clear();
        } else if (inRange(level, 1, 16)) {
            band = QStringLiteral("1");
        } else if (inRange(level, 17, 33)) {
            band = QStringLiteral("2");
        } else if (inRange(level, 34, 49)) {
            band = QStringLiteral("3");
        } else if (inRange(level, 50, 70)) {
            band = QStringLiteral("4");
        }
        if (!band.isEmpty())
            c->antenna = pictureOf(QStringLiteral("IMG") + code + band);
    } else if (v == 13 || inRange(v, 29, 39)) {
        // Codes 29 to 39 have already turned the SIM lamp red in step 4; code 13 changes no lamp.
        c->background = colours_.colour(CellColours::Problem);
        if (const auto t = statusText(code))
            c->msg = *t;
    } else if (v == 100) {
        // As a port event, 100 carries a version text; the system event "100" binds a channel to a
        // port instead.
        MonitorHeader h = model_.header();
        h.slaveVer = val1;
        model_.setHeader(h);
    }

    // Must come after step 6, because it counts by the message the event leaves in the cell.
    calls();
}

void StatusInterpreter::updateSTS(const QStringList &arrData)
{
    const QString key = element(arrData, 0);
    // Throws to the caller on a bad key, before any record is applied, so the model is still
    // unchanged.
    const int n = cellOfKey(key);
    // Undoes the cell formula of portEvent, which computes the same n again from these two
    // numbers.
    const int card = (n - 1) / kModulesPerCard + 1;
    const int module = (n - 1) % kModulesPerCard + 1;

    int sim = 0;
    QString counter;
    // Fields 2 to 9 are four pairs of status and counter, one pair for each SIM: 2 and 3 for SIM
    // 1, 8 and 9 for SIM 4. The first SIM with status "40" is taken; without one, sim stays 0.
    for (int k = 1; k <= 4; ++k) {
        if (element(arrData, 2 * k) == u"40") {
            sim = k;
            counter = element(arrData, 2 * k + 1);
            break;
        }
    }

    // One record is reused for the whole series, so a value stays in it until it is overwritten.
    // Each value must be set before the code that reads it is applied.
    QStringList r = {QString::number(card), QString::number(module), QString::number(sim),
                     QString(), QString(), QString(), QString()};
    // Goes through UpdateSimStatus, so a record that fails is logged and the following ones are
    // still applied.
    const auto applyCode = [&](const QString &code) {
        r[3] = code;
        UpdateSimStatus(QStringLiteral("ALR"), r);
    };

    r[6] = element(arrData, 15);
    applyCode(element(arrData, 1));
    r[4] = element(arrData, 11);
    applyCode(QStringLiteral("25"));
    r[4] = element(arrData, 14);
    r[5] = element(arrData, 10);
    applyCode(QStringLiteral("15"));
    // The counter, network name and call state below are shown only for a cell with a ready SIM.
    if (sim == 0)
        return;
    r[4] = counter;
    applyCode(QStringLiteral("104"));
    const double state = text::val(element(arrData, 1));
    // Field 12 is shown as the network name only in these three states, the ones that turn the
    // network lamp green in portEvent.
    if (state == 21 || state == 23 || state == 50) {
        r[4] = element(arrData, 12);
        applyCode(QStringLiteral("21"));
    }
    // Has to come before the call codes: 40 writes "SIM ready" and removes the status picture,
    // which 3 or 4 then replace. For a call already counted, the count thus drops by one and comes
    // back within the same reply.
    applyCode(QStringLiteral("40"));

    const auto flags = text::toInt32(text::val(element(arrData, 13)));
    if (!flags)
        return;
    // Bit 4 wins over bit 8: flags 12 show the port as connecting, flags 8 as connected.
    if (*flags & 4) {
        applyCode(QStringLiteral("3"));
    } else if (*flags & 8) {
        // The value may still hold the network name from code 21, and code 4 writes it into the
        // count text, so the counter is put back first.
        r[4] = counter;
        applyCode(QStringLiteral("104"));
        applyCode(QStringLiteral("4"));
    }
}

// Only sets cells, and leaves those of other module types as they are. The text "CDMA" also keeps
// code 15 from writing a BCCH text there.
void StatusInterpreter::UpdateCDMA()
{
    for (int card = 1; card <= kCards; ++card) {
        for (int module = 1; module <= kModulesPerCard; ++module) {
            if (text::trimBlanks(GatewayData.port(card, module).Type) != u"CDM")
                continue;
            MonitorModel::CellEdit c(model_, (card - 1) * kModulesPerCard + module);
            c->netBcch = QStringLiteral("CDMA");
            c->netBcchBold = true;
            c->cdma = true;
        }
    }
}

void StatusInterpreter::haveSMS(bool vNewValue, const QString &numPort)
{
    // Runs outside the catch of UpdateSimStatus, so a bad number reaches the caller. The text is a
    // plain cell number, not a port key.
    const double n = text::val(numPort);
    if (n < 1 || n > MonitorModel::kPorts || n != std::floor(n))
        throw std::out_of_range("port number");
    MonitorModel::CellEdit c(model_, int(n));
    c->sms = vNewValue;
}

} // namespace halvane
