#include "mainwindow/ui/frmprigroups.h"

#include "controls/ui/accessiblenames.h"
#include "controls/ui/hyperlink.h"
#include "controls/ui/screenfit.h"
#include "controls/ui/uctoolbar.h"
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/ui/coolprogresswidget.h"
#include "link/ui/frmconnectionselect.h"
#include "link/ui/ucprogress.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/debugconsole.h"
#include "mainwindow/forwardsocket.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/systemform.h"
#include "mainwindow/startup.h"
#include "mainwindow/ui/dialogframe.h"
#include "mainwindow/ui/frmabout.h"
#include "mainwindow/ui/frmbackup.h"
#include "mainwindow/ui/frmfileload.h"
#include "mainwindow/ui/frmpsw.h"
#include "mainwindow/ui/formsync.h"
#include "mainwindow/ui/frmsplash.h"
#include "mainwindow/ui/pages_calls.h"
#include "mainwindow/ui/pages_debug.h"
#include "mainwindow/ui/pages_groups.h"
#include "mainwindow/ui/pages_handset.h"
#include "mainwindow/ui/pages_isdn.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/ui/pages_routing.h"
#include "mainwindow/ui/pages_system.h"
#include "mainwindow/ui/qtprompt.h"
#include "mainwindow/ui/trayicon.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/portnumbers.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "monitor/monitorform.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/frmstatics.h"
#include "records/callrecords.h"
#include "records/callsreport.h"

#include <QAction>
#include <QKeySequence>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace halvane {

Q_LOGGING_CATEGORY(lcMain, "halvane.mainwindow", QtWarningMsg)

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

// The window: 11145 x 9555 twips.
constexpr int kWindowWidth = 11145;
constexpr int kWindowHeight = 9555;

// RGB(236, 233, 216) as a 24-bit colour, red in the low byte.
constexpr std::uint32_t kColorSkin = 236u + 256u * 233u + 65536u * 216u;

// One step of the initialiser: a step that fails is noted and skipped; the next one runs.
void step(const char *name, const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        qCWarning(lcMain) << "start-up step" << name << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcMain) << "start-up step" << name << "failed";
    }
}

QLabel *plainLabel(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// The connection dialog as the connection procedure shows it: a new dialog each time (it loads
// the last choice and its histories when made), kept after OK until its histories are saved.
class ConnectionDialogHost : public ConnectionDialogSeam {
public:
    explicit ConnectionDialogHost(QWidget *window) : window_(window) {}

    ConnectionChoice show() override
    {
        dialog_ = std::make_unique<FrmConnectionSelect>(window_);
        if (window_)
            QObject::connect(dialog_.get(), &FrmConnectionSelect::mainCaption, window_, &QWidget::setWindowTitle);
        const ConnectionChoice choice = dialog_->show();
        if (choice.g_Mode == QLatin1String("ERR"))
            dialog_.reset();
        return choice;
    }

    void saveHistories() override
    {
        if (dialog_)
            dialog_->saveHistories();
        dialog_.reset();
    }

private:
    QPointer<QWidget> window_;
    std::unique_ptr<FrmConnectionSelect> dialog_;
};

} // namespace

FrmPRIGroups::FrmPRIGroups(QWidget *parent) : FrmPRIGroups(Options{}, parent) {}

