#include "monitor/ui/frmstatics.h"

#include "controls/ui/accessiblenames.h"
#include "controls/ui/screenfit.h"
#include "link/consolecore.h"
#include "link/ui/coolprogresswidget.h"
#include "monitor/statisticswindow.h"
#include "monitor/ui/timetablechart.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace halvane {

FrmStatics::FrmStatics(ConsoleCore &core, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    installAccessibleNames();
    setObjectName(QStringLiteral("frmStatics"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StatisticsWindow::caption());
    if (parent)
        setWindowIcon(parent->windowIcon());

    logic_ = std::make_unique<StatisticsWindow>(core);

    // The tabs sit on a page in a scroll area: where the screen's available area is smaller than
    // the window (a large desktop font), the window takes the area's size and the page scrolls.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("frmStaticsPage"));
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scrollAround(page, this));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    tabASR_ = new QTabWidget(page);
    tabASR_->setObjectName(QStringLiteral("tabASR"));
    column->addWidget(tabASR_);

    // Tab 0: "Calls Statistics".
    auto *calls = new QWidget(tabASR_);
    auto *callsColumn = new QVBoxLayout(calls);
    auto *buttons = new QHBoxLayout;
    cmdGetAllSTR_ = new QPushButton(QStringLiteral("Get Data"), calls);
    cmdGetAllSTR_->setObjectName(QStringLiteral("cmdGetAllSTR"));
    cmdGetAllSTR_->setAccessibleName(QStringLiteral("Get calls statistics"));
    cmdExportCsv_ = new QPushButton(QStringLiteral("Export to file"), calls);
    cmdExportCsv_->setObjectName(QStringLiteral("cmdExportCsv"));
    buttons->addWidget(cmdGetAllSTR_);
    buttons->addWidget(cmdExportCsv_);
    buttons->addStretch();
    callsColumn->addLayout(buttons);
    lstASR_ = new QTreeWidget(calls);
    lstASR_->setObjectName(QStringLiteral("lstASR"));
    lstASR_->setAccessibleName(QStringLiteral("Calls statistics"));
    lstASR_->setRootIsDecorated(false);
    lstASR_->setUniformRowHeights(true);
    lstASR_->setHeaderLabels(StatisticsWindow::columnCaptions());
    lstASR_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    callsColumn->addWidget(lstASR_);
    tabASR_->addTab(calls, QStringLiteral("Calls Statistics"));

    // Tab 1: "Time table chart", in front when the window opens.
    chart_ = new TimeTableChartPanel(logic_->chart(), TimeTableChartPanel::DaysAbove, tabASR_);
    tabASR_->addTab(chart_, QStringLiteral("Time table chart"));
    tabASR_->setCurrentIndex(1);

    // The window's own loading bar, centred over it while a batch runs.
    prgLoading_ = new CoolProgressWidget(core.statisticsBar, this);
    prgLoading_->setObjectName(QStringLiteral("prgLoading"));
    prgLoading_->resize(prgLoading_->sizeHint());

    // The buttons act once their click has returned: their boxes and dialogs open then.
    connect(cmdGetAllSTR_, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(this, [this] { logic_->cmdGetAllSTR_Click(); }, Qt::QueuedConnection);
    });
    connect(cmdExportCsv_, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(this, [this] { logic_->cmdExportCsv_Click(); }, Qt::QueuedConnection);
    });
    connect(logic_.get(), &StatisticsWindow::linesChanged, this, &FrmStatics::fillList);
    connect(logic_.get(), &StatisticsWindow::progressShown, this, [this](bool shown) {
        if (shown) {
            placeBar();
            prgLoading_->raise();
        }
    });

    logic_->Form_Load();
    fillList();
    // 11385 x 9795 twips, or more when the fonts need it.
    const QSize natural = QSize(759, 653).expandedTo(page->sizeHint());
    page->setMinimumSize(natural);
    setFixedSize(natural);

    // Centred on the screen, inside its available area.
    fitOnScreen(this, natural, parent ? parent->screen() : QGuiApplication::primaryScreen());
}

FrmStatics::~FrmStatics()
{
    // The batch ends (and the parser's seam is given back) before the widgets go.
    logic_.reset();
}

void FrmStatics::fillList()
{
    const QVector<StatisticsWindow::Line> &lines = logic_->lines();
    lstASR_->setUpdatesEnabled(false);
    lstASR_->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(lines.size());
    for (const StatisticsWindow::Line &l : lines)
        items << new QTreeWidgetItem(l.texts());
    lstASR_->addTopLevelItems(items);
    lstASR_->setUpdatesEnabled(true);
}

void FrmStatics::placeBar()
{
    const QSize bar = prgLoading_->size();
    prgLoading_->move((width() - bar.width()) / 2, (height() - bar.height()) / 2);
}

void FrmStatics::closeEvent(QCloseEvent *e)
{
    logic_->closing();
    QWidget::closeEvent(e);
}

void FrmStatics::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeBar();
}

} // namespace halvane
