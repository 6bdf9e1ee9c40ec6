/*
 * Draws the System page over two form objects, which hold the values and carry out the actions
 * while the widgets show them. Edits and clicks go from a control to a form slot; the changed
 * signal of either form runs sync(), which copies the values of both into the controls. The page's
 * setters take the same path: they write to a form and leave the drawing to sync(). The order in
 * the constructor matters: forms first, then widgets, then sync(), which uses the controls without
 * a null check.
 */
#include "mainwindow/ui/pages_system.h"

#include "controls/ui/shownvalue.h"
#include "mainwindow/firmwareform.h"
#include "mainwindow/startup.h"
#include "mainwindow/systemform.h"
#include "mainwindow/ui/formsync.h"
#include "model/systemcommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace halvane {

// The forms are made in the initializer list because the tab builders connect controls to them
// straight away. A connection to a null receiver fails, and the operator's edits would then reach
// no form.
SystemPage::SystemPage(ConsoleCore &core, QWidget *parent)
    : MainPageBase(2, tr("System"), parent),
      form_(new SystemForm(core, this)),
      firmware_(new FirmwareForm(core, this))
{

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabSystem"));
    tabs_->addTab(buildSettingTab(), QStringLiteral("Setting"));
    tabs_->addTab(buildFirmwareTab(), QStringLiteral("Firmware update"));
    body()->addWidget(tabs_, 1);

    // The buttons below the tabs.
    auto *row = new QHBoxLayout;
    auto *switchCaption = new QLabel(QStringLiteral("Switch Connection Mode to :"), this);
    switchCaption->setTextFormat(Qt::PlainText);
    row->addWidget(switchCaption);
    // The list needs at least five captions, since at(i) asserts on a missing entry. One i picks
    // the caption, the array slot and the object name and is passed to cmdConSwitch_Click, so the
    // caption order must match what the form does for each number.
    const QStringList captions = conSwitchCaptions();
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(captions.at(i), this);
        b->setObjectName(QStringLiteral("cmdConSwitch%1").arg(i));
        cmdConSwitch_[std::size_t(i)] = b;
        // Buttons 0 to 2 stay beside the caption; the stretch before button 3 pushes 3 and 4 to
        // the right edge.
        if (i == 3)
            row->addStretch(1);
        row->addWidget(b);
        // Queued, so the form acts from the event loop once the button has finished handling its
        // click. form_ is the context object: a call still waiting is dropped if the form is
        // destroyed first.
        connect(b, &QPushButton::clicked, form_, [form = form_, i] { form->cmdConSwitch_Click(i); },
                Qt::QueuedConnection);
    }
    body()->addLayout(row);

    connect(form_, &SystemForm::changed, this, &SystemPage::sync);
    connect(firmware_, &FirmwareForm::changed, this, &SystemPage::sync);
    // The forms may hold starting values already, and no changed signal has reached the page yet,
    // so the first fill is done by hand.
    sync();
}

