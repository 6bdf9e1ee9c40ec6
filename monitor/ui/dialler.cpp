/*
 * Puts a DtmfDialler on screen: the dialler holds the text, port, progress and enabled state, and
 * the widgets only mirror it. User input goes to the dialler as calls, and its changed signal runs
 * sync, which writes the state back without setting off those calls again. The constructor
 * therefore needs its order: player, dialler, widgets, connections, first sync. Showing the widget
 * reloads the stored numbers and notes where the focus was; hiding it tells the dialler and gives
 * the focus back.
 */
#include "monitor/ui/dialler.h"

#include "controls/controlcolour.h"
#include "controls/ui/accessiblenames.h"
#include "controls/ui/chameleonbutton.h"
#include "controls/ui/transform.h"
#include "monitor/dialler.h"
#include "monitor/dtmf.h"
#include "monitor/dtmfplayer.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QValidator>

namespace halvane {

namespace {

constexpr colour::Rgb kSkin = colour::rgb(236, 233, 216);

// Takes the keypad keys and "P", letters in capitals; anything else cannot be typed.
class DialTextValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // The input is a reference, so the line edit takes over the capitals: a typed "a" appears
        // as "A". As Intermediate is not returned, text that fails isDialText is refused at once.
        input = input.toUpper();
        return DtmfDialler::isDialText(input) ? Acceptable : Invalid;
    }
};

// setText moves the cursor to the end, so equal text is left alone. This matters while typing: an
// edit in the middle of the box reaches the dialler, and the sync that may follow finds the same
// text and keeps the cursor there. A real change is written with signals blocked, so textChanged
// does not send it back to the dialler.
void setTextKeepingCursor(QLineEdit *box, const QString &text)
{
    if (box->text() == text)
        return;
    const QSignalBlocker block(box);
    box->setText(text);
}

} // namespace

zDial::zDial(ConsoleCore &core, QWidget *parent, TonePlayer *player) : QWidget(parent)
{
    installAccessibleNames();
    // A player passed in stays the caller's and must outlive this widget; without one, the widget
    // makes its own and keeps it in ownPlayer_.
    if (!player) {
        auto *own = new QtTonePlayer();
        ownPlayer_.reset(own);
        player = own;
    }
    dialler_ = std::make_unique<DtmfDialler>(core, player);
    setObjectName(QStringLiteral("ucDTMF"));
    setAccessibleName(QStringLiteral("DTMF Dialer"));
    build();
    // Connected after build, because sync writes to widgets that build creates.
    connect(dialler_.get(), &DtmfDialler::changed, this, &zDial::sync);
    connect(dialler_.get(), &DtmfDialler::OnExit, this, &zDial::OnExit);
    connect(dialler_.get(), &DtmfDialler::keyFocused, this, [this](QChar key) {
        if (chameleonButton *b = ucNumber(key); b && isVisible())
            b->setFocus();
    });
    sync();
}

zDial::~zDial()
{
    // The dialler (and its timers) go before the player it plays through.
    dialler_.reset();
}

chameleonButton *zDial::makeButton(const QString &caption, bool bold, const QRect &geometry)
{
    // The parent is Frame1_, so build must create the frame before its first button. The frame
    // fills the dialler from its top left corner, so geometries read the same in both.
    auto *b = new chameleonButton(Frame1_);
    b->model().setButtonType(3);
    b->model().setBackColor(kSkin);
    b->model().setBackOver(kSkin);
    b->model().setForeColor(colour::kBlack);
    b->model().setShowFocusRect(true);
    b->model().setFontBold(bold);
    b->setCaption(caption);
    b->setGeometry(geometry);
    return b;
}

