/*
 * Builds the SIM settings form in code and keeps it in step with a SimPage, which holds the values
 * and the rules. Edits travel two ways: plain values are written straight into the page's state,
 * while choices with consequences go through the page's click members. Coming back, the page's
 * changed signal runs refresh, which copies the whole state into the widgets with their signals
 * blocked, so nothing echoes. The constructor must create each widget before its closing refresh
 * call, because refresh dereferences them without null checks. The frame keeps only a reference to
 * the page, so the page must outlive it.
 */
#include "mainwindow/ui/simframe.h"

#include "mainwindow/simpage.h"
#include "mainwindow/ui/formsync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace halvane {

using formsync::blockInputs;
using formsync::buddyCaption;
using formsync::listBox;
using formsync::setText;
using formsync::store;
using formsync::textBox;

namespace {

// Shows a text in a list whether or not the list holds it. The match is exact and case-sensitive,
// so "monday" does not select an entry "Monday".
void setComboText(QComboBox *c, const QString &text)
{
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        c->setCurrentIndex(i);
    // Reached with a difference only when no entry matched: an editable list then shows the text
    // as typed. A list that is not editable keeps its earlier selection, so an unknown value would
    // not show there.
    if (c->isEditable() && c->currentText() != text)
        c->setEditText(text);
}

// A line of the time table as an operator reads it: "Time table line 1".
QString intervalName(int k)
{
    return QStringLiteral("Time table line ") + QString::number(k + 1);
}

// Names a day by its index in the page's state, not by its column on screen. The index runs
// backwards through the week: 0 is Saturday, 5 is Monday, 6 is Sunday. There is no range check, so
// d must be 0 to 6.
QString dayName(int d)
{
    static const char *const names[] = {"Saturday", "Friday", "Thursday", "Wednesday", "Tuesday", "Monday", "Sunday"};
    return QLatin1String(names[d]);
}

} // namespace

