// The replies that carry the gateway's routing tables, and the routing writes the write queue
// feeds back once the gateway accepted them: the allocation mode ("A_SEL" / "C_SEL"), the waiting
// time for a free port ("A_WTP"), the port table ("A_PRT" / "C_PRT"), the B-channel table
// ("A_BCH" / "C_BCH"), the call clearing causes ("A_CCC"), the number modification lines
// ("A_EDN"), the prefix table ("A_PRF" / "C_PRF") and the two caller lists "Access to E1"
// ("A_ICL") and "Access to GSM" ("A_IIL").
//
// The allocation tables go to GatewayData and, through the live update, to the routing page and
// the monitor; the other values go straight into the routing page's boxes and grids. The three
// 512-row grids are filled at their row cursor (rIndex), eight rows per block line, in the order
// the blocks arrive. A value the page refuses (a list index outside its list) ends the line
// there: what was set before stays.

#include "controls/rozorude.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "link/realtimeupdate.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"

#include <limits>
#include <stdexcept>

namespace halvane {

namespace {

constexpr int kTableRows = 512;
constexpr int kRowsPerBlock = 8;

RoutingView &routingOf(ReplyParser &p)
{
    static RoutingView none;
    RoutingView *v = p.core().mainView().routingView();
    return v ? *v : none;
}

// A field that must be a number as a whole (blanks around it allowed), taken as a whole number;
// anything else (an empty or missing field, a word) throws.
std::int32_t strictWholeNumber(const QString &s)
{
    if (!text::isNumberText(s, text::Exponent::Refused))
        throw std::invalid_argument("not a number");
    return wholeNumber(s.trimmed());
}

// Writes a cell of a data row: the cursor of a table nobody asked for may still stand on the
// heading row, which is never overwritten.
void setDataCell(RozoRude &grid, std::int32_t row, std::int32_t col, const QString &text)
{
    if (row >= 1)
        grid.setTextMatrix(row, col, text);
}

// Moves a grid's row cursor on by one; a cursor that would pass the largest 16-bit number ends
// the line.
void advance(RozoRude &grid)
{
    if (grid.rIndex == std::numeric_limits<std::int16_t>::max())
        throw std::overflow_error("row cursor");
    ++grid.rIndex;
}

// "A_SEL" and "C_SEL": allocation mode, maximum prefix length, MNP flag.
void allocation(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    RoutingView &view = routingOf(p);
    GatewayData.AllocMode = f.at(0);
    view.setPrefixDigits(f.at(1));
    view.setMnp(strictWholeNumber(f.at(2)));
    realTimeUpdate(p, QStringLiteral("SEL"), f.record());
}

// "A_WTP": the waiting time for a free port in tenths of a second; the page shows whole seconds.
void waitingTime(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    routingOf(p).setWaitTime(QString::number(wholeNumber(f.at(0)) / 10));
}

// "A_PRT" and "C_PRT": port key, enabled, B-channel, prefix group.
void portRow(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    const QString &key = f.at(0);
    auto digit = [&key](qsizetype i) {
        return i < key.size() && key.at(i) >= u'0' && key.at(i) <= u'9' ? key.at(i).unicode() - u'0' : -1;
    };
    const int card = digit(0);
    const int module = digit(1);
    if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard)
        throw std::out_of_range("port key");
    PrtEntry &e = GatewayData.prt(card, module);
    e.Enabled = text::normalized(f.at(1));
    e.BChannel = f.at(2);
    e.Prefix = text::normalized(f.at(3));
    realTimeUpdate(p, QStringLiteral("PRT"), f.record());
}

// "A_BCH" and "C_BCH": channel, enabled, number. Channels 31 and 32 are the numbers of the two
// reserved ports and live in their boxes only.
void channelRow(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    const double v = text::val(f.at(0));
    if (v == 31) {
        routingOf(p).setOutgoingNumber(0, f.at(2));
        return;
    }
    if (v == 32) {
        routingOf(p).setOutgoingNumber(1, f.at(2));
        return;
    }
    const std::int32_t n = wholeNumber(f.at(0));
    if (n < 1 || n > kBChannels)
        throw std::out_of_range("B-channel");
    BchEntry &e = GatewayData.bch(int(n));
    e.Enabled = text::normalized(f.at(1));
    e.Number = f.at(2);
    realTimeUpdate(p, QStringLiteral("BCH"), f.record());
}

// "A_CCC": the 16 clearing causes, no comma after the code; a missing cause shows 0.
void clearingCauses(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    RozoRude *grid = routingOf(p).tslGrid(RoutingView::ClearCause);
    if (!grid)
        return;
    for (int k = 1; k <= 16; ++k)
        grid->setTextMatrix(k, 2, text::normalized(f.at(k - 1)));
}

// "A_EDN": the header (line 0) sets the mode; a line 1 to 16 its ignored and added digits.
void numberModification(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    RoutingView &view = routingOf(p);
    if (text::val(f.at(0)) == 0) {
        view.setNumModMode(wholeNumber(f.at(1)));
        return;
    }
    const std::int32_t r = wholeNumber(f.at(0));
    RozoRude *grid = view.tslGrid(RoutingView::NumModif);
    // Only the 16 data rows: a line number that rounds to 0 never overwrites the heading.
    if (!grid || r < 1)
        return;
    grid->setTextMatrix(r, 1, f.at(1));
    grid->setTextMatrix(r, 2, f.at(2));
}

// "A_PRF" and "C_PRF": a block of eight prefix rows at the cursor; the header is ignored. The
// fed-back erase ("C_PRF00" alone, accepted by the gateway) empties the table.
void prefixes(ReplyParser &p, ReplyLine &l)
{
    RozoRude *grid = routingOf(p).tslGrid(RoutingView::Prefixes);
    if (l.fedBack && l.code == u"C_PRF" && l.payload == u"00") {
        if (grid)
            grid->fillRange(1, kTableRows, 1, 4, QString());
        return;
    }
    const ReplyFields f(l.fields());
    if (text::val(f.at(0)) == 0 || !grid)
        return;
    if (grid->rIndex > kTableRows) {
        logDropped("prefix table full", l.code);
        return;
    }
    int field = 1;
    for (int k = 0; k < kRowsPerBlock; ++k) {
        const std::int32_t r = grid->rIndex;
        for (int c = 1; c <= 4; ++c)
            setDataCell(*grid, r, c, f.at(field++));
        advance(*grid);
    }
}

// A block of eight access-list rows (enable, number) at the grid's cursor.
void accessBlock(RozoRude *grid, const ReplyFields &f)
{
    if (!grid)
        return;
    int field = 1;
    for (int k = 0; k < kRowsPerBlock; ++k) {
        const std::int32_t r = grid->rIndex;
        setDataCell(*grid, r, 2, f.at(field++));
        setDataCell(*grid, r, 1, f.at(field++));
        advance(*grid);
    }
}

// "A_ICL": "Access to E1": the header's options (access mode, number list, unlisted numbers,
// callback), or a block of rows.
void accessToE1(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    RoutingView &view = routingOf(p);
    if (text::val(f.at(0)) == 0) {
        view.setAccessMode(wholeNumber(f.at(1)));
        view.setNumList(0, wholeNumber(f.at(2)));
        view.setAccessList(0, wholeNumber(f.at(3)));
        view.setNumList(1, wholeNumber(f.at(4)));
        return;
    }
    accessBlock(view.tslGrid(RoutingView::AccessE1), f);
}

// "A_IIL": "Access to GSM": the header's mode and unlisted numbers, or a block of rows.
void accessToGsm(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    RoutingView &view = routingOf(p);
    if (text::val(f.at(0)) == 0) {
        view.setAccessList(1, wholeNumber(f.at(1)));
        view.setAccessList(2, wholeNumber(f.at(2)));
        return;
    }
    accessBlock(view.tslGrid(RoutingView::AccessGsm), f);
}

} // namespace

