/*
 * Builds the widgets of one port's SMS window and keeps them in step with form_, the SmsWindow
 * that holds the state and does the work. The controls' signals write the operator's input into
 * form_ or call its actions; form_ answers with change signals, on which syncSend, syncStatus,
 * showRuns and applyFont copy its state back into the controls. The shared flag syncing_ marks
 * that copying, so that text set by the code is not taken for typing. Actions that may open a box
 * or dialog go through later(), which runs them from the event loop once the click or key has been
 * handled. openSmsWindow is the way in: it reuses the port's open window or creates, places and
 * refreshes a new one.
 */
#include "records/ui/frmsms.h"

#include "controls/ui/accessiblenames.h"
#include "controls/ui/screenfit.h"
#include "controls/windowplace.h"
#include "link/ui/coolprogresswidget.h"
#include "model/textrules.h"
#include "records/smscenter.h"
#include "records/smscommands.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace halvane {

namespace {

constexpr int kTwipsPerPixel = 15;
// Integer division, so a remainder is dropped: 5280 twips give 352 pixels, 5520 give 368, and the
// bar's 2895 x 855 become 193 x 57.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

// The window: 5280 x 5520 twips; the bar 2895 x 855.
constexpr int kWidth = 5280;
constexpr int kHeight = 5520;
constexpr int kBarWidth = 2895;
constexpr int kBarHeight = 855;

// The size is a floating-point number because the captions use 8.25 points, which the integer
// setter could not hold.
QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Takes red from the low byte, the reverse of Qt's own RGB order: 0xFF0000 gives red 0, green 0,
// blue 255, which is SmsWindow::kBlue.
QColor fromBgr(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    // A QLabel guesses the format of its text by default. The status labels are built from this
    // one and show text that comes from the module, so markup in it must appear as typed
    // characters.
    l->setTextFormat(Qt::PlainText);
    l->setFont(arial(8.25));
    return l;
}

// A label that shows a value of the module's status: bold and blue, its caption as its
// description (a screen reader hears the value).
QLabel *blueLabel(QWidget *parent, const char *name, const QString &captionText)
{
    auto *l = caption(parent, QStringLiteral("- -"));
    l->setObjectName(QLatin1String(name));
    // Replaces the regular font caption() has just set, so it has to come after that call.
    l->setFont(arial(8.25, true));
    l->setAccessibleDescription(captionText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    return l;
}

QPushButton *button(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(arial(8.25));
    return b;
}

QLineEdit *textBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFont(arial(8.25, true));
    return e;
}

} // namespace

// The order matters: form_ must exist before build(), which binds controls to its fields and its
// bar; the layout must exist before sizeHint() can measure it; and the controls must exist before
// the first sync copies values into them.
FrmSMS::FrmSMS(SmsCenter &center, int port, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    installAccessibleNames();
    setObjectName(QStringLiteral("frmSMS"));
    // Closing destroys the window and with it form_, its child. A pointer kept to either one is
    // stale after that, so code that waits for an answer has to hold a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is passed as the parent for ownership, and also because openSmsWindow gets from a
    // port's SmsWindow back to its widget through parent().
    form_ = new SmsWindow(center, port, this);
    setWindowTitle(form_->caption());
    build();
    // 5280 x 5520 twips, or as much larger as the controls need at the platform's font.
    setFixedSize(sizeHint().expandedTo(QSize(px(kWidth), px(kHeight))));

    connect(form_, &SmsWindow::sendChanged, this, &FrmSMS::syncSend);
    connect(form_, &SmsWindow::statusChanged, this, &FrmSMS::syncStatus);
    connect(form_, &SmsWindow::boxChanged, this, &FrmSMS::showRuns);
    connect(form_, &SmsWindow::fontChanged, this, &FrmSMS::applyFont);
    // The call records go with the main window: so does this window.
    connect(&center, &SmsCenter::closing, this, [this] { delete this; });
    // Escape closes the window, as its close box does; a message typed and not sent goes only
    // when the operator says so (asked once the key has been handled, one question at a time).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        later([this](SmsWindow &f) {
            // A second Escape can be delivered while the question is still on screen, since the
            // box handles events as it waits. The flag drops it, so that questions do not pile up.
            if (askingToClose_)
                return;
            // While the question waits, the center's closing signal may delete this window. After
            // the answer no member may be touched until self has been checked, and that includes
            // resetting askingToClose_.
            QPointer<FrmSMS> self(this);
            askingToClose_ = true;
            const bool discard = f.mayDiscardMessage();
            if (!self)
                return;
            askingToClose_ = false;
            if (discard)
                close();
        });
    });

    // The connections above report changes only, so the starting state is copied here once. The
    // two lists are left alone and get their text when form_ reports boxChanged.
    for (SmsWindow::Box b : {SmsWindow::MessageBox, SmsWindow::ReceivedBox, SmsWindow::LogBox})
        applyFont(b);
    syncSend();
    syncStatus();
}

