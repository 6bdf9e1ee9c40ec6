#include "monitor/ui/frmsimstatus.h"

#include "controls/ui/accessiblenames.h"
#include "controls/ui/controlinput.h"
#include "controls/ui/screenfit.h"
#include "controls/ui/shownvalue.h"
#include "controls/ui/ucequalizer.h"
#include "link/consolecore.h"
#include "link/ui/coolprogresswidget.h"
#include "monitor/cellinfo.h"
#include "monitor/dialler.h"
#include "monitor/monitorform.h"
#include "monitor/monitormodel.h"
#include "monitor/portactions.h"
#include "monitor/statistics.h"
#include "monitor/timetablechart.h"
#include "monitor/ui/cellinfowidget.h"
#include "monitor/ui/dialler.h"
#include "monitor/ui/frmcolors.h"
#include "monitor/ui/portgridview.h"
#include "monitor/ui/statisticspanelwidget.h"
#include "monitor/ui/timetablechart.h"
#include "records/smscenter.h"
#include "records/ui/frmsms.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAccessible>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace halvane {

namespace {

constexpr int kGridLeft = 26;
constexpr int kGridTop = 68;
constexpr int kPanelWidth = 430;
constexpr int kPanelEdge = 25; // the part of the B-channel panel that stays in view

QLabel *plainLabel(const QString &text, const QString &name, QWidget *parent, const QRect &geometry, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QPushButton *windowButton(const QString &text, const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}

QPixmap ledPixmap(Led l)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    if (l == Led::None)
        return pm;
    QColor c = l == Led::Red ? QColor(220, 30, 30) : l == Led::Yellow ? QColor(240, 200, 20) : QColor(30, 190, 40);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(c.darker(160));
    p.setBrush(c);
    p.drawEllipse(QRectF(1, 1, 11, 11));
    return pm;
}

} // namespace

FrmSimStatus::FrmSimStatus(MonitorForm &form, QWidget *parent, TonePlayer *player)
    : QWidget(parent, Qt::Window), form_(form), player_(player)
{
    installAccessibleNames();
    setObjectName(QStringLiteral("frmSimStatus"));
    setWindowTitle(QStringLiteral("Gateway Monitor"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);

    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &FrmSimStatus::refreshNow);

    // The parts are built when first needed (ensureBuilt); until then the form and its model keep
    // everything and each handler below leaves the parts alone.
    // A burst of events is drawn a few times a second, each time with every change since the last.
    MonitorModel &model = form_.model();
    connect(&model, &MonitorModel::portChanged, this, [this](int n) {
        if (!built_)
            return;
        dirtyPorts_.set(std::size_t(n));
        scheduleRefresh();
    });
    connect(&model, &MonitorModel::channelChanged, this, [this](int r) {
        if (!built_)
            return;
        dirtyChannels_.set(std::size_t(r));
        scheduleRefresh();
    });
    connect(&model, &MonitorModel::headerChanged, this, [this] {
        if (!built_)
            return;
        dirtyHeader_ = true;
        scheduleRefresh();
    });
    connect(&model, &MonitorModel::cellsReset, this, [this] {
        dirtyPorts_.reset();
        dirtyChannels_.reset();
        syncHeader();
    });
    connect(&form_, &MonitorForm::visibilityRequested, this, [this](bool shown) {
        if (shown) {
            show();
            raise();
            activateWindow();
        } else {
            hide();
        }
    });
    connect(&form_, &MonitorForm::loadedChanged, this, &FrmSimStatus::onLoaded);
    connect(&form_, &MonitorForm::rightsChanged, this, &FrmSimStatus::syncRights);
    connect(&form_, &MonitorForm::dialerRequested, this, &FrmSimStatus::showDialler);
    connect(&form_, &MonitorForm::dialerHideRequested, this, [this] {
        if (dialler_)
            dialler_->hide();
    });
    // The gateway's "A_TGN": the send in progress ends without its finish.
    connect(&form_, &MonitorForm::dialerEndProgressRequested, this, [this] {
        if (dialler_)
            dialler_->EndProgress_AfterClick();
    });
    connect(&form_, &MonitorForm::linkStateChanged, this, [this] {
        if (dialler_)
            dialler_->dialler().linkChanged();
    });
    // The SMS window opens after the click (or the menu) that asked for it has returned.
    connect(&form_, &MonitorForm::smsWindowRequested, this, &FrmSimStatus::openSmsWindow, Qt::QueuedConnection);
    connect(&form_.statistics(), &StatisticsPanel::messageChanged, this, &FrmSimStatus::syncMessage);
    connect(&form_.core().monitorBar, &CoolProgressBar::changed, this, &FrmSimStatus::syncProgress);
    // The floating parts come to the front as they show or change; until they exist the window
    // keeps that order (the built parts follow their panels on their own).
    connect(&form_.cellInfo(), &CellInfoPanel::changed, this, [this] {
        if (!built_ && form_.cellInfo().isOpen())
            cameToFront(Floating::CellInfo);
    });
    connect(&form_.cellInfo(), &CellInfoPanel::opened, this, [this] {
        if (!built_)
            cameToFront(Floating::CellInfo);
    });
    connect(&form_.statistics(), &StatisticsPanel::panelChanged, this, [this] {
        if (!built_ && form_.statistics().panelVisible())
            cameToFront(Floating::Statistics);
    });
}

