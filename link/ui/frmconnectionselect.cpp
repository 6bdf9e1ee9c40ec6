/*
 * Builds the connection dialog in code and keeps its widgets in step with a ConnectionForm, which
 * holds the values and the rules. An edit travels from a widget's signal to a setter of the form;
 * the form's changed signal runs sync, which writes the form's state back into the widgets. While
 * sync runs, m_syncing stops the lists and check boxes from reporting its writes as the operator's
 * edits. A change of mode also refits the dialog's size, and focus moves where the form asks once
 * the dialog is visible. The two history boxes are different: their texts are copied into the form
 * on OK and before the histories are saved.
 */
#include "link/ui/frmconnectionselect.h"

#include "controls/ui/accessiblenames.h"
#include "controls/ui/autocombo.h"
#include "controls/ui/screenfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace halvane {

namespace {

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // A wrapping text takes the width the dialog has (and wraps to it); left to itself it asks for
    // a width that depends on what the dialog showed before.
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 20);
    return label;
}

// Plain text format switches off QLabel's own detection of markup. The object name makes the
// widget reachable through findChild and style sheets, and it has to be Latin-1.
QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// QLineEdit::setText puts the cursor at the end and drops the selection and the undo history.
// Since sync can run after a keystroke, writing an equal text would throw the cursor out of the
// middle of a word. The test also ends the circle from textChanged through the form and sync back
// to here.
void setText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Fills a list when its entries differ, then chooses the position (-1: nothing chosen).
void fillCombo(QComboBox *combo, const QStringList &items, int index, bool devices)
{
    // The list on show is read back from the combo itself, so no second copy has to be kept in
    // step with it.
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    // An unchanged list is left alone, which keeps its tooltips too: they are item data, and
    // clear() removes them with the items.
    if (shown != items) {
        combo->clear();
        combo->addItems(items);
        if (devices) {
            const auto present = QSerialPortInfo::availablePorts();
            // An entry may be either the full device location or the short port name, so both are
            // compared. Description "A" and manufacturer "B" give the tooltip "A - B"; if one is
            // empty the other stands without a dash. A device that is not present gets no tooltip.
            for (int i = 0; i < combo->count(); ++i) {
                for (const QSerialPortInfo &info : present) {
                    if (info.systemLocation() == items.at(i) || info.portName() == items.at(i)) {
                        QStringList parts;
                        if (!info.description().isEmpty())
                            parts.append(info.description());
                        if (!info.manufacturer().isEmpty())
                            parts.append(info.manufacturer());
                        combo->setItemData(i, parts.join(QStringLiteral(" - ")), Qt::ToolTipRole);
                    }
                }
            }
        }
    }
    // The position is compared after the fill, because clearing and adding entries can move the
    // current index by itself.
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

// Drops what a layout and the layouts inside it remember of their sizes.
void invalidateAll(QLayout *l)
{
    // A layout item that holds a widget or a spacer returns null from layout(), so the recursion
    // ends here. Layouts set on child widgets are not reached this way; fitMode goes through those
    // widgets itself.
    if (!l)
        return;
    l->invalidate();
    for (int i = 0; i < l->count(); ++i)
        invalidateAll(l->itemAt(i)->layout());
}

} // namespace

FrmConnectionSelect::FrmConnectionSelect(QWidget *parent)
    : FrmConnectionSelect(ConnectionForm::presentSerialDevices(), parent)
{
}

// The form is created before the body runs because build() hands pointers to its histories to the
// two AutoCombo boxes.
FrmConnectionSelect::FrmConnectionSelect(const QStringList &serialDevices, QWidget *parent)
    : QDialog(parent), m_form(new ConnectionForm(serialDevices))
{
    installAccessibleNames();
    setObjectName(QStringLiteral("frmConnectionSelect"));
    setWindowTitle(QStringLiteral("Select Connection"));
    setModal(true);
    build();
    // Connected before load(), so that whatever load() signals already reaches the widgets and the
    // listeners of mainCaption. The sync() after it fills the dialog even if load() signals
    // nothing.
    connect(m_form, &ConnectionForm::changed, this, &FrmConnectionSelect::sync);
    connect(m_form, &ConnectionForm::mainCaption, this, &FrmConnectionSelect::mainCaption);
    m_form->load();
    sync();
}

