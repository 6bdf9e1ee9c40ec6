#include "records/ui/frmsms.h"

#include "link/ui/coolprogresswidget.h"
#include "records/smscenter.h"
#include "records/smscommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace halvane {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

// The window: 5280 x 5520 twips; the bar 2895 x 855.
constexpr int kWidth = 5280;
constexpr int kHeight = 5520;
constexpr int kBarWidth = 2895;
constexpr int kBarHeight = 855;
// Where the tab pages start below the window's top (the tab strip).
constexpr int kTabStrip = 360;

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QColor fromBgr(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Places a control at its place in twips (left, top of the window, width, height).
template <typename W>
W *place(W *w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), std::max(2, px(top - kTabStrip)), px(width), std::max(px(height), 18));
    return w;
}

QLabel *caption(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(arial(8.25));
    return place(l, left, top, width, height);
}

QLabel *blueLabel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *l = caption(parent, QStringLiteral("- -"), left, top, width, height);
    l->setObjectName(QLatin1String(name));
    l->setFont(arial(8.25, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    return l;
}

QPushButton *button(QWidget *parent, const QString &text, const char *name, int left, int top, int width, int height)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(arial(8.25));
    return place(b, left, top, width, height);
}

QLineEdit *textBox(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFont(arial(8.25, true));
    return place(e, left, top, width, height);
}

} // namespace

FrmSMS::FrmSMS(SmsCenter &center, int port, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSMS"));
    setAttribute(Qt::WA_DeleteOnClose);
    form_ = new SmsWindow(center, port, this);
    setWindowTitle(form_->caption());
    setFixedSize(px(kWidth), px(kHeight));
    build();

    connect(form_, &SmsWindow::sendChanged, this, &FrmSMS::syncSend);
    connect(form_, &SmsWindow::statusChanged, this, &FrmSMS::syncStatus);
    connect(form_, &SmsWindow::boxChanged, this, &FrmSMS::showRuns);
    connect(form_, &SmsWindow::fontChanged, this, &FrmSMS::applyFont);
    // The call records go with the main window: so does this window.
    connect(&center, &SmsCenter::closing, this, [this] { delete this; });

    for (SmsWindow::Box b : {SmsWindow::MessageBox, SmsWindow::ReceivedBox, SmsWindow::LogBox})
        applyFont(b);
    syncSend();
    syncStatus();
}

FrmSMS::~FrmSMS() = default;