FrmSMS::~FrmSMS() = default;

void FrmSMS::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    tabSMS_ = new QTabWidget(this);
    tabSMS_->setObjectName(QStringLiteral("tabSMS"));
    tabSMS_->setAccessibleName(QStringLiteral("SMS tabs"));
    column->addWidget(tabSMS_);
    // The tabs must be added in the order of SmsWindow::Tab, because the tab widget's index is
    // handed to tabSMS_Click as it is.
    tabSMS_->addTab(buildSendTab(), QStringLiteral("Send SMS"));
    tabSMS_->addTab(buildListTab(SmsWindow::ReceivedBox), QStringLiteral("Received SMS"));
    tabSMS_->addTab(buildListTab(SmsWindow::LogBox), QStringLiteral("Log"));
    tabSMS_->setCurrentIndex(0);
    // Connected after the tabs are in place, since adding the first tab already changes the
    // current index and would count as the operator leaving a tab. Qt reports only the new index,
    // so lastTab_ remembers the one being left: going to tab 2 and then to tab 1 makes the second
    // call tabSMS_Click(2).
    connect(tabSMS_, &QTabWidget::currentChanged, this, [this](int index) {
        const int left = lastTab_;
        lastTab_ = index;
        form_->tabSMS_Click(left);
    });

    // The window's own bar floats over the tabs, centred while the status is read.
    ucProg_ = new CoolProgressWidget(form_->progressBar(), this);
    ucProg_->setObjectName(QStringLiteral("ucProg"));
    ucProg_->resize(px(kBarWidth), px(kBarHeight));
    connect(&form_->progressBar(), &CoolProgressBar::changed, this, [this] {
        if (ucProg_->isVisible()) {
            centreBar();
            ucProg_->raise();
        }
    });
    centreBar();
}