FrmPRIGroups::FrmPRIGroups(Options options, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      options_(std::move(options))
{
    installAccessibleNames();
    setObjectName(QStringLiteral("FrmPRIGroups"));
    // The window's icon comes with its first show (showEvent).

    if (options_.installPrompt) {
        prompt_ = std::make_unique<QtPrompt>(this);
        setPrompts(prompt_.get());
    }

    // The window's load, in its order: caption, the link object, the calls report with its
    // sorter, the loading bar hidden, the initialiser, the no-serial groups file.
    setWindowTitle(loadedCaption());
    core_ = std::make_unique<ConsoleCore>(options_.transports);
    core_->setMainView(this);
    // The monitor window: its logic is the parser's monitor; its window is a top-level window of
    // its own, hidden until the "sim" key shows it.
    monitor_ = std::make_unique<MonitorForm>(*core_);
    core_->setMonitor(monitor_.get());
    monitorWindow_ = std::make_unique<FrmSimStatus>(*monitor_);
    trees_ = std::make_unique<GroupTrees>(*core_);

    ConnectionDialogSeam *dialog = options_.dialog;
    if (!dialog) {
        ownDialog_ = std::make_unique<ConnectionDialogHost>(this);
        dialog = ownDialog_.get();
    }
    connection_ = std::make_unique<Connection>(*core_, *dialog);

    // The call records: the parser's record replies, the download's timers and the calls report
    // with its sorter. The connection arms and ends the download.
    records_ = std::make_unique<CallRecords>(*core_);
    callsReport_ = std::make_unique<CallsReport>(*core_, *records_);
    // The monitor's port menu and new-message pictures open the ports' SMS windows.
    monitorWindow_->setWindowIcon(consoleIcon());
    monitorWindow_->setSmsCenter(&records_->sms());
    CallRecords *records = records_.get();
    connect(connection_.get(), &Connection::connectStarted, this,
            [records] { records->download().ScheduleCDRCheck(); });
    connect(connection_.get(), &Connection::callRecordRoundEnded, this,
            [records] { records->download().EndCDRRound(); });
    connect(connection_.get(), &Connection::callsReportStale, this,
            [records] { records->CallsReportLoaded = false; });

    buildWindow();

    // The debug console: its command line, and the forwarding socket, which copies the traffic to
    // its peer while the Debug right is granted.
    debugConsole_ = std::make_unique<DebugConsole>(*core_, pageDebug_->filterBox());
    forward_ = std::make_unique<ForwardSocket>(*core_, pageDebug_->clientBox());
    pageDebug_->bind(*core_, *debugConsole_, *forward_);
    connect(pageDebug_, &DebugPage::macroRequested, this, &FrmPRIGroups::showFileLoader);

    // The backup file and the wizard's state live as long as the window: a run goes on when the
    // wizard's window closes.
    backup_ = std::make_unique<BackupWizard>(*core_);
    connect(cmdBackupWizard_, &ctlHyperLink::Click, this, &FrmPRIGroups::showBackupWizard, Qt::QueuedConnection);
    connect(pagePorts_->backupButton(), &QPushButton::clicked, this, &FrmPRIGroups::showBackupWizard,
            Qt::QueuedConnection);
    connect(backup_.get(), &BackupWizard::restoreEnded, this, &FrmPRIGroups::readPagesAfterRestore);

    // The trees click through on their own only while the main page's button is the one pressed;
    // the present-ports reply of a login loads the gateway's groups and redraws both trees.
    trees_->pressedToolbarKey = [toolbar = QPointer<ucToolBar>(toolbar_)] {
        return toolbar ? toolbar->getKetPressed() : QString();
    };
    installGroupHooks(*connection_, *trees_);

    connect(connection_.get(), &Connection::clockChanged, this, &FrmPRIGroups::showClock);
    connect(&connection_->rights(), &RightsState::changed, this, &FrmPRIGroups::applyRights);
    // Once the login that the end of the connect wait started is through (and was accepted), the
    // page last chosen is shown again and reads its data, after the login's last step has ended.
    connect(
        connection_.get(), &Connection::loginCompleted, this,
        [this] {
            if (core_ && core_->objSpool.isConnected())
                ucToolBar_BtnClick(toolbar_->getKetPressed());
        },
        Qt::QueuedConnection);

    FormEnableProgress(true);
    InitForm();
    GroupsFileName = QStringLiteral("\\data\\groups.grp");

    // Every rights-governed control starts disabled; only a login reply enables it.
    connection_->rights().disableAll();
    applyRights();
    showClock();
}

FrmPRIGroups::~FrmPRIGroups()
{
    // The widgets go first: none of them may outlive the core and the trees they draw.
    delete takeCentralWidget();
    // The routing and ISDN replies find no page from here on (none is built any more).
    framMenu_ = nullptr;
    pageIsdn_ = nullptr;
    pageSystem_ = nullptr;
    pageCalls_ = nullptr;
    pageRouting_ = nullptr;
    releaseLink();
    trees_.reset();
    if (prompt_ && &prompts() == prompt_.get())
        setPrompts(nullptr);
}

void FrmPRIGroups::releaseLink()
{
    // The statistics window goes first: it reads and paces through the core.
    delete statics_.data();
    if (core_) {
        core_->setMainView(nullptr);
        core_->setMonitor(nullptr);
    }
    // The windows and the forwarding socket close before the link goes; a backup still running
    // never completed, so its file is thrown away.
    delete backupWindow_.data();
    delete fileLoad_.data();
    forward_.reset();
    debugConsole_.reset();
    backup_.reset();
    // The monitor window goes with the link: its window first, then its logic.
    monitorWindow_.reset();
    monitor_.reset();
    // The connection goes first: nothing reaches the windows through the link after this.
    connection_.reset();
    callsReport_.reset();
    records_.reset();
    core_.reset();
    startup::releaseHistoryStore();
}

QString FrmPRIGroups::loadedCaption()
{
    return startup::mainCaption();
}

// ---- building the window ----------------------------------------------------------------------

void FrmPRIGroups::buildWindow()
{
    // What the window shows sits in a scroll area: where the screen's available area is smaller
    // than the window (a large desktop font), the window takes the area's size and its content
    // scrolls; at the window's own size no scroll bar shows.
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("central"));
    central->setMinimumSize(px(kWindowWidth), px(kWindowHeight));
    setCentralWidget(scrollAround(central, this));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The toolbar across the top.
    toolbar_ = new ucToolBar(central);
    toolbar_->setObjectName(QStringLiteral("ucToolBar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    column->addWidget(toolbar_);
    // The standard quit key asks the exit question, as the Exit key does (Alt+F4 reaches the close
    // box, which asks it too).
    if (QAction *exit = toolbar_->buttonAction(QStringLiteral("exit"))) {
        exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        exit->setShortcutContext(Qt::WindowShortcut);
    }
    connect(toolbar_, &ucToolBar::BtnClick, this, [this](const QString &key) {
        // A key that opens a window runs once the click has returned (the window may be modal).
        if (opensWindow(key))
            QMetaObject::invokeMethod(this, [this, key] { ucToolBar_BtnClick(key); }, Qt::QueuedConnection);
        else
            ucToolBar_BtnClick(key);
    });

    // The strip: the gateway's clock and serial, the backup wizard's link, About.
    auto *strip = new QFrame(central);
    framTOP_ = strip;
    strip->setObjectName(QStringLiteral("framTOP"));
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setAutoFillBackground(true);
    {
        QPalette pal = strip->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::AlternateBase));
        strip->setPalette(pal);
    }
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 4, 8, 4);
    row->setSpacing(6);

    // Short captions: the strip holds the clock, the serial, the wizard's link and two buttons in
    // the window's width at the desktop's font.
    auto *timeCaption = plainLabel(tr("Time:"), strip);
    timeCaption->setEnabled(false);
    timeCaption->setToolTip(tr("The gateway's clock as last reported"));
    row->addWidget(timeCaption);
    lblClock_ = plainLabel(QString(), strip, "lblClock");
    {
        QFont f = lblClock_->font();
        f.setBold(true);
        f.setStyleHint(QFont::Monospace);
        f.setFamily(QStringLiteral("Monospace"));
        lblClock_->setFont(f);
    }
    row->addWidget(lblClock_);
    // The time and date labels are read by what they show; the caption describes them.
    timeCaption->setBuddy(lblClock_);
    lblClock_->setAccessibleDescription(QStringLiteral("Gateway time"));
    lblDate_ = plainLabel(QString(), strip, "lblDate");
    lblDate_->setAccessibleDescription(QStringLiteral("Gateway date"));
    row->addWidget(lblDate_);

    auto *sep = new QFrame(strip);
    sep->setFrameShape(QFrame::VLine);
    sep->setFrameShadow(QFrame::Sunken);
    row->addSpacing(2);
    row->addWidget(sep);
    row->addSpacing(2);

    auto *esnCaption = plainLabel(tr("ESN:"), strip);
    esnCaption->setEnabled(false);
    esnCaption->setToolTip(tr("The gateway's serial number"));
    row->addWidget(esnCaption);
    lblESN_ = plainLabel(QString(), strip, "lblESN");
    esnCaption->setBuddy(lblESN_); // the serial (selectable, so focusable) is named by its caption
    lblESN_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    {
        QFont f = lblESN_->font();
        f.setBold(true);
        lblESN_->setFont(f);
    }
    lblESN_->setMinimumWidth(120);
    row->addWidget(lblESN_);
    row->addStretch(1);

    // The backup wizard's link; the Backup / Restore right enables it.
    cmdBackupWizard_ = formsync::link(QStringLiteral("Open Backup \\ Restore Wizard"), "cmdBackupWizard", strip);
    cmdBackupWizard_->setEnabled(false);
    row->addWidget(cmdBackupWizard_);

    cmdTray_ = new QToolButton(strip);
    cmdTray_->setObjectName(QStringLiteral("cmbTrayIcon"));
    // A picture alone, named for assistive technology and explained by its tooltip.
    cmdTray_->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    cmdTray_->setAccessibleName(tr("To tray"));
    cmdTray_->setToolTip(tr("Hide the window in the notification area"));
    cmdTray_->setAutoRaise(true);
    cmdTray_->setVisible(TrayIcon::available());
    connect(cmdTray_, &QToolButton::clicked, this, &FrmPRIGroups::cmbTrayIcon_Click);
    row->addWidget(cmdTray_);

    cmdAbout_ = new QPushButton(QStringLiteral("About"), strip);
    cmdAbout_->setObjectName(QStringLiteral("cmdAbout"));
    // The About box is modal: it opens once the click has returned.
    connect(cmdAbout_, &QPushButton::clicked, this, &FrmPRIGroups::cmdAbout_Click, Qt::QueuedConnection);
    row->addWidget(cmdAbout_);
    column->addWidget(strip);

    // The eight pages in one place.
    framMenu_ = new PageStack(central);
    framMenu_->setObjectName(QStringLiteral("framMenu"));
    pagePorts_ = new PortsPage(*trees_, framMenu_);
    pageGroups_ = new GroupsPage(*trees_, framMenu_);
    pageDebug_ = new DebugPage(framMenu_);
    pageHandset_ = new HandsetPage(*core_, framMenu_);
    // The ISDN, system, calls and routing pages are the costly ones to build and none is shown at
    // start: their places hold slots until they are first used.
    auto slot = [this](const char *name) {
        auto *w = new QWidget(framMenu_);
        w->setObjectName(QLatin1String(name));
        return w;
    };
    for (QWidget *p : {static_cast<QWidget *>(pagePorts_), slot("pageIsdnSlot"), slot("pageSystemSlot"),
                       slot("pageCallsSlot"), static_cast<QWidget *>(pageGroups_), static_cast<QWidget *>(pageDebug_),
                       static_cast<QWidget *>(pageHandset_), slot("pageRoutingSlot")})
        framMenu_->addWidget(p);
    column->addWidget(framMenu_, 1);

    // The status bar along the bottom.
    auto *statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(4, 2, 4, 2);
    ucProgress_ = new UcProgressWidget(core_->ucProgress, central);
    ucProgress_->setObjectName(QStringLiteral("ucProgress"));
    statusRow->addWidget(ucProgress_);
    statusRow->addStretch(1);
    column->addLayout(statusRow);

    // The loading bar floats over the window while a read runs.
    prgLoading_ = new CoolProgressWidget(core_->prgLoading, central);
    prgLoading_->setObjectName(QStringLiteral("prgLoading"));
    prgLoading_->resize(prgLoading_->sizeHint());

    setFixedSize(px(kWindowWidth), px(kWindowHeight));

    // Centred on the screen at first show, inside its available area.
    fitOnScreen(this, central->minimumSize(), QGuiApplication::primaryScreen());

    tray_ = new TrayIcon(this);
}