QWidget *SystemPage::buildSettingTab()
{
    auto *tab = new QWidget(this);
    auto *column = new QVBoxLayout(tab);

    auto *frame = new QGroupBox(QStringLiteral("System Setting"), tab);
    frame->setObjectName(QStringLiteral("framSystemSetting"));
    auto *frameColumn = new QVBoxLayout(frame);

    framTIME_ = new QGroupBox(QStringLiteral("System time"), frame);
    framTIME_->setObjectName(QStringLiteral("framTIME"));
    auto *grid = new QGridLayout(framTIME_);
    // A caption takes the current row and its input takes the same row through row++, so each pair
    // advances by one: date 0, time 1, day 2, date format 3, write button 4.
    int row = 0;

    dtpDate_ = new DateField(framTIME_); // read by the date it shows
    dtpDate_->setObjectName(QStringLiteral("dtpDate"));
    dtpDate_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDate_->setCalendarPopup(true);
    // QDateEdit starts at 14 September 1752 by default and holds dates inside its range, so an
    // earlier date in the form could not be shown as it is without this.
    dtpDate_->setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
    grid->addWidget(formsync::caption(QStringLiteral("Date (dd/mm/yy):"), dtpDate_, framTIME_), row, 0);
    grid->addWidget(dtpDate_, row++, 1);
    connect(dtpDate_, &QDateEdit::dateChanged, form_, &SystemForm::setDate);

    auto *clockRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(framTIME_);
        box->setObjectName(QStringLiteral("txtClock%1").arg(i));
        // Only the length is limited here. The form receives whatever is typed, letters or an
        // empty box included.
        box->setMaxLength(2);
        box->setMaximumWidth(48);
        box->setAccessibleName(i == 0 ? QStringLiteral("Time, hours") : QStringLiteral("Time, minutes"));
        txtClock_[std::size_t(i)] = box;
        clockRow->addWidget(box);
        if (i == 0) {
            auto *colon = new QLabel(QStringLiteral(":"), framTIME_);
            colon->setTextFormat(Qt::PlainText);
            clockRow->addWidget(colon);
        }
    }
    clockRow->addStretch(1);
    // textChanged fires at each keystroke, so typing 12 gives the form "1" and then "12"; the form
    // has the current text before the write button is clicked.
    connect(txtClock_[0], &QLineEdit::textChanged, form_, &SystemForm::setHours);
    connect(txtClock_[1], &QLineEdit::textChanged, form_, &SystemForm::setMinutes);
    auto *timeCaption = new QLabel(QStringLiteral("Time (hh : mm) :"), framTIME_);
    timeCaption->setTextFormat(Qt::PlainText);
    // A label can have one buddy, so the caption leads to the hours box only. That is why both
    // boxes carry accessible names of their own.
    timeCaption->setBuddy(txtClock_[0]);
    grid->addWidget(timeCaption, row, 0);
    grid->addLayout(clockRow, row++, 1);

    cmbDay_ = new QComboBox(framTIME_);
    cmbDay_->setObjectName(QStringLiteral("cmbDay"));
    cmbDay_->addItems(weekdayEntries());
    cmbDay_->setEnabled(false); // follows the date
    grid->addWidget(formsync::caption(QStringLiteral("Day :"), cmbDay_, framTIME_), row, 0);
    grid->addWidget(cmbDay_, row++, 1);

    cmbDateFormat_ = new QComboBox(framTIME_);
    cmbDateFormat_->setObjectName(QStringLiteral("cmbDateFormat"));
    cmbDateFormat_->addItems(startup::dateFormatEntries());
    grid->addWidget(formsync::caption(QStringLiteral("Date Format :"), cmbDateFormat_, framTIME_), row, 0);
    grid->addWidget(cmbDateFormat_, row++, 1);
    // activated is emitted for the operator's choice and not for an index set by code, so sync()
    // cannot set off this slot.
    connect(cmbDateFormat_, &QComboBox::activated, form_, &SystemForm::setDateFormatIndex);

    cmdSetTime_ = new QPushButton(QStringLiteral("Write Setting"), framTIME_);
    cmdSetTime_->setObjectName(QStringLiteral("cmdSetTime"));
    grid->addWidget(cmdSetTime_, row++, 1, Qt::AlignLeft);
    connect(cmdSetTime_, &QPushButton::clicked, form_, &SystemForm::cmdSetTime_Click, Qt::QueuedConnection);
    // Column 2 is empty and takes the spare width, which keeps the inputs next to their captions.
    grid->setColumnStretch(2, 1);
    frameColumn->addWidget(framTIME_);

    auto *versionRow = new QHBoxLayout;
    txtSystemVer_ = new QLineEdit(frame);
    txtSystemVer_->setObjectName(QStringLiteral("TxtSystemVer"));
    txtSystemVer_->setReadOnly(true);
    versionRow->addWidget(formsync::caption(QStringLiteral("System version:"), txtSystemVer_, frame));
    versionRow->addWidget(txtSystemVer_, 1);
    frameColumn->addLayout(versionRow);
    column->addWidget(frame);

    // The notification boxes: hidden, and nothing here sends them.
    framEmail_ = new QGroupBox(QStringLiteral("Email notification"), tab);
    framEmail_->setObjectName(QStringLiteral("framEmail"));
    auto *emailColumn = new QVBoxLayout(framEmail_);
    const QStringList mail = mailFlagCaptions();
    for (int i = 0; i < 5; ++i) {
        auto *box = new QCheckBox(mail.at(i), framEmail_);
        box->setObjectName(QStringLiteral("chkEML%1").arg(i));
        chkEML_[std::size_t(i)] = box;
        emailColumn->addWidget(box);
        // toggled also fires when code changes the tick, unlike clicked, so sync() has to block
        // this signal while it sets the boxes.
        connect(box, &QCheckBox::toggled, form_, [form = form_, i](bool on) { form->setMailFlag(i, on); });
    }
    framEmail_->setVisible(false);
    column->addWidget(framEmail_);
    column->addStretch(1);
    return tab;
}