QWidget *FrmSMS::buildSendTab()
{
    // Created without a parent; addTab() in build() takes ownership of the page.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabSend"));
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    // Counts the grid's rows. The last widget placed in a row advances it with row++, so a widget
    // added to a row has to go in before that one.
    int row = 0;

    // The module's status, with "Refresh" at the right.
    auto *statusCaption = caption(page, QStringLiteral("Module Status"));
    lblStatus_ = blueLabel(page, "lblStatus", QStringLiteral("Module Status"));
    auto *refresh = button(page, QStringLiteral("Refresh"), "cmbRefresh");
    connect(refresh, &QPushButton::clicked, this, [this] { form_->SMSRefresh(); });
    grid->addWidget(statusCaption, row, 0);
    grid->addWidget(lblStatus_, row, 1, 1, 2);
    grid->addWidget(refresh, row++, 3, Qt::AlignRight);
    grid->addWidget(caption(page, QStringLiteral("IMSI Number")), row, 0);
    lblIMSI_ = blueLabel(page, "lblIMSI", QStringLiteral("IMSI Number"));
    grid->addWidget(lblIMSI_, row++, 1, 1, 3);
    grid->addWidget(caption(page, QStringLiteral("IMEI Number")), row, 0);
    lblIMEI_ = blueLabel(page, "lblIMEI", QStringLiteral("IMEI Number"));
    grid->addWidget(lblIMEI_, row++, 1, 1, 3);
    grid->setRowMinimumHeight(row++, 6);

    // The format and the alignment.
    auto *formatCaption = caption(page, QStringLiteral("Format"));
    cmbFormat_ = new QComboBox(page);
    cmbFormat_->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat_->setFont(arial(8.25, true));
    cmbFormat_->addItems(smsFormatTexts());
    formatCaption->setBuddy(cmbFormat_);
    // activated comes from the operator's choice and not from setCurrentIndex, so syncSend can set
    // the format without calling setFormat again. The items must stay in the order of setFormat's
    // indexes.
    connect(cmbFormat_, &QComboBox::activated, this, [this](int index) { form_->setFormat(index); });
    chkRTL_ = new QCheckBox(QStringLiteral("Right to left"), page);
    chkRTL_->setObjectName(QStringLiteral("chkRTL"));
    chkRTL_->setFont(arial(8.25));
    // clicked, unlike toggled, is not sent by setChecked, so syncSend does not come back through
    // here.
    connect(chkRTL_, &QCheckBox::clicked, this, [this](bool on) { form_->setRightToLeft(on); });
    grid->addWidget(formatCaption, row, 0);
    grid->addWidget(cmbFormat_, row, 1);
    grid->addWidget(chkRTL_, row++, 2, 1, 2, Qt::AlignLeft);

    // The message, its "Font" and "Save " under its caption, and the counter below it.
    auto *messageCaption = caption(page, QStringLiteral("Message"));
    txtMSG_ = new QTextEdit(page);
    txtMSG_->setObjectName(QStringLiteral("txtMSG"));
    txtMSG_->setAcceptRichText(false);
    // Tab moves on to the next control (a message holds no tab character).
    txtMSG_->setTabChangesFocus(true);
    txtMSG_->setMinimumHeight(px(1455));
    messageCaption->setBuddy(txtMSG_);
    // textChanged also fires when the code replaces the text or changes a paragraph's alignment.
    // Without the guard, syncSend would call setMessage from within its own update.
    connect(txtMSG_, &QTextEdit::textChanged, this, [this] {
        if (!syncing_)
            form_->setMessage(txtMSG_->toPlainText());
    });
    auto *fontMsg = button(page, QStringLiteral("Font"), "cmdFontMSG");
    connect(fontMsg, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.chooseFont(SmsWindow::MessageBox); }); });
    auto *saveMsg = button(page, QStringLiteral("Save "), "cmbSaveMSG");
    connect(saveMsg, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.saveBox(SmsWindow::MessageBox); }); });
    auto *messageSide = new QVBoxLayout;
    messageSide->setSpacing(4);
    messageSide->addWidget(messageCaption);
    messageSide->addWidget(fontMsg);
    messageSide->addWidget(saveMsg);
    messageSide->addStretch(1);
    grid->addLayout(messageSide, row, 0);
    grid->addWidget(txtMSG_, row++, 1, 1, 3);
    lblCounts_ = caption(page, QString());
    lblCounts_->setObjectName(QStringLiteral("lblCounts"));
    lblCounts_->setFont(arial(9, true));
    lblCounts_->setAccessibleDescription(QStringLiteral("Character counter"));
    // Room for the longest count the counter gives.
    lblCounts_->setMinimumWidth(QFontMetrics(lblCounts_->font())
                                    .horizontalAdvance(QStringLiteral("CharCount:00000/160  Split into 000 PDUs")));
    grid->addWidget(lblCounts_, row++, 1, 1, 3);
    grid->setRowMinimumHeight(row++, 6);

    // The destination, the service centre and the numbers file: a box with its caption in the
    // first column. Whatever puts a text into a box (typing, pasting, an assistive tool) sets
    // the value the box stands for.
    const auto numberBox = [this, page, grid, &row](const QString &captionText, const char *name, QString &value,
                                                    int span) {
        auto *label = caption(page, captionText);
        QLineEdit *box = textBox(page, name);
        label->setBuddy(box);
        // value is kept by reference and written long after this function has returned, so it must
        // be a field of form_ and never a local variable. Typing here sends no change signal;
        // form_ simply finds the new value when it next reads the field.
        connect(box, &QLineEdit::textChanged, this, [this, &value](const QString &t) {
            if (!syncing_)
                value = t;
        });
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, span);
        return box;
    };
    // numberBox leaves row where it is, because the bulk numbers row still gets its buttons in
    // column 3. The caller therefore moves on to the next row itself.
    txtPhone_ = numberBox(QStringLiteral("Phone Number"), "txtPhone", form_->phone, 1);
    ++row;
    txtSMSC_ = numberBox(QStringLiteral("SMSC Number"), "txtSMSC", form_->smsc, 1);
    ++row;
    txtPath_ = numberBox(QStringLiteral("Bulk Numbers"), "txtPath", form_->bulkPath, 2);
    auto *open = button(page, QStringLiteral("..."), "cmdOpen");
    open->setFont(QFont(QStringLiteral("MS Sans Serif"), 10, QFont::Bold));
    open->setAccessibleName(QStringLiteral("Choose the bulk numbers file"));
    // At least 32 pixels, or the width of the dots plus 16 where the font makes them wider.
    open->setFixedWidth(std::max(32, QFontMetrics(open->font()).horizontalAdvance(QStringLiteral("...")) + 16));
    connect(open, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.cmdOpen_Click(); }); });
    chkUseBulk_ = new QCheckBox(page);
    chkUseBulk_->setObjectName(QStringLiteral("chkUseBulk"));
    chkUseBulk_->setAccessibleName(QStringLiteral("Use the bulk numbers file"));
    // setChecked in syncSend fires this too, but it then writes back the value useBulk already
    // has.
    connect(chkUseBulk_, &QCheckBox::toggled, this, [this](bool on) { form_->useBulk = on; });
    auto *pathSide = new QHBoxLayout;
    pathSide->setSpacing(4);
    pathSide->addWidget(open);
    pathSide->addWidget(chkUseBulk_);
    grid->addLayout(pathSide, row++, 3, Qt::AlignLeft);

    // An empty row that takes the spare height, which keeps the Send button at the bottom of the
    // page.
    grid->setRowStretch(row++, 1);
    cmdSEND_ = button(page, QStringLiteral("Send"), "cmdSEND");
    cmdSEND_->setFont(arial(9, true));
    cmdSEND_->setMinimumWidth(px(1215));
    connect(cmdSEND_, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.cmdSEND_Click(); }); });
    grid->addWidget(cmdSEND_, row, 2, 1, 2, Qt::AlignRight);
    return page;
}