// ---- start-up -----------------------------------------------------------------------------------

void FrmPRIGroups::InitForm()
{
    step("home folder", [this] {
        // A home folder that takes no file loses every setting: said once, after the window is up.
        if (const auto warning = startup::homeFolderWarning()) {
            QMetaObject::invokeMethod(
                this, [m = *warning] { prompts().message(m); }, Qt::QueuedConnection);
        }
    });
    step("SMS storage names", [] {
        // InitSmsStorageNames: comes with the SMS window.
    });
    step("history store", [] { startup::openHistoryStore(); });
    // The ISDN, system, calls and routing pages are built when first used: buildPage is the one
    // path that gives each the steps here that concern it (firmware targets, first entries,
    // settings, layout, routing rows).
    step("first entries", [this] {
        for (int i = 0; i < PageCount; ++i) {
            if (auto *p = qobject_cast<MainPageBase *>(pageSlot(i)))
                p->selectFirstEntries();
        }
    });
    step("default trees", [this] { BuildGroupTree(*trees_, false, 2); });
    step("monitor window", [this] { monitor_->loadHidden(); });
    step("BCCH option", [this] { pagePorts_->selectBcchOption(2); });
    step("BCCH RSSI list", [this] { pagePorts_->fillBcchRssi(startup::bcchRssiEntries()); });
    step("data folder", [] { startup::ensureDataFolder(); });
    step("settings", [this] {
        SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));
        startup::loadSettings(settings);
        cdrStartValues_ = std::make_unique<startup::CdrPageValues>(startup::cdrPageValues());
    });
    step("layout", [this] { InitLayout(); });
    step("connection flags", [this] { core_->vars.g_Receiving = kFalse; });
    step("port lists", [this] {
        hstPortKeys_ = startup::portKeys();
        const QStringList names = startup::portNames();
        pageHandset_->fillPorts(names, hstPortKeys_);
        pagePorts_->fillPortChooser(names);
        pageGroups_->fillPortChooser(names);
    });
    step("debug filter", [this] {
        // The filter box starts with the newest filter of its history, or the default filter when
        // the history is empty, and that text becomes the active filter. Nothing is stored here:
        // the box's history is named only further down, and the text came from the history or is
        // the default anyway.
        SettingsFile data(home::resolve(QStringLiteral("Data.xml")));
        HistoryList &box = pageDebug_->filterBox();
        box.setText(startup::initialDebugFilter(data));
        core_->debug.filter = box.text();
    });
    step("timers", [this] { connection_->InitTimers(); });
    step("first port node", [this] { selectFirstPortNode(); });
    step("debug histories", [this] { pageDebug_->loadHistories(); });
}

