/*
 * Keeps the state of the port frame and moves it both ways: module records into the frame, and the
 * frame's values out as port commands. The fills showPort, showAbsent and showGroup change state_
 * and then emit changed(); pageValues copies state_ for the command builder. entryReset belongs
 * before a fill, because it takes back the red caption and the disabled write that showAbsent
 * leaves. Filling one module also shows or hides the BCCH controls of the SIM frame.
 */
#include "mainwindow/portpage.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/pagewrite.h"
#include "mainwindow/simpage.h"
#include "model/gatewaydata.h"
#include "model/groupwrites.h"
#include "model/portnumbers.h"
#include "model/textrules.h"

namespace halvane {

PortPage::PortPage(ConsoleCore &core, GroupTrees &trees, SimPage &sim, QObject *parent)
    : QObject(parent), core_(core), trees_(trees), sim_(sim)
{
}

const QStringList &PortPage::sendCompleteEntries()
{
    // The position in this list is the value of the record's SendComplete field: 0 selects "OMIT"
    // and 1 selects "HASH". Reordering the entries would change what showPort displays.
    static const QStringList list = {QStringLiteral("OMIT"), QStringLiteral("HASH")};
    return list;
}

const QStringList &PortPage::relaxEntries()
{
    static const QStringList list = {QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"),
                                     QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4"),
                                     QStringLiteral("4.5"), QStringLiteral("5")};
    return list;
}

const QStringList &PortPage::callRejectEntries()
{
    static const QStringList list = {QStringLiteral("Accept"), QStringLiteral("Reject")};
    return list;
}

void PortPage::selectFirstEntries()
{
    state_.sendCompleteIndex = 0;
    state_.relaxIndex = 0;
    state_.callRejectIndex = 0;
    // Going through the handler keeps simSwapEnabled in step with the list, and its changed() also
    // announces the three indexes set above.
    cmbSimSwitching_Click(0);
}

void PortPage::cmbSimSwitching_Click(int index)
{
    state_.simSwitchingIndex = index;
    state_.simSwapEnabled = index == 1; // "SIM Swapping"
    emit changed();
}

void PortPage::cmdModRefresh_Click()
{
    pagewrite::readSelectedPort(core_, trees_);
}

void PortPage::cmdWritePort_Click()
{
    const QString key = pagewrite::portToWrite(core_, trees_);
    if (key.isEmpty())
        return;

    const PortPageValues v = pageValues();
    // Built before WriteCmds is cleared, so a refused value shows its message and leaves the queue
    // untouched. For a group node the result serves only as a check of the page's values.
    const PortCommandResult r = WriteMod(key, v, true, key.contains(u"CDM"));
    if (!r.ok()) {
        pagewrite::showBuilderMessage(r.message);
        return;
    }
    WriteCmds.clear();
    if (key.contains(u"MOD") || key.contains(u"CDM")) {
        WriteCmds.append(r.command, getTextPort(key));
    } else {
        // A group node: the check above passed; every member port gets the page's values.
        QString groupKey = key;
        QueueGroupPortWrites(groupKey, QString(), v, WriteCmds);
    }
    // A group may yield no command. The operator is told here, because start would return without
    // a word on an empty queue.
    if (WriteCmds.Count == 0) {
        pagewrite::showNoPorts();
        return;
    }
    pagewrite::start(core_, WriteCmds);
}

// ---- fill ------------------------------------------------------------------------------------------------

void PortPage::entryReset()
{
    state_.captionRed = false;
    state_.writeEnabled = true;
}

void PortPage::resetFrame(bool single)
{
    // Resets only part of the frame: the include boxes, the relax time, the second make's gains
    // and the switching values carry over from the node shown before.
    state_.gainsIncludeVisible = single;
    state_.tx = 3;
    state_.rx = 3;
    state_.minDigits.clear();
    state_.maxDigits.clear();
    state_.digitPause.clear();
    state_.sendCompleteIndex = 0;
}

void PortPage::showPort(int card, int module)
{
    // Ports are numbered on through the cards: module 1 of card 1 is port 1, and module 1 of card
    // 2 is port kModulesPerCard + 1.
    const int n = (card - 1) * kModulesPerCard + module;
    resetFrame(true);
    state_.refreshVisible = true;
    // Shown first and hidden again below for Make "1", so going from one make to the other cannot
    // leave them hidden.
    sim_.setBcchControlsVisible(true);

    const PortInfoRec &rec = GatewayData.port(card, module);
    if (rec.Type != u"CDM") {
        state_.cdmaNumberVisible = false;
        state_.caption = QStringLiteral("GSM Port ") + QString::number(n) + QStringLiteral(" Setting");
    } else {
        state_.cdmaNumberVisible = true;
        state_.cdmaNumber = rec.CdmaNumber;
        state_.caption = QStringLiteral("CDMA Port ") + QString::number(n) + QStringLiteral(" Setting");
    }

    if (rec.Make != u"1") {
        state_.moduleType = QStringLiteral("WaveCom");
        state_.firstMakeGainsVisible = true;
        state_.secondMakeGainsVisible = false;
        // A gain that is no whole number, or lies outside 0 to 6, leaves the slider at the 3 set
        // by resetFrame.
        if (const auto tx = wholeNumberOf(rec.TxGain); tx && *tx >= 0 && *tx <= 6)
            state_.tx = *tx;
        if (const auto rx = wholeNumberOf(rec.RxGain); rx && *rx >= 0 && *rx <= 6)
            state_.rx = *rx;
    } else {
        state_.include[portinclude::NoRegTimer] = true;
        sim_.setBcchControlsVisible(false); // the SIM frame keeps only the operator id
        state_.moduleType = QStringLiteral("Siemens");
        state_.firstMakeGainsVisible = false;
        state_.secondMakeGainsVisible = true;
        // This slider runs against the stored gain: a stored 1 is position 3 and a stored 4 is
        // position 0. A gain outside 0 to 4 leaves the position unchanged.
        if (const auto tx = wholeNumberOf(rec.TxGain); tx && 4 - *tx >= 0 && 4 - *tx <= 4)
            state_.txSe = 4 - *tx;
        if (const auto rx = wholeNumberOf(rec.RxGain); rx && 4 - *rx >= 0 && 4 - *rx <= 4)
            state_.rxSe = 4 - *rx;
    }

    state_.noRegTimer = text::normalized(rec.NoRegTimer);
    state_.minDigits = text::normalized(rec.MinDigits);
    state_.maxDigits = text::normalized(rec.MaxDigits);
    state_.digitPause = text::normalized(rec.IntDigPause);
    if (const auto sc = wholeNumberOf(rec.SendComplete); sc && *sc >= 0 && *sc < int(sendCompleteEntries().size()))
        state_.sendCompleteIndex = *sc;
    // Compared as text: "1.5" selects entry 2, while "1.50" matches nothing and keeps the old
    // choice.
    if (const qsizetype relax = relaxEntries().indexOf(rec.RelaxTime); relax >= 0)
        state_.relaxIndex = int(relax);

    if (const auto sw = wholeNumberOf(rec.SimSwitch)) {
        // Modes without an entry (codes 2, 6 and 7) leave the list as it was.
        const int entry = simSwitchingIndexOf(*sw);
        if (entry >= 0)
            cmbSimSwitching_Click(entry);
        // Bit 6 of the switching code carries the call rejection: 65 & 64 is not zero and selects
        // "Reject", 1 & 64 is zero and selects "Accept".
        state_.callRejectIndex = (*sw & 64) ? 1 : 0;
    }
    state_.simSwap = rec.SimSwap;
    emit changed();
}

void PortPage::showAbsent(int card, int module)
{
    const int n = (card - 1) * kModulesPerCard + module;
    // The value fields keep what the node before had; only the heading, the module type and the
    // write button change.
    state_.moduleType.clear();
    state_.caption = QStringLiteral("Port ") + QString::number(n) + QStringLiteral(": Port not found");
    state_.captionRed = true;
    state_.writeEnabled = false;
    emit changed();
}

void PortPage::showGroup(const QString &folderKey, int g1, int g2)
{
    state_.refreshVisible = false;
    state_.moduleType.clear();
    resetFrame(false);
    state_.caption = groupPortsCaption(g1, g2, QStringLiteral(" Ports: "), folderKey);
    state_.firstMakeGainsVisible = false;
    state_.secondMakeGainsVisible = true;
    emit changed();
}

PortPageValues PortPage::pageValues() const
{
    PortPageValues v;
    v.include = state_.include;
    v.noRegTimer = state_.noRegTimer;
    v.txPosition = state_.tx;
    v.rxPosition = state_.rx;
    v.txSePosition = state_.txSe;
    v.rxSePosition = state_.rxSe;
    v.minDigits = state_.minDigits;
    v.maxDigits = state_.maxDigits;
    v.digitPause = state_.digitPause;
    v.sendCompleteIndex = state_.sendCompleteIndex;
    // The relax time goes out as its text, unlike its neighbours, which go out as positions. An
    // index outside the list gives an empty text.
    v.relaxTime = relaxEntries().value(state_.relaxIndex);
    v.simSwitchingIndex = state_.simSwitchingIndex;
    v.callRejectIndex = state_.callRejectIndex;
    v.simSwap = state_.simSwap;
    return v;
}

} // namespace halvane
