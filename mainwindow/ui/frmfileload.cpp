/*
 * Lays out the file loader's fields and keeps them in step with form_, the FileLoadForm that the
 * window owns. Typed text goes straight into the form's fields, while the "File" and "Command"
 * boxes also call sync(), because they decide which fields are switched on. When the form emits
 * changed, sync() copies its values back into the controls. Write is handed to the form, and its
 * answer decides whether the window closes. The constructor fills the controls before connecting
 * them, so the first filling is not taken for input.
 */
#include "mainwindow/ui/frmfileload.h"

#include "controls/ui/accessiblenames.h"
#include "mainwindow/ui/dialogframe.h"
#include "mainwindow/ui/formsync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace halvane {

using formsync::setText;

namespace {

// The background of a field that is switched off: RGB(192, 224, 224).
const QColor kOffBackground(192, 224, 224);

// Plain text is forced so that a caption is never interpreted as markup.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A maxLength of 0 means no limit of our own, leaving QLineEdit's default. A positive limit also
// cuts text set by the program, not just what is typed.
QLineEdit *box(const QString &name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Enabled with a white background, or disabled with the "off" background.
void switchField(QWidget *w, bool on)
{
    // setColor() without a colour group changes the active, inactive and disabled colours alike,
    // so the chosen background also shows while the field is disabled.
    w->setEnabled(on);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : kOffBackground);
    w->setPalette(pal);
}

} // namespace

