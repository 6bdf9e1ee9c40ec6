/*
 * Lays out the ISDN line settings as a grid of captions and controls, and ties them to an
 * IsdnForm. Ten of the rows are combo boxes built from one table and filed by their IsdnList
 * value, so one loop can refresh them. Edits go to the form as they are made, and Refresh and
 * Write run later from the event loop. When the form signals a change, sync() redraws the controls
 * from it.
 */
#include "mainwindow/ui/pages_isdn.h"

#include "mainwindow/isdnform.h"
#include "mainwindow/ui/formsync.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// The alert timer box's background while it is disabled: &HE0E0E0.
const QColor kDisabledBox(0xE0, 0xE0, 0xE0);

} // namespace

IsdnPage::IsdnPage(ConsoleCore &core, QWidget *parent)
    : MainPageBase(1, tr("ISDN settings"), parent),
      form_(new IsdnForm(core, this))
{

    auto *frame = new QGroupBox(QStringLiteral("ISDN Setting"), this);
    frame->setObjectName(QStringLiteral("framISDN"));
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    struct ListControl {
        IsdnList list;
        const char *name;
        const char *caption;
        bool enabled;
    };
    // The table's order is the order on the page, while each entry's list value chooses its slot
    // in combos_. Each list needs an entry here: sync() visits all kIsdnListCount slots, and one
    // left out would stay null.
    static const ListControl lists[] = {
        {IsdnList::NetworkAccess, "CmbNetworkAccess", "Network access:", true},
        {IsdnList::Synchronization, "CmbSynchronization", "Synchronization:", true},
        {IsdnList::Country, "CmbCountryCode", "Country Code:", false},
        {IsdnList::IsdnVersion, "CmbISDNVersion", "ISDN Version:", false},
        {IsdnList::Framing, "cmbISD0", "Framing Type:", true},
        {IsdnList::Haul, "cmbISD1", "HAUL:", true},
        {IsdnList::TypeOfNumber, "cmbTypeOfNumber", "Type of Number", true},
        {IsdnList::NumberingPlan, "cmbNumIdentif", "Number Plan Identification ", true},
        {IsdnList::IncomingCalls, "CmbIncomingCalls", "Incoming Calls:", true},
        {IsdnList::IncomingMode, "CmbIncomingCallsMode", "Mode of incomming call Processing:", true},
    };

    // The next free grid row. A caption is placed at row and its control at row++, so the pair
    // shares a line: the version takes row 0, the first six lists rows 1 to 6, the number row 7,
    // the last four lists rows 8 to 11 and the timer row 12.
    int row = 0;
    txtIsmVer_ = new QLineEdit(frame);
    txtIsmVer_->setObjectName(QStringLiteral("TxtISM_VER"));
    txtIsmVer_->setReadOnly(true);
    txtIsmVer_->setEnabled(false);
    grid->addWidget(formsync::caption(QStringLiteral("ISM version:"), txtIsmVer_, frame), row, 0);
    grid->addWidget(txtIsmVer_, row++, 1);

    auto addList = [&](const ListControl &entry) {
        auto *combo = new QComboBox(frame);
        combo->setObjectName(QLatin1String(entry.name));
        combo->setEnabled(entry.enabled);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combos_[std::size_t(entry.list)] = combo;
        grid->addWidget(formsync::caption(QString::fromLatin1(entry.caption), combo, frame), row, 0);
        grid->addWidget(combo, row++, 1);
        // The slot below outlives this constructor, so it captures the list by value; a reference
        // to a local would dangle by the time the operator picks an entry.
        const IsdnList list = entry.list;
        connect(combo, &QComboBox::activated, this, [this, list](int i) { form_->setChoice(list, i); });
    };
    for (int i = 0; i < 6; ++i)
        addList(lists[i]);

    // The local number and, beside it, the sub-address.
    txtLocalNumber_ = new QLineEdit(frame);
    txtLocalNumber_->setObjectName(QStringLiteral("TxtLocalNumber"));
    txtLocalNumber_->setMaxLength(9);
    txtLocalSubAddress_ = new QLineEdit(frame);
    txtLocalSubAddress_->setObjectName(QStringLiteral("TxtLocalSubAddress"));
    txtLocalSubAddress_->setMaxLength(1);
    txtLocalSubAddress_->setMaximumWidth(40);
    // The sub-address has no caption of its own, since the row's caption belongs to the number
    // box, so it is named here for screen readers.
    txtLocalSubAddress_->setAccessibleName(QStringLiteral("Local sub-address"));
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(txtLocalNumber_, 1);
    numberRow->addWidget(txtLocalSubAddress_);
    grid->addWidget(formsync::caption(QStringLiteral("System number identification:"), txtLocalNumber_, frame), row, 0);
    grid->addLayout(numberRow, row++, 1);
    // QLineEdit also emits textChanged when the program sets the text, so a value put into either
    // box by code reaches the form just as typing does.
    connect(txtLocalNumber_, &QLineEdit::textChanged, form_, &IsdnForm::setLocalNumber);
    connect(txtLocalSubAddress_, &QLineEdit::textChanged, form_, &IsdnForm::setSubAddress);

    for (int i = 6; i < 10; ++i)
        addList(lists[i]);

    txtInCallMode_ = new QLineEdit(frame);
    txtInCallMode_->setObjectName(QStringLiteral("txtInCallMode0"));
    // Three characters are enough for the caption's top value, 250, which stands for 25 seconds.
    // The box limits only the length; the text goes to the form as it was entered.
    txtInCallMode_->setMaxLength(3);
    grid->addWidget(formsync::caption(QStringLiteral("Timer 'Alerting'  (0-250 x 0.1 Sec )"), txtInCallMode_, frame),
                    row, 0);
    grid->addWidget(txtInCallMode_, row++, 1);
    connect(txtInCallMode_, &QLineEdit::textChanged, form_, &IsdnForm::setAlertTimer);
    {
        // White while usable, grey while "Real Processing" disables it.
        QPalette pal = txtInCallMode_->palette();
        // Qt picks the colour group from the widget's state, so sync() only has to enable or
        // disable the box and the background follows. The changes are made on a copy and take
        // effect with setPalette().
        pal.setColor(QPalette::Disabled, QPalette::Base, kDisabledBox);
        pal.setColor(QPalette::Active, QPalette::Base, Qt::white);
        pal.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
        txtInCallMode_->setPalette(pal);
    }
    grid->setColumnStretch(2, 1);

    body()->addWidget(frame);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdIsdnRefresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    cmdIsdnRefresh_->setObjectName(QStringLiteral("cmdIsdnRefresh"));
    cmdWriteIsdn_ = new QPushButton(QStringLiteral("Write ISDN Setting"), this);
    cmdWriteIsdn_->setObjectName(QStringLiteral("CmdWriteISDN"));
    buttons->addWidget(cmdIsdnRefresh_);
    buttons->addWidget(cmdWriteIsdn_);
    body()->addLayout(buttons);
    body()->addStretch(1);

    // Boxes open after the click that asks for them has returned.
    connect(cmdIsdnRefresh_, &QPushButton::clicked, form_, &IsdnForm::cmdIsdnRefresh_Click, Qt::QueuedConnection);
    connect(cmdWriteIsdn_, &QPushButton::clicked, form_, &IsdnForm::CmdWriteISDN_Click, Qt::QueuedConnection);
    // Connected once every control exists, because sync() uses them all without checking for null.
    connect(form_, &IsdnForm::changed, this, &IsdnPage::sync);
    sync();
}

void IsdnPage::ShowIsdnSetting()
{
    // The controls are not touched here: they are redrawn by sync(), when the form signals a
    // change.
    form_->ShowIsdnSetting();
}

void IsdnPage::sync()
{
    const IsdnPageValues &v = form_->values();
    // Relies on the IsdnList values running from 0 to kIsdnListCount - 1, the same numbers under
    // which the constructor stored the combos. Entries and selected position are read for the same
    // list, so they belong together.
    for (int i = 0; i < kIsdnListCount; ++i) {
        const auto list = static_cast<IsdnList>(i);
        formsync::setCombo(combos_[std::size_t(i)], form_->entriesOf(list), form_->selectedPosition(list));
    }
    formsync::setText(txtIsmVer_, v.ismVersion);
    formsync::setText(txtLocalNumber_, v.localNumber);
    formsync::setText(txtLocalSubAddress_, v.subAddress);
    formsync::setText(txtInCallMode_, v.alertTimer);

    // Worked out afresh on each redraw, so the box follows the form's current mode. The disabled
    // lists and the version box keep the state the constructor gave them.
    txtInCallMode_->setEnabled(form_->alertTimerEnabled());
}

} // namespace halvane