void FrmSimStatus::cameToFront(Floating part)
{
    const auto at = std::find(frontOrder_.begin(), frontOrder_.end(), part);
    std::rotate(at, at + 1, frontOrder_.end());
}

void FrmSimStatus::ensureBuilt()
{
    if (built_)
        return;
    built_ = true;
    // The window holds its grid of cells, whatever width their texts need (measuring them at the
    // cells' fonts is part of the cost of building).
    const QSize cells = PortGridView::gridSize();
    const QSize natural(std::max(kMinWidth, kGridLeft + cells.width() + 6), std::max(kMinHeight, kGridTop + cells.height() + 8));
    // Every part sits on the content, which scrolls where the screen is smaller than the window
    // (a large desktop font); at its natural size the window shows no scroll bar.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("frmSimStatusContent"));
    content_->setFixedSize(natural);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollAround(content_, this));
    setFixedSize(natural);
    buildTop();
    grid_ = new PortGridView(form_.model(), content_, false);
    grid_->move(kGridLeft, kGridTop);
    connect(grid_, &PortGridView::enableClicked, this, [this](int n) { form_.actions().chkSTPEnable_Click(n); });
    connect(grid_, &PortGridView::menuRequested, this, &FrmSimStatus::openPortMenu);
    connect(grid_, &PortGridView::smsClicked, this, [this](int n) {
        if (form_.rightsEnabled())
            form_.openPortSMS(n);
    });
    buildChannelPanel();
    buildFloating();
    // The parts the window hosts: the dialler over the cells, the chart in the statistics panel.
    setDiallerWidget(new zDial(form_.core(), content_, player_));
    setChartWidget(new TimeTableChartPanel(form_.chart(), TimeTableChartPanel::DaysBeside));
    placeStatisticsPanel();

    // Everything the form holds: the cells and rows read the model as they draw; the labels, the
    // message frame, the rights, the floating panels and the bar are set here.
    syncHeader();
    syncMessage();
    syncRights(form_.rightsEnabled());
    onLoaded(form_.isLoaded());
    // In front of one another as they came.
    for (Floating part : frontOrder_) {
        switch (part) {
        case Floating::CellInfo: cellInfo_->raise(); break;
        case Floating::Statistics: statistics_->raise(); break;
        case Floating::Message: framMSG_->raise(); break;
        case Floating::Progress: progress_->raise(); break;
        }
    }
}

FrmSimStatus::~FrmSimStatus()
{
    disconnect(&form_, nullptr, this, nullptr);
    disconnect(&form_.core().monitorBar, nullptr, this, nullptr);
}