// The order matters: lists are filled before their signals are connected, so filling them writes
// nothing into the page, and refresh comes last, once every widget it touches exists.
SimFrame::SimFrame(SimPage &page, QWidget *parent) : QFrame(parent), page_(page)
{
    QVBoxLayout *column = formsync::frameColumn(this, "framSim", QStringLiteral("SIM settings"));

    lblSimCaption_ = formsync::heading("lblSimCaption", this);
    column->addWidget(lblSimCaption_);

    // The settings on the frame itself, each with its include box on the left.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Puts one setting on the next grid row: include box in column 0, caption in column 1, input
    // in column 2. A negative include index leaves column 0 empty. The row counter is captured by
    // reference, so the order of the calls is the order on screen.
    auto addRow = [&](int include, const QString &text, QWidget *input, const QString &what) {
        if (include >= 0)
            grid->addWidget(makeInclude(include, what), row, 0);
        grid->addWidget(buddyCaption(text, input, this), row, 1);
        grid->addWidget(input, row, 2);
        ++row;
    };
    txtPhoneNum_ = textBox("txtPhoneNum", this);
    addRow(siminclude::Phone, QStringLiteral("Predial "), txtPhoneNum_, QStringLiteral("the predial"));
    txtPIN_ = textBox("txtPIN", this, 8);
    addRow(siminclude::Pin, QStringLiteral("PIN Code (1-8 Digits)"), txtPIN_, QStringLiteral("the PIN"));
    CmbCallID_ = listBox("CmbCallID", SimPage::callerIdEntries(), this);
    addRow(siminclude::CallerId, QStringLiteral("Caller ID"), CmbCallID_, QStringLiteral("the caller ID"));
    txtMonthlyContract_ = textBox("txtMonthlyContract", this, 8);
    addRow(siminclude::Recharge, QStringLiteral("Periodic SIM - recharge value (0-65535 units)"), txtMonthlyContract_,
           QStringLiteral("the recharge value"));
    txtBillingTime_ = textBox("txtBillingTime0", this, 3);
    addRow(siminclude::BillingTime, QStringLiteral("Billing time interval (0-255 sec)"), txtBillingTime_,
           QStringLiteral("the billing time interval"));
    txtBillingCost_ = textBox("txtBillingCost", this, 3);
    addRow(siminclude::BillingCost, QStringLiteral("Cost per billing interval (0-255 units)"), txtBillingCost_,
           QStringLiteral("the cost per billing interval"));
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);

    // The three top-up lists under one include box.
    auto *topUpFrame = new QGroupBox(this);
    topUpFrame->setObjectName(QStringLiteral("FrmTopUpDay"));
    QGridLayout *topUpGrid = formsync::partGrid(topUpFrame, 6, 2);
    // Spans both rows, since the captions lie in row 0 and their lists in row 1; list i takes
    // column i + 1.
    topUpGrid->addWidget(makeInclude(siminclude::TopUp, QStringLiteral("the top-up settings")), 0, 0, 2, 1);
    const std::array<QStringList, 3> lists = {SimPage::topUpDayEntries(), SimPage::renewEntries(),
                                              SimPage::disconnectEntries()};
    const std::array<QString, 3> captions = {QStringLiteral("Top Up Day (At 12:00 AM)"), QStringLiteral("Balance Renew"),
                                             QStringLiteral("Disconnect Call When Balance is \"Zero\" ")};
    for (int i = 0; i < 3; ++i) {
        QComboBox *box = listBox("txtBundleLoading", lists[std::size_t(i)], topUpFrame, true);
        // Replaces the shared name given above, so the three lists can be told apart:
        // txtBundleLoading0 to txtBundleLoading2.
        box->setObjectName(QStringLiteral("txtBundleLoading%1").arg(i));
        txtBundleLoading_[std::size_t(i)] = box;
        auto *label = buddyCaption(captions[std::size_t(i)], box, topUpFrame);
        label->setWordWrap(true);
        topUpGrid->addWidget(label, 0, i + 1);
        topUpGrid->addWidget(box, 1, i + 1);
        // The page gets the text, not the index, so a value that is in no entry survives; refresh
        // puts it back through setComboText.
        connect(box, &QComboBox::currentTextChanged, this,
                [this, i](const QString &text) { page_.values().topUp[std::size_t(i)] = text; });
    }
    column->addWidget(topUpFrame);

    // The two tabs: Network and Time Table.
    tabTimeTable_ = new QTabWidget(this);
    tabTimeTable_->setObjectName(QStringLiteral("tabTimeTable"));

    // Made without a parent: addTab further down hands it to the tab widget, which then owns it.
    auto *network = new QWidget;
    QGridLayout *net = formsync::partGrid(network, 6, 3);
    net->addWidget(makeInclude(siminclude::Network, QStringLiteral("the network settings")), 0, 0);
    const std::array<QString, 3> options = {QStringLiteral("BCCH Lock ( 1-124 / 512-885 / 975-1024 ) "),
                                            QStringLiteral("BCCH Random"), QStringLiteral("Auto BCCH Lock")};
    // The buttons exclude one another because they share the parent network. Their order must
    // match the values of BcchOption: i is cast to it here, and refresh compares the value with i
    // again.
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(options[std::size_t(i)], network);
        o->setObjectName(QStringLiteral("optBcchLock%1").arg(i));
        optBcchLock_[std::size_t(i)] = o;
        // clicked comes only from the operator, not from setChecked, so showing the page's choice
        // does not select it anew.
        connect(o, &QRadioButton::clicked, this, [this, i](bool on) {
            if (on)
                page_.selectBcchOption(static_cast<BcchOption>(i));
        });
    }
    txtCelLock_ = textBox("txtCelLock", network, 5);
    // The caption to its left is a radio button, not a label with this box as its buddy, so the
    // box needs a name of its own for screen readers.
    txtCelLock_->setAccessibleName(QStringLiteral("BCCH Lock channel"));
    net->addWidget(optBcchLock_[0], 0, 1);
    net->addWidget(txtCelLock_, 0, 2);
    net->addWidget(optBcchLock_[1], 1, 1);
    // Starts empty: refresh fills it from the page's rssiEntries, which can differ from one
    // refresh to the next.
    cmbBcchRssi_ = listBox("cmbBcchRssi", {}, network);
    lblRssi_ = buddyCaption(QStringLiteral("RSSI ( select from list ) "), cmbBcchRssi_, network);
    net->addWidget(lblRssi_, 2, 1);
    net->addWidget(cmbBcchRssi_, 2, 2);
    txtBcchTimer_ = textBox("txtBcchTimer", network, 5);
    lblTimer_ = buddyCaption(QStringLiteral("Timer ( 30 - 65535 sec)"), txtBcchTimer_, network);
    net->addWidget(lblTimer_, 3, 1);
    net->addWidget(txtBcchTimer_, 3, 2);
    net->addWidget(optBcchLock_[2], 4, 1);
    txtBcchNetID_ = textBox("txtBcchNetID", network, 6);
    net->addWidget(buddyCaption(QStringLiteral("Operator ID ( 1 -  999999 ,  0 - Any  ) "), txtBcchNetID_, network), 5, 1);
    net->addWidget(txtBcchNetID_, 5, 2);
    net->setColumnStretch(2, 1);
    net->setRowStretch(6, 1);
    tabTimeTable_->addTab(network, QStringLiteral("Network"));

    auto *table = new QWidget;
    QGridLayout *tt = formsync::partGrid(table, 4, 2);
    tt->addWidget(makeInclude(siminclude::TimeTable, QStringLiteral("the time table")), 0, 0);
    // Maps a screen column to a day index. Only the placing of widgets uses the column; the arrays
    // and the page's state go by day index, so a different screen order leaves the stored values
    // alone.
    const auto &order = SimPage::screenOrder();
    // Columns 0 to 4 hold the include box, the line's check box, the from time, the word "to" and
    // the to time. Seven days then fill columns 5 to 11.
    constexpr int kFirstDayColumn = 5;
    for (int col = 0; col < weekday::kDays; ++col) {
        auto *head = new QLabel(SimPage::dayCaption(order[std::size_t(col)]), table);
        head->setTextFormat(Qt::PlainText);
        head->setAlignment(Qt::AlignCenter);
        tt->addWidget(head, 0, kFirstDayColumn + col);
    }
    for (int k = 0; k < 4; ++k) {
        const int r = k + 1;
        auto *on = new QCheckBox(QStringLiteral("Int_%1").arg(k + 1), table);
        on->setObjectName(QStringLiteral("chkTimeIntEnable%1").arg(k));
        // Its caption is a code ("Int_1"): a screen reader says which line it is.
        on->setAccessibleName(intervalName(k));
        // The visible caption stays available as the description, so what is heard can be matched
        // with what is on screen.
        on->setAccessibleDescription(on->text());
        chkTimeIntEnable_[std::size_t(k)] = on;
        // Goes through the page's click member rather than into its values, as the page also
        // decides which times and days of the line are enabled.
        connect(on, &QCheckBox::clicked, this, [this, k](bool ticked) { page_.chkTimeIntEnable_Click(k, ticked); });
        tt->addWidget(on, r, 1);
        QLineEdit *from = textBox("txtTimeIntFrom", table, 5);
        from->setObjectName(QStringLiteral("txtTimeIntFrom%1").arg(k));
        from->setAccessibleName(intervalName(k) + QStringLiteral(", from"));
        from->setMaximumWidth(56);
        QLineEdit *to = textBox("txtTimeIntTo", table, 5);
        to->setObjectName(QStringLiteral("txtTimeIntTo%1").arg(k));
        to->setAccessibleName(intervalName(k) + QStringLiteral(", to"));
        to->setMaximumWidth(56);
        txtTimeIntFrom_[std::size_t(k)] = from;
        txtTimeIntTo_[std::size_t(k)] = to;
        // textChanged also fires when the program sets the text; the blockers in refresh are what
        // keep that from being written back.
        connect(from, &QLineEdit::textChanged, this, [this, k](const QString &t) { page_.values().from[std::size_t(k)] = t; });
        connect(to, &QLineEdit::textChanged, this, [this, k](const QString &t) { page_.values().to[std::size_t(k)] = t; });
        tt->addWidget(from, r, 2);
        auto *between = new QLabel(QStringLiteral("to"), table);
        between->setTextFormat(Qt::PlainText);
        tt->addWidget(between, r, 3);
        tt->addWidget(to, r, 4);
        for (int col = 0; col < weekday::kDays; ++col) {
            const int d = order[std::size_t(col)];
            auto *box = new QCheckBox(table);
            // The line counts from 1 here but the day from 0: Monday (d = 5) on the first line is
            // chkSIMDayOfWk_1_5. The other names of this table use k from 0.
            box->setObjectName(QStringLiteral("chkSIMDayOfWk_%1_%2").arg(k + 1).arg(d));
            box->setAccessibleName(intervalName(k) + QStringLiteral(", ") + dayName(d));
            days_[std::size_t(k)][std::size_t(d)] = box;
            connect(box, &QCheckBox::clicked, this,
                    [this, k, d](bool ticked) { page_.values().day[std::size_t(k)][std::size_t(d)] = ticked; });
            tt->addWidget(box, r, kFirstDayColumn + col, Qt::AlignCenter);
        }
    }
    auto *noTables = new QLabel(QStringLiteral("Don't use timetables :"), table);
    noTables->setTextFormat(Qt::PlainText);
    {
        QPalette pal = noTables->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        noTables->setPalette(pal);
    }
    // Covers columns 1 to 4 and sits at their right edge, so the caption ends just before the
    // first day box of the same row.
    tt->addWidget(noTables, 5, 1, 1, 4, Qt::AlignRight);
    for (int col = 0; col < weekday::kDays; ++col) {
        const int d = order[std::size_t(col)];
        auto *box = new QCheckBox(table);
        box->setObjectName(QStringLiteral("chkDayOfWkEnable%1").arg(d));
        box->setAccessibleName(QStringLiteral("Don't use timetables on ") + dayName(d));
        chkDayOfWkEnable_[std::size_t(d)] = box;
        connect(box, &QCheckBox::clicked, this, [this, d](bool ticked) { page_.chkDayOfWkEnable_Click(d, ticked); });
        tt->addWidget(box, 5, kFirstDayColumn + col, Qt::AlignCenter);
    }
    // Column 12 and row 6 lie just past the last widgets and take up spare room, which keeps the
    // table together at the top left.
    tt->setColumnStretch(12, 1);
    tt->setRowStretch(6, 1);
    tabTimeTable_->addTab(table, QStringLiteral("Time Table"));
    column->addWidget(tabTimeTable_, 1);

    // The hidden second billing interval takes no part; its include box exists for its index only.
    chkIncGrpSim_[siminclude::SecondBilling] = makeInclude(siminclude::SecondBilling, QStringLiteral("the second billing time"));
    // The box is a child of the frame but in no layout, so without this it would show at the
    // frame's corner. It cannot simply be left out: refresh dereferences each entry of
    // chkIncGrpSim_.
    chkIncGrpSim_[siminclude::SecondBilling]->hide();

    column->addLayout(formsync::refreshWriteRow(cmdSimRefresh_, "cmdSimRefresh", cmdWriteSIM_, "cmdWriteSIM",
                                                QStringLiteral("Write SIM Setting"), this));

    // Plain values go straight into the page; rules through its click members. Buttons that may
    // open a box run after the click has returned.
    store(txtPhoneNum_, &SimFrameState::phone, page_, this);
    store(txtPIN_, &SimFrameState::pin, page_, this);
    store(txtMonthlyContract_, &SimFrameState::monthlyContract, page_, this);
    store(txtBillingTime_, &SimFrameState::billingTime, page_, this);
    store(txtBillingCost_, &SimFrameState::billingCost, page_, this);
    store(txtCelLock_, &SimFrameState::cellLock, page_, this);
    store(txtBcchTimer_, &SimFrameState::bcchTimer, page_, this);
    store(txtBcchNetID_, &SimFrameState::operatorId, page_, this);
    // For these two lists the page keeps the index, not the text, so the order of their entries
    // carries meaning.
    store(CmbCallID_, &SimFrameState::callerIdIndex, page_, this);
    store(cmbBcchRssi_, &SimFrameState::rssiIndex, page_, this);
    connect(cmdSimRefresh_, &QPushButton::clicked, &page_, &SimPage::cmdSimRefresh_Click, Qt::QueuedConnection);
    connect(cmdWriteSIM_, &QPushButton::clicked, &page_, &SimPage::cmdWriteSIM_Click, Qt::QueuedConnection);
    // One signal stands for any change: refresh redraws the whole form and need not know what
    // changed.
    connect(&page_, &SimPage::changed, this, &SimFrame::refresh);

    refresh();
}