void registerRoutingReplies(ReplyParser &p)
{
    p.registerHandler(QStringLiteral("A_SEL"), [&p](ReplyLine &l) { allocation(p, l); });
    p.registerHandler(QStringLiteral("C_SEL"), [&p](ReplyLine &l) { allocation(p, l); });
    p.registerHandler(QStringLiteral("A_WTP"), [&p](ReplyLine &l) { waitingTime(p, l); });
    p.registerHandler(QStringLiteral("A_PRT"), [&p](ReplyLine &l) { portRow(p, l); });
    p.registerHandler(QStringLiteral("C_PRT"), [&p](ReplyLine &l) { portRow(p, l); });
    p.registerHandler(QStringLiteral("A_BCH"), [&p](ReplyLine &l) { channelRow(p, l); });
    p.registerHandler(QStringLiteral("C_BCH"), [&p](ReplyLine &l) { channelRow(p, l); });
    p.registerHandler(QStringLiteral("A_CCC"), [&p](ReplyLine &l) { clearingCauses(p, l); });
    p.registerHandler(QStringLiteral("A_EDN"), [&p](ReplyLine &l) { numberModification(p, l); });
    p.registerHandler(QStringLiteral("A_PRF"), [&p](ReplyLine &l) { prefixes(p, l); });
    p.registerHandler(QStringLiteral("C_PRF"), [&p](ReplyLine &l) { prefixes(p, l); });
    p.registerHandler(QStringLiteral("A_ICL"), [&p](ReplyLine &l) { accessToE1(p, l); });
    p.registerHandler(QStringLiteral("A_IIL"), [&p](ReplyLine &l) { accessToGsm(p, l); });
}

} // namespace halvane