// Rows 0 and 1 of the grid hold the file choice, rows 2 to 8 the command template; response,
// time-out and buttons sit below the frame. The core is handed on to form_ and not kept here.
FrmFileload::FrmFileload(ConsoleCore &core, QWidget *parent) : QDialog(parent), form_(core)
{
    installAccessibleNames();
    setConsoleDialog(this, "frmFileload", FileLoadForm::caption(), true);

    auto *column = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Command Mode"), this);
    frame->setObjectName(QStringLiteral("framCommandMode"));
    auto *grid = new QGridLayout(frame);

    chkInsertCmd_[0] = new QCheckBox(QStringLiteral("File"), frame);
    chkInsertCmd_[0]->setObjectName(QStringLiteral("chkInsertCmd0"));
    grid->addWidget(chkInsertCmd_[0], 0, 0);
    grid->addWidget(plainLabel(QStringLiteral("Choose file :"), frame), 0, 1, 1, 3);
    QLabel *pathCaption = plainLabel(QStringLiteral("Path"), frame);
    txtPath_ = box(QStringLiteral("txtPath"), 0, frame);
    pathCaption->setBuddy(txtPath_);
    cmdBrows_ = new QPushButton(QStringLiteral("Browse..."), frame);
    cmdBrows_->setObjectName(QStringLiteral("cmdBrows"));
    grid->addWidget(pathCaption, 1, 0);
    grid->addWidget(txtPath_, 1, 1, 1, 3);
    grid->addWidget(cmdBrows_, 1, 4);

    chkInsertCmd_[1] = new QCheckBox(QStringLiteral("Command"), frame);
    chkInsertCmd_[1]->setObjectName(QStringLiteral("chkInsertCmd1"));
    QLabel *savedCaption = plainLabel(QStringLiteral("Saved CMD"), frame);
    cmbSavedCMD_ = new QComboBox(frame);
    cmbSavedCMD_->setObjectName(QStringLiteral("cmbSavedCMD"));
    cmbSavedCMD_->addItems(FileLoadForm::presetNames());
    // A filled combo box would select its first entry by itself; -1 leaves it blank until a preset
    // is chosen.
    cmbSavedCMD_->setCurrentIndex(-1);
    savedCaption->setBuddy(cmbSavedCMD_);
    grid->addWidget(chkInsertCmd_[1], 2, 0);
    grid->addWidget(savedCaption, 2, 1);
    grid->addWidget(cmbSavedCMD_, 2, 2, 1, 2);

    QLabel *commandCaption = plainLabel(QStringLiteral("Command"), frame);
    // txtCMD_ mixes three kinds of field: 0 is the command, 1 to 3 are the index ends, and 4 is
    // the data. Code that walks the array must keep this order in mind.
    txtCMD_[0] = box(QStringLiteral("txtCMD0"), 0, frame);
    commandCaption->setBuddy(txtCMD_[0]);
    grid->addWidget(commandCaption, 3, 0);
    grid->addWidget(txtCMD_[0], 3, 1, 1, 3);

    // The index columns: a row of starts, a row of ends, a row of steps.
    const QString rows[3] = {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Step")};
    // The captions take grid rows 4, 5 and 6, the same rows the loop below uses for starts, ends
    // and steps.
    for (int r = 0; r < 3; ++r)
        grid->addWidget(plainLabel(rows[r], frame), 4 + r, 0);
    // Object names count from 0 but spoken names from 1, and ends sit one place further on in
    // txtCMD_. For k = 1 the end box is txtCMD_[2], named txtCMD2, read out as "End of index 2"
    // and placed in column 2.
    for (int k = 0; k < 3; ++k) {
        txtINDXStart_[std::size_t(k)] = box(QStringLiteral("txtINDXStart%1").arg(k), 0, frame);
        txtINDXStart_[std::size_t(k)]->setAccessibleName(QStringLiteral("Start of index %1").arg(k + 1));
        // An end takes at most four characters; starts and steps have no such limit.
        txtCMD_[std::size_t(k + 1)] = box(QStringLiteral("txtCMD%1").arg(k + 1), 4, frame);
        txtCMD_[std::size_t(k + 1)]->setAccessibleName(QStringLiteral("End of index %1").arg(k + 1));
        txtINDXStep_[std::size_t(k)] = box(QStringLiteral("txtINDXStep%1").arg(k), 0, frame);
        txtINDXStep_[std::size_t(k)]->setAccessibleName(QStringLiteral("Step of index %1").arg(k + 1));
        grid->addWidget(txtINDXStart_[std::size_t(k)], 4, 1 + k);
        grid->addWidget(txtCMD_[std::size_t(k + 1)], 5, 1 + k);
        grid->addWidget(txtINDXStep_[std::size_t(k)], 6, 1 + k);
    }

    QLabel *dataCaption = plainLabel(QStringLiteral("D A T A"), frame);
    txtCMD_[4] = box(QStringLiteral("txtCMD4"), 0, frame);
    dataCaption->setBuddy(txtCMD_[4]);
    grid->addWidget(dataCaption, 7, 0);
    grid->addWidget(txtCMD_[4], 7, 1, 1, 4);
    chkPPR_ = new QCheckBox(QStringLiteral("Active ports only"), frame);
    chkPPR_->setObjectName(QStringLiteral("chkPPR"));
    grid->addWidget(chkPPR_, 8, 1, 1, 3);
    column->addWidget(frame);

    auto *bottom = new QHBoxLayout;
    QLabel *responseCaption = plainLabel(QStringLiteral("Response:"), this);
    txtResponse_ = box(QStringLiteral("txtResponse"), 10, this);
    responseCaption->setBuddy(txtResponse_);
    QLabel *timeCaption = plainLabel(QStringLiteral("Time out:"), this);
    // Six characters allow at most 999999 milliseconds, a little under 17 minutes.
    txtTimeOut_ = box(QStringLiteral("txtTimeOut"), 6, this);
    timeCaption->setBuddy(txtTimeOut_);
    bottom->addWidget(responseCaption);
    bottom->addWidget(txtResponse_);
    bottom->addWidget(timeCaption);
    bottom->addWidget(txtTimeOut_);
    bottom->addWidget(plainLabel(QStringLiteral("milliseconds"), this));
    column->addLayout(bottom);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdWrite_ = new QPushButton(QStringLiteral("Write"), this);
    cmdWrite_->setObjectName(QStringLiteral("cmdWrite"));
    buttons->addWidget(cmdClose_);
    buttons->addWidget(cmdWrite_);
    column->addLayout(buttons);

    sync();

    // The operator's input goes to the form.
    connect(chkInsertCmd_[0], &QCheckBox::toggled, this, [this](bool on) {
        form_.useFile = on;
        sync();
    });
    connect(chkInsertCmd_[1], &QCheckBox::toggled, this, [this](bool on) {
        form_.useCommand = on;
        sync();
    });
    // activated comes from the operator's choice and not from setCurrentIndex(), and it also comes
    // when the same entry is picked again, so a preset can be applied a second time.
    connect(cmbSavedCMD_, &QComboBox::activated, this, [this](int i) { form_.cmbSavedCMD_Click(i); });
    // The connection keeps a bare pointer to the form's field. That holds because form_ is a
    // member of this window, but the elements of starts, ends and steps must stay at the same
    // address while the window is in use.
    auto bindText = [this](QLineEdit *e, QString *field) {
        connect(e, &QLineEdit::textChanged, this, [field](const QString &t) { *field = t; });
    };
    bindText(txtPath_, &form_.path);
    bindText(txtCMD_[0], &form_.command);
    for (int k = 0; k < 3; ++k) {
        bindText(txtINDXStart_[std::size_t(k)], &form_.starts[std::size_t(k)]);
        // The end boxes are shifted by one against the form: txtCMD_[1] writes ends[0], and
        // txtCMD_[3] writes ends[2].
        bindText(txtCMD_[std::size_t(k + 1)], &form_.ends[std::size_t(k)]);
        bindText(txtINDXStep_[std::size_t(k)], &form_.steps[std::size_t(k)]);
    }
    bindText(txtCMD_[4], &form_.data);
    bindText(txtResponse_, &form_.response);
    bindText(txtTimeOut_, &form_.timeOut);
    // No sync() follows, because sync() switches no field on or off by this box.
    connect(chkPPR_, &QCheckBox::toggled, this, [this](bool on) { form_.activeOnly = on; });
    connect(&form_, &FileLoadForm::changed, this, &FrmFileload::sync);
    // Browse and Write may open boxes: they act once their click has returned.
    connect(cmdBrows_, &QPushButton::clicked, &form_, &FileLoadForm::cmdBrows_Click, Qt::QueuedConnection);
    connect(cmdWrite_, &QPushButton::clicked, this, &FrmFileload::cmdWrite_Click, Qt::QueuedConnection);
    // reject() ends a modal exec() without deleting the window.
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);

    // The size hint is taken once the layouts are complete, as it depends on everything placed in
    // them; centring then uses the fixed size.
    setFixedSize(sizeHint());
    centreOnScreen(this, parent);
}