// QWidget's own destructor would delete the children after this body, when the form is already
// gone. Each deleted child leaves the dialog's child list, so the repeated search finds the next
// one and the loop ends. Widgets inside a frame are deleted along with that frame.
FrmConnectionSelect::~FrmConnectionSelect()
{
    // The widgets go first: the history boxes use the form's histories.
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    delete m_form;
}

// Runs once, before the form is loaded. The signal connections stand at the end on purpose: adding
// entries to an empty list can select the first one, and with the handlers connected earlier the
// form would take that for a choice by the operator.
void FrmConnectionSelect::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 14);
    root->setSpacing(10);

    // Connection mode.
    auto *modeRow = new QHBoxLayout;
    modeRow->setSpacing(10);
    auto *modeLabel = label(QStringLiteral("Connection mode"), "Label5", this);
    modeRow->addWidget(modeLabel);
    m_cmbConSelect = new QComboBox(this);
    m_cmbConSelect->setObjectName(QStringLiteral("cmbConSelect"));
    // Every field is named by the label beside it (a combo box on Linux only this way).
    modeLabel->setBuddy(m_cmbConSelect);
    m_cmbConSelect->addItems(ConnectionForm::modeTexts());
    m_cmbConSelect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    modeRow->addWidget(m_cmbConSelect, 1);
    root->addLayout(modeRow);

    // The two frames share one place.
    auto *frameArea = new QWidget(this);
    m_frames = new QStackedLayout(frameArea);
    m_frames->setContentsMargins(0, 0, 0, 0);
    root->addWidget(frameArea);

    // Serial port and modem.
    m_framCOM = new QGroupBox(frameArea);
    m_framCOM->setObjectName(QStringLiteral("framCOM"));
    auto *com = new QVBoxLayout(m_framCOM);
    com->setContentsMargins(12, 12, 12, 12);
    com->setSpacing(10);
    auto *label1 = wrappedLabel(QStringLiteral("Please select the number of com and the bits rate that you want "
                                               "to connect , and press ok to continue :"),
                                m_framCOM);
    label1->setObjectName(QStringLiteral("Label1_0"));
    com->addWidget(label1);
    auto *ports = new QHBoxLayout;
    ports->setSpacing(8);
    auto makeCombo = [this](const char *name, QWidget *parent) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return combo;
    };
    // The serial pair and the modem pair share one row. They are separate lists because each has
    // its own choice in the form; sync shows or hides each pair by its own flag.
    m_cmbComNum = makeCombo("cmbComNum", m_framCOM);
    m_cmbMComNum = makeCombo("cmbMComNum", m_framCOM);
    m_cmbRate = makeCombo("cmbRate", m_framCOM);
    m_cmbMRate = makeCombo("cmbMRate", m_framCOM);
    // The placeholder appears while the current index is -1, which is the case for an empty list
    // and also when the form has no port chosen.
    for (QComboBox *c : {m_cmbComNum, m_cmbMComNum})
        c->setPlaceholderText(QStringLiteral("No serial device"));
    for (QComboBox *c : {m_cmbRate, m_cmbMRate})
        c->addItems(ConnectionForm::rateTexts());
    // Each list with its own label, shown and hidden with it.
    const auto labelled = [this, ports](QComboBox *combo, const QString &text, const char *name, int stretch) {
        QLabel *l = label(text, name, m_framCOM);
        l->setBuddy(combo);
        m_comboLabels.insert(combo, l);
        ports->addWidget(l);
        ports->addWidget(combo, stretch);
    };
    labelled(m_cmbComNum, QStringLiteral("Serial port :"), "lblComNum", 3);
    labelled(m_cmbMComNum, QStringLiteral("Modem port :"), "lblMComNum", 3);
    labelled(m_cmbRate, QStringLiteral("Bit rate :"), "lblRate", 2);
    labelled(m_cmbMRate, QStringLiteral("Bit rate :"), "lblMRate", 2);
    com->addLayout(ports);
    m_modemRows = new QFormLayout;
    m_modemRows->setContentsMargins(0, 4, 0, 0);
    m_modemRows->setHorizontalSpacing(10);
    m_modemRows->setVerticalSpacing(8);
    m_modemRows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_txtPhone = new QLineEdit(m_framCOM);
    m_txtPhone->setObjectName(QStringLiteral("txtPhone"));
    // The box keeps working with a history owned by the form, so it must not outlive m_form.
    m_txtOptionalMdn = new AutoCombo(m_framCOM, &m_form->modemCommandHistory());
    m_txtOptionalMdn->setObjectName(QStringLiteral("txtOptionalMdn"));
    auto *phoneLabel = label(QStringLiteral("Phone number :"), "lblPhone", m_framCOM);
    phoneLabel->setBuddy(m_txtPhone);
    auto *modemLabel = label(QStringLiteral("Optional Mdm Cmd"), "lblOptionslMdm", m_framCOM);
    modemLabel->setBuddy(m_txtOptionalMdn);
    m_txtOptionalMdn->setAccessibleLabel(modemLabel->text());
    // sync hides these rows by number: 0 is the phone, 1 the modem command. A row inserted before
    // them has to be matched there.
    m_modemRows->addRow(phoneLabel, m_txtPhone);
    m_modemRows->addRow(modemLabel, m_txtOptionalMdn);
    com->addLayout(m_modemRows);
    // The stretch takes up spare height, so the fields stay together at the top when the frame is
    // taller than they need.
    com->addStretch(1);
    m_frames->addWidget(m_framCOM);

    // TCP/IP.
    m_framNET = new QGroupBox(frameArea);
    m_framNET->setObjectName(QStringLiteral("framNET"));
    auto *net = new QVBoxLayout(m_framNET);
    net->setContentsMargins(12, 12, 12, 12);
    net->setSpacing(10);
    auto *label4 = wrappedLabel(QStringLiteral("Please enter detail for the host that you want to connect :"), m_framNET);
    label4->setObjectName(QStringLiteral("Label4"));
    net->addWidget(label4);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    m_txtIP = new AutoCombo(m_framNET, &m_form->hostHistory());
    m_txtIP->setObjectName(QStringLiteral("txtIP"));
    auto *hostLabel = label(QStringLiteral("Host address :"), "Label2", m_framNET);
    hostLabel->setBuddy(m_txtIP);
    m_txtIP->setAccessibleLabel(hostLabel->text());
    grid->addWidget(hostLabel, 0, 0);
    grid->addWidget(m_txtIP, 0, 1, 1, 2);
    m_txtPort = new QLineEdit(m_framNET);
    m_txtPort->setObjectName(QStringLiteral("txtPort"));
    // Room for ten digits in the current font plus 16 pixels, so the box follows the font size
    // instead of a fixed width.
    m_txtPort->setMaximumWidth(m_txtPort->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    auto *portLabel = label(QStringLiteral("Port number :"), "Label3_0", m_framNET);
    portLabel->setBuddy(m_txtPort);
    grid->addWidget(portLabel, 1, 0);
    grid->addWidget(m_txtPort, 1, 1);
    auto *portHint = label(QStringLiteral("(default port: 4001)"), "Label3_1", m_framNET);
    portHint->setEnabled(false);
    grid->addWidget(portHint, 1, 2);
    m_chkSERVER = new QCheckBox(QStringLiteral("Work as SERVER "), m_framNET);
    m_chkSERVER->setObjectName(QStringLiteral("chkSERVER"));
    m_chkMasterLog = new QCheckBox(QStringLiteral("Login to Master PC"), m_framNET);
    m_chkMasterLog->setObjectName(QStringLiteral("chkMasterLog"));
    grid->addWidget(m_chkSERVER, 2, 1, 1, 2);
    grid->addWidget(m_chkMasterLog, 3, 1, 1, 2);
    m_lblUnitID = label(QStringLiteral("Unit ID"), "Label3_2", m_framNET);
    m_txtUnitID = new QLineEdit(m_framNET);
    m_txtUnitID->setObjectName(QStringLiteral("txtUnitID"));
    // The same limit as the port box, which therefore has to exist by now; the two boxes in this
    // column end up equally wide at most.
    m_txtUnitID->setMaximumWidth(m_txtPort->maximumWidth());
    m_lblUnitID->setBuddy(m_txtUnitID);
    grid->addWidget(m_lblUnitID, 4, 0);
    grid->addWidget(m_txtUnitID, 4, 1);
    // Spare width goes to column 2. The host box spans columns 1 and 2 and grows with it, while
    // the port and unit boxes stay narrow in column 1.
    grid->setColumnStretch(2, 1);
    net->addLayout(grid);
    net->addStretch(1);
    m_frames->addWidget(m_framNET);

    // Password.
    auto *passRow = new QHBoxLayout;
    passRow->setSpacing(10);
    auto *passLabel = label(QStringLiteral("Password"), "Label6", this);
    passRow->addWidget(passLabel);
    m_txtPass = new QLineEdit(this);
    m_txtPass->setObjectName(QStringLiteral("txtPass"));
    passLabel->setBuddy(m_txtPass);
    m_txtPass->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, so each typed character shows as "*" in place of
    // the style's own symbol.
    m_txtPass->setStyleSheet(QStringLiteral("QLineEdit#txtPass { lineedit-password-character: 42; }"));
    // QLineEdit has no signal for a mouse press, so the press is picked up in eventFilter.
    m_txtPass->installEventFilter(this);
    passRow->addWidget(m_txtPass, 1);
    root->addLayout(passRow);

    // OK and Cancel.
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // An auto-default button takes over the default role while it has the focus. With that off,
    // Enter still means OK when Cancel is focused; Space or Escape cancels.
    m_cmdCancel->setAutoDefault(false);
    for (QPushButton *b : {m_cmdOK, m_cmdCancel})
        b->setMinimumWidth(88);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    root->addLayout(buttons);

    // Never narrower than the long texts need; the size of each mode is set by fitMode.
    root->addStrut(qMax(470, fontMetrics().averageCharWidth() * 62));

    // The operator's changes go to the form.
    connect(m_cmbConSelect, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_syncing)
            m_form->applyMode(i);
    });
    connect(m_cmbComNum, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_syncing)
            m_form->setSerialPortIndex(i);
    });
    connect(m_cmbRate, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_syncing)
            m_form->setSerialRateIndex(i);
    });
    connect(m_cmbMComNum, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_syncing)
            m_form->setModemPortIndex(i);
    });
    connect(m_cmbMRate, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_syncing)
            m_form->setModemRateIndex(i);
    });
    // The text handlers need no guard: when sync writes a text, the form merely gets back the
    // value it has just handed out.
    connect(m_txtPhone, &QLineEdit::textChanged, this, [this](const QString &t) { m_form->setPhone(t); });
    connect(m_txtPort, &QLineEdit::textChanged, this, [this](const QString &t) { m_form->setPort(t); });
    connect(m_txtUnitID, &QLineEdit::textChanged, this, [this](const QString &t) { m_form->setUnitId(t); });
    connect(m_txtPass, &QLineEdit::textChanged, this, [this](const QString &t) { m_form->setPassword(t); });
    connect(m_chkSERVER, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_form->setServer(on);
    });
    connect(m_chkMasterLog, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_form->setLogin(on);
    });
    // The history boxes have no handler for typed text. The form learns here that an entry was
    // taken; the texts themselves are copied in onOk and saveHistories.
    connect(m_txtIP, &AutoCombo::Enter, this, [this] { m_form->hostEntryTaken(); });
    connect(m_cmdOK, &QPushButton::clicked, this, &FrmConnectionSelect::onOk);
    connect(m_cmdCancel, &QPushButton::clicked, this, &FrmConnectionSelect::reject);
}