void FrmPRIGroups::selectFirstPortNode()
{
    // An empty tree (its drawing failed) has no first node: the step ends without a click.
    GroupTree &ports = trees_->tree(0);
    if (ports.isEmpty())
        return;
    ports.select(ports.keys().first());
    tvGroups_Click(0);
}

void FrmPRIGroups::InitLayout()
{
    COLOR_SKIN = kColorSkin;
    framTOP_->raise();
    cmdAbout_->raise();
    // The pages share one place; page 0 is shown.
    ShowMenuFrame(PagePorts);
    toolbar_->showPressed(QStringLiteral("main"));
}

// ---- the trees ----------------------------------------------------------------------------------

void FrmPRIGroups::tvGroups_Click(int index)
{
    if (trees_ && core_)
        trees_->tvGroups_Click(index);
}

std::int16_t FrmPRIGroups::getNumPort(std::int16_t &X, std::int16_t &Y, const QString &sKey) const
{
    return halvane::getNumPort(X, Y, sKey);
}

QString FrmPRIGroups::getTextPort(const QString &sKey) const
{
    return halvane::getTextPort(sKey);
}

// ---- pages --------------------------------------------------------------------------------------

QWidget *FrmPRIGroups::pageSlot(int n) const
{
    return framMenu_ ? framMenu_->widget(n) : nullptr;
}

