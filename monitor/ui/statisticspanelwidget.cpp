#include "monitor/ui/statisticspanelwidget.h"

#include "controls/ui/rozorudewidget.h"
#include "controls/ui/transform.h"
#include "monitor/statistics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace halvane {

namespace {

// Widens the columns of the statistics grid that the longest reply values would overflow: the
// talk time, the average call duration, the SIM identifier, the IMSI and the balance.
void fitStatisticsColumns(RozoRude &grid, const QFont &font)
{
    constexpr int kTwipsPerPixel = 15;
    const QFontMetrics fm(font);
    static const struct {
        int col;
        const char *widest;
    } widest[] = {{3, "00000:00"},
                  {7, "00000 Minutes 00 Seconds "},
                  {8, "00000000000000000000"},
                  {9, "000000000000000"},
                  {10, "000000.00"}};
    for (const auto &w : widest) {
        const int twips = (fm.horizontalAdvance(QLatin1String(w.widest)) + 14) * kTwipsPerPixel;
        if (grid.colWidth(w.col) < twips)
            grid.setColWidth(w.col, twips);
    }
}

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

    // "Tab 0", "BCCH Report" and "Slaves Version" carry nothing the operator can reach: their
    // pages are built but stay out of the tab strip, so nothing reports them as shown.
    auto *tab0 = new QWidget(this);
    tab0->setObjectName(QStringLiteral("tab0"));
    tab0->hide();
    auto *bcch = new QWidget(this);
    bcch->setObjectName(QStringLiteral("tabBcchReport"));
    auto *bcchColumn = new QVBoxLayout(bcch);
    bcchColumn->addWidget(new QLabel(QStringLiteral("Serving Cell"), bcch));
    bcchColumn->addWidget(new QLabel(QStringLiteral("Dedicated channel"), bcch));
    bcchColumn->addStretch(1);
    bcch->hide();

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
    // The columns are as wide as the longest values a reply gives, at this screen's font.
    fitStatisticsColumns(panel_.lstASR(), font());
    grid_ = new RozoRudeWidget(panel_.lstASR(), calls);
    grid_->setObjectName(QStringLiteral("lstASR"));
    grid_->setGridName(QStringLiteral("Calls statistics"));
    {
        // Every column in view, with the row numbers, the scroll bar and the grid's strip.
        const RozoRude &g = panel_.lstASR();
        const QFontMetrics heading(font());
        int width = 0;
        for (int c = 0; c < g.Cols(); ++c)
            width += std::max(g.colWidth(c) / 15, heading.horizontalAdvance(g.TextMatrix(0, c)) + 14);
        grid_->setMinimumWidth(width + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
    }
    callsColumn->addWidget(grid_, 1);
    auto *hint = new QLabel(QStringLiteral("You can Click 'Update' button to change the balance"), calls);
    hint->setTextFormat(Qt::PlainText);
    callsColumn->addWidget(hint);
    tabASR_->addTab(calls, QStringLiteral("Calls Statistics"));

    chartPage_ = new QWidget(tabASR_);
    chartLayout_ = new QVBoxLayout(chartPage_);
    chartLayout_->setContentsMargins(4, 4, 4, 4);
    chart_ = new QLabel(QStringLiteral("Time table chart"), chartPage_);
    chart_->setObjectName(QStringLiteral("chartPlaceholder"));
    chartLayout_->addWidget(chart_, 1);
    tabASR_->addTab(chartPage_, QStringLiteral("Time table chart"));

    auto *versions = new QWidget(this);
    versions->setObjectName(QStringLiteral("tabSlavesVersion"));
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
    versions->hide();
    tabASR_->setCurrentIndex(0);

    // Escape closes the panel, as "X" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (panel_.panelVisible())
            panel_.cmdShowBcch_Click();
    });

    connect(&panel_, &StatisticsPanel::panelChanged, this, &StatisticsPanelWidget::sync);
    connect(&panel_, &StatisticsPanel::versionsChanged, this, &StatisticsPanelWidget::syncVersions);
    // A panel built after replies came in shows them as one built before would.
    syncVersions();
    sync();
}

void StatisticsPanelWidget::syncVersions()
{
    lstSID_->clear();
    for (const StatisticsPanel::VersionRow &r : panel_.versions())
        new QTreeWidgetItem(lstSID_, {r.slave, r.mcu, r.version});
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
    // The chart's page is hidden behind the current tab, so its new size does not reach the
    // panel's layout on its own (a panel already laid out would keep the old size).
    tabASR_->updateGeometry();
}

void StatisticsPanelWidget::setActionsEnabled(bool on)
{
    cmdGetAllSTR_->setEnabled(on);
    cmdResetAllASR_->setEnabled(on);
    cmdGeSID_->setEnabled(on);
}

void StatisticsPanelWidget::sync()
{
    const bool open = panel_.panelVisible();
    const bool wasOpen = !isHidden();
    if (open && !wasOpen) {
        if (QWidget *had = window()->focusWidget(); had && !isAncestorOf(had))
            focusBefore_ = had;
    }
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    setVisible(open);
    if (open) {
        raise();
        // In front, the panel takes the focus: its pages first.
        if (!wasOpen && window() != this)
            tabASR_->tabBar()->setFocus(Qt::OtherFocusReason);
    } else if (hadFocus && focusBefore_) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
    }
}

void StatisticsPanelWidget::mousePressEvent(QMouseEvent *e)
{
    clsTransForm::DragForm(this, e->button() == Qt::LeftButton ? 1 : 0);
}

} // namespace halvane