// Writes the whole state of the form into the widgets, whichever value changed. The order matters:
// the focus target is picked before anything is hidden, and sizing and focus requests wait until
// all fields have their final visibility and enabled state.
void FrmConnectionSelect::sync()
{
    m_syncing = true;
    const ConnectionForm &f = *m_form;

    if (m_cmbConSelect->currentIndex() != f.modeIndex())
        m_cmbConSelect->setCurrentIndex(f.modeIndex());
    // If the form shows neither frame, the one shown last stays on top.
    if (f.netFrameVisible())
        m_frames->setCurrentWidget(m_framNET);
    else if (f.comFrameVisible())
        m_frames->setCurrentWidget(m_framCOM);

    // A port list that hides while it has the focus hands it to the list shown in its place.
    QComboBox *focusTo = nullptr;
    if (m_cmbComNum->hasFocus() && !f.serialFieldsVisible())
        focusTo = m_cmbMComNum;
    else if (m_cmbMComNum->hasFocus() && !f.modemFieldsVisible())
        focusTo = m_cmbComNum;

    fillCombo(m_cmbComNum, f.serialPorts(), f.serialPortIndex(), true);
    fillCombo(m_cmbRate, ConnectionForm::rateTexts(), f.serialRateIndex(), false);
    fillCombo(m_cmbMComNum, f.modemPorts(), f.modemPortIndex(), true);
    fillCombo(m_cmbMRate, ConnectionForm::rateTexts(), f.modemRateIndex(), false);
    for (QComboBox *c : {m_cmbComNum, m_cmbRate, m_cmbMComNum, m_cmbMRate}) {
        const bool shown = (c == m_cmbComNum || c == m_cmbRate) ? f.serialFieldsVisible() : f.modemFieldsVisible();
        c->setVisible(shown);
        if (QLabel *l = m_comboLabels.value(c))
            l->setVisible(shown);
    }
    // setRowVisible hides label and field together and closes the gap of the row, which hiding the
    // two widgets alone would not do.
    m_modemRows->setRowVisible(0, f.modemFieldsVisible());
    m_modemRows->setRowVisible(1, f.modemFieldsVisible());
    setText(m_txtPhone, f.phone());
    // isVisible() is false while the dialog itself is not shown, or if the target list stays
    // hidden as well; the focus is then left alone.
    if (focusTo && focusTo->isVisible())
        focusTo->setFocus(Qt::OtherFocusReason);

    m_txtIP->ucEnable(f.hostEnabled());
    setText(m_txtPort, f.port());
    m_chkSERVER->setChecked(f.server());
    m_chkMasterLog->setChecked(f.login());
    m_chkMasterLog->setEnabled(f.loginEnabled());
    setText(m_txtUnitID, f.unitId());
    m_txtUnitID->setEnabled(f.unitIdEnabled());
    m_lblUnitID->setEnabled(f.unitIdEnabled());
    setText(m_txtPass, f.password());

    // Reset before the sizing and focus steps, so a change that arrives from here on counts as the
    // operator's again.
    m_syncing = false;
    // The mode decides which fields show, and so the size: a keystroke in a field changes neither.
    if (f.modeIndex() != m_fittedMode) {
        // m_fittedMode starts at -2, which is no list position, so the first sync fits the dialog
        // even when the form's mode is -1.
        m_fittedMode = f.modeIndex();
        fitMode();
    }
    applyFocusRequest();
}