void FrmSimStatus::buildTop()
{
    plainLabel(QStringLiteral("Version of slave program :"), QStringLiteral("lblSlaveVerCaption"), content_,
               QRect(kGridLeft, 6, 170, 16));
    plainLabel(QString(), QStringLiteral("lblSlaveVer"), content_, QRect(198, 6, 200, 16), true);

    // The window's buttons along the top (made in Tab order), right-aligned with the grid, each as
    // wide as its caption.
    auto *legend = windowButton(QStringLiteral("Legend"), QStringLiteral("cmdColors"), content_, QRect());
    auto *ports = windowButton(QStringLiteral("Ports information"), QStringLiteral("cmdShowBcch"), content_, QRect());
    auto *refresh = windowButton(QStringLiteral("Refresh"), QStringLiteral("cmdSTSRefresh"), content_, QRect());
    auto *dtmf = windowButton(QStringLiteral("DTMF Dialer"), QStringLiteral("cmdDTMF"), content_, QRect());
    auto *hide = windowButton(QStringLiteral("Hide"), QStringLiteral("cmdClose"), content_, QRect());
    // The grid's width without the gap after its last column.
    const int gridWidth = PortGridView::gridSize().width() - PortGridView::kGap;
    int right = kGridLeft + gridWidth;
    for (QPushButton *b : {hide, dtmf, refresh, ports, legend}) {
        const int w = std::max(70, b->sizeHint().width());
        b->setGeometry(right - w, 3, w, 22);
        right -= w + 4;
    }
    // Boxes and modal windows open after the click has returned.
    connect(legend, &QPushButton::clicked, this, [this] { FrmColors::showLegend(form_, this); }, Qt::QueuedConnection);
    connect(ports, &QPushButton::clicked, this, [this] { form_.statistics().cmdShowBcch_Click(); });
    connect(refresh, &QPushButton::clicked, this, [this] { form_.actions().cmdSTSRefresh_Click(); }, Qt::QueuedConnection);
    connect(dtmf, &QPushButton::clicked, this, [this] { form_.cmdDTMF_Click(); });
    connect(hide, &QPushButton::clicked, this, [this] { form_.hide(); });

    // framTOP: the gateway's clock, serial and allocation mode.
    auto *top = new QFrame(content_);
    top->setObjectName(QStringLiteral("framTOP"));
    top->setFrameShape(QFrame::StyledPanel);
    top->setGeometry(kGridLeft, 27, gridWidth, 19);
    plainLabel(QStringLiteral("Halvane System Time:"), QStringLiteral("lblTimeCaption"), top, QRect(4, 1, 136, 16));
    plainLabel(QString(), QStringLiteral("lblHoure"), top, QRect(142, 1, 18, 16), true);
    plainLabel(QStringLiteral(":"), QStringLiteral("lblColon1"), top, QRect(160, 1, 5, 16), true);
    plainLabel(QString(), QStringLiteral("lblMinute"), top, QRect(166, 1, 18, 16), true);
    plainLabel(QStringLiteral(":"), QStringLiteral("lblColon2"), top, QRect(184, 1, 5, 16), true);
    plainLabel(QString(), QStringLiteral("lblSecond"), top, QRect(190, 1, 18, 16), true);
    plainLabel(QString(), QStringLiteral("lblDate"), top, QRect(216, 1, 80, 16), true);
    plainLabel(QStringLiteral("Gateway ESN:"), QStringLiteral("lblEsnCaption"), top, QRect(302, 1, 90, 16));
    plainLabel(QString(), QStringLiteral("lblESN"), top, QRect(394, 1, 140, 16), true);
    plainLabel(QString(), QStringLiteral("lblSYS_Status"), top, QRect(538, 1, top->width() - 542, 16), true);

    // The load bar.
    plainLabel(QStringLiteral("Loading :"), QStringLiteral("lblLoadingCaption"), content_, QRect(kGridLeft, 49, 56, 16));
    plainLabel(QStringLiteral("0"), QStringLiteral("lblLoading"), content_, QRect(84, 49, 24, 16), true);
    meter_ = new ucEqualizer(content_);
    meter_->setObjectName(QStringLiteral("ucEqualizer"));
    meter_->setAccessibleName(QStringLiteral("Calls in progress"));
    meter_->setGeometry(QRect(QPoint(112, 50), meter_->sizeHint()));
    plainLabel(QStringLiteral("Total calls minute:"), QStringLiteral("lblTotalCaption"), content_, QRect(300, 49, 110, 16));
    plainLabel(QStringLiteral("0"), QStringLiteral("lblTotalCounter"), content_, QRect(412, 49, 100, 16), true);
}

