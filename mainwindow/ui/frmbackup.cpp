/*
 * Shows the state of a BackupWizard as a stack of pages above a Back, Next and Close row, and
 * copies what the operator picks or types into the wizard's fields. The constructor builds the
 * pages, then connects their controls, then loads the wizard; that order matters because sync()
 * uses the controls without a null test. Button clicks go to the wizard, and whenever it emits
 * changed, sync() redraws the window from the wizard's values. The syncing_ flag keeps the radio
 * buttons and check boxes from taking that redraw for operator input.
 */
#include "mainwindow/ui/frmbackup.h"

#include "mainwindow/backupwizard.h"
#include "mainwindow/ui/dialogframe.h"
#include "mainwindow/ui/formsync.h"
#include "mainwindow/ui/frmsplash.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace halvane {

namespace {

// A heading is bold and a fifth larger than the label's own font: 10 points become 12.
QLabel *plainLabel(const QString &text, QWidget *parent, bool heading = false)
{
    auto *l = new QLabel(text, parent);
    // Without this, QLabel guesses the format, and a text that looks like markup would be rendered
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (heading) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        l->setFont(f);
    }
    return l;
}

} // namespace

FrmBackup::FrmBackup(BackupWizard &wizard, QWidget *parent) : QDialog(parent), wizard_(&wizard)
{
    setConsoleDialog(this, "frmBackup", BackupWizard::caption(), false);

    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // The picture down the left side.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSide"));
    picture->setPixmap(consoleIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setFixedWidth(90);
    picture->setAutoFillBackground(true);
    {
        QPalette pal = picture->palette();
        // The new Window colour shows because autoFillBackground is on; a label otherwise lets its
        // parent's background through.
        pal.setColor(QPalette::Window, pal.color(QPalette::AlternateBase));
        picture->setPalette(pal);
    }
    row->addWidget(picture);

    frmMNU_ = new QStackedWidget(this);
    frmMNU_->setObjectName(QStringLiteral("frmMNU"));
    // Pages are added in ascending order, so the stack's index is the wizard's page number. This
    // loop must reach each case of page(), indexes 0 to 3, because the connections below and
    // sync() need the controls made there.
    for (int i = 0; i < BackupWizard::kPages; ++i)
        frmMNU_->addWidget(page(i));
    row->addWidget(frmMNU_, 1);
    outer->addLayout(row, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdBack_ = new QPushButton(QStringLiteral("< &Back"), this);
    cmdBack_->setObjectName(QStringLiteral("cmdBack"));
    cmdNext_ = new QPushButton(QStringLiteral("&Next >"), this);
    cmdNext_->setObjectName(QStringLiteral("cmdNext"));
    cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : {cmdBack_, cmdNext_, cmdClose_})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    // Next and the two Browse buttons may open boxes: they act once their click has returned.
    connect(cmdNext_, &QPushButton::clicked, &wizard, &BackupWizard::cmdNext_Click, Qt::QueuedConnection);
    // Back is a direct call, handled inside the click itself, unlike the queued Next and Browse.
    connect(cmdBack_, &QPushButton::clicked, &wizard, &BackupWizard::cmdBack_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdBrowse_, &QPushButton::clicked, &wizard, &BackupWizard::cmdBrowse_Click, Qt::QueuedConnection);
    connect(txtBrowseRES_, &QPushButton::clicked, &wizard, &BackupWizard::txtBrowseRES_Click, Qt::QueuedConnection);
    // Watching one button is enough, since the pair is exclusive: choosing Backup switches Restore
    // off, so on is false and backupSelected becomes true.
    connect(optRestore_, &QRadioButton::toggled, this, [this](bool on) {
        if (wizard_ && !syncing_)
            wizard_->backupSelected = !on;
    });
    // Switching between "All data" and "Custom" also redraws at once, so that the check boxes take
    // their enabled state from groupsEnabled() under the new choice.
    connect(optData_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (wizard_ && !syncing_) {
            wizard_->customData = on;
            sync();
        }
    });
    for (int i = 0; i < BackupWizard::kGroups; ++i) {
        // The index is captured by value, so each box keeps its own group number after the loop
        // has ended.
        connect(chkBackup_[std::size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            if (wizard_ && !syncing_)
                wizard_->groups[std::size_t(i)] = on;
        });
    }
    // No syncing_ test is needed for the two paths: what sync() puts in a box is the wizard's own
    // path, so copying it back changes nothing.
    connect(txtBackupPath_, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (wizard_)
            wizard_->backupPath = t;
    });
    connect(txtPathRestore_, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (wizard_)
            wizard_->restorePath = t;
    });
    connect(&wizard, &BackupWizard::changed, this, &FrmBackup::sync);
    // A backup file that cannot be made: the path is there to be mended.
    connect(&wizard, &BackupWizard::backupPathRefused, this, [this] {
        txtBackupPath_->setFocus(Qt::OtherFocusReason);
        txtBackupPath_->selectAll();
    });
    // A restore file that cannot be read or is not a complete backup: likewise.
    connect(&wizard, &BackupWizard::restorePathRefused, this, [this] {
        txtPathRestore_->setFocus(Qt::OtherFocusReason);
        txtPathRestore_->selectAll();
    });

    // By now the controls and the changed connection exist, so a signal sent while loading can be
    // handled. The sync() after it fills the window even if no signal came.
    wizard.Form_Load();
    sync();

    // The size is fixed before centring, so the position is worked out for the final size.
    setFixedSize(560, 380);
    centreOnScreen(this, parent);
}

