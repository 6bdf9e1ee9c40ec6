/*
 * Builds the handset test's controls and wires them to a HandsetForm, keeping no dial state in the
 * page itself. The operator's picks, typing and clicks go to the form's slots. The form's changed
 * signal comes back to sync(), which redraws the port list, the number and the enabled state of
 * the four buttons from the form.
 */
#include "mainwindow/ui/pages_handset.h"

#include "mainwindow/handsetform.h"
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

HandsetPage::HandsetPage(ConsoleCore &core, QWidget *parent)
    : MainPageBase(6, tr("Handset test"), parent),
      form_(new HandsetForm(core, this))
{

    // This layout has no parent yet; addLayout() below hands it to the page's body, which then
    // owns it. The dial row joins the grid the same way.
    auto *mode = new QHBoxLayout;
    cmdHSTLogon_ = new QPushButton(QStringLiteral("Enable Handset"), this);
    cmdHSTLogon_->setObjectName(QStringLiteral("cmdHSTLogon"));
    cmdHSTLogout_ = new QPushButton(QStringLiteral("Disable Handset"), this);
    cmdHSTLogout_->setObjectName(QStringLiteral("cmdHSTLogout"));
    cmdHSTLogout_->setDefault(true);
    mode->addWidget(cmdHSTLogon_);
    mode->addWidget(cmdHSTLogout_);
    mode->addStretch(1);
    body()->addLayout(mode);

    auto *frame = new QGroupBox(QStringLiteral("Dial"), this);
    frame->setObjectName(QStringLiteral("framHST"));
    auto *grid = new QGridLayout(frame);
    cmbHSTPorts_ = new QComboBox(frame);
    cmbHSTPorts_->setObjectName(QStringLiteral("cmbHSTPorts"));
    grid->addWidget(formsync::caption(QStringLiteral("Select the port that you want to test :"), cmbHSTPorts_, frame),
                    0, 0);
    grid->addWidget(cmbHSTPorts_, 0, 1);
    txtHSTNumber_ = new QLineEdit(frame);
    txtHSTNumber_->setObjectName(QStringLiteral("txtHSTNumber"));
    txtHSTNumber_->setMaxLength(16);
    grid->addWidget(formsync::caption(QStringLiteral("Enter the dial number :"), txtHSTNumber_, frame), 1, 0);
    grid->addWidget(txtHSTNumber_, 1, 1);
    auto *dialRow = new QHBoxLayout;
    cmdHSTStart_ = new QPushButton(QStringLiteral("Dial"), frame);
    cmdHSTStart_->setObjectName(QStringLiteral("cmdHSTStart"));
    cmdHSTStop_ = new QPushButton(QStringLiteral("Stop"), frame);
    cmdHSTStop_->setObjectName(QStringLiteral("cmdHSTStop"));
    dialRow->addWidget(cmdHSTStart_);
    dialRow->addWidget(cmdHSTStop_);
    dialRow->addStretch(1);
    grid->addLayout(dialRow, 2, 1);
    // Column 2 is empty and takes the spare width, so the captions and boxes stay together on the
    // left.
    grid->setColumnStretch(2, 1);
    body()->addWidget(frame);
    body()->addStretch(1);

    // QComboBox emits activated only for the operator's own pick, so refilling the list in sync()
    // does not come back as a new choice.
    connect(cmbHSTPorts_, &QComboBox::activated, form_, &HandsetForm::setPortIndex);
    connect(txtHSTNumber_, &QLineEdit::textChanged, form_, &HandsetForm::setNumber);
    // The four clicks are queued: each slot runs from the event loop, after the button has
    // finished its click. The edits above are delivered at once, so a number typed just before
    // Dial is in the form when the dial slot runs.
    connect(cmdHSTLogon_, &QPushButton::clicked, form_, &HandsetForm::cmdHSTLogon_Click, Qt::QueuedConnection);
    connect(cmdHSTLogout_, &QPushButton::clicked, form_, &HandsetForm::cmdHSTLogout_Click, Qt::QueuedConnection);
    connect(cmdHSTStart_, &QPushButton::clicked, form_, &HandsetForm::cmdHSTStart_Click, Qt::QueuedConnection);
    connect(cmdHSTStop_, &QPushButton::clicked, form_, &HandsetForm::cmdHSTStop_Click, Qt::QueuedConnection);
    connect(form_, &HandsetForm::changed, this, &HandsetPage::sync);
    // The first draw has to come last, as sync() uses every control made above.
    sync();
}

void HandsetPage::fillPorts(const QStringList &portNames, const QStringList &portKeys)
{
    // The combo reports only a position, so both lists must run in the same order for a name and
    // its key to match.
    form_->setPorts(portNames, portKeys);
}

void HandsetPage::sync()
{
    const HandsetForm &f = *form_;
    formsync::setCombo(cmbHSTPorts_, f.portNames(), f.portIndex());
    formsync::setText(txtHSTNumber_, f.number());
    cmdHSTLogon_->setEnabled(f.logonEnabled());
    cmdHSTLogout_->setEnabled(f.logoutEnabled());
    cmdHSTStart_->setEnabled(f.dialEnabled());
    cmdHSTStop_->setEnabled(f.stopEnabled());
}

} // namespace halvane