void FrmConnectionSelect::fitMode()
{
    // One size per mode, whatever was shown before: as wide as the mode's fields need (the long
    // texts at least), as high as they need at that width. A change of size re-centres the dialog.
    // The layouts take the fields just shown or hidden into account now, not at their next pass.
    for (QWidget *w : findChildren<QWidget *>()) {
        invalidateAll(w->layout());
        w->updateGeometry();
    }
    QLayout *root = layout();
    invalidateAll(root);
    // With a strut of 470 and margins of 16 on both sides the least width is 502, unless the
    // fields need more. The wrapped labels make the height depend on the width, so the height is
    // asked for at exactly that width and raised to the minimum if it falls short.
    const QSize least = root->totalMinimumSize();
    const int width = least.width();
    const int height = root->hasHeightForWidth() ? root->totalHeightForWidth(width) : root->totalSizeHint().height();
    const QSize size(width, std::max(height, least.height()));
    // The limits are tested as well as the size: a dialog that happens to have the right size
    // could still be stretched until both limits equal it. On a visible dialog a changed size
    // leads to resizeEvent, which centres it.
    if (size != this->size() || minimumSize() != size || maximumSize() != size)
        setFixedSize(size);
}

// Called at the end of every sync and again from showEvent, so a request made while the form was
// loading takes effect when the dialog appears.
void FrmConnectionSelect::applyFocusRequest()
{
    if (!isVisible())
        return; // kept until the dialog shows
    switch (m_form->takeFocusRequest()) {
    case ConnectionForm::Focus::SerialPort:
        m_cmbComNum->setFocus(Qt::OtherFocusReason);
        break;
    case ConnectionForm::Focus::Host:
        // A disabled box cannot take the focus, which then stays where it is. The focus goes to
        // the inner text box, where typing lands.
        if (m_txtIP->ucEnabled())
            m_txtIP->textBox()->setFocus(Qt::OtherFocusReason);
        break;
    case ConnectionForm::Focus::OkButton:
        m_cmdOK->setFocus(Qt::OtherFocusReason);
        break;
    case ConnectionForm::Focus::Unchanged:
        break;
    }
}