// Builds one page, stores its controls in the members and returns the page for the stack. It is
// meant to run once for each index, as a second run would point the members at the newer controls.
// The page's widgets have it as parent and are deleted with it.
QWidget *FrmBackup::page(int index)
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("frmMNU%1").arg(index));
    w->setAutoFillBackground(true);
    {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Qt::white);
        // Background and text colour are set together: on a dark desktop theme, the theme's light
        // text would be unreadable on the white page.
        pal.setColor(QPalette::WindowText, Qt::black);
        w->setPalette(pal);
    }
    auto *column = new QVBoxLayout(w);
    // The list is read with at(), which demands a valid index: page 0 needs at least one text,
    // pages 1 and 2 at least three. The progress page reads none.
    const QStringList texts = BackupWizard::pageTexts(index);

    switch (index) {
    case 0: {
        column->addWidget(plainLabel(texts.at(0), w, true));
        for (int i = 1; i < texts.size(); ++i)
            column->addWidget(plainLabel(texts.at(i), w));
        // The group makes the two buttons exclusive, which sync() relies on: it checks the wanted
        // button and leaves the clearing of the other to the group.
        auto *group = new QButtonGroup(w);
        optBackup_ = new QRadioButton(QStringLiteral("Backup"), w);
        optBackup_->setObjectName(QStringLiteral("optBackup"));
        optRestore_ = new QRadioButton(QStringLiteral("Restore"), w);
        optRestore_->setObjectName(QStringLiteral("optRestore"));
        group->addButton(optBackup_);
        group->addButton(optRestore_);
        column->addWidget(optBackup_);
        column->addWidget(optRestore_);
        break;
    }
    case 1: {
        column->addWidget(plainLabel(texts.at(0), w, true));
        column->addWidget(plainLabel(texts.at(1), w));
        auto *group = new QButtonGroup(w);
        // The position in optData_ carries meaning: 0 is all data, 1 is custom, matching the
        // customData test in sync().
        optData_[0] = new QRadioButton(QStringLiteral("All data"), w);
        optData_[0]->setObjectName(QStringLiteral("optData0"));
        optData_[1] = new QRadioButton(QStringLiteral("Custom"), w);
        optData_[1]->setObjectName(QStringLiteral("optData1"));
        group->addButton(optData_[0]);
        group->addButton(optData_[1]);
        column->addWidget(optData_[0]);
        column->addWidget(optData_[1]);
        auto *boxes = new QGridLayout;
        // Two boxes to a row, filled left to right: box 3 lands in row 1, column 1. chkBackup_ has
        // six places, so kGroups must not exceed 6.
        for (int i = 0; i < BackupWizard::kGroups; ++i) {
            auto *c = new QCheckBox(BackupWizard::groupCaption(i), w);
            c->setObjectName(QStringLiteral("chkBackup%1").arg(i));
            chkBackup_[std::size_t(i)] = c;
            boxes->addWidget(c, i / 2, i % 2);
        }
        // The left margin indents the boxes under the "Custom" choice they belong to.
        boxes->setContentsMargins(20, 0, 0, 0);
        column->addLayout(boxes);
        auto *pathRow = new QHBoxLayout;
        QLabel *caption = plainLabel(texts.at(2), w);
        txtBackupPath_ = new QLineEdit(w);
        txtBackupPath_->setObjectName(QStringLiteral("txtBackupPath"));
        // The buddy link ties the caption to the box, so assistive technology can name the box by
        // it.
        caption->setBuddy(txtBackupPath_);
        cmdBrowse_ = new QPushButton(QStringLiteral("Browse..."), w);
        cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
        pathRow->addWidget(caption);
        pathRow->addWidget(txtBackupPath_, 1);
        pathRow->addWidget(cmdBrowse_);
        column->addLayout(pathRow);
        break;
    }
    case 2: {
        column->addWidget(plainLabel(texts.at(0), w, true));
        column->addWidget(plainLabel(texts.at(1), w));
        auto *pathRow = new QHBoxLayout;
        QLabel *caption = plainLabel(texts.at(2), w);
        txtPathRestore_ = new QLineEdit(w);
        txtPathRestore_->setObjectName(QStringLiteral("txtPathRestore"));
        caption->setBuddy(txtPathRestore_);
        txtBrowseRES_ = new QPushButton(QStringLiteral("Browse..."), w);
        txtBrowseRES_->setObjectName(QStringLiteral("txtBrowseRES"));
        pathRow->addWidget(caption);
        pathRow->addWidget(txtPathRestore_, 1);
        pathRow->addWidget(txtBrowseRES_);
        column->addLayout(pathRow);
        break;
    }
    default: {
        // "End" is just the starting text; sync() replaces it with the wizard's status.
        lblStatus_ = plainLabel(QStringLiteral("End"), w, true);
        lblStatus_->setObjectName(QStringLiteral("lblStatus"));
        prgStatus_ = new QProgressBar(w);
        prgStatus_->setObjectName(QStringLiteral("prgStatus"));
        prgStatus_->setAccessibleName(QStringLiteral("Progress"));
        prgStatus_->setTextVisible(false);
        // The bar counts in per cent, so a screen reader reads the share that lblCount shows.
        prgStatus_->setRange(0, 100);
        lblCount_ = plainLabel(QString(), w);
        lblCount_->setObjectName(QStringLiteral("lblCount"));
        column->addWidget(lblStatus_);
        column->addWidget(prgStatus_);
        column->addWidget(lblCount_);
        break;
    }
    }
    // The stretch takes up the spare height, so the controls stay together at the top of the page.
    column->addStretch(1);
    return w;
}

