/*
 * Shows the link's traffic log with its switches, a command line, a forwarding socket and a
 * filter. The page starts as a bare frame: bind() supplies the objects it works on, and the
 * controls are created once, when the page is both bound and made visible. From then on the
 * controls write straight into the fields of the log, the console and the socket, while the
 * signals of those objects update the view. Each control takes its starting value before it is
 * connected, so building the page writes nothing back.
 */
#include "mainwindow/ui/pages_debug.h"

#include "controls/ui/autocombo.h"
#include "controls/ui/shownvalue.h"
#include "link/consolecore.h"
#include "link/debuglog.h"
#include "mainwindow/debugconsole.h"
#include "mainwindow/forwardsocket.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace halvane {

namespace {

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Red is in the lowest byte, then green, then blue, the reverse of the usual RRGGBB notation:
// 0x00FFFF gives red 255, green 255, blue 0, which is yellow. The highest byte is ignored.
QColor colourOf(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QCheckBox *checkBox(const QString &caption, const char *name, bool ticked, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(ticked);
    return c;
}

// Zero means no limit of the page's own; the command line uses it, while ports and the line
// maximum pass a real length.
QLineEdit *lineBox(const char *name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

// ---- the state lamp ---------------------------------------------------------------------------------

StateLed::StateLed(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shpDBG_LED"));
    setFixedSize(16, 16);
    setAccessibleName(QStringLiteral("Forwarding state"));
    // Matches what showForward() sets for an empty state text, so the lamp reads the same before
    // the first update.
    setAccessibleDescription(QStringLiteral("Off"));
}

void StateLed::setLit(bool lit)
{
    // showForward() calls this on every change of the socket, so an unchanged state returns
    // without a repaint.
    if (lit_ == lit)
        return;
    lit_ = lit;
    update();
}

void StateLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Unlit, the lamp is filled with the window's background colour and, having no outline, blends
    // into the page.
    const QColor fill = lit_ ? colourOf(ForwardSocket::kLedColour) : palette().color(QPalette::Window);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Two pixels are taken off each side, leaving a 12 pixel circle in the 16 pixel widget with
    // room for its smoothed edge.
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
}

// ---- the page ---------------------------------------------------------------------------------------

DebugPage::DebugPage(QWidget *parent)
    : MainPageBase(5, tr("Debug"), parent)
{
}

// May run before or after the controls exist. Before, the two boxes are still null, and the tab
// builders take the texts from the histories later; after, the texts are put into the boxes here.
void DebugPage::loadHistories()
{
    filter_.init(QStringLiteral("DBGFilter"));
    client_.init(QStringLiteral("DBGClient"));
    if (txtDBGFilter_)
        txtDBGFilter_->setText(filter_.text());
    if (txtDBGNetC_)
        txtDBGNetC_->setText(client_.text());
}

// Gives the page the objects it works on. The first call counts and later ones return at once,
// because the controls are connected to the first set of objects and would not follow a change.
void DebugPage::bind(ConsoleCore &core, DebugConsole &console, ForwardSocket &forward)
{
    if (console_)
        return;
    log_ = &core.debug;
    console_ = &console;
    forward_ = &forward;
    // A page already on screen went through setVisible() while nothing was bound, and so built
    // nothing. No further call need come, so it is built now.
    if (isVisible())
        ensureBuilt();
}

void DebugPage::setVisible(bool visible)
{
    // Built before the base class shows the page, so the first layout already includes the
    // controls. Hiding builds nothing, which means that a page never opened costs only its frame.
    if (visible)
        ensureBuilt();
    MainPageBase::setVisible(visible);
}

void DebugPage::ensureBuilt()
{
    // All three objects are needed, since the tab builders read the console, the socket and the
    // log without testing them.
    if (built_ || !log_ || !console_ || !forward_)
        return;
    // Set before the work starts, so that a nested call while the controls are being created
    // returns instead of building a second set.
    built_ = true;
    DebugLog &dbg = *log_;
    DebugConsole &console = *console_;
    ForwardSocket &forward = *forward_;

    // The log.
    txtBuf_ = new QTextEdit(this);
    txtBuf_->setObjectName(QStringLiteral("txtBuf"));
    txtBuf_->setAccessibleName(QStringLiteral("Traffic log"));
    txtBuf_->setReadOnly(true);
    // With undo on, the document would keep a history entry for appended text, and a long log
    // would hold its content a second time.
    txtBuf_->setUndoRedoEnabled(false);
    txtBuf_->setAcceptRichText(false);
    txtBuf_->setLineWrapMode(QTextEdit::NoWrap);
    txtBuf_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    {
        // Dark, so that the green, light red and yellow lines stand out.
        QPalette pal = txtBuf_->palette();
        pal.setColor(QPalette::Base, Qt::black);
        pal.setColor(QPalette::Text, colourOf(DebugLog::kReceivedColour));
        txtBuf_->setPalette(pal);
    }
    body()->addWidget(txtBuf_, 1);

    // Counters and switches.
    auto *counters = new QHBoxLayout;
    QLabel *countCaption = plainLabel(QStringLiteral("Lines Count :"), this);
    // The count is read once here because lineCountChanged reports only later changes.
    lblDBGLineCount_ = plainLabel(QString::number(dbg.lineCount()), this);
    lblDBGLineCount_->setObjectName(QStringLiteral("lblDBGLineCount"));
    lblDBGLineCount_->setMinimumWidth(50);
    countCaption->setBuddy(lblDBGLineCount_);
    QLabel *maxCaption = plainLabel(QStringLiteral("Max lines"), this);
    // Four characters limit the maximum to 9999. The text is handed to the log as typed; no number
    // is checked here.
    txtDBGMaxLines_ = lineBox("txtDBGMaxLines", 4, this);
    txtDBGMaxLines_->setText(dbg.maxLinesText);
    txtDBGMaxLines_->setMaximumWidth(60);
    maxCaption->setBuddy(txtDBGMaxLines_);
    counters->addWidget(countCaption);
    counters->addWidget(lblDBGLineCount_);
    counters->addSpacing(12);
    counters->addWidget(maxCaption);
    counters->addWidget(txtDBGMaxLines_);
    counters->addStretch(1);
    cmdDBGFont_ = button(QStringLiteral("Font"), "cmdDBGFont", this);
    cmdDBGSaveFile_ = button(QStringLiteral("Save To File"), "cmdDBGSaveFile", this);
    cmdClearBuffer_ = button(QStringLiteral("Clear Buffer"), "cmdClearBuffer", this);
    cmdWriteFromFile_ = button(QStringLiteral("Macro CMD"), "cmdWriteFromFile1", this);
    for (QPushButton *b : {cmdDBGFont_, cmdDBGSaveFile_, cmdClearBuffer_, cmdWriteFromFile_})
        counters->addWidget(b);
    body()->addLayout(counters);

    auto *switches = new QHBoxLayout;
    chkDBGEnableDbg_ = checkBox(QStringLiteral("Enable Debug"), "chkDBGEnableDbg", dbg.enableDebug, this);
    chkDBGAnalyze_ = checkBox(QStringLiteral("Enable Analyze"), "chkDBGAnalyze", dbg.analyze, this);
    chkDBGEnableFilter_ = checkBox(QStringLiteral("Enable Filter"), "chkDBGEnableFilter", dbg.enableFilter, this);
    chkDBGAddTime_ = checkBox(QStringLiteral("Add line time"), "chkDBGAddTime", dbg.addTime, this);
    chkDBGShowSend_ = checkBox(QStringLiteral("Show send CMD"), "chkDBGShowSend", dbg.showSend, this);
    for (QCheckBox *c : {chkDBGEnableDbg_, chkDBGAnalyze_, chkDBGEnableFilter_, chkDBGAddTime_, chkDBGShowSend_})
        switches->addWidget(c);
    switches->addStretch(1);
    body()->addLayout(switches);

    tabDBG_ = new QTabWidget(this);
    tabDBG_->setObjectName(QStringLiteral("tabDBG"));
    tabDBG_->setAccessibleName(QStringLiteral("Debug tools"));
    // The tab widget must exist first, since each builder uses it as parent. The builders in turn
    // must run before the connections below, which need optDBGFilter_[1].
    tabDBG_->addTab(buildSendTab(), QStringLiteral("Send CMD"));
    tabDBG_->addTab(buildNetworkTab(), QStringLiteral("Network"));
    tabDBG_->addTab(buildFilterTab(), QStringLiteral("Filter"));
    body()->addWidget(tabDBG_);

    // The switches write the log's own.
    DebugLog *log = &dbg;
    // These handlers come after the boxes have been ticked from the log, so only a later change
    // writes to it.
    connect(chkDBGEnableDbg_, &QCheckBox::toggled, this, [log](bool on) { log->enableDebug = on; });
    connect(chkDBGAnalyze_, &QCheckBox::toggled, this, [log](bool on) { log->analyze = on; });
    connect(chkDBGEnableFilter_, &QCheckBox::toggled, this, [log](bool on) { log->enableFilter = on; });
    connect(chkDBGAddTime_, &QCheckBox::toggled, this, [log](bool on) { log->addTime = on; });
    connect(chkDBGShowSend_, &QCheckBox::toggled, this, [log](bool on) { log->showSend = on; });
    connect(txtDBGMaxLines_, &QLineEdit::textChanged, this, [log](const QString &t) { log->maxLinesText = t; });
    // One connection is enough for both options: they exclude each other, so choosing Normal
    // switches Invert off and sends false.
    connect(optDBGFilter_[1], &QRadioButton::toggled, this, [log](bool on) { log->invertFilter = on; });

    // The log follows the link's.
    for (const DebugLog::Segment &s : dbg.segments())
        appendSegment(DebugLog::displayed(s.text), s.colour, s.font.name, s.font.size, s.font.bold);
    connect(&dbg, &DebugLog::appended, this, [this](const DebugLog::Segment &s) {
        appendSegment(DebugLog::displayed(s.text), s.colour, s.font.name, s.font.size, s.font.bold);
    });
    connect(&dbg, &DebugLog::cleared, this, [this] { txtBuf_->clear(); });
    connect(&dbg, &DebugLog::lineCountChanged, this,
            [this](int n) { lblDBGLineCount_->setText(QString::number(n)); });

    // Buttons. Those that may open a box or a dialog act once their click has returned.
    QPointer<DebugConsole> c = &console;
    connect(cmdDBGFont_, &QPushButton::clicked, this, [c] { if (c) c->cmdDBGFont_Click(); }, Qt::QueuedConnection);
    connect(cmdDBGSaveFile_, &QPushButton::clicked, this, [c] { if (c) c->cmdDBGSaveFile_Click(); },
            Qt::QueuedConnection);
    // Clearing opens no dialog and runs within the click.
    connect(cmdClearBuffer_, &QPushButton::clicked, this, [c] { if (c) c->cmdClearBuffer_Click(); });
    // The page does not run the macro itself. It passes the request on as its own signal, for
    // whoever listens.
    connect(cmdWriteFromFile_, &QPushButton::clicked, this, &DebugPage::macroRequested, Qt::QueuedConnection);
    connect(&console, &DebugConsole::found, this, &DebugPage::selectFound);
    // Emptying the box also sends textChanged, which sets the console's sendText to an empty
    // string, so the two stay in step.
    connect(&console, &DebugConsole::sendTextCleared, this, [this] { txtDBGSend_->clear(); });

    // The forwarding socket.
    connect(&forward, &ForwardSocket::changed, this, &DebugPage::showForward);
    // changed reports later events only, so captions, lamp and state text are filled in once by
    // hand.
    showForward();
}

// Builds the command line and its four buttons. The buttons pass no text: the console works from
// sendText, which the box keeps up to date with each edit.
QWidget *DebugPage::buildSendTab()
{
    auto *tab = new QWidget(tabDBG_);
    auto *grid = new QGridLayout(tab);
    QLabel *caption = plainLabel(QStringLiteral("Command"), tab);
    txtDBGSend_ = lineBox("txtDBGSend", 0, tab);
    {
        QFont f = txtDBGSend_->font();
        f.setBold(true);
        txtDBGSend_->setFont(f);
    }
    // Set before textChanged is connected, so the console's text is not written back to itself.
    txtDBGSend_->setText(console_->sendText);
    caption->setBuddy(txtDBGSend_);
    cmdSEND_ = button(QStringLiteral("SEND"), "cmdSEND", tab);
    cmdDBGAnalyze_ = button(QStringLiteral("Analyze"), "cmdDBGAnalyze", tab);
    cmdDBGBinary_ = button(QStringLiteral("Binary"), "cmdDBGBinary", tab);
    cmdDBGSearch_ = button(QStringLiteral("Search"), "cmdDBGSearch", tab);
    chkDBGErase_ = checkBox(QStringLiteral("Erase send command"), "chkDBGErase", console_->eraseSendCommand, tab);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(txtDBGSend_, 0, 1, 1, 4);
    grid->addWidget(cmdSEND_, 1, 1);
    grid->addWidget(cmdDBGAnalyze_, 1, 2);
    grid->addWidget(cmdDBGBinary_, 1, 3);
    grid->addWidget(cmdDBGSearch_, 1, 4);
    grid->addWidget(chkDBGErase_, 2, 1, 1, 2);
    grid->setColumnStretch(5, 1);

    connect(txtDBGSend_, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (console_)
            console_->sendText = t;
    });
    connect(chkDBGErase_, &QCheckBox::toggled, this, [this](bool on) {
        if (console_)
            console_->eraseSendCommand = on;
    });
    // Enter in the command line sends it.
    connect(txtDBGSend_, &QLineEdit::returnPressed, cmdSEND_, &QPushButton::click);
    connect(cmdSEND_, &QPushButton::clicked, this, [this] { if (console_) console_->cmdSEND_Click(); });
    // Analyze and Binary are queued and act once the click has returned; SEND and Search run
    // within it.
    connect(cmdDBGAnalyze_, &QPushButton::clicked, this, [this] { if (console_) console_->cmdDBGAnalyze_Click(); },
            Qt::QueuedConnection);
    connect(cmdDBGBinary_, &QPushButton::clicked, this, [this] { if (console_) console_->cmdDBGBinary_Click(); },
            Qt::QueuedConnection);
    connect(cmdDBGSearch_, &QPushButton::clicked, this, [this] { if (console_) console_->cmdDBGSearch_Click(); });
    return tab;
}

// Builds the server and client boxes and the state column beside them. In txtDBGPort_, index 0 is
// the port to listen on and index 1 the port to connect to.
QWidget *DebugPage::buildNetworkTab()
{
    auto *tab = new QWidget(tabDBG_);
    auto *row = new QHBoxLayout(tab);

    auto *server = new QGroupBox(QStringLiteral("Server"), tab);
    server->setObjectName(QStringLiteral("framDBGServer"));
    auto *sg = new QGridLayout(server);
    QLabel *addressCaption = plainLabel(QStringLiteral("Listen Address"), server);
    txtDBGListenAddress_ = lineBox("txtDBGListenAddress", 64, server);
    txtDBGListenAddress_->setText(forward_->listenAddress);
    txtDBGListenAddress_->setToolTip(
        QStringLiteral("The address the server listens on; 127.0.0.1 lets only tools on this machine connect."));
    addressCaption->setBuddy(txtDBGListenAddress_);
    QLabel *portCaption = plainLabel(QStringLiteral("Listen Port"), server);
    txtDBGPort_[0] = lineBox("txtDBGPort0", 6, server);
    txtDBGPort_[0]->setText(forward_->listenPort);
    portCaption->setBuddy(txtDBGPort_[0]);
    cmdDBGListenStart_ = button(QStringLiteral("Start"), "cmdDBGListenStart", server);
    sg->addWidget(addressCaption, 0, 0);
    sg->addWidget(txtDBGListenAddress_, 0, 1);
    sg->addWidget(portCaption, 1, 0);
    sg->addWidget(txtDBGPort_[0], 1, 1);
    sg->addWidget(cmdDBGListenStart_, 2, 1);
    row->addWidget(server);

    auto *client = new QGroupBox(QStringLiteral("Client"), tab);
    client->setObjectName(QStringLiteral("framDBGClient"));
    auto *cg = new QGridLayout(client);
    QLabel *hostCaption = plainLabel(QStringLiteral("Host / IP"), client);
    txtDBGNetC_ = new AutoCombo(client, &client_);
    txtDBGNetC_->setObjectName(QStringLiteral("txtDBGNetC"));
    txtDBGNetC_->setAccessibleLabel(hostCaption->text());
    // Taken from the history object, so the box is right whether loadHistories() has already run
    // or not. If it runs later, it sets the text itself.
    txtDBGNetC_->setText(client_.text());
    // The caption points to the inner text box, the part of the combo that takes typing.
    hostCaption->setBuddy(txtDBGNetC_->textBox());
    QLabel *clientPortCaption = plainLabel(QStringLiteral("Port"), client);
    txtDBGPort_[1] = lineBox("txtDBGPort1", 6, client);
    txtDBGPort_[1]->setText(forward_->clientPort);
    clientPortCaption->setBuddy(txtDBGPort_[1]);
    cmdDBGConnect_ = button(QStringLiteral("Connect"), "cmdDBGConnect", client);
    cg->addWidget(hostCaption, 0, 0);
    cg->addWidget(txtDBGNetC_, 0, 1);
    cg->addWidget(clientPortCaption, 1, 0);
    cg->addWidget(txtDBGPort_[1], 1, 1);
    cg->addWidget(cmdDBGConnect_, 2, 1);
    row->addWidget(client);

    auto *state = new QVBoxLayout;
    shpDBG_LED_ = new StateLed(tab);
    // Hidden until showForward(), called at the end of ensureBuilt(), asks the socket whether the
    // lamp should be seen.
    shpDBG_LED_->setVisible(false);
    lblDBGNetState_ = plainLabel(QString(), tab);
    lblDBGNetState_->setObjectName(QStringLiteral("lblDBGNetState"));
    lblDBGNetState_->setWordWrap(true);
    state->addWidget(shpDBG_LED_);
    state->addWidget(lblDBGNetState_);
    state->addStretch(1);
    row->addLayout(state, 1);

    // Address and ports are copied into the socket as they are typed, so a click on Start or
    // Connect finds the current texts there. They are not checked here.
    connect(txtDBGListenAddress_, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (forward_)
            forward_->listenAddress = t;
    });
    connect(txtDBGPort_[0], &QLineEdit::textChanged, this, [this](const QString &t) {
        if (forward_)
            forward_->listenPort = t;
    });
    connect(txtDBGPort_[1], &QLineEdit::textChanged, this, [this](const QString &t) {
        if (forward_)
            forward_->clientPort = t;
    });
    connect(cmdDBGListenStart_, &QPushButton::clicked, this,
            [this] { if (forward_) forward_->cmdDBGListenStart_Click(); }, Qt::QueuedConnection);
    connect(cmdDBGConnect_, &QPushButton::clicked, this,
            [this] { if (forward_) forward_->cmdDBGConnect_Click(); }, Qt::QueuedConnection);
    return tab;
}

