/*
 * Builds the passwords dialog around a PasswordsForm and keeps the form in step with the widgets.
 * The constructor lays out the widgets, loads the form, then copies its rights into the check
 * boxes. After that, data flows from the widgets to the form: each toggle or text change is
 * written into form_ at once. Saving therefore reads no widget and just runs the form's own
 * handler.
 */
#include "mainwindow/ui/frmpsw.h"

#include "mainwindow/ui/dialogframe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// Caps the input at kMaxLength, so longer typed or pasted text is cut before textChanged hands it
// to the form. The parent owns the box.
QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(PasswordsForm::kMaxLength);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

FrmPsw::FrmPsw(ConsoleCore &core, QWidget *parent) : QDialog(parent), form_(core)
{
    setConsoleDialog(this, "frmPsw", PasswordsForm::caption(), true);

    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(PasswordsForm::heading(), this);
    heading->setTextFormat(Qt::PlainText);
    {
        QFont f = heading->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        heading->setFont(f);
    }
    column->addWidget(heading);

    auto *boxes = new QGridLayout;
    auto *adminCaption = new QLabel(QStringLiteral("Admin"), this);
    txtAdmin_ = passwordBox("txtAdmin", this);
    adminCaption->setBuddy(txtAdmin_);
    auto *userCaption = new QLabel(QStringLiteral("User"), this);
    txtUser_ = passwordBox("txtUser", this);
    userCaption->setBuddy(txtUser_);
    boxes->addWidget(adminCaption, 0, 0);
    boxes->addWidget(txtAdmin_, 0, 1);
    boxes->addWidget(userCaption, 1, 0);
    boxes->addWidget(txtUser_, 1, 1);
    column->addLayout(boxes);

    framPer_ = new QGroupBox(PasswordsForm::frameCaption(), this);
    framPer_->setObjectName(QStringLiteral("framPer"));
    auto *rights = new QGridLayout(framPer_);
    for (int i = 0; i < PasswordsForm::kRights; ++i) {
        auto *c = new QCheckBox(PasswordsForm::rightCaption(i), framPer_);
        c->setObjectName(QStringLiteral("chkPer%1").arg(i));
        chkPer_[std::size_t(i)] = c;
        // Three boxes to a row: i = 4 lands in row 1, column 1.
        rights->addWidget(c, i / 3, i % 3);
        // The index is captured by value because the loop variable is gone when the box is
        // toggled.
        connect(c, &QCheckBox::toggled, this, [this, i](bool on) { form_.rights[std::size_t(i)] = on; });
    }
    column->addWidget(framPer_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOk_ = new QPushButton(QStringLiteral("Save"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdClose_);
    column->addLayout(buttons);

    // Load.
    form_.Form_Load();
    // Must follow Form_Load(), which comes before the rights are read. Ticking a box emits toggled
    // and writes the same value back into form_.rights; a box that stays unticked emits nothing.
    for (int i = 0; i < PasswordsForm::kRights; ++i)
        chkPer_[std::size_t(i)]->setChecked(form_.rights[std::size_t(i)]);
    // Disabling the frame also disables the check boxes inside it, while the user box stays open
    // for input.
    txtAdmin_->setEnabled(form_.adminEnabled());
    framPer_->setEnabled(form_.adminEnabled());

    // The boxes are not filled from the form, so form_.admin and form_.user change here only when
    // the text does.
    connect(txtAdmin_, &QLineEdit::textChanged, this, [this](const QString &t) { form_.admin = t; });
    connect(txtUser_, &QLineEdit::textChanged, this, [this](const QString &t) { form_.user = t; });
    // Save may show a box: it acts once its click has returned.
    connect(cmdOk_, &QPushButton::clicked, this, &FrmPsw::cmdOk_Click, Qt::QueuedConnection);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);

    // The size hint is taken once all rows are in the layout, and before centring, so the window
    // is placed at its final size.
    setFixedSize(sizeHint());
    centreOnScreen(this, parent);
}

void FrmPsw::cmdOk_Click()
{
    form_.cmdOk_Click();
}

} // namespace halvane