// Brings the controls in line with the form: values first, then which fields are on. The syncing_
// test stops a nested call, such as one from a changed signal raised while the fields are being
// filled.
void FrmFileload::sync()
{
    if (syncing_)
        return;
    syncing_ = true;
    const FileLoadForm &f = form_;
    {
        // The blockers keep toggled from reaching the handlers, which write to the form without
        // looking at syncing_. They end with this block, so the boxes answer the operator again
        // afterwards.
        QSignalBlocker b0(chkInsertCmd_[0]);
        QSignalBlocker b1(chkInsertCmd_[1]);
        QSignalBlocker b2(chkPPR_);
        chkInsertCmd_[0]->setChecked(f.useFile);
        chkInsertCmd_[1]->setChecked(f.useCommand);
        chkPPR_->setChecked(f.activeOnly);
    }
    setText(txtPath_, f.path);
    setText(txtCMD_[0], f.command);
    for (int k = 0; k < 3; ++k) {
        setText(txtINDXStart_[std::size_t(k)], f.starts[std::size_t(k)]);
        setText(txtCMD_[std::size_t(k + 1)], f.ends[std::size_t(k)]);
        setText(txtINDXStep_[std::size_t(k)], f.steps[std::size_t(k)]);
    }
    setText(txtCMD_[4], f.data);
    setText(txtResponse_, f.response);
    setText(txtTimeOut_, f.timeOut);
    // The list is touched only when it differs from the form; a savedCmd of -1 clears the
    // selection.
    if (cmbSavedCMD_->currentIndex() != f.savedCmd) {
        QSignalBlocker b(cmbSavedCMD_);
        cmbSavedCMD_->setCurrentIndex(f.savedCmd);
    }

    // The template's fields follow "Command", the path follows "File".
    switchField(cmbSavedCMD_, f.templateEnabled());
    // This covers the command, the three ends and the data in one pass; the starts and steps live
    // in arrays of their own and follow below.
    for (QLineEdit *e : txtCMD_)
        switchField(e, f.templateEnabled());
    for (int k = 0; k < 3; ++k) {
        switchField(txtINDXStart_[std::size_t(k)], f.templateEnabled());
        switchField(txtINDXStep_[std::size_t(k)], f.templateEnabled());
    }
    // The path depends on its own condition, so it can be on while the template is off, or the
    // reverse.
    switchField(txtPath_, f.pathEnabled());
    // Leaving by another path without clearing the flag would turn later calls into no-ops.
    syncing_ = false;
}

// Runs after the click has returned, through the queued connection. When the form answers false,
// the window stays open with its fields unchanged by this method, so the operator can correct them
// and press Write again.
void FrmFileload::cmdWrite_Click()
{
    if (form_.cmdWrite_Click())
        accept(); // hidden; the run belongs to the write queue now
}

} // namespace halvane