void FrmSimStatus::buildChannelPanel()
{
    auto *panel = new QFrame(content_);
    framSTB_ = panel;
    panel->setObjectName(QStringLiteral("framSTB"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(kPanelEdge - kPanelWidth, kGridTop, kPanelWidth, 600);

    // What the panel shows besides its ">" and "<": only while it is slid out, so that nothing out
    // of view takes the focus.
    auto *content = new QWidget(panel);
    framSTBContent_ = content;
    content->setObjectName(QStringLiteral("framSTBContent"));
    content->setGeometry(0, 0, kPanelWidth - 26, 600);
    content->hide();
    plainLabel(QStringLiteral("B-Ch Status"), QStringLiteral("lblSTBTitle"), content, QRect(6, 4, 190, 16), true);
    plainLabel(QStringLiteral("        #     Cause"), QStringLiteral("lblSTBHeader"), content, QRect(6, 22, 190, 16));
    channels_ = new QTableView(content);
    channels_->setObjectName(QStringLiteral("channelTable"));
    channels_->setAccessibleName(QStringLiteral("B-channel status"));
    channelModel_ = new ChannelTableModel(form_.model(), channels_, false);
    channels_->setModel(channelModel_);
    channels_->setCornerButtonEnabled(false);
    if (auto *corner = channels_->findChild<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("Grid corner"));
    channels_->horizontalHeader()->hide();
    channels_->verticalHeader()->hide();
    channels_->verticalHeader()->setMinimumSectionSize(1);
    channels_->verticalHeader()->setDefaultSectionSize(16);
    channels_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    channels_->setColumnWidth(0, 62);
    channels_->setColumnWidth(1, 120);
    channels_->setSelectionMode(QAbstractItemView::NoSelection);
    channels_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move between the rows; Tab leaves the table.
    channels_->setTabKeyNavigation(false);
    channels_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    channels_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    channels_->setGeometry(6, 40, 186, 30 * 16 + 2);
    channels_->installEventFilter(this);
    connect(channels_, &QAbstractItemView::pressed, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            form_.actions().chkSTBEnable_MouseDown(i.row());
    });

    plainLabel(QStringLiteral("  ISDN Statistic"), QStringLiteral("lblIsdnTitle"), content, QRect(204, 40, 190, 16), true);
    static const char *const captions[5] = {"Signal lost", "Remote Alarm/RAI", "Alarm Indication/AIS", "CRC Errors",
                                            "Deactivation"};
    for (int i = 0; i < 5; ++i) {
        auto *caption = plainLabel(QString::fromLatin1(captions[i]), QStringLiteral("lblIsdnCaption%1").arg(i), content,
                                   QRect(204, 60 + i * 20, 130, 18));
        auto *value = plainLabel(QString(), QStringLiteral("lblIsdnStatus%1").arg(i), content,
                                 QRect(336, 60 + i * 20, 60, 18), true);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        // A screen reader hears the count; the counter's caption labels it.
        value->setAccessibleDescription(QString::fromLatin1(captions[i]));
        caption->setBuddy(value);
        isdn_[std::size_t(i)] = value;
    }
    auto *reset = windowButton(QStringLiteral("Reset"), QStringLiteral("cmdResetIsdn"), content, QRect(204, 164, 70, 22));
    reset->setAccessibleName(QStringLiteral("Reset the ISDN counters"));
    auto *refresh = windowButton(QStringLiteral("Refresh"), QStringLiteral("cmdIsdnRefresh"), content, QRect(280, 164, 70, 22));
    refresh->setAccessibleName(QStringLiteral("Refresh the ISDN counters"));
    connect(reset, &QPushButton::clicked, this, [this] { form_.actions().cmdResetIsdn_Click(); }, Qt::QueuedConnection);
    connect(refresh, &QPushButton::clicked, this, [this] { form_.actions().cmdIsdnRefresh_Click(); }, Qt::QueuedConnection);

    auto *system = new QGroupBox(QStringLiteral("System Status"), content);
    system->setObjectName(QStringLiteral("framSystemStatus"));
    system->setGeometry(204, 200, 192, 86);
    static const char *const lamps[3] = {"Com Port :", "Network  :", "ISDN Line :"};
    for (int i = 0; i < 3; ++i) {
        plainLabel(QString::fromLatin1(lamps[i]), QStringLiteral("lblSystemStatus%1").arg(i), system,
                   QRect(10, 20 + i * 20, 80, 16));
        auto *led = new QLabel(system);
        led->setObjectName(QStringLiteral("imgSystemStatus%1").arg(i));
        led->setGeometry(96, 21 + i * 20, 14, 14);
        systemLeds_[std::size_t(i)] = led;
    }

    auto *open = windowButton(QStringLiteral(">"), QStringLiteral("cmdOpenWindow"), panel, QRect(kPanelWidth - 23, 250, 20, 40));
    open->setAccessibleName(QStringLiteral("Show the B-channel panel"));
    auto *close = windowButton(QStringLiteral("<"), QStringLiteral("cmdHideWindow"), panel, QRect(kPanelWidth - 23, 294, 20, 40));
    close->setAccessibleName(QStringLiteral("Hide the B-channel panel"));
    connect(open, &QPushButton::clicked, this, &FrmSimStatus::cmdOpenWindow_Click);
    connect(close, &QPushButton::clicked, this, &FrmSimStatus::cmdHideWindow_Click);
    panel->raise();
}

void FrmSimStatus::buildFloating()
{
    cellInfo_ = new CellInfoWidget(form_.cellInfo(), content_);
    statistics_ = new StatisticsPanelWidget(form_.statistics(), content_);

    auto *msg = new QFrame(content_);
    framMSG_ = msg;
    msg->setObjectName(QStringLiteral("framMSG"));
    msg->setFrameShape(QFrame::Panel);
    msg->setFrameShadow(QFrame::Raised);
    msg->setAutoFillBackground(true);
    msg->resize(320, 190);
    msgCaption_ = plainLabel(QString(), QStringLiteral("framMSGCaption"), msg, QRect(8, 6, 304, 18), true);
    msgText_ = plainLabel(QString(), QStringLiteral("lblMSG_BOX"), msg, QRect(8, 28, 304, 124));
    msgText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    msgText_->setAccessibleDescription(QStringLiteral("Statistics of the SIM"));
    auto *close = windowButton(QStringLiteral("Close"), QStringLiteral("cmdMSG_BOX"), msg, QRect(124, 158, 72, 24));
    connect(close, &QPushButton::clicked, this, [this] { form_.statistics().cmdMSG_BOX_Click(); });
    msg->hide();

    progress_ = new CoolProgressWidget(form_.core().monitorBar, content_);
    progress_->setObjectName(QStringLiteral("ucCoolProgressBar"));
    progress_->resize(progress_->sizeHint());
    centre(progress_);
}

void FrmSimStatus::placeStatisticsPanel()
{
    // 799 x 630 at (77, 30), or as much larger as its grid and chart need, inside the window.
    const QSize room = content_->size();
    const QSize need = statistics_->sizeHint().expandedTo(QSize(799, 630)).boundedTo(room - QSize(8, 8));
    const int left = 77 + need.width() <= room.width() - 4 ? 77 : (room.width() - need.width()) / 2;
    const int top = 30 + need.height() <= room.height() - 4 ? 30 : room.height() - 4 - need.height();
    statistics_->setGeometry(left, top, need.width(), need.height());
}

void FrmSimStatus::scheduleRefresh()
{
    if (!refresh_.isActive())
        refresh_.start();
}

void FrmSimStatus::refreshNow()
{
    refresh_.stop();
    if (!built_)
        return;
    if (dirtyPorts_.any()) {
        for (int n = 1; n <= 32; ++n) {
            if (dirtyPorts_.test(std::size_t(n)))
                grid_->gridModel()->cellChanged(n);
        }
        dirtyPorts_.reset();
    }
    if (dirtyChannels_.any()) {
        for (int r = 0; r < 30; ++r) {
            if (dirtyChannels_.test(std::size_t(r)))
                channelModel_->rowChanged(r);
        }
        dirtyChannels_.reset();
    }
    if (dirtyHeader_) {
        dirtyHeader_ = false;
        syncHeader();
    }
}

void FrmSimStatus::setDiallerWidget(zDial *w)
{
    ensureBuilt();
    if (dialler_ == w)
        return;
    delete dialler_.data();
    dialler_ = w;
    if (!w)
        return;
    w->setParent(content_);
    w->hide();
    // "Exit" hides the dialler (its timers are stopped by then).
    connect(w, &zDial::OnExit, w, &QWidget::hide);
}

void FrmSimStatus::setChartWidget(QWidget *w)
{
    ensureBuilt();
    if (!w)
        return;
    statistics_->setChartWidget(w);
    chartPanel_ = qobject_cast<TimeTableChartPanel *>(w);
    syncRights(form_.rightsEnabled());
}

zDial *FrmSimStatus::diallerWidget()
{
    ensureBuilt();
    return dialler_;
}

TimeTableChartPanel *FrmSimStatus::chartPanel()
{
    ensureBuilt();
    return chartPanel_;
}

void FrmSimStatus::setSmsCenter(SmsCenter *center)
{
    sms_ = center;
}

void FrmSimStatus::showDialler(int port)
{
    ensureBuilt();
    if (!dialler_)
        return;
    // 0: the port it last had.
    if (port >= 1 && port <= DtmfDialler::kPorts)
        dialler_->SelectPort(QString::number(port));
    centre(dialler_);
    dialler_->show();
    dialler_->raise();
    // The dialler takes the focus: its number box first.
    dialler_->txtDial()->setFocus(Qt::OtherFocusReason);
}

void FrmSimStatus::openSmsWindow(int port)
{
    if (!sms_)
        return;
    halvane::openSmsWindow(*sms_, port, windowIcon(), this);
}

QPushButton *FrmSimStatus::button(const QString &objectName)
{
    ensureBuilt();
    return findChild<QPushButton *>(objectName);
}

QLabel *FrmSimStatus::label(const QString &objectName)
{
    ensureBuilt();
    return findChild<QLabel *>(objectName);
}

void FrmSimStatus::setVisible(bool visible)
{
    if (visible) {
        ensureBuilt();
        // Centred on the screen at its first show, inside the screen's available area: at most
        // the area's size, its content scrolling.
        if (!placed_) {
            placed_ = true;
            fitOnScreen(this, content_->size(), QGuiApplication::primaryScreen());
        }
    }
    QWidget::setVisible(visible);
}

void FrmSimStatus::syncProgress()
{
    // The bar shows centred, in front of everything else.
    if (!form_.core().monitorBar.Visible())
        return;
    if (!built_) {
        cameToFront(Floating::Progress);
        return;
    }
    centre(progress_);
    progress_->raise();
}

void FrmSimStatus::centre(QWidget *w)
{
    if (!w)
        return;
    w->move((content_->width() - w->width()) / 2, (content_->height() - w->height()) / 2);
}

void FrmSimStatus::syncHeader()
{
    if (!built_)
        return;
    const MonitorHeader &h = form_.model().header();
    label(QStringLiteral("lblSlaveVer"))->setText(h.slaveVer);
    label(QStringLiteral("lblHoure"))->setText(h.hour);
    label(QStringLiteral("lblMinute"))->setText(h.minute);
    label(QStringLiteral("lblSecond"))->setText(h.second);
    label(QStringLiteral("lblDate"))->setText(h.date);
    label(QStringLiteral("lblESN"))->setText(h.esn);
    label(QStringLiteral("lblSYS_Status"))->setText(h.sysStatus);
    label(QStringLiteral("lblLoading"))->setText(QString::number(h.loading));
    label(QStringLiteral("lblTotalCounter"))->setText(h.totalCounter);
    meter_->ShowEqualizer(h.loading);
    for (int i = 0; i < 5; ++i)
        isdn_[std::size_t(i)]->setText(h.isdn[std::size_t(i)]);
    static const char *const lamps[3] = {"Com Port", "Network", "ISDN Line"};
    for (int i = 0; i < 3; ++i) {
        QLabel *led = systemLeds_[std::size_t(i)];
        led->setPixmap(ledPixmap(h.system[std::size_t(i)]));
        // A lamp that keeps its colour says nothing.
        changeAccessibleName(led, QString::fromLatin1(lamps[i]) + QStringLiteral(" lamp: ") +
                                      ledWord(h.system[std::size_t(i)], QStringLiteral("no report")));
    }
}

void FrmSimStatus::syncMessage()
{
    StatisticsPanel &s = form_.statistics();
    if (!built_) {
        if (s.messageVisible())
            cameToFront(Floating::Message);
        return;
    }
    msgCaption_->setText(s.messageCaption());
    msgText_->setText(s.messageText());
    if (s.messageVisible()) {
        centre(framMSG_);
        framMSG_->show();
        framMSG_->raise();
    } else {
        framMSG_->hide();
    }
}

void FrmSimStatus::syncRights(bool on)
{
    if (!built_)
        return;
    for (const char *name : {"cmdSTSRefresh", "cmdDTMF", "cmdResetIsdn", "cmdIsdnRefresh"}) {
        if (QPushButton *b = button(QString::fromLatin1(name)))
            b->setEnabled(on);
    }
    channels_->setEnabled(on);
    grid_->setActionsEnabled(on);
    statistics_->setActionsEnabled(on);
    if (chartPanel_)
        chartPanel_->cmdGetASRSimData()->setEnabled(on);
}

void FrmSimStatus::onLoaded(bool loaded)
{
    if (!built_)
        return;
    if (!loaded) {
        // The dialler goes with the window: nothing it ran goes on, and the next load finds it as
        // new (port 1, nothing to dial, no digits sent).
        if (dialler_) {
            DtmfDialler &d = dialler_->dialler();
            d.cmdExit_Click();
            d.setPortIndex(0);
            d.setDialText(QString());
        }
        return;
    }
    // Everything floating as at load; the B-channel panel back at its edge.
    cmdHideWindow_Click();
    if (dialler_)
        dialler_->hide();
    syncHeader();
    syncMessage();
    cellInfo_->sync();
    centre(cellInfo_);
    statistics_->sync();
    centre(progress_);
}

void FrmSimStatus::cmdOpenWindow_Click()
{
    ensureBuilt();
    framSTBContent_->show();
    framSTB_->move(1, kGridTop);
    framSTB_->raise();
}

void FrmSimStatus::cmdHideWindow_Click()
{
    ensureBuilt();
    framSTB_->move(kPanelEdge - kPanelWidth, kGridTop);
    framSTBContent_->hide();
}

bool FrmSimStatus::channelPanelOpen()
{
    ensureBuilt();
    return framSTB_->x() >= 0;
}

namespace {

// A screen reader follows a menu by its events (Qt keeps popup menus out of the application's
// windows). Qt tells a submenu's opening and each item the arrow keys reach, but names the
// submenu by nothing and says nothing when Left (or Escape) closes it back onto its own item of
// the menu: the submenu takes its title as its name, and the item it closes back onto is told.
void followSubmenu(QMenu *menu, QMenu *sub)
{
    sub->setAccessibleName(sub->title());
    QObject::connect(sub, &QMenu::aboutToHide, menu, [menu, sub] {
        // Once the submenu has gone; an item the pointer moved to has been told by Qt already,
        // and a menu closing as a whole tells nothing.
        QMetaObject::invokeMethod(
            menu,
            [menu, sub] {
                if (!QAccessible::isActive() || !menu->isVisible() || sub->isVisible()
                    || menu->activeAction() != sub->menuAction())
                    return;
                QAccessibleEvent back(menu, QAccessible::Focus);
                back.setChild(int(menu->actions().indexOf(sub->menuAction())));
                QAccessible::updateAccessibility(&back);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

QMenu *FrmSimStatus::buildPortMenu(int n)
{
    ensureBuilt();
    if (menu_)
        menu_->deleteLater();
    PortActions &a = form_.actions();
    const PortActions::Menu &m = a.openPortMenu(n);
    auto *menu = new QMenu(QStringLiteral("PORT"), this);
    menu->setObjectName(QStringLiteral("mnuSims"));
    menu->setAccessibleName(QStringLiteral("Port %1 menu").arg(n));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool on = form_.rightsEnabled();
    // Every item acts after the menu has closed, so its boxes open on their own.
    const auto add = [this](QMenu *into, const QString &text, bool enabled, std::function<void()> act) {
        QAction *action = into->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [act = std::move(act)] { act(); }, Qt::QueuedConnection);
        return action;
    };
    add(menu, m.enableCaption, on, [&a] { a.mnuPortEnable_Click(); })->setObjectName(QStringLiteral("mnuPortEnable"));
    add(menu, QStringLiteral("Refresh Port"), on, [&a] { a.mnuRefreshPort_Click(); });
    add(menu, QStringLiteral("DTMF Dialer"), on, [&a] { a.mnuDTMFDialer_Click(); });
    add(menu, QStringLiteral("SMS..."), on, [&a] { a.mnuSMS_Click(); })->setObjectName(QStringLiteral("mnuSMS"));
    add(menu, QStringLiteral("Get cell information"), on && m.getCellEnabled, [&a] { a.mnuGetCell_Click(); })
        ->setObjectName(QStringLiteral("mnuGetCell"));
    add(menu, m.resetCaption, on, [&a] { a.mnuResetPort_Click(); })->setObjectName(QStringLiteral("mnuResetPort"));
    menu->addSeparator();
    QMenu *dialled = menu->addMenu(QStringLiteral("Last 5 dialed numbers"));
    dialled->setObjectName(QStringLiteral("mnuDialedNum"));
    for (int i = 0; i < 6; ++i)
        add(dialled, m.lastDial[std::size_t(i)], true, [&a, i] { a.mnuLastDial_Click(i); });
    menu->addSeparator();
    QMenu *resetSt = menu->addMenu(QStringLiteral("Reset statistics"));
    resetSt->setObjectName(QStringLiteral("mnuRestSt"));
    resetSt->setEnabled(on);
    QMenu *readSt = menu->addMenu(QStringLiteral("Read statistics"));
    readSt->setObjectName(QStringLiteral("mnuReadSt"));
    readSt->setEnabled(on);
    for (int i = 0; i < 4; ++i) {
        add(resetSt, QStringLiteral("SIM %1").arg(i + 1), on, [&a, i] { a.mnuResetSim_Click(i); });
        add(readSt, QStringLiteral("SIM %1").arg(i + 1), on, [&a, i] { a.mnuReadSim_Click(i); });
    }
    for (QMenu *sub : {dialled, resetSt, readSt})
        followSubmenu(menu, sub);
    menu_ = menu;
    return menu;
}

void FrmSimStatus::openPortMenu(int n, const QPoint &globalPos)
{
    QMenu *menu = buildPortMenu(n);
    menu->popup(globalPos);
    // The first item is current as the menu opens, so assistive technology announces the menu
    // and the arrow keys start from it.
    for (QAction *a : menu->actions()) {
        if (a->isEnabled() && !a->isSeparator()) {
            menu->setActiveAction(a);
            break;
        }
    }
}

void FrmSimStatus::closeEvent(QCloseEvent *e)
{
    // The close box only hides the window: its cells and timers stay.
    form_.closeBox();
    e->ignore();
}

bool FrmSimStatus::focusNextPrevChild(bool next)
{
    return controlinput::focusNextUncovered(this, next);
}

bool FrmSimStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == channels_ && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Space && channels_->currentIndex().isValid()) {
            form_.actions().chkSTBEnable_MouseDown(channels_->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace halvane