QWidget *SystemPage::buildFirmwareTab()
{
    auto *tab = new QWidget(this);
    auto *column = new QVBoxLayout(tab);
    auto *frame = new QGroupBox(QStringLiteral("firmware update"), tab);
    frame->setObjectName(QStringLiteral("framFirmware"));
    auto *grid = new QGridLayout(frame);

    txtBTLPath_ = new QLineEdit(frame);
    txtBTLPath_->setObjectName(QStringLiteral("txtBTLPath"));
    cmdBTLOpen_ = new QPushButton(QStringLiteral("..."), frame);
    cmdBTLOpen_->setObjectName(QStringLiteral("cmdBTLOpen"));
    cmdBTLOpen_->setAccessibleName(QStringLiteral("Choose the firmware file"));
    cmdBTLLoad_ = new QPushButton(QStringLiteral("Load"), frame);
    cmdBTLLoad_->setObjectName(QStringLiteral("cmdBTLLoad"));
    grid->addWidget(formsync::caption(QStringLiteral("File name :"), txtBTLPath_, frame), 0, 0);
    grid->addWidget(txtBTLPath_, 0, 1);
    grid->addWidget(cmdBTLOpen_, 0, 2);
    grid->addWidget(cmdBTLLoad_, 0, 3);
    connect(txtBTLPath_, &QLineEdit::textChanged, firmware_, &FirmwareForm::setPath);
    connect(cmdBTLOpen_, &QPushButton::clicked, firmware_, &FirmwareForm::cmdBTLOpen_Click, Qt::QueuedConnection);
    connect(cmdBTLLoad_, &QPushButton::clicked, firmware_, &FirmwareForm::cmdBTLLoad_Click, Qt::QueuedConnection);

    // Left empty here: sync() takes the entries from the firmware form, which gets them through
    // fillMcuList().
    cmbBTLMcu_ = new QComboBox(frame);
    cmbBTLMcu_->setObjectName(QStringLiteral("cmbBTLMcu"));
    formsync::unseenCaption(QStringLiteral("Controller to boot-load"), cmbBTLMcu_, frame);
    cmdBTLWrite_ = new QPushButton(QStringLiteral("write"), frame);
    cmdBTLWrite_->setObjectName(QStringLiteral("cmdBTLWrite"));
    grid->addWidget(cmbBTLMcu_, 1, 1);
    grid->addWidget(cmdBTLWrite_, 1, 3);
    connect(cmbBTLMcu_, &QComboBox::activated, firmware_, &FirmwareForm::setMcuIndex);
    connect(cmdBTLWrite_, &QPushButton::clicked, firmware_, &FirmwareForm::cmdBTLWrite_Click, Qt::QueuedConnection);

    lblUpdateStatus_ = new QLabel(frame);
    lblUpdateStatus_->setObjectName(QStringLiteral("lblUpdateStatus"));
    // Without this QLabel guesses the format, and a status text containing tags would be drawn as
    // rich text instead of as written.
    lblUpdateStatus_->setTextFormat(Qt::PlainText);
    lblUpdateStatus_->setWordWrap(true);
    lblUpdateStatus_->setFrameShape(QFrame::StyledPanel);
    lblUpdateStatus_->setMinimumHeight(40);
    grid->addWidget(formsync::caption(QStringLiteral("Status"), lblUpdateStatus_, frame), 2, 0);
    grid->addWidget(lblUpdateStatus_, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    column->addWidget(frame);
    column->addStretch(1);
    return tab;
}

// Copies everything from both forms whichever of them changed, so a new value needs only one more
// line here. It writes no form itself.
void SystemPage::sync()
{
    const SystemForm &f = *form_;
    {
        // Setting the date emits dateChanged, which would call the form's setDate again from
        // inside its own update. The braces end the block right after the date, and the comparison
        // leaves a date that already matches alone.
        const QSignalBlocker block(dtpDate_);
        if (dtpDate_->date() != f.date())
            dtpDate_->setDate(f.date());
    }
    formsync::setText(txtClock_[0], f.hours());
    formsync::setText(txtClock_[1], f.minutes());
    formsync::setCombo(cmbDay_, weekdayEntries(), f.weekdayIndex());
    formsync::setCombo(cmbDateFormat_, startup::dateFormatEntries(), f.dateFormatIndex());
    formsync::setText(txtSystemVer_, f.systemVersion());
    for (int i = 0; i < 5; ++i) {
        // The blocker lives for one pass of the loop, so each box is silent only while its own
        // tick is set.
        const QSignalBlocker block(chkEML_[std::size_t(i)]);
        chkEML_[std::size_t(i)]->setChecked(f.mailFlags()[std::size_t(i)]);
    }
    // Disabling the frame disables the controls in it. cmbDay_ was disabled on its own account, so
    // it stays disabled when the frame is enabled again.
    framTIME_->setEnabled(f.systemSettingsEnabled());
    for (int i = 0; i < 5; ++i)
        cmdConSwitch_[std::size_t(i)]->setEnabled(f.conSwitchEnabled(i));

    const FirmwareForm &fw = *firmware_;
    formsync::setText(txtBTLPath_, fw.path());
    formsync::setCombo(cmbBTLMcu_, fw.mcuEntries(), fw.mcuIndex());
    if (lblUpdateStatus_->text() != fw.updateStatus())
        lblUpdateStatus_->setText(fw.updateStatus());
}

void SystemPage::fillMcuList(const QStringList &entries)
{
    firmware_->setMcuEntries(entries);
}

// The index goes to the form and not to the combo box, where sync() would replace it with the
// form's value.
void SystemPage::selectDateFormat(int index)
{
    if (index >= 0)
        form_->setDateFormatIndex(index);
}

QString SystemPage::systemVersionText() const
{
    return form_->systemVersion();
}

void SystemPage::setSystemVersion(const QString &text)
{
    form_->setSystemVersion(text);
}

void SystemPage::setUpdateStatus(const QString &text)
{
    firmware_->setUpdateStatus(text);
}

void SystemPage::InitTime()
{
    form_->InitTime();
}

void SystemPage::setDatePicker(const QDate &date)
{
    form_->setDate(date);
}

// The form decides what follows from this flag; sync() then asks it separately for the time frame
// and for each switch button.
void SystemPage::setSystemSettingsEnabled(bool on)
{
    form_->setSystemSettingsEnabled(on);
}

bool SystemPage::systemSettingsEnabled() const
{
    return form_->systemSettingsEnabled();
}

// Reads the label and not the form, so it gives the text the operator sees as of the last sync();
// systemVersionText() asks the form instead.
QString SystemPage::updateStatusText() const
{
    return lblUpdateStatus_->text();
}

} // namespace halvane