// Builds either list page from one layout. Anything other than ReceivedBox gives the log page, so
// MessageBox must not be passed. The chosen text box is stored in txtRecv_ or txtLog_, where
// boxWidget finds it.
QWidget *FrmSMS::buildListTab(SmsWindow::Box box)
{
    const bool received = box == SmsWindow::ReceivedBox;
    auto *page = new QWidget;
    page->setObjectName(received ? QStringLiteral("tabReceived") : QStringLiteral("tabLog"));
    auto *column = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    auto *refresh = button(page, QStringLiteral("Refresh"), received ? "cmdSMSRefresh" : "cmdLogRef");
    auto *del = button(page, QStringLiteral("Delete"), received ? "cmdDelete" : "cmdLogDel");
    auto *font = button(page, QStringLiteral("Font"), received ? "cmdFonts" : "cmdLogFont");
    auto *save = button(page, QStringLiteral("Save to File"), received ? "cmbSave_Recv" : "cmdLogSave");
    buttons->addWidget(refresh);
    buttons->addWidget(del);
    buttons->addStretch(1);
    buttons->addWidget(font);
    buttons->addWidget(save);
    column->addLayout(buttons);
    auto *list = new QTextEdit(page);
    list->setObjectName(received ? QStringLiteral("txtRecv") : QStringLiteral("txtLog"));
    list->setReadOnly(true);
    list->setAcceptRichText(false);
    list->setAccessibleName(received ? QStringLiteral("Received SMS") : QStringLiteral("SMS log"));
    column->addWidget(list, 1);
    (received ? txtRecv_ : txtLog_) = list;

    connect(refresh, &QPushButton::clicked, this, [this, received] {
        if (received)
            form_->LoadSMS();
        else
            form_->LoadLOG();
    });
    connect(del, &QPushButton::clicked, this, [this, received] {
        later([received](SmsWindow &f) { received ? f.cmdDelete_Click() : f.cmdLogDel_Click(); });
    });
    connect(font, &QPushButton::clicked, this, [this, box] { later([box](SmsWindow &f) { f.chooseFont(box); }); });
    connect(save, &QPushButton::clicked, this, [this, box] { later([box](SmsWindow &f) { f.saveBox(box); }); });
    return page;
}