QWidget *DebugPage::buildFilterTab()
{
    auto *tab = new QWidget(tabDBG_);
    auto *grid = new QGridLayout(tab);
    QLabel *caption = plainLabel(QStringLiteral("Set Filter Like:"), tab);
    txtDBGFilter_ = new AutoCombo(tab, &filter_);
    txtDBGFilter_->setObjectName(QStringLiteral("txtDBGFilter"));
    txtDBGFilter_->setAccessibleLabel(caption->text());
    txtDBGFilter_->setText(filter_.text());
    caption->setBuddy(txtDBGFilter_->textBox());
    cmdDBGFilter_ = button(QStringLiteral("Set Filter"), "cmdDBGFilter", tab);

    auto *mode = new QGroupBox(QStringLiteral("Filter Mode"), tab);
    mode->setObjectName(QStringLiteral("framDBGFilterMode"));
    auto *mh = new QHBoxLayout(mode);
    optDBGFilter_[0] = new QRadioButton(QStringLiteral("Normal"), mode);
    optDBGFilter_[0]->setObjectName(QStringLiteral("optDBGFilter0"));
    optDBGFilter_[1] = new QRadioButton(QStringLiteral("Invert"), mode);
    optDBGFilter_[1]->setObjectName(QStringLiteral("optDBGFilter1"));
    // The log's flag picks the option: false checks index 0, Normal, and true checks index 1,
    // Invert. The toggled connection is made later, in ensureBuilt(), so this does not write to
    // the log.
    optDBGFilter_[log_->invertFilter ? 1 : 0]->setChecked(true);
    mh->addWidget(optDBGFilter_[0]);
    mh->addWidget(optDBGFilter_[1]);

    grid->addWidget(caption, 0, 0);
    grid->addWidget(txtDBGFilter_, 0, 1);
    grid->addWidget(cmdDBGFilter_, 0, 2);
    grid->addWidget(mode, 1, 1);
    grid->setColumnStretch(1, 1);

    connect(cmdDBGFilter_, &QPushButton::clicked, this, [this] { if (console_) console_->cmdDBGFilter_Click(); });
    return tab;
}