// The size was first fitted while the dialog was hidden, and resizeEvent does not centre then, so
// the first centring happens here against the owner's present position.
void FrmConnectionSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centre();
    applyFocusRequest();
}

void FrmConnectionSelect::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isVisible())
        centre();
}

void FrmConnectionSelect::centre()
{
    // Over the main window while it is shown, else on the screen; inside the screen's available
    // area either way, its title bar on the screen.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        placeOnScreen(this, owner->screen(), owner->frameGeometry().center());
    else
        placeOnScreen(this, screen());
}

// The form hears of the press before the box handles it. The event is not consumed, so the click
// still sets the cursor in the box as usual.
bool FrmConnectionSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtPass && event->type() == QEvent::MouseButtonPress)
        m_form->passwordClicked();
    return QDialog::eventFilter(watched, event);
}

// The history texts go in first, so that ok() works with what the boxes show. If ok() returns
// false the dialog stays open with its values.
void FrmConnectionSelect::onOk()
{
    m_form->hostHistory().setText(m_txtIP->Text());
    m_form->modemCommandHistory().setText(m_txtOptionalMdn->Text());
    if (m_form->ok())
        accept();
}

// Overrides the virtual slot, so Escape and closing the window pass through here just as the
// Cancel button does, and the form is told in each case.
void FrmConnectionSelect::reject()
{
    m_form->cancel();
    QDialog::reject();
}

// exec() can also end without reject(), for example when code hides the dialog, so the form is
// cancelled here too. After an ordinary cancel this is the second call, and cancel() has to bear
// that. The result is returned by value and outlives the dialog.
ConnectionChoice FrmConnectionSelect::show()
{
    if (exec() != QDialog::Accepted)
        m_form->cancel();
    return m_form->choice();
}

// The widgets live until the destructor, so their texts can still be read after the dialog has
// closed. They are copied again so that what is stored matches the boxes at this moment.
void FrmConnectionSelect::saveHistories()
{
    m_form->hostHistory().setText(m_txtIP->Text());
    m_form->modemCommandHistory().setText(m_txtOptionalMdn->Text());
    m_form->saveHistories();
}

} // namespace halvane