// Queues fn for the event loop and returns at once, so a dialog opened by fn does not run inside
// the signal handler of the button that asked for it. fn is dropped when the window is gone by
// then. If fn itself waits for an answer, it must check again afterwards that the window still
// exists.
void FrmSMS::later(std::function<void(SmsWindow &)> fn)
{
    QPointer<FrmSMS> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, fn = std::move(fn)] {
            if (self)
                fn(*self->form_);
        },
        Qt::QueuedConnection);
}

// Copies the send tab's state from form_ into the controls. The service centre number is left to
// syncStatus, as the status reply fills it.
void FrmSMS::syncSend()
{
    syncing_ = true;
    if (cmbFormat_->currentIndex() != form_->format())
        cmbFormat_->setCurrentIndex(form_->format());
    // This also runs in answer to the operator's own typing. Setting the same text again would
    // throw the cursor back to the start and clear the undo history, so the box is touched only
    // when the texts differ.
    if (txtMSG_->toPlainText() != form_->message())
        txtMSG_->setPlainText(form_->message());
    // "Right to left" aligns the whole message.
    const Qt::Alignment align = form_->rightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    // Alignment belongs to the paragraph in a QTextDocument, so the blocks are visited one by one.
    // Those already aligned are skipped, which avoids needless edits of the document while the
    // operator types.
    for (QTextBlock b = txtMSG_->document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().alignment() != align) {
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.setAlignment(align);
            c.setBlockFormat(f);
        }
    }
    chkRTL_->setChecked(form_->rightToLeft());
    lblCounts_->setText(form_->counter());
    if (txtPhone_->text() != form_->phone)
        txtPhone_->setText(form_->phone);
    if (txtPath_->text() != form_->bulkPath)
        txtPath_->setText(form_->bulkPath);
    chkUseBulk_->setChecked(form_->useBulk);
    syncing_ = false;
}

void FrmSMS::syncStatus()
{
    lblStatus_->setText(form_->statusText());
    lblIMSI_->setText(form_->imsi());
    lblIMEI_->setText(form_->imei());
    if (txtSMSC_->text() != form_->smsc) {
        // Puts back the earlier value instead of false, so that a call made while another sync is
        // running does not lift that one's guard.
        const bool was = std::exchange(syncing_, true);
        txtSMSC_->setText(form_->smsc);
        syncing_ = was;
    }
}

QTextEdit *FrmSMS::boxWidget(SmsWindow::Box box) const
{
    switch (box) {
    case SmsWindow::MessageBox:
        return txtMSG_;
    case SmsWindow::ReceivedBox:
        return txtRecv_;
    case SmsWindow::LogBox:
        return txtLog_;
    }
    // Reached only with a value outside the enum; showRuns and applyFont test for null before
    // using the result.
    return nullptr;
}