void FrmSMS::build()
{
    tabSMS_ = new QTabWidget(this);
    tabSMS_->setObjectName(QStringLiteral("tabSMS"));
    tabSMS_->setAccessibleName(QStringLiteral("SMS tabs"));
    tabSMS_->setGeometry(0, 0, px(kWidth), px(kHeight));
    tabSMS_->addTab(buildSendTab(), QStringLiteral("Send SMS"));
    tabSMS_->addTab(buildListTab(SmsWindow::ReceivedBox), QStringLiteral("Received SMS"));
    tabSMS_->addTab(buildListTab(SmsWindow::LogBox), QStringLiteral("Log"));
    tabSMS_->setCurrentIndex(0);
    connect(tabSMS_, &QTabWidget::currentChanged, this, [this](int index) {
        const int left = lastTab_;
        lastTab_ = index;
        form_->tabSMS_Click(left);
    });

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
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabSend"));

    caption(page, QStringLiteral("Module Status"), 180, 585, 1575, 255);
    lblStatus_ = blueLabel(page, "lblStatus", 1740, 600, 1935, 255);
    caption(page, QStringLiteral("IMSI Number"), 180, 840, 1575, 255);
    lblIMSI_ = blueLabel(page, "lblIMSI", 1740, 840, 1935, 255);
    caption(page, QStringLiteral("IMEI Number"), 180, 1080, 1575, 255);
    lblIMEI_ = blueLabel(page, "lblIMEI", 1740, 1080, 1815, 255);
    auto *refresh = button(page, QStringLiteral("Refresh"), "cmbRefresh", 4380, 480, 855, 255);
    connect(refresh, &QPushButton::clicked, this, [this] { form_->SMSRefresh(); });

    auto *formatCaption = caption(page, QStringLiteral("Format"), 180, 1440, 1075, 255);
    cmbFormat_ = new QComboBox(page);
    cmbFormat_->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat_->setFont(arial(8.25, true));
    cmbFormat_->addItems(smsFormatTexts());
    place(cmbFormat_, 1260, 1440, 2100, 330); // wide enough for "Unicode (UCS2)"
    formatCaption->setBuddy(cmbFormat_);
    connect(cmbFormat_, &QComboBox::activated, this, [this](int index) { form_->setFormat(index); });

    chkRTL_ = place(new QCheckBox(QStringLiteral("Right to left"), page), 3540, 1560, 1695, 255);
    chkRTL_->setObjectName(QStringLiteral("chkRTL"));
    chkRTL_->setFont(arial(8.25));
    connect(chkRTL_, &QCheckBox::clicked, this, [this](bool on) { form_->setRightToLeft(on); });

    auto *messageCaption = caption(page, QStringLiteral("Message"), 180, 2040, 1000, 255);
    txtMSG_ = place(new QTextEdit(page), 1260, 1800, 3855, 1455);
    txtMSG_->setObjectName(QStringLiteral("txtMSG"));
    txtMSG_->setAcceptRichText(false);
    messageCaption->setBuddy(txtMSG_);
    connect(txtMSG_, &QTextEdit::textChanged, this, [this] {
        if (!syncing_)
            form_->setMessage(txtMSG_->toPlainText());
    });
    auto *fontMsg = button(page, QStringLiteral("Font"), "cmdFontMSG", 660, 2400, 615, 255);
    connect(fontMsg, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.chooseFont(SmsWindow::MessageBox); }); });
    auto *saveMsg = button(page, QStringLiteral("Save "), "cmbSaveMSG", 660, 2640, 615, 255);
    connect(saveMsg, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.saveBox(SmsWindow::MessageBox); }); });

    lblCounts_ = caption(page, QString(), 1500, 3240, 3495, 255);
    lblCounts_->setObjectName(QStringLiteral("lblCounts"));
    lblCounts_->setFont(arial(9, true));

    auto *phoneCaption = caption(page, QStringLiteral("Phone Number"), 180, 3720, 1300, 255);
    txtPhone_ = textBox(page, "txtPhone", 1500, 3720, 1695, 315);
    phoneCaption->setBuddy(txtPhone_);
    connect(txtPhone_, &QLineEdit::textEdited, this, [this](const QString &t) { form_->phone = t; });

    auto *smscCaption = caption(page, QStringLiteral("SMSC Number"), 180, 4080, 1300, 255);
    txtSMSC_ = textBox(page, "txtSMSC", 1500, 4080, 1695, 315);
    smscCaption->setBuddy(txtSMSC_);
    connect(txtSMSC_, &QLineEdit::textEdited, this, [this](const QString &t) { form_->smsc = t; });

    auto *pathCaption = caption(page, QStringLiteral("Bulk Numbers"), 180, 4440, 1300, 255);
    txtPath_ = textBox(page, "txtPath", 1500, 4440, 2775, 315);
    pathCaption->setBuddy(txtPath_);
    connect(txtPath_, &QLineEdit::textEdited, this, [this](const QString &t) { form_->bulkPath = t; });
    auto *open = button(page, QStringLiteral("..."), "cmdOpen", 4305, 4470, 375, 255);
    open->setFont(QFont(QStringLiteral("MS Sans Serif"), 10, QFont::Bold));
    open->setAccessibleName(QStringLiteral("Choose the bulk numbers file"));
    connect(open, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.cmdOpen_Click(); }); });
    chkUseBulk_ = place(new QCheckBox(page), 4740, 4500, 255, 255);
    chkUseBulk_->setObjectName(QStringLiteral("chkUseBulk"));
    chkUseBulk_->setAccessibleName(QStringLiteral("Use the bulk numbers file"));
    connect(chkUseBulk_, &QCheckBox::toggled, this, [this](bool on) { form_->useBulk = on; });

    cmdSEND_ = button(page, QStringLiteral("Send"), "cmdSEND", 3795, 5040, 1215, 375);
    cmdSEND_->setFont(arial(9, true));
    connect(cmdSEND_, &QPushButton::clicked, this, [this] { later([](SmsWindow &f) { f.cmdSEND_Click(); }); });
    return page;
}

QWidget *FrmSMS::buildListTab(SmsWindow::Box box)
{
    const bool received = box == SmsWindow::ReceivedBox;
    auto *page = new QWidget;
    page->setObjectName(received ? QStringLiteral("tabReceived") : QStringLiteral("tabLog"));
    auto *refresh = button(page, QStringLiteral("Refresh"), received ? "cmdSMSRefresh" : "cmdLogRef", 150, 510, 855, 255);
    auto *del = button(page, QStringLiteral("Delete"), received ? "cmdDelete" : "cmdLogDel", 1125, 510, 855, 255);
    auto *font = button(page, QStringLiteral("Font"), received ? "cmdFonts" : "cmdLogFont", 2715, 510, 975, 255);
    auto *save = button(page, QStringLiteral("Save to File"), received ? "cmbSave_Recv" : "cmdLogSave", 3780, 510, 1095, 255);
    auto *list = place(new QTextEdit(page), 105, 765, 5055, 4695);
    list->setObjectName(received ? QStringLiteral("txtRecv") : QStringLiteral("txtLog"));
    list->setReadOnly(true);
    list->setAcceptRichText(false);
    list->setAccessibleName(received ? QStringLiteral("Received SMS") : QStringLiteral("SMS log"));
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

void FrmSMS::syncSend()
{
    syncing_ = true;
    if (cmbFormat_->currentIndex() != form_->format())
        cmbFormat_->setCurrentIndex(form_->format());
    if (txtMSG_->toPlainText() != form_->message())
        txtMSG_->setPlainText(form_->message());
    // "Right to left" aligns the whole message.
    const Qt::Alignment align = form_->rightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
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
    if (txtSMSC_->text() != form_->smsc)
        txtSMSC_->setText(form_->smsc);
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
    return nullptr;
}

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
        // Plain text, one paragraph per line whatever the line end.
        QString text = run.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        cursor.insertText(text, f);
    }
    edit->moveCursor(QTextCursor::Start);
}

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
    ucProg_->move((width() - ucProg_->width()) / 2, (height() - ucProg_->height()) / 2);
}

void FrmSMS::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (ucProg_)
        centreBar();
}

FrmSMS *openSmsWindow(SmsCenter &center, int port, const QIcon &icon)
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
    w->show();
    w->form().SMSRefresh();
    return w;
}

} // namespace halvane
