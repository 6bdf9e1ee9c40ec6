#include "monitor/ui/statisticspanelwidget.h"

#include "controls/ui/rozorudewidget.h"
#include "controls/ui/transform.h"
#include "monitor/statistics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace halvane {

namespace {

QPushButton *queuedButton(const QString &text, const QString &name, QWidget *parent, std::function<void()> action)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Boxes and dialogs open after the click has returned.
    QObject::connect(b, &QPushButton::clicked, parent, [action = std::move(action)] { action(); },
                     Qt::QueuedConnection);
    return b;
}

} // namespace

StatisticsPanelWidget::StatisticsPanelWidget(StatisticsPanel &panel, QWidget *parent) : QFrame(parent), panel_(panel)
{
    setObjectName(QStringLiteral("framSubMNU"));
    setAccessibleName(QStringLiteral("Statistics"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Statistics"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    cmbStatClose_ = new QPushButton(QStringLiteral("X"), this);
    cmbStatClose_->setObjectName(QStringLiteral("cmbStatClose"));
    cmbStatClose_->setAccessibleName(QStringLiteral("Close the statistics"));
    cmbStatClose_->setFixedSize(22, 20);
    connect(cmbStatClose_, &QPushButton::clicked, this, [this] { panel_.cmdShowBcch_Click(); });
    titleRow->addWidget(cmbStatClose_);
    column->addLayout(titleRow);

    tabASR_ = new QTabWidget(this);
    tabASR_->setObjectName(QStringLiteral("tabASR"));
    tabASR_->setAccessibleName(QStringLiteral("Statistics pages"));
    column->addWidget(tabASR_, 1);

    // Tab 0 and "BCCH Report" carry nothing that works; they stay hidden.
    tabASR_->addTab(new QWidget(tabASR_), QStringLiteral("Tab 0"));
    auto *bcch = new QWidget(tabASR_);
    auto *bcchColumn = new QVBoxLayout(bcch);
    bcchColumn->addWidget(new QLabel(QStringLiteral("Serving Cell"), bcch));
    bcchColumn->addWidget(new QLabel(QStringLiteral("Dedicated channel"), bcch));
    bcchColumn->addStretch(1);
    tabASR_->addTab(bcch, QStringLiteral("BCCH Report"));

    auto *calls = new QWidget(tabASR_);
    auto *callsColumn = new QVBoxLayout(calls);
    auto *buttons = new QHBoxLayout;
    cmdGetAllSTR_ = queuedButton(QStringLiteral("Get Data"), QStringLiteral("cmdGetAllSTR"), calls,
                                 [this] { panel_.cmdGetAllSTR_Click(); });
    cmdExportCsv_ = queuedButton(QStringLiteral("Export to file"), QStringLiteral("cmdExportCsv"), calls,
                                 [this] { panel_.cmdExportCsv_Click(); });
    cmdResetAllASR_ = queuedButton(QStringLiteral("Reset ports statistics"), QStringLiteral("cmdResetAllASR"), calls,
                                   [this] { panel_.cmdResetAllASR_Click(); });
    buttons->addWidget(cmdGetAllSTR_);
    buttons->addWidget(cmdExportCsv_);
    buttons->addWidget(cmdResetAllASR_);
    buttons->addStretch(1);
    callsColumn->addLayout(buttons);
    grid_ = new RozoRudeWidget(panel_.lstASR(), calls);
    grid_->setObjectName(QStringLiteral("lstASR"));
    grid_->setGridName(QStringLiteral("Calls statistics"));
    callsColumn->addWidget(grid_, 1);
    auto *hint = new QLabel(QStringLiteral("You can Click 'Update' button to change the balance"), calls);
    hint->setTextFormat(Qt::PlainText);
    callsColumn->addWidget(hint);
    tabASR_->addTab(calls, QStringLiteral("Calls Statistics"));

    chartPage_ = new QWidget(tabASR_);
    chartLayout_ = new QVBoxLayout(chartPage_);
    chart_ = new QLabel(QStringLiteral("Time table chart"), chartPage_);
    chart_->setObjectName(QStringLiteral("chartPlaceholder"));
    chartLayout_->addWidget(chart_, 1);
    tabASR_->addTab(chartPage_, QStringLiteral("Time table chart"));

    auto *versions = new QWidget(tabASR_);
    auto *versionsColumn = new QVBoxLayout(versions);
    cmdGeSID_ = queuedButton(QStringLiteral("Get Ports version"), QStringLiteral("cmdGeSID"), versions,
                             [this] { panel_.cmdGeSID_Click(); });
    versionsColumn->addWidget(cmdGeSID_, 0, Qt::AlignLeft);
    lstSID_ = new QTreeWidget(versions);
    lstSID_->setObjectName(QStringLiteral("lstSID"));
    lstSID_->setAccessibleName(QStringLiteral("Slave versions"));
    lstSID_->setRootIsDecorated(false);
    lstSID_->setHeaderLabels({QStringLiteral("Port #"), QStringLiteral("MCU"), QStringLiteral("Version")});
    versionsColumn->addWidget(lstSID_, 1);
    tabASR_->addTab(versions, QStringLiteral("Slaves Version"));

    // Only "Calls Statistics" and "Time table chart" can be chosen.
    tabASR_->setTabVisible(0, false);
    tabASR_->setTabVisible(1, false);
    tabASR_->setTabVisible(4, false);
    tabASR_->setCurrentIndex(2);

    connect(&panel_, &StatisticsPanel::panelChanged, this, &StatisticsPanelWidget::sync);
    connect(&panel_, &StatisticsPanel::versionsChanged, this, [this] {
        lstSID_->clear();
        for (const StatisticsPanel::VersionRow &r : panel_.versions())
            new QTreeWidgetItem(lstSID_, {r.slave, r.mcu, r.version});
    });
    sync();
}

void StatisticsPanelWidget::setChartWidget(QWidget *w)
{
    if (!w || w == chart_)
        return;
    chartLayout_->removeWidget(chart_);
    delete chart_;
    chart_ = w;
    w->setParent(chartPage_);
    chartLayout_->addWidget(w, 1);
}

void StatisticsPanelWidget::setActionsEnabled(bool on)
{
    cmdGetAllSTR_->setEnabled(on);
    cmdResetAllASR_->setEnabled(on);
    cmdGeSID_->setEnabled(on);
}

void StatisticsPanelWidget::sync()
{
    setVisible(panel_.panelVisible());
    if (panel_.panelVisible())
        raise();
}

void StatisticsPanelWidget::mousePressEvent(QMouseEvent *e)
{
    clsTransForm::DragForm(this, e->button() == Qt::LeftButton ? 1 : 0);
}

} // namespace halvane