// Rebuilds a list box from form_'s runs, one colour per run. The message box is left out because
// the operator edits it and syncSend keeps its text. Nothing is inserted between runs, so line
// ends have to be part of their text.
void FrmSMS::showRuns(SmsWindow::Box box)
{
    QTextEdit *edit = boxWidget(box);
    if (!edit || box == SmsWindow::MessageBox)
        return;
    edit->clear();
    QTextCursor cursor(edit->document());
    for (const SmsTextRun &run : form_->runs(box)) {
        QTextCharFormat f;
        f.setForeground(fromBgr(run.colour));
        // Plain text, one paragraph per line whatever the line end; a control character the
        // message holds is shown as a mark (the stored message keeps it).
        QString shown = text::markControlCharacters(run.text);
        // The pair has to be replaced before the single character: "a\r\nb" becomes "a\nb", while
        // turning "\r" into "\n" first would give "a\n\nb" and an empty line.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        cursor.insertText(shown, f);
    }
    edit->moveCursor(QTextCursor::Start);
}

// Applies form_'s font choice to the widget and to its document's default font. showRuns gives its
// text a colour but no font, so the runs follow the default. A size of zero or less keeps the size
// Qt gives a new font.
void FrmSMS::applyFont(SmsWindow::Box box)
{
    QTextEdit *edit = boxWidget(box);
    if (!edit)
        return;
    const Prompt::FontChoice c = form_->font(box);
    QFont f(c.name);
    if (c.size > 0)
        f.setPointSizeF(c.size);
    f.setBold(c.bold);
    f.setItalic(c.italic);
    f.setUnderline(c.underline);
    f.setStrikeOut(c.strikeOut);
    edit->setFont(f);
    edit->document()->setDefaultFont(f);
}

void FrmSMS::centreBar()
{
    // For a window of 352 x 368 and a bar of 193 x 57 this gives the position (79, 155).
    ucProg_->move((width() - ucProg_->width()) / 2, (height() - ucProg_->height()) / 2);
}

void FrmSMS::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before build() has created the bar.
    if (ucProg_)
        centreBar();
}

// Returns the port's window, brought to the front and restored if minimised; one that is already
// open is neither moved nor refreshed, and icon and opener are then not used. A new window has no
// parent and deletes itself on closing, so the caller must not delete it or rely on the pointer
// for long.
FrmSMS *openSmsWindow(SmsCenter &center, int port, const QIcon &icon, QWidget *opener)
{
    if (SmsWindow *open = center.window(port)) {
        if (auto *w = qobject_cast<FrmSMS *>(open->parent())) {
            w->showNormal();
            w->raise();
            w->activateWindow();
            return w;
        }
    }
    auto *w = new FrmSMS(center, port);
    if (!icon.isNull())
        w->setWindowIcon(icon);
    w->move(centredOver(w->size(), opener));
    w->show();
    // Comes after show(), so that the bar runs on a window the operator can see.
    w->form().SMSRefresh();
    return w;
}

// Returns the top left corner of the frame, not of the contents, which is what move() expects for
// a top-level window.
QPoint centredOver(const QSize &size, const QWidget *opener)
{
    // Over the window that opened it, else over the screen; its frame inside the screen's
    // available area, the title bar on it. Until the window system has framed the new window,
    // its frame is taken to be the opener's.
    const QScreen *screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    // Without a screen the area is the window's own size at the origin, so the calculation still
    // has a rectangle to work with.
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    const QMargins frame = opener ? windowFrameMargins(opener->window()) : QMargins();
    std::optional<QPoint> centre;
    // A hidden opener gives no centre, though its screen and frame margins are still used. opener
    // may be a control inside a window, hence the step to window() for the frame.
    if (opener && opener->isVisible())
        centre = opener->window()->frameGeometry().center();
    // The size is widened by the margins first, so that the whole frame is placed. With margins of
    // 8 at the left, right and bottom and 31 at the top, 352 x 368 becomes 368 x 407.
    return placeWindow(size.grownBy(frame), frame, area, 0, centre).frame.topLeft();
}

} // namespace halvane