// Copies the wizard's whole state into the controls. A call that arrives while one is under way
// returns at once, as does one made after the wizard has been destroyed, when the QPointer reads
// null.
void FrmBackup::sync()
{
    if (!wizard_ || syncing_)
        return;
    // setChecked() below emits toggled when a state changes; with the flag up, those handlers
    // leave the wizard's fields alone.
    syncing_ = true;
    const BackupWizard &wz = *wizard_;
    frmMNU_->setCurrentIndex(wz.page());
    cmdBack_->setEnabled(wz.backEnabled());
    cmdNext_->setEnabled(wz.nextEnabled());
    (wz.backupSelected ? optBackup_ : optRestore_)->setChecked(true);
    optData_[wz.customData ? 1 : 0]->setChecked(true);
    for (int i = 0; i < BackupWizard::kGroups; ++i) {
        chkBackup_[std::size_t(i)]->setChecked(wz.groups[std::size_t(i)]);
        // Disabling a box leaves its tick in place, so the stored choice of groups stays visible
        // while it cannot be changed.
        chkBackup_[std::size_t(i)]->setEnabled(wz.groupsEnabled());
    }
    formsync::setText(txtBackupPath_, wz.backupPath);
    formsync::setText(txtPathRestore_, wz.restorePath);
    lblStatus_->setText(wz.statusText());
    lblCount_->setText(wz.countText());
    // QProgressBar ignores a value outside its range, so anything beyond 0 to 100 would leave the
    // bar where it was.
    prgStatus_->setValue(wz.progressPercent());
    // The flag is cleared by hand: a return added between here and where it is raised must clear
    // it too, or the window would stop following the wizard.
    syncing_ = false;
}

} // namespace halvane