// Makes the include box for index i, records it for refresh and reports its clicks to the page.
// Call it once for each index: a second box would replace the first in the array, and the first
// would no longer follow the page. The box starts as a child of the frame and moves to another
// widget when added to that widget's grid.
QCheckBox *SimFrame::makeInclude(int i, const QString &what)
{
    QCheckBox *box = formsync::includeBox(QStringLiteral("chkIncGrpSim%1").arg(i), what, this);
    chkIncGrpSim_[std::size_t(i)] = box;
    connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) { page_.chkIncGrpSim_Click(i, ticked); });
    return box;
}

// Copies the page's state into the widgets and changes nothing in the page. It can run any number
// of times; a widget added to the form needs its line here too, or it will go on showing an old
// value.
void SimFrame::refresh()
{
    const SimFrameState &s = page_.state();
    // What the page changed is not handed back to it.
    const std::vector<QSignalBlocker> blockers = blockInputs(this);

    lblSimCaption_->setText(s.caption);
    setText(txtPhoneNum_, s.phone);
    setText(txtPIN_, s.pin);
    CmbCallID_->setCurrentIndex(s.callerIdIndex);
    // The casts give the list a single element type; line edits and combo boxes together would not
    // compile.
    for (QWidget *w : {static_cast<QWidget *>(txtPhoneNum_), static_cast<QWidget *>(txtPIN_),
                       static_cast<QWidget *>(CmbCallID_)})
        w->setEnabled(s.identityEnabled);
    setText(txtMonthlyContract_, s.monthlyContract);
    setText(txtBillingTime_, s.billingTime);
    setText(txtBillingCost_, s.billingCost);
    for (int i = 0; i < 3; ++i) {
        setComboText(txtBundleLoading_[std::size_t(i)], s.topUp[std::size_t(i)]);
        txtBundleLoading_[std::size_t(i)]->setEnabled(s.topUpEnabled);
    }

    for (int i = 0; i < 3; ++i) {
        // Qt refuses to uncheck the checked button of an exclusive set, so the false calls may do
        // nothing; checking the new button is what clears the old one.
        optBcchLock_[std::size_t(i)]->setChecked(int(s.bcch) == i);
        optBcchLock_[std::size_t(i)]->setVisible(s.bcchControlsVisible);
    }
    setText(txtCelLock_, s.cellLock);
    txtCelLock_->setEnabled(s.cellLockEnabled);
    const QStringList &rssi = page_.rssiEntries();
    // An index past the end of the current entries shows as no selection: with five entries, 4
    // selects the last and 5 becomes -1. Only the display changes, the page keeps its index.
    formsync::setCombo(cmbBcchRssi_, rssi, s.rssiIndex < rssi.size() ? s.rssiIndex : -1);
    cmbBcchRssi_->setEnabled(s.rssiEnabled);
    setText(txtBcchTimer_, s.bcchTimer);
    txtBcchTimer_->setEnabled(s.timerEnabled);
    // Captions are hidden along with their inputs. The operator ID is not in this list and stays
    // visible when the BCCH controls go.
    for (QWidget *w : {static_cast<QWidget *>(txtCelLock_), static_cast<QWidget *>(cmbBcchRssi_),
                       static_cast<QWidget *>(lblRssi_), static_cast<QWidget *>(txtBcchTimer_),
                       static_cast<QWidget *>(lblTimer_)})
        w->setVisible(s.bcchControlsVisible);
    setText(txtBcchNetID_, s.operatorId);

    for (std::size_t k = 0; k < 4; ++k) {
        chkTimeIntEnable_[k]->setChecked(s.intervalOn[k]);
        setText(txtTimeIntFrom_[k], s.from[k]);
        setText(txtTimeIntTo_[k], s.to[k]);
        txtTimeIntFrom_[k]->setEnabled(s.timesEnabled[k]);
        txtTimeIntTo_[k]->setEnabled(s.timesEnabled[k]);
        // Here d is the day index, not the column. Each cell has its own enabled flag, separate
        // from its line's flag for the times.
        for (std::size_t d = 0; d < std::size_t(weekday::kDays); ++d) {
            days_[k][d]->setChecked(s.day[k][d]);
            days_[k][d]->setEnabled(s.dayEnabled[k][d]);
        }
    }
    for (std::size_t d = 0; d < std::size_t(weekday::kDays); ++d)
        chkDayOfWkEnable_[d]->setChecked(s.noTimetable[d]);
    // Box i shows include[i], so the siminclude indexes must mean the same in the state as in
    // makeInclude.
    for (std::size_t i = 0; i < chkIncGrpSim_.size(); ++i)
        chkIncGrpSim_[i]->setChecked(s.include[i]);
    // Only the refresh button comes and goes with the state; the write button is left as it is.
    cmdSimRefresh_->setVisible(s.refreshVisible);
}

} // namespace halvane