bool FrmPRIGroups::pageBuilt(int n) const
{
    return qobject_cast<MainPageBase *>(pageSlot(n)) != nullptr;
}

MainPageBase *FrmPRIGroups::page(int n) const
{
    if (auto *p = qobject_cast<MainPageBase *>(pageSlot(n)))
        return p;
    // Building a page changes nothing the window shows: the page takes its slot's place unseen.
    return const_cast<FrmPRIGroups *>(this)->buildPage(n);
}

SystemPage *FrmPRIGroups::systemPage() const { return built(PageSystem, pageSystem_); }
IsdnPage *FrmPRIGroups::isdnPage() const { return built(PageIsdn, pageIsdn_); }
CallsPage *FrmPRIGroups::callsPage() const { return built(PageCalls, pageCalls_); }
RoutingPage *FrmPRIGroups::routingPage() const { return built(PageRouting, pageRouting_); }

MainPageBase *FrmPRIGroups::buildPage(int n)
{
    QWidget *slot = pageSlot(n);
    if (!slot || !core_ || exiting_)
        return nullptr;
    MainPageBase *p = nullptr;
    switch (n) {
    case PageIsdn:
        p = pageIsdn_ = new IsdnPage(*core_, framMenu_);
        break;
    case PageSystem:
        p = pageSystem_ = new SystemPage(*core_, framMenu_);
        connect(&pageSystem_->form(), &SystemForm::passwordsRequested, this, &FrmPRIGroups::showPasswordsDialog);
        pageSystem_->setSystemSettingsEnabled(systemSettingsOn_);
        break;
    case PageCalls:
        p = pageCalls_ = new CallsPage(*callsReport_, core_->ucCDRProg, framMenu_);
        break;
    case PageRouting:
        p = pageRouting_ = new RoutingPage(*core_, framMenu_);
        break;
    default:
        return nullptr;
    }
    // The page takes its slot's place and its enabled state (the login's rights).
    p->setEnabled(slot->isEnabled());
    const bool current = framMenu_->currentWidget() == slot;
    framMenu_->insertWidget(n, p);
    framMenu_->removeWidget(slot);
    if (current)
        framMenu_->setCurrentWidget(p);
    delete slot;

    // The start-up steps of this page, in their order (InitForm leaves them to this one path). The
    // calls page shows the settings read at start, in the folder exports use now (one that fell
    // back to the data folder moved it).
    if (n == PageSystem)
        step("firmware targets", [this] { pageSystem_->fillMcuList(startup::btlMcuEntries()); });
    step("first entries", [p] { p->selectFirstEntries(); });
    if (n == PageSystem && cdrStartValues_)
        step("settings", [this] { pageSystem_->selectDateFormat(cdrStartValues_->dateFormatIndex); });
    if (n == PageCalls && cdrStartValues_) {
        step("settings", [this] {
            startup::CdrPageValues values = *cdrStartValues_;
            values.path = CdrPath;
            pageCalls_->showCdrSettings(values);
        });
    }
    if (n == PageRouting) {
        step("layout", [this] { pageRouting_->initGrids(); });
        step("routing rows", [this] { pageRouting_->layoutRows(); });
    }
    return p;
}