void zDial::build()
{
    resize(sizeHint());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    Frame1_ = frame;
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    // rect() is the size set by the resize at the top of build, which must come first. A press on
    // the bare frame is not handled there and goes up to mousePressEvent, so the frame can be
    // dragged.
    Frame1_->setGeometry(rect());
    Frame1_->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    prStatus_ = new QProgressBar(Frame1_);
    prStatus_->setObjectName(QStringLiteral("prStatus"));
    prStatus_->setOrientation(Qt::Vertical);
    prStatus_->setRange(0, 100);
    prStatus_->setTextVisible(false);
    prStatus_->setAccessibleName(QStringLiteral("Send progress"));
    prStatus_->setGeometry(4, 8, 14, 267);

    txtDial_ = new QLineEdit(Frame1_);
    txtDial_->setObjectName(QStringLiteral("txtDial"));
    txtDial_->setMaxLength(DtmfDialler::kTextLength);
    txtDial_->setValidator(new DialTextValidator(txtDial_));
    txtDial_->setAccessibleName(QStringLiteral("Number to dial"));
    txtDial_->setToolTip(QStringLiteral("Digits 0-9, *, #, A-D; P pauses one second"));
    txtDial_->setGeometry(24, 8, 152, 22);
    connect(txtDial_, &QLineEdit::textChanged, this, [this](const QString &t) { dialler_->setDialText(t); });
    // Enter in the text sends it, as its "Send" would.
    connect(txtDial_, &QLineEdit::returnPressed, this, [this] {
        // Sync disables the send buttons but not this box, so Enter has to check the state itself.
        if (dialler_->controlsEnabled())
            dialler_->cmdDial_Click(0);
    });

    // Entry 0 sends the number typed above it; entry i + 1 belongs to stored number i. The same
    // index is passed to cmdDial_Click, through the loop that connects them all further down.
    cmdDial_[0] = makeButton(QStringLiteral("Send"), true, QRect(24, 34, 152, 24));
    cmdDial_[0]->setObjectName(QStringLiteral("cmdDial0"));

    // The keypad, rows 1 2 3 A / 4 5 6 B / 7 8 9 C / * 0 # D.
    const QString keys = DtmfDialler::keypadKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const QChar key = keys.at(i);
        // Keys are 36 pixels wide at a pitch of 38, four to a row. Index 6, the key "6", is in
        // column 2 of row 1 and lands at x = 24 + 76 = 100, y = 64 + 38 = 102.
        auto *b = makeButton(QString(key), true, QRect(24 + (i % 4) * 38, 64 + (i / 4) * 38, 36, 36));
        b->setObjectName(QStringLiteral("ucNumber") + QString::number(key.unicode()));
        keys_[std::size_t(i)] = b;
        connect(b, &chameleonButton::MouseDown, this, [this, key](int button, int, float, float) {
            if (button != 1)
                return;
            // The key acts on the press, not on the release. It is noted here so that the Click
            // ending this press can be told from one made by the keyboard.
            pressedKey_ = key;
            dialler_->ucNumber_MouseDown(key);
        });
        // The keyboard's Space on a key: the click without a mouse-down.
        connect(b, &chameleonButton::Click, this, [this, key] {
            // A mouse press on "5" has already called the dialler, so its Click only clears the
            // note. With Space no press was noted, and the Click makes the call.
            if (pressedKey_ == key) {
                pressedKey_ = QChar();
                return;
            }
            dialler_->ucNumber_MouseDown(key);
        });
    }

    cmdExit_ = makeButton(QStringLiteral("Exit"), true, QRect(24, 251, 80, 24));
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdExit_, &chameleonButton::Click, this, [this] { dialler_->cmdExit_Click(); });

    auto *lblPort = new QLabel(QStringLiteral("Port :"), Frame1_);
    lblPort->setGeometry(190, 10, 40, 20);
    cmbPortNum_ = new QComboBox(Frame1_);
    cmbPortNum_->setObjectName(QStringLiteral("cmbPortNum"));
    // Items are added in port order, so the box's index is the dialler's port index.
    for (int i = 0; i < DtmfDialler::kPorts; ++i)
        cmbPortNum_->addItem(DtmfDialler::portCaption(i));
    cmbPortNum_->setGeometry(232, 8, 150, 22);
    lblPort->setBuddy(cmbPortNum_);
    // Connected after the items are in: adding the first one moves the index from -1 to 0, which
    // would otherwise set the dialler's port during construction.
    connect(cmbPortNum_, &QComboBox::currentIndexChanged, this, [this](int i) { dialler_->setPortIndex(i); });

    auto *lblStored = new QLabel(QStringLiteral("Stored numbers :"), Frame1_);
    lblStored->setGeometry(190, 36, 192, 18);
    for (int i = 0; i < DtmfDialler::kStoredNumbers; ++i) {
        const int y = 56 + i * 28;
        auto *box = new QLineEdit(Frame1_);
        box->setObjectName(QStringLiteral("txtStorNumber") + QString::number(i));
        box->setMaxLength(DtmfDialler::kTextLength);
        box->setValidator(new DialTextValidator(box));
        box->setAccessibleName(QStringLiteral("Stored number ") + QString::number(i + 1));
        box->setGeometry(190, y, 100, 24);
        // Each edit reaches the dialler at once, but storing it takes a click on "Store";
        // showEvent loads the stored numbers again.
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString &t) { dialler_->setStoredNumber(i, t); });
        txtStorNumber_[std::size_t(i)] = box;

        auto *store = makeButton(QStringLiteral("Store"), false, QRect(292, y, 44, 24));
        store->setObjectName(QStringLiteral("cmdStorNumber") + QString::number(i));
        // The captions repeat from row to row, so the accessible names carry the row's number,
        // counted from 1.
        store->setAccessibleName(QStringLiteral("Store number ") + QString::number(i + 1));
        connect(store, &chameleonButton::Click, this, [this, i] { dialler_->cmdStorNumber_Click(i); });
        cmdStorNumber_[std::size_t(i)] = store;

        auto *send = makeButton(QStringLiteral("Send"), false, QRect(338, y, 44, 24));
        send->setObjectName(QStringLiteral("cmdDial") + QString::number(i + 1));
        send->setAccessibleName(QStringLiteral("Send stored number ") + QString::number(i + 1));
        cmdDial_[std::size_t(i + 1)] = send;
    }
    // The loop covers the whole array, so its size must be kStoredNumbers + 1. An entry left null
    // would get no connection here and would be dereferenced in sync.
    for (int k = 0; k < int(cmdDial_.size()); ++k)
        connect(cmdDial_[std::size_t(k)], &chameleonButton::Click, this, [this, k] { dialler_->cmdDial_Click(k); });

    auto *lblSent = new QLabel(QStringLiteral("Digits sent :"), Frame1_);
    lblSent->setGeometry(190, 170, 192, 18);
    txtDTMF_ = new QPlainTextEdit(Frame1_);
    txtDTMF_->setObjectName(QStringLiteral("txtDTMF"));
    txtDTMF_->setReadOnly(true);
    txtDTMF_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtDTMF_->setAccessibleName(QStringLiteral("Digits sent"));
    txtDTMF_->setGeometry(190, 190, 192, 85);
    lblSent->setBuddy(txtDTMF_);

    // The focus walks the dialler in reading order.
    QWidget *previous = txtDial_;
    // previous is captured by reference, so each call links its widget after the one from the call
    // before; the order of the calls is the tab order.
    auto chain = [&previous](QWidget *w) {
        setTabOrder(previous, w);
        previous = w;
    };
    chain(cmdDial_[0]);
    for (chameleonButton *k : keys_)
        chain(k);
    chain(cmdExit_);
    chain(cmbPortNum_);
    for (int i = 0; i < DtmfDialler::kStoredNumbers; ++i) {
        chain(txtStorNumber_[std::size_t(i)]);
        chain(cmdStorNumber_[std::size_t(i)]);
        chain(cmdDial_[std::size_t(i + 1)]);
    }
    chain(txtDTMF_);

    // Escape puts the dialler away, as the monitor's close box does (nothing it runs stops).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut acts only while the focus is inside the dialler. Hiding leads to hideEvent,
    // which does the rest.
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
}

