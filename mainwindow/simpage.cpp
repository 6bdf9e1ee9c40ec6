/*
 * Fills and edits the settings of one SIM, or of one SIM slot of a port group, and turns them into
 * gateway commands; SettingsFrames switches between that page and the port page. ShowData picks
 * the frame from the tree node's kind, and showSim copies the stored record from GatewayData into
 * state_. The click handlers change state_ through rule methods that keep dependent boxes cleared
 * or disabled, then emit changed() so the view can redraw. On a write, pageValues copies state_
 * for the command builders, and their commands go through the shared WriteCmds queue. Fills run
 * the same rules as clicks, so a rule must run before the stored values it would overwrite.
 */
#include "mainwindow/simpage.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "link/queues.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/pagewrite.h"
#include "mainwindow/portpage.h"
#include "model/groups.h"
#include "model/groupwrites.h"
#include "model/portnumbers.h"
#include "model/textrules.h"

#include <QRegularExpression>

#include <exception>
#include <functional>

namespace halvane {

namespace {

// Also serves as the mark for "not set": an interval with both times at 00:00 counts as unused in
// intervalRule and fillTimeTable.
const QString kZero = QStringLiteral("00:00");
const QString kDayEnd = QStringLiteral("23:59");
constexpr int kRssiEntries = 32;

// One step of a fill: a step that cannot place its value leaves its controls (and says so in the
// log), and the next step runs.
void fillStep(const char *step, const std::function<void()> &fn)
{
    // Only exceptions derived from std::exception are caught, and whatever the step assigned
    // before it threw stays in place.
    try {
        fn();
    } catch (const std::exception &e) {
        qCWarning(lcLink) << "SIM page: the" << step << "step of the fill was skipped:" << e.what();
    }
}

// A stored whole number as a list index below count.
std::optional<int> listIndexOf(const QString &stored, int count)
{
    // Text that is no whole number and a number outside 0 to count - 1 both give nullopt, so
    // callers keep the index they had. With count 3, "2" gives 2 and "3" gives nothing.
    const std::optional<int> v = wholeNumberOf(stored);
    if (v && *v >= 0 && *v < count)
        return v;
    return std::nullopt;
}

// Reads one character of a node key as a number, so card, module and SIM must each be a single
// digit at a fixed place.
int digitAt(const QString &key, int index)
{
    return int(text::val(QStringView(key).mid(index, 1)));
}

} // namespace

std::optional<int> wholeNumberOf(const QString &stored)
{
    // At least one digit is required, so an empty or blank text gives nullopt rather than 0.
    // Blanks around the number, a sign and a decimal part pass the pattern.
    static const QRegularExpression number(QStringLiteral("^ *[+-]?[0-9]+(\\.[0-9]*)? *$"));
    if (!number.match(stored).hasMatch())
        return std::nullopt;
    // The pattern does not limit the number of digits, so a value that toInt32 refuses also ends
    // as nullopt.
    const auto v = text::toInt32(text::val(stored));
    if (!v)
        return std::nullopt;
    return int(*v);
}

// Builds the caption from the group's number and the ports saved under folderKey. A first digit of
// 0 is dropped: 0 and 5 read "Groups 5", 1 and 2 read "Groups 12".
QString groupPortsCaption(int g1, int g2, const QString &sep, const QString &folderKey)
{
    QString caption = QStringLiteral("Groups ") + (g1 == 0 ? QString::number(g2) : QString::number(g1) + QString::number(g2))
                      + sep;
    // Count and the array's size are separate, so the smaller one bounds the loop and keeps at()
    // within the array.
    const int n = int(qMin<qsizetype>(SavedGroupList.Count, SavedGroupList.Items.size()));
    for (int i = 0; i < n; ++i) {
        const CmdQueueItem &item = SavedGroupList.Items.at(i);
        if (item.Parent != folderKey)
            continue;
        // The call needs these two variables as arguments, but only the port number it returns is
        // used here.
        std::int16_t card = 0;
        std::int16_t module = 0;
        caption += QString::number(getNumPort(card, module, item.Key)) + QStringLiteral(", ");
    }
    return caption + QStringLiteral(" Setting");
}

// ---- SimPage ------------------------------------------------------------------------------------

SimPage::SimPage(ConsoleCore &core, GroupTrees &trees, QObject *parent)
    : QObject(parent), core_(core), trees_(trees)
{
    // At design: the intervals cleared, their times and days unusable.
    for (int k = 0; k < 4; ++k) {
        state_.timesEnabled[std::size_t(k)] = false;
        state_.dayEnabled[std::size_t(k)].fill(false);
    }
}

// The order matters: showSim uses the stored CallerId directly as an index into this list.
const QStringList &SimPage::callerIdEntries()
{
    static const QStringList list = {QStringLiteral("By network"), QStringLiteral("CLIR Hide"),
                                     QStringLiteral("CLIR Show")};
    return list;
}

// The page keeps the chosen text, not its index, so these entries must stay spelled as fillTopUp
// writes them: "Disabled", "Every Day" or a plain day number from 1 to 31.
const QStringList &SimPage::topUpDayEntries()
{
    static const QStringList list = [] {
        QStringList l = {QStringLiteral("Disabled"), QStringLiteral("Every Day")};
        for (int d = 1; d <= 31; ++d)
            l << QString::number(d);
        return l;
    }();
    return list;
}

const QStringList &SimPage::renewEntries()
{
    static const QStringList list = {QStringLiteral("By Addition"), QStringLiteral("By Refill")};
    return list;
}

const QStringList &SimPage::disconnectEntries()
{
    static const QStringList list = {QStringLiteral("Disabled"), QStringLiteral("Enabled")};
    return list;
}

// Captions are indexed by the stored day number, which starts at "Sa" and ends at "Su"; a number
// outside the range gives an empty text. The order on screen comes from screenOrder instead.
QString SimPage::dayCaption(int day)
{
    static const char *const captions[] = {"Sa", "Fr", "Th", "We", "Tu", "Mo", "Su"};
    return day >= 0 && day < weekday::kDays ? QLatin1String(captions[day]) : QString();
}

const std::array<int, weekday::kDays> &SimPage::screenOrder()
{
    static const std::array<int, weekday::kDays> order = {weekday::Monday,   weekday::Tuesday, weekday::Wednesday,
                                                          weekday::Thursday, weekday::Friday,  weekday::Saturday,
                                                          weekday::Sunday};
    return order;
}

// Replaces the signal level list and selects its first entry, or -1 when the list is empty, so the
// index never points past a shorter new list.
void SimPage::fillBcchRssi(const QStringList &entries)
{
    rssi_ = entries;
    state_.rssiIndex = entries.isEmpty() ? -1 : 0;
    emit changed();
}

void SimPage::selectFirstEntries()
{
    state_.callerIdIndex = 0;
    state_.topUp = {topUpDayEntries().first(), renewEntries().first(), disconnectEntries().first()};
    if (!rssi_.isEmpty())
        state_.rssiIndex = 0;
    emit changed();
}

// ---- rules ------------------------------------------------------------------------------------------

void SimPage::chkTimeIntEnable_Click(int k, bool ticked)
{
    if (k < 0 || k >= 4)
        return;
    state_.intervalOn[std::size_t(k)] = ticked;
    // No record is passed, so the rule looks up the node selected in the tree for the times to
    // offer.
    intervalRule(k, nullptr);
    emit changed();
}

// Brings the times and day boxes of interval k in line with its tick. Off sets both times to 00:00
// and clears its days; on offers times and ticks every day. Days marked in noTimetable are skipped
// both ways, because dayEnableRule has already cleared and disabled them. A fill passes its record
// in shown; a click passes nullptr.
void SimPage::intervalRule(int k, const SimInfoRec *shown)
{
    const auto i = std::size_t(k);
    if (!state_.intervalOn[i]) {
        state_.from[i] = kZero;
        state_.to[i] = kZero;
        state_.timesEnabled[i] = false;
        for (int d = 0; d < weekday::kDays; ++d) {
            if (!state_.noTimetable[std::size_t(d)]) {
                state_.day[i][std::size_t(d)] = false;
                state_.dayEnabled[i][std::size_t(d)] = false;
            }
        }
        return;
    }

    state_.timesEnabled[i] = true;
    // The stored times of the SIM shown (the fill) or of the selected SIM node (a click); a group
    // slot starts with the whole day.
    const SimInfoRec *rec = shown;
    bool groupSlot = false;
    if (!rec) {
        const QString key = trees_.tree(0).selectedKey();
        if (key.contains(u"SIM")) {
            try {
                // The key carries card and module at positions 3 and 4 and the SIM as its last
                // character, so "SIM123" means card 1, module 2, SIM 3.
                rec = &GatewayData.sim(digitAt(key, 3), digitAt(key, 4), digitAt(key, key.size() - 1));
            } catch (const std::out_of_range &) {
                rec = nullptr; // a key naming no SIM: the times stay
            }
        } else if (key.contains(u"SMM")) {
            groupSlot = true;
        }
    }
    if (rec) {
        const QString &from = rec->TimeFrom[i];
        const QString &to = rec->TimeTo[i];
        // An interval being switched on must not start as 00:00 to 00:00, which means unused. A
        // stored 08:00 to 18:00 is shown as it is; an empty time or a pair of 00:00 becomes 00:00
        // to 23:59.
        const bool stored = !from.isEmpty() && !to.isEmpty() && !(from == kZero && to == kZero);
        state_.from[i] = stored ? from : kZero;
        state_.to[i] = stored ? to : kDayEnd;
    } else if (groupSlot) {
        state_.from[i] = kZero;
        state_.to[i] = kDayEnd;
    }
    for (int d = 0; d < weekday::kDays; ++d) {
        if (!state_.noTimetable[std::size_t(d)]) {
            state_.dayEnabled[i][std::size_t(d)] = true;
            // Every usable day starts ticked; during a fill, fillTimeTable replaces these ticks
            // with the stored ones afterwards.
            state_.day[i][std::size_t(d)] = true;
        }
    }
}

void SimPage::chkDayOfWkEnable_Click(int d, bool ticked)
{
    if (d < 0 || d >= weekday::kDays)
        return;
    state_.noTimetable[std::size_t(d)] = ticked;
    dayEnableRule(d);
    emit changed();
}

// Applies the "no timetable" tick of day d to all four intervals. Ticked, it clears and disables
// the day everywhere. Unticked, it enables the day only in intervals that are on and does not
// restore the ticks it cleared.
void SimPage::dayEnableRule(int d)
{
    const auto j = std::size_t(d);
    for (std::size_t k = 0; k < 4; ++k) {
        if (state_.noTimetable[j]) {
            state_.day[k][j] = false;
            state_.dayEnabled[k][j] = false;
        } else if (state_.intervalOn[k]) {
            state_.dayEnabled[k][j] = true;
        }
    }
}

void SimPage::selectBcchOption(BcchOption option)
{
    // Choosing the current option again does nothing, so it cannot wipe values already entered;
    // fillBcch relies on this. bcchSelected_ lets the very first choice run the rule even when it
    // equals the initial value of state_.bcch.
    if (bcchSelected_ && state_.bcch == option)
        return;
    bcchSelected_ = true;
    state_.bcch = option;
    bcchRule(option);
    emit changed();
}

// Each option zeroes and disables the fields that belong to the others. Random opens the timer and
// signal level and zeroes the cell lock; Lock does the reverse and keeps the lock value; Auto
// zeroes and disables all three.
void SimPage::bcchRule(BcchOption option)
{
    if (option == BcchOption::Random) {
        state_.timerEnabled = true;
        state_.rssiEnabled = true;
        state_.cellLock = QStringLiteral("0");
        state_.cellLockEnabled = false;
        return;
    }
    state_.bcchTimer = QStringLiteral("0");
    state_.rssiIndex = 0;
    state_.timerEnabled = false;
    state_.rssiEnabled = false;
    state_.cellLockEnabled = true;
    if (option == BcchOption::Auto) {
        state_.cellLock = QStringLiteral("0");
        state_.cellLockEnabled = false;
    }
}

void SimPage::chkIncGrpSim_Click(int i, bool ticked)
{
    if (i < 0 || i >= siminclude::kCount)
        return;
    state_.include[std::size_t(i)] = ticked;
    // The top-up controls are usable only while their part is included in the write.
    state_.topUpEnabled = state_.include[siminclude::TopUp];
    emit changed();
}

void SimPage::setBcchControlsVisible(bool visible)
{
    if (state_.bcchControlsVisible == visible)
        return;
    state_.bcchControlsVisible = visible;
    emit changed();
}

// ---- buttons -----------------------------------------------------------------------------------------

void SimPage::cmdSimRefresh_Click()
{
    pagewrite::readSelectedPort(core_, trees_);
}

void SimPage::cmdWriteSIM_Click()
{
    const QString key = pagewrite::portToWrite(core_, trees_);
    if (key.isEmpty())
        return;

    // The queue is shared, so it is emptied before building; lines left from an earlier write
    // would otherwise be sent with this one.
    WriteCmds.clear();
    SimPageValues v = pageValues();
    const bool single = key.contains(u"SIM");
    const SimCommandResult r = single ? BuildSimCommandEx(key, v, true) : BuildSimCommand(key, v, true, false);
    // The builder fills the empty time boxes it checked; the page shows them so.
    if (state_.include[siminclude::TimeTable]) {
        for (std::size_t k = 0; k < 4; ++k) {
            state_.from[k] = v.lines[k].from;
            state_.to[k] = v.lines[k].to;
        }
        emit changed();
    }
    if (!r.ok()) {
        pagewrite::showBuilderMessage(r.message);
        return;
    }

    // A single SIM queues the one command just built, labelled with its port and SIM number. For a
    // group slot that build only checks the values, and QueueGroupSimWrites adds the lines itself.
    if (single) {
        WriteCmds.append(r.command, getTextPort(key) + QStringLiteral(" Sim ") + key.mid(5, 1));
    } else {
        QString slotKey = key;
        QueueGroupSimWrites(slotKey, v, WriteCmds);
    }
    if (WriteCmds.Count == 0) {
        pagewrite::showNoPorts();
        return;
    }
    pagewrite::start(core_, WriteCmds);
}

// ---- fill ----------------------------------------------------------------------------------------------

void SimPage::resetFrame()
{
    state_.phone.clear();
    state_.pin.clear();
    state_.callMinutes.clear();
    state_.callerIdIndex = 0;
    state_.identityEnabled = true;
}

void SimPage::showSim(int card, int module, int sim)
{
    // Ports are numbered across cards from 1: if a card had 4 modules, card 2, module 3 would be
    // port 7.
    const int n = (card - 1) * kModulesPerCard + module;
    resetFrame();
    state_.refreshVisible = true;
    state_.caption = QStringLiteral("Port ") + QString::number(n) + QStringLiteral(", SIM ") + QString::number(sim)
                     + QStringLiteral(" Setting");

    const SimInfoRec *found = nullptr;
    fillStep("record", [&] { found = &GatewayData.sim(card, module, sim); });
    // Without a record the page keeps its new caption and the cleared frame, and the remaining
    // steps are left out because they all read the record.
    if (!found) {
        emit changed();
        return;
    }
    const SimInfoRec &rec = *found;

    fillStep("BCCH", [&] {
        if (GatewayData.port(card, module).Make == u"1")
            state_.operatorId = rec.OperatorId; // a second-make module offers the operator id only
        else
            fillBcch(rec);
    });
    fillStep("time table", [&] { fillTimeTable(rec); });
    state_.phone = rec.PhoneNumber;
    state_.pin = rec.PIN;
    state_.monthlyContract = text::normalized(rec.MonthlyContract);
    if (const auto i = listIndexOf(rec.CallerId, int(callerIdEntries().size())))
        state_.callerIdIndex = *i;
    state_.billingTime = text::normalized(rec.BillingTime);
    state_.billingCost = text::normalized(rec.BillingCost);
    fillTopUp(rec);
    emit changed();
}

// The first choice runs bcchRule before the values are filled in, since the rule would zero them.
// With a cell lock of 37 and all else zero, both choices are Lock, so the second returns at once
// and 37 stays. If the two choices differ, the second runs the rule over the filled values. Each
// new choice emits changed(), so listeners can see a half-filled page.
void SimPage::fillBcch(const SimInfoRec &rec)
{
    // Chosen by the values, filled, then chosen again as the focus would.
    if (text::val(rec.OperatorId) != 0 || text::val(rec.BcchRssi) != 0 || text::val(rec.BcchTimer) != 0)
        selectBcchOption(BcchOption::Random);
    else if (text::val(rec.CellLock) != 0)
        selectBcchOption(BcchOption::Lock);
    else
        selectBcchOption(BcchOption::Auto);

    state_.cellLock = text::normalized(rec.CellLock);
    if (const auto i = listIndexOf(rec.BcchRssi, kRssiEntries))
        state_.rssiIndex = *i;
    state_.bcchTimer = rec.BcchTimer;
    state_.operatorId = rec.OperatorId;

    if (!state_.bcchControlsVisible)
        return;
    if (text::val(rec.CellLock) != 0)
        selectBcchOption(BcchOption::Lock);
    else if (rec.BcchTimer != u"00000")
        selectBcchOption(BcchOption::Random);
    else
        selectBcchOption(BcchOption::Auto);
}

void SimPage::fillTimeTable(const SimInfoRec &rec)
{
    for (int k = 0; k < 4; ++k) {
        const auto i = std::size_t(k);
        bool anyDay = false;
        for (int d = 0; d < weekday::kDays; ++d)
            anyDay = anyDay || rec.dayFlag(k, d) == 1;
        // An interval is on only if it has a time other than 00:00 and at least one day. 08:00 to
        // 18:00 with Monday is on; the same times without a day are off, and intervalRule then
        // shows 00:00 to 00:00.
        state_.intervalOn[i] = (rec.TimeFrom[i] != kZero || rec.TimeTo[i] != kZero) && anyDay;
        intervalRule(k, &rec);
    }
    // Runs after all intervals are set, because dayEnableRule reads intervalOn to decide which
    // boxes to enable. The stored day flags go in last, replacing the ticks set by intervalRule.
    for (int d = 0; d < weekday::kDays; ++d) {
        if (state_.noTimetable[std::size_t(d)]) {
            state_.noTimetable[std::size_t(d)] = false;
            dayEnableRule(d);
        }
        for (int k = 0; k < 4; ++k)
            state_.day[std::size_t(k)][std::size_t(d)] = rec.dayFlag(k, d) == 1;
    }
}

void SimPage::fillTopUp(const SimInfoRec &rec)
{
    // A bundle that is empty or not a whole number shows as nothing set, so that no value of the
    // SIM shown before is written to this one.
    const int b = wholeNumberOf(rec.Bundle).value_or(0);
    // The bundle packs three settings: the low five bits hold the day (0 for disabled), 32 means
    // every day and overrides the day, 64 selects refill and 128 disconnection. For example, 207
    // is 128 + 64 + 15: day 15, "By Refill", "Enabled".
    state_.topUp[0] = (b & 31) == 0 ? QStringLiteral("Disabled") : QString::number(b & 31);
    if (b & 32)
        state_.topUp[0] = QStringLiteral("Every Day");
    state_.topUp[1] = (b & 64) ? QStringLiteral("By Refill") : QStringLiteral("By Addition");
    state_.topUp[2] = (b & 128) ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
}

// A group slot has no single record to show, so only the fields of resetFrame are cleared and the
// other controls keep their values. Refresh is hidden here and shown again by showSim.
void SimPage::showGroupSlot(const QString &folderKey, int g1, int g2, int slot)
{
    state_.refreshVisible = false;
    resetFrame();
    state_.caption = groupPortsCaption(g1, g2, QStringLiteral(" Sim ") + QString::number(slot) + QStringLiteral(" - Ports : "),
                                       folderKey);
    emit changed();
}

// Returns a copy, so a builder can complete the values without touching the page;
// cmdWriteSIM_Click copies the times back itself.
SimPageValues SimPage::pageValues() const
{
    SimPageValues v;
    v.include = state_.include;
    v.phone = state_.phone;
    v.pin = state_.pin;
    v.monthlyContract = state_.monthlyContract;
    v.callerIdIndex = state_.callerIdIndex;
    v.callMinutes = state_.callMinutes;
    v.billingTime = state_.billingTime;
    v.billingCost = state_.billingCost;
    v.bcch = state_.bcch;
    v.cellLock = state_.cellLock;
    v.bcchRssiIndex = state_.rssiIndex;
    v.bcchTimer = state_.bcchTimer;
    v.operatorId = state_.operatorId;
    for (std::size_t k = 0; k < 4; ++k) {
        v.lines[k].from = state_.from[k];
        v.lines[k].to = state_.to[k];
        v.lines[k].days = state_.day[k];
    }
    v.topUpDay = state_.topUp[0];
    v.balanceRenew = state_.topUp[1];
    v.disconnectAtZero = state_.topUp[2];
    return v;
}

// ---- SettingsFrames --------------------------------------------------------------------------------------

SettingsFrames::SettingsFrames(ConsoleCore &core, GroupTrees &trees, QObject *parent) : QObject(parent), trees_(trees)
{
    // The SIM page must exist first, because the port page is given a reference to it. Both are
    // children of this object, which deletes them.
    sim_ = new SimPage(core, trees, this);
    port_ = new PortPage(core, trees, *sim_, this);
    connect(sim_, &SimPage::changed, this, &SettingsFrames::changed);
    connect(port_, &PortPage::changed, this, &SettingsFrames::changed);
}

SettingsFrames::~SettingsFrames() = default;

void SettingsFrames::showFrame(bool sim)
{
    if (simShown_ == sim)
        return;
    simShown_ = sim;
    emit changed();
}

// Shows the page for a node given by its three-letter kind and its indexes. Indexes are checked
// before anything changes, so a node that names nothing leaves the current page and the shown node
// as they were. For the group kinds sKey is also an output: it is rewritten to the folder key,
// such as "PRT12" for 1 and 2.
void SettingsFrames::ShowData(QString &sKey, const std::vector<std::int16_t> &andx)
{
    // Taken before the group branches rewrite sKey, so the tree is told the node's original kind.
    const PaneNode shown = PaneNode::of(sKey, andx);
    const int a = andx.size() > 0 ? andx[0] : 0;
    const int b = andx.size() > 1 ? andx[1] : 0;
    const int c = andx.size() > 2 ? andx[2] : 0;
    const bool names = a >= 1 && a <= kCards && b >= 1 && b <= kModulesPerCard;
    // The two indexes are the digits of the group number: 1 and 2 name group 12, 0 and 5 name
    // group 5. Missing indexes count as 0, so namesGroup also requires that two were given.
    const int group = a * 10 + b;
    const bool namesGroup = andx.size() >= 2 && group >= 1 && group <= nodekey::kMaxGroups;

    if (sKey == u"SIM") {
        if (!names || c < 1 || c > kSimsPerModule)
            return;
        port_->entryReset();
        showFrame(true);
        sim_->showSim(a, b, c);
    } else if (sKey == u"MOD" || sKey == u"CDM") {
        if (!names)
            return;
        port_->entryReset();
        showFrame(false);
        port_->showPort(a, b);
    } else if (sKey == u"ERR") {
        if (!names)
            return;
        port_->entryReset();
        showFrame(false);
        port_->showAbsent(a, b);
    } else if (sKey == u"MDD") {
        if (!namesGroup)
            return;
        port_->entryReset();
        showFrame(false);
        sKey = QStringLiteral("PRT") + QString::number(a) + QString::number(b);
        port_->showGroup(sKey, a, b);
    } else if (sKey == u"SMM") {
        if (!namesGroup || c < 1 || c > kSimsPerModule)
            return;
        port_->entryReset();
        showFrame(true);
        sKey = QStringLiteral("PRT") + QString::number(a) + QString::number(b);
        sim_->showGroupSlot(sKey, a, b, c);
    } else {
        return; // any other kind shows nothing
    }
    // Reached only after a page has been filled; every refused node has returned earlier.
    trees_.setShownNode(shown);
}

} // namespace halvane