int FrmPRIGroups::currentPage() const
{
    return framMenu_->currentIndex();
}

void FrmPRIGroups::ShowMenuFrame(int n)
{
    if (!framMenu_ || n < 0 || n >= framMenu_->count())
        return;
    page(n);
    framMenu_->setCurrentIndex(n);
}

void FrmPRIGroups::ucToolBar_BtnClick(const QString &sKey)
{
    if (!core_)
        return;
    try {
        halvane::ucToolBar_BtnClick(*core_, *this, sKey);
    } catch (const std::exception &e) {
        qCWarning(lcMain) << "toolbar key" << sKey << "failed:" << e.what();
    }
}

void FrmPRIGroups::readPagesAfterRestore(bool resetRequested)
{
    if (!core_ || exiting_)
        return;
    // The wizard forgot the gateway's settings; what the pages keep of their own reads goes too,
    // as at a new connection: the version box (the system page reads clock and version), the
    // routing grids and their marks of being read, and the port or SIM the pane shows.
    if (pageSystem_)
        pageSystem_->setSystemVersion(QString());
    if (pageRouting_)
        pageRouting_->forgetTables();
    pagePorts_->forgetShownValues();
    if (resetRequested || !core_->objSpool.isConnected())
        return;
    switch (currentPage()) {
    case PagePorts:
        pagePorts_->readShownNodeAgain();
        break;
    // With their settings forgotten, these pages' opening reads are their Refresh.
    case PageIsdn:
        ucToolBar_BtnClick(QStringLiteral("isdn"));
        break;
    case PageSystem:
        ucToolBar_BtnClick(QStringLiteral("system"));
        break;
    case PageRouting:
        ucToolBar_BtnClick(QStringLiteral("tsl"));
        break;
    default:
        break;
    }
}

QString FrmPRIGroups::systemVersionText() const
{
    const SystemPage *p = systemPage();
    return p ? p->systemVersionText() : QString();
}

int FrmPRIGroups::tslTabIndex() const
{
    const RoutingPage *p = routingPage();
    return p ? p->tabIndex() : 0;
}

void FrmPRIGroups::cmdTslGetData_Click(int index)
{
    if (RoutingPage *p = routingPage())
        p->getData(index);
}

void FrmPRIGroups::loadCallsReport()
{
    if (CallsPage *p = callsPage())
        p->loadCallsReport();
}

void FrmPRIGroups::showMonitorWindow()
{
    if (monitor_)
        monitor_->show();
}

void FrmPRIGroups::showStatisticsWindow()
{
    if (!core_)
        return;
    if (!statics_)
        statics_ = new FrmStatics(*core_, this);
    statics_->show();
    statics_->raise();
    statics_->activateWindow();
}

void FrmPRIGroups::closeMainWindow()
{
    close();
}

// ---- MainWindowView -----------------------------------------------------------------------------