chameleonButton *zDial::ucNumber(QChar key) const
{
    // keys_ was filled in the order of keypadKeys, so the position in that string is the button's
    // index: "5" gives 5. A character that is not on the keypad gives -1 and so null.
    const int i = int(DtmfDialler::keypadKeys().indexOf(key));
    return i < 0 ? nullptr : keys_[std::size_t(i)];
}

void zDial::SelectPort(const QString &NumPort)
{
    dialler_->SelectPort(NumPort);
}

void zDial::EndProgress_AfterClick()
{
    dialler_->EndProgress_AfterClick();
}

void zDial::sync()
{
    const DtmfDialler &d = *dialler_;
    setTextKeepingCursor(txtDial_, d.dialText());
    for (int i = 0; i < DtmfDialler::kStoredNumbers; ++i)
        setTextKeepingCursor(txtStorNumber_[std::size_t(i)], d.storedNumber(i));
    if (cmbPortNum_->currentIndex() != d.portIndex()) {
        const QSignalBlocker block(cmbPortNum_);
        cmbPortNum_->setCurrentIndex(d.portIndex());
    }
    prStatus_->setValue(d.progress());
    // Setting the text again would reset the scroll position and selection, so it is done only
    // when the text differs.
    if (txtDTMF_->toPlainText() != d.txtDTMF())
        txtDTMF_->setPlainText(d.txtDTMF());

    // Only the send buttons, the keypad and the port follow this state. The text boxes, "Store"
    // and "Exit" stay usable while it is off.
    const bool on = d.controlsEnabled();
    for (chameleonButton *b : cmdDial_)
        b->setEnabled(on);
    for (chameleonButton *b : keys_)
        b->setEnabled(on);
    cmbPortNum_->setEnabled(on);
}

void zDial::showEvent(QShowEvent *e)
{
    // An edit of a stored number that was not stored is lost.
    dialler_->loadStoredNumbers();
    // As a window of its own the dialler has no host whose focus it could note. A focus already
    // inside the dialler is not recorded either, since hideEvent would then return it to a hidden
    // widget.
    if (QWidget *w = window(); w != this && !isAncestorOf(w->focusWidget()))
        focusBefore_ = w->focusWidget();
    QWidget::showEvent(e);
}

void zDial::hideEvent(QHideEvent *e)
{
    // The tones' audio output goes while the dialler is away; the focus goes back where it was.
    dialler_->hidden();
    // If the user has moved the focus elsewhere in the meantime, it stays there.
    if (isAncestorOf(QApplication::focusWidget()) && focusBefore_)
        focusBefore_->setFocus(Qt::OtherFocusReason);
    QWidget::hideEvent(e);
}

void zDial::mousePressEvent(QMouseEvent *e)
{
    // The background drags the dialler over its host.
    if (e->button() == Qt::LeftButton)
        clsTransForm::DragForm(this, 1);
    // The base handler ignores the event, so the press goes on to the parent widget.
    QWidget::mousePressEvent(e);
}

} // namespace halvane