// Adds one piece of text at the end of the log in its own colour and font. Both the replay of old
// segments and the appended signal come through here, so old and new text look alike.
void DebugPage::appendSegment(const QString &text, std::uint32_t colour, const QString &fontName, double size,
                              bool bold)
{
    QScrollBar *bar = txtBuf_->verticalScrollBar();
    // Measured before the insertion, which raises the maximum. At value 500 of 500 the view
    // follows the new text; tested afterwards, 500 against 520 would look like a reader who has
    // scrolled away. At value 300 the view stays where it is.
    const bool atEnd = bar->value() >= bar->maximum();
    QTextCharFormat f;
    f.setForeground(colourOf(colour));
    if (!fontName.isEmpty())
        f.setFontFamilies({fontName});
    // A size of zero or less falls back to 11 points, since Qt does not accept such a size.
    f.setFontPointSize(size > 0 ? size : 11);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // A separate cursor on the document is used, not the view's own, so the text a reader has
    // selected is not replaced by the insertion.
    QTextCursor cursor(txtBuf_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, f);
    if (atEnd)
        bar->setValue(bar->maximum());
}

void DebugPage::selectFound(qsizetype position, qsizetype length)
{
    QTextCursor cursor(txtBuf_->document());
    // characterCount() includes the closing paragraph separator, so the last valid position is one
    // less. A log of 100 characters reports 101 and end is 100.
    const int end = txtBuf_->document()->characterCount() - 1;
    cursor.setPosition(int(qMin<qsizetype>(position, end)));
    // Both ends are clamped before they are narrowed to int. A match at 95 of length 10 in that
    // log selects 95 to 100. KeepAnchor holds the start, so the range in between becomes the
    // selection.
    cursor.setPosition(int(qMin<qsizetype>(position + length, end)), QTextCursor::KeepAnchor);
    txtBuf_->setTextCursor(cursor);
    txtBuf_->setFocus();
}

// Reads the whole state of the socket afresh on each change, so it does not matter which part
// changed or in what order.
void DebugPage::showForward()
{
    if (!forward_)
        return;
    cmdDBGListenStart_->setText(forward_->listenCaption());
    cmdDBGConnect_->setText(forward_->connectCaption());
    shpDBG_LED_->setVisible(forward_->ledVisible());
    shpDBG_LED_->setLit(forward_->ledLit());
    const QString state = forward_->stateText();
    lblDBGNetState_->setText(state);
    // The lamp shows its state by colour alone, so the state text is also given as its description
    // for screen readers, with Off in place of an empty text.
    changeAccessibleDescription(shpDBG_LED_, state.isEmpty() ? QStringLiteral("Off") : state);
}

} // namespace halvane