void FrmPRIGroups::FormEnableProgress(bool value)
{
    if (!core_)
        return;
    if (!value) {
        centreLoadingBar();
        core_->prgLoading.setVisible(true);
        prgLoading_->raise();
    } else {
        core_->prgLoading.setVisible(false);
    }
}

void FrmPRIGroups::centreLoadingBar()
{
    QWidget *client = prgLoading_->parentWidget();
    const QSize bar = prgLoading_->size();
    prgLoading_->move((client->width() - bar.width()) / 2, (client->height() - bar.height()) / 2);
}

void FrmPRIGroups::ShowData(const QString &sKey, const std::vector<std::int16_t> &andx)
{
    pagePorts_->ShowData(sKey, andx);
}

void FrmPRIGroups::ShowIsdnSetting()
{
    if (IsdnPage *p = isdnPage())
        p->ShowIsdnSetting();
    if (SystemPage *p = systemPage())
        p->setSystemVersion(GatewayData.IsdnSetting.SystemVersion);
}

void FrmPRIGroups::InitTime()
{
    if (SystemPage *p = systemPage())
        p->InitTime();
}

void FrmPRIGroups::ShowTslSettings()
{
    if (RoutingPage *p = routingPage())
        p->ShowTslSettings();
}

void FrmPRIGroups::ApplyFeatureMask()
{
    if (connection_)
        connection_->ApplyFeatureMask();
}

void FrmPRIGroups::setToolbarButtonCaption(const QString &key, const QString &caption)
{
    toolbar_->setButtonCaption(key, caption);
    // The description follows what the key does now.
    if (const QString tip = toolTipForCaption(key, caption); !tip.isEmpty())
        toolbar_->setButtonToolTip(key, tip);
}

void FrmPRIGroups::setToolbarButtonEnable(const QString &key, bool enable)
{
    toolbar_->setButtonEnable(key, enable);
}

void FrmPRIGroups::setEsnLabel(const QString &text)
{
    lblESN_->setText(text);
}

void FrmPRIGroups::setUpdateStatus(const QString &text)
{
    if (SystemPage *p = systemPage())
        p->setUpdateStatus(text);
}

void FrmPRIGroups::setSystemVersion(const QString &text)
{
    if (SystemPage *p = systemPage())
        p->setSystemVersion(text);
}

void FrmPRIGroups::setDatePicker(const QDate &date)
{
    if (SystemPage *p = systemPage())
        p->setDatePicker(date);
}

bool FrmPRIGroups::callsPageVisible() const
{
    return currentPage() == PageCalls;
}

void FrmPRIGroups::refreshCallsReport()
{
    if (CallsPage *p = callsPage())
        p->refreshCallsReport();
}

void FrmPRIGroups::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void FrmPRIGroups::setTslPort(int port, bool enabled, const QString &bchTag, const QString &bchCaption,
                              const QString &prefix)
{
    if (RoutingPage *p = routingPage())
        p->form().setTslPort(port, enabled, bchTag, bchCaption, prefix);
}

void FrmPRIGroups::setTslChannel(int index, bool enabled, const QString &number)
{
    if (RoutingPage *p = routingPage())
        p->form().setTslChannel(index, enabled, number);
}

void FrmPRIGroups::setTslAllocation(bool byPrefix, bool staticEnabled, int mode)
{
    if (RoutingPage *p = routingPage())
        p->form().setTslAllocation(byPrefix, staticEnabled, mode);
}

RoutingView *FrmPRIGroups::routingView()
{
    RoutingPage *p = routingPage();
    return p ? &p->form() : nullptr;
}

QString FrmPRIGroups::caption() const
{
    return windowTitle();
}

// ---- strip, rights, openers ---------------------------------------------------------------------

QString FrmPRIGroups::esnText() const
{
    return lblESN_->text();
}

QString FrmPRIGroups::clockText() const
{
    return lblClock_->text();
}

QString FrmPRIGroups::dateText() const
{
    return lblDate_->text();
}

void FrmPRIGroups::showClock()
{
    const ClockLabels &c = connection_->clock();
    if (c.hour.isEmpty() && c.minute.isEmpty() && c.second.isEmpty())
        lblClock_->setText(QStringLiteral("--:--:--"));
    else
        lblClock_->setText(c.hour + QLatin1Char(':') + c.minute + QLatin1Char(':') + c.second);
    lblDate_->setText(c.date);
}

void FrmPRIGroups::applyRights()
{
    const RightsState &r = connection_->rights();
    for (int i = 0; i < rights::kItems; ++i) {
        const auto item = static_cast<rights::Item>(i);
        const bool on = r.enabled(item);
        const int pageIndex = rights::pageOf(item);
        if (item == rights::Debug && forward_)
            forward_->setAllowed(on); // a withdrawn Debug right stops the forwarding socket
        if (pageIndex >= 0) {
            // A page not built yet keeps the state in its slot.
            if (QWidget *p = pageSlot(pageIndex))
                p->setEnabled(on);
            continue;
        }
        switch (item) {
        case rights::Monitor:
            toolbar_->setButtonEnable(QStringLiteral("sim"), on);
            if (monitor_)
                monitor_->setRightsEnabled(on);
            break;
        case rights::BackupRestore:
            cmdBackupWizard_->setEnabled(on);
            pagePorts_->backupButton()->setEnabled(on);
            break;
        case rights::SystemSetting:
            systemSettingsOn_ = on;
            if (pageSystem_)
                pageSystem_->setSystemSettingsEnabled(on);
            break;
        default:
            break;
        }
    }
}

bool FrmPRIGroups::governedEnabled(rights::Item item) const
{
    const int pageIndex = rights::pageOf(item);
    if (pageIndex >= 0)
        return pageSlot(pageIndex)->isEnabled();
    switch (item) {
    case rights::Monitor:
        if (QAction *a = toolbar_->buttonAction(QStringLiteral("sim")))
            return a->isEnabled();
        return false;
    case rights::BackupRestore:
        return cmdBackupWizard_->isEnabled();
    case rights::SystemSetting:
        return pageSystem_ ? pageSystem_->systemSettingsEnabled() : systemSettingsOn_;
    default:
        return false;
    }
}

void FrmPRIGroups::cmdAbout_Click()
{
    FrmAbout::showAbout(this, GatewayData.IsdnSetting.SystemVersion);
}

void FrmPRIGroups::cmbTrayIcon_Click()
{
    tray_->AddTrayIcon(QStringLiteral("Halvane"));
}

void FrmPRIGroups::showPasswordsDialog()
{
    if (!core_)
        return;
    FrmPsw dialog(*core_, this);
    dialog.exec();
}

FrmFileload *FrmPRIGroups::fileLoader() const
{
    return fileLoad_;
}

FrmBackup *FrmPRIGroups::backupWindow() const
{
    return backupWindow_;
}

void FrmPRIGroups::showFileLoader()
{
    if (!core_)
        return;
    if (!fileLoad_)
        fileLoad_ = new FrmFileload(*core_, this);
    fileLoad_->exec();
}

void FrmPRIGroups::showBackupWizard()
{
    if (!backup_ || !connection_)
        return;
    if (!connection_->rights().enabled(rights::BackupRestore)) {
        prompts().message({QStringLiteral("Backup and restore are not among the rights of this login."),
                           QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        return;
    }
    if (!backupWindow_) {
        backupWindow_ = new FrmBackup(*backup_, this);
        backupWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    backupWindow_->show();
    backupWindow_->raise();
    backupWindow_->activateWindow();
}

// ---- shutdown -----------------------------------------------------------------------------------

void FrmPRIGroups::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The console's icon, once the window is on its way to the screen: its 360 kB of pictures then
    // reach the display after the window's map instead of before it.
    if (!iconSet_) {
        iconSet_ = true;
        QMetaObject::invokeMethod(this, [this] { setWindowIcon(consoleIcon()); }, Qt::QueuedConnection);
    }
}

void FrmPRIGroups::closeEvent(QCloseEvent *event)
{
    if (exiting_) {
        event->accept();
        return;
    }
    Prompt::Message m;
    m.text = QStringLiteral("Do you really want to exit the software?");
    m.title = QStringLiteral("Exit");
    m.icon = Prompt::Icon::Warning;
    m.buttons = Prompt::YesNo;
    if (prompts().message(m) != Prompt::Yes) {
        event->ignore();
        return;
    }
    exiting_ = true;
    event->accept();
    // Nothing is saved: every setting was written when it changed. The link object and the
    // history store are released and the program ends.
    tray_->RemoveTrayIcon();
    // Nothing on the pages may reach the link from here on.
    centralWidget()->setEnabled(false);
    releaseLink();
    emit exitConfirmed();
}

void FrmPRIGroups::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (prgLoading_ && prgLoading_->isVisible())
        centreLoadingBar();
}

} // namespace halvane
