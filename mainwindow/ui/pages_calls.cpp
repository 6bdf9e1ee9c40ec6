/*
 * Builds the calls page and ties its controls to CallsReport. Clicks and edits go out as calls on
 * the report; the total, the export path and the filter values come back as signals that set the
 * widgets. The widgets must be built before those signals are connected, because the connections
 * point at them. Printing is the one job carried out here, drawn line by line from text the report
 * supplies. The report is held through a QPointer and the handlers test it, so a click that
 * arrives after the report is destroyed does nothing.
 */
#include "mainwindow/ui/pages_calls.h"

#include "link/consolecore.h"
#include "link/ui/coolprogresswidget.h"
#include "mainwindow/ui/formsync.h"
#include "records/callsreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QAbstractButton>
#include <QTableView>
#include <QVBoxLayout>

#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace halvane {

namespace {

// A twip is 1/1440 inch, so at 96 pixels to the inch 15 twips make one pixel. The divisions below
// are integer ones and drop the remainder: 470 / 15 gives 31.
constexpr int kTwipsPerPixel = 15;

// The list's column widths, in twips.
constexpr int kColumnTwips[] = {470, 470, 550, 850, 1440, 1500, 1500, 1500, 1500, 1500, 700, 700, 700, 700, 700, 1000};

// Plain text keeps Qt from guessing the format, which would render a text that looks like markup
// instead of showing it as written.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A maxLength of zero or less leaves QLineEdit's own limit in place.
QLineEdit *smallBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignCenter);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

CallsPage::CallsPage(CallsReport &report, CoolProgressBar &downloadBar, QWidget *parent)
    : MainPageBase(3, tr("Call report"), parent),
      report_(&report)
{
    // This comes first: the connections below use lblCDRTotal_, txtCDRPath_ and lsvCallReport_,
    // which are null until the page is built.
    buildPage(downloadBar);

    connect(&report, &CallsReport::totalChanged, lblCDRTotal_, &QLabel::setText);
    connect(&report, &CallsReport::valuesChanged, this, &CallsPage::fillValues);
    connect(&report, &CallsReport::pathChanged, txtCDRPath_, &QLineEdit::setText);
    // The model reports a column counted from zero, the header's own numbering, and a negative
    // column means that no sort picture is shown.
    connect(&report.model(), &CallsTableModel::sortPictureChanged, this, [this](int column, Qt::SortOrder order) {
        QHeaderView *h = lsvCallReport_->horizontalHeader();
        h->setSortIndicatorShown(column >= 0);
        if (column >= 0)
            h->setSortIndicator(column, order);
    });
    // The sorter showed its first picture before the page existed.
    const ListSorter &s = report.sorter();
    lsvCallReport_->horizontalHeader()->setSortIndicatorShown(true);
    // The sorter counts columns from one and the header from zero, so a sortIndex() of 5 puts the
    // arrow on section 4. A true sortOrder() means descending.
    lsvCallReport_->horizontalHeader()->setSortIndicator(s.sortIndex() - 1,
                                                         s.sortOrder() ? Qt::DescendingOrder : Qt::AscendingOrder);
    // totalChanged reports only later changes, so the total the report already has is fetched once
    // here.
    lblCDRTotal_->setText(report.total());
}

// Creates the widgets from top to bottom and connects the filter lists and buttons last. Filling
// the lists and clearing their choice therefore happens before anything listens, and the report is
// not asked to filter while the page is being built. It reads report_ without a test, so it may
// run only from the constructor, where the report is known to exist.
void CallsPage::buildPage(CoolProgressBar &downloadBar)
{
    // --- the settings row ----------------------------------------------------------------------
    auto *frame9 = new QFrame(this);
    frame9->setObjectName(QStringLiteral("Frame9"));
    frame9->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame9);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    // "every N units" on one grid row: caption, box, unit.
    auto everyRow = [&](int row, const QString &caption, const char *name, const QString &unit) {
        QLabel *label = plainLabel(caption, frame9);
        QLineEdit *box = smallBox(frame9, name, 4);
        // 570 / 15 + 8 makes the box 46 pixels wide.
        box->setFixedWidth(570 / kTwipsPerPixel + 8);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(plainLabel(unit, frame9), row, 2);
        return box;
    };
    txtCDRDownLimit_ = everyRow(0, QStringLiteral("Check every :"), "txtCDRDownLimit", QStringLiteral("Minutes"));
    txtCDRRecordLimit_ = everyRow(1, QStringLiteral("Export every :"), "txtCDRRecordLimit", QStringLiteral("Records"));

    auto *pathLabel = plainLabel(QStringLiteral("Path :"), frame9);
    txtCDRPath_ = new QLineEdit(frame9);
    txtCDRPath_->setObjectName(QStringLiteral("txtCDRPath"));
    pathLabel->setBuddy(txtCDRPath_);
    cmdCDRSelectPath_ = new QPushButton(QStringLiteral("..."), frame9);
    cmdCDRSelectPath_->setObjectName(QStringLiteral("cmdCDRSelectPath"));
    cmdCDRSelectPath_->setAccessibleName(QStringLiteral("Select the export folder"));
    cmdCDRSelectPath_->setFixedWidth(390 / kTwipsPerPixel + 6);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(txtCDRPath_, 1);
    pathRow->addWidget(cmdCDRSelectPath_);
    grid->addLayout(pathRow, 0, 3);

    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(plainLabel(QStringLiteral("Format :"), frame9));
    const char *formats[] = {"Access", "CSV", "XML"};
    for (int i = 0; i < 3; ++i) {
        optCDRFormat_[i] = new QRadioButton(QString::fromLatin1(formats[i]), frame9);
        optCDRFormat_[i]->setObjectName(QStringLiteral("optCDRFormat%1").arg(i));
        formatRow->addWidget(optCDRFormat_[i]);
        // clicked comes from the user's action and not from setChecked(). Setting a format in code
        // therefore does not run this handler, and such code must set the header box's enabled
        // state itself, as showCdrSettings() does.
        connect(optCDRFormat_[i], &QRadioButton::clicked, this, [this, i] { optCDRFormat_Click(i); });
    }
    // The starting state has to agree with optCDRFormat_Click(): Access is format 0, so the header
    // box below starts disabled.
    optCDRFormat_[0]->setChecked(true);
    chkCDRIncludeHeader_ = new QCheckBox(QStringLiteral("Include header"), frame9);
    chkCDRIncludeHeader_->setObjectName(QStringLiteral("chkCDRIncludeHeader"));
    chkCDRIncludeHeader_->setEnabled(false);
    formatRow->addWidget(chkCDRIncludeHeader_);
    formatRow->addStretch(1);
    grid->addLayout(formatRow, 1, 3);

    // The index in cmdCDRExport_ is the number passed to the report's click handler. Slot 0 stays
    // null, and 8 is handled by the page itself.
    cmdCDRExport_[8] = new QPushButton(QStringLiteral("Save Setting"), frame9);
    grid->addWidget(cmdCDRExport_[8], 0, 4, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(3, 1);
    body()->addWidget(frame9);

    // --- the list --------------------------------------------------------------------------------
    lsvCallReport_ = new QTableView(this);
    lsvCallReport_->setObjectName(QStringLiteral("lsvCallReport"));
    lsvCallReport_->setAccessibleName(QStringLiteral("Call records"));
    // The corner button is an internal child of the table view with no accessor, so it is searched
    // for by type. The search runs before other buttons could be added to the view, and a null
    // result just skips the name.
    if (auto *corner = lsvCallReport_->findChild<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("Select all calls"));
    // The model must be set before the column widths below: without it the header has no sections
    // to size and no captions to measure. The view does not take ownership of it.
    lsvCallReport_->setModel(&report_->model());
    lsvCallReport_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvCallReport_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvCallReport_->setShowGrid(true);
    lsvCallReport_->setWordWrap(false);
    lsvCallReport_->setAlternatingRowColors(true);
    lsvCallReport_->verticalHeader()->hide();
    lsvCallReport_->verticalHeader()->setDefaultSectionSize(lsvCallReport_->fontMetrics().height() + 4);
    lsvCallReport_->horizontalHeader()->setSectionsClickable(true);
    lsvCallReport_->horizontalHeader()->setHighlightSections(false);
    // The designed widths, widened where the caption (and the sort picture any column may show)
    // would not fit (the rows are never measured: the list may hold many thousands).
    QHeaderView *header = lsvCallReport_->horizontalHeader();
    const int sortPicture = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    // The larger of two widths wins. The first column's 470 twips give 31 + 8 = 39 pixels; if its
    // caption needs 30 and the sort mark 16, the column becomes 46 instead.
    for (int c = 0; c < int(std::size(kColumnTwips)); ++c)
        lsvCallReport_->setColumnWidth(c, std::max(kColumnTwips[c] / kTwipsPerPixel + 8,
                                                   header->sectionSizeHint(c) + sortPicture));
    // The report counts columns from one, so a click on section 0 is passed on as column 1. The
    // signal is sent only because the sections were made clickable above.
    connect(lsvCallReport_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (report_)
            report_->lsvCallReport_ColumnClick(section + 1);
    });
    body()->addWidget(lsvCallReport_, 1);

    // --- below the list ----------------------------------------------------------------------------
    // Two rows beside the download's buttons and progress box (the total and the list's buttons,
    // the exports), then the filter.
    auto *bottom = new QGridLayout;
    bottom->setHorizontalSpacing(8);
    bottom->setVerticalSpacing(4);
    auto *totalCaption = plainLabel(QStringLiteral("Total records:"), this);
    lblCDRTotal_ = plainLabel(QString(), this);
    lblCDRTotal_->setObjectName(QStringLiteral("lblCDRTotal"));
    // Read by its value; its caption says what the value is.
    lblCDRTotal_->setAccessibleDescription(totalCaption->text());
    totalCaption->setBuddy(lblCDRTotal_);
    lblCDRTotal_->setMinimumWidth(735 / kTwipsPerPixel);
    {
        QFont f = lblCDRTotal_->font();
        f.setBold(true);
        lblCDRTotal_->setFont(f);
    }
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(totalCaption);
    listRow->addWidget(lblCDRTotal_);
    cmdCDRExport_[4] = new QPushButton(QStringLiteral("Refresh"), this);
    cmdCDRExport_[5] = new QPushButton(QStringLiteral("Clear"), this);
    listRow->addWidget(cmdCDRExport_[4]);
    listRow->addWidget(cmdCDRExport_[5]);
    listRow->addStretch(1);
    bottom->addLayout(listRow, 0, 0);

    // The export row.
    auto *frame6 = new QFrame(this);
    frame6->setObjectName(QStringLiteral("Frame6"));
    auto *exportRow = new QHBoxLayout(frame6);
    exportRow->setContentsMargins(0, 0, 0, 0);
    exportRow->addWidget(plainLabel(QStringLiteral("Export to:"), frame6));
    cmdCDRExport_[2] = new QPushButton(QStringLiteral("Access"), frame6);
    cmdCDRExport_[1] = new QPushButton(QStringLiteral("CSV"), frame6);
    cmdCDRExport_[3] = new QPushButton(QStringLiteral("XML"), frame6);
    // The order on screen is Access, CSV, XML, matching the format options above, although the
    // buttons' numbers run 2, 1, 3.
    for (int i : {2, 1, 3})
        exportRow->addWidget(cmdCDRExport_[i]);
    cmdPrint_ = new QPushButton(QStringLiteral("Print"), frame6);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint_->setVisible(false);
    exportRow->addWidget(cmdPrint_);
    exportRow->addStretch(1);
    bottom->addWidget(frame6, 1, 0);

    cmdCDRExport_[6] = new QPushButton(QStringLiteral("Start"), this);
    cmdCDRExport_[7] = new QPushButton(QStringLiteral("Stop"), this);
    for (int i : {6, 7}) {
        QPalette pal = cmdCDRExport_[i]->palette();
        pal.setColor(QPalette::Button, QColor(0xE0, 0xE0, 0xE0));
        cmdCDRExport_[i]->setPalette(pal);
    }
    bottom->addWidget(cmdCDRExport_[6], 0, 1);
    bottom->addWidget(cmdCDRExport_[7], 1, 1);

    ucCDRProg_ = new CoolProgressWidget(downloadBar, this);
    ucCDRProg_->setObjectName(QStringLiteral("ucCDRProg"));
    ucCDRProg_->setToolTip(QStringLiteral("CDR Downloading progres"));
    {
        // Starts from the bar's present font and replaces three fields, so that its other settings
        // are kept.
        CoolProgressBar::Font f = downloadBar.TextFont();
        f.name = QStringLiteral("Tahoma");
        f.size = 8.25;
        f.bold = true;
        downloadBar.setTextFont(f);
    }
    downloadBar.setVisible(true);
    bottom->addWidget(ucCDRProg_, 0, 2, 2, 1);
    bottom->setColumnStretch(0, 1);

    // The filter: which column, and which value it holds.
    fieldList_ = new QComboBox(this);
    fieldList_->setObjectName(QStringLiteral("txtBundleLoading3"));
    fieldList_->setToolTip(QStringLiteral("Show the calls whose column ..."));
    fieldList_->setEditable(true);
    fieldList_->setInsertPolicy(QComboBox::NoInsert);
    fieldList_->addItems(CallsReport::fieldChoices());
    // Adding entries to an empty combo box selects the first one. Clearing the choice leaves the
    // page without a filter column and matches the starting value of fieldListIndex_, which is -1.
    fieldList_->setCurrentIndex(-1);
    fieldList_->setMinimumWidth(1700 / kTwipsPerPixel);
    valueList_ = new QComboBox(this);
    valueList_->setObjectName(QStringLiteral("txtBundleLoading4"));
    valueList_->setToolTip(QStringLiteral("... holds this value"));
    valueList_->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as a new entry, mixed with
    // the values the report supplied.
    valueList_->setInsertPolicy(QComboBox::NoInsert);
    valueList_->setMinimumWidth(1700 / kTwipsPerPixel);
    auto *filterRow = new QHBoxLayout;
    QLabel *fieldCaption = formsync::caption(QStringLiteral("Filter column :"), fieldList_, this);
    QLabel *valueCaption = formsync::caption(QStringLiteral("Value :"), valueList_, this);
    // The text boxes of the lists are what takes the focus and what a screen reader meets.
    fieldList_->lineEdit()->setAccessibleName(QStringLiteral("Filter column"));
    valueList_->lineEdit()->setAccessibleName(QStringLiteral("Filter value"));
    filterRow->addWidget(fieldCaption);
    filterRow->addWidget(fieldList_, 1);
    filterRow->addSpacing(8);
    filterRow->addWidget(valueCaption);
    filterRow->addWidget(valueList_, 1);
    bottom->addLayout(filterRow, 2, 0, 1, 3);
    body()->addLayout(bottom);

    // The eight buttons get their object names here, but 8 is left out of the shared connection
    // because saving needs the page's own boxes, which the report does not see.
    for (int i = 1; i <= 8; ++i) {
        cmdCDRExport_[i]->setObjectName(QStringLiteral("cmdCDRExport%1").arg(i));
        if (i == 8)
            continue;
        // Boxes and dialogs open after the click that asks for them has returned.
        connect(cmdCDRExport_[i], &QPushButton::clicked, this, [this, i] {
            // The test belongs inside the handler: the call is queued, and the report may be
            // destroyed between the click and its delivery.
            if (report_)
                report_->cmdCDRExport_Click(i);
        }, Qt::QueuedConnection);
    }
    connect(cmdCDRExport_[8], &QPushButton::clicked, this, &CallsPage::cmdCDRSaveSetting_Click, Qt::QueuedConnection);
    connect(cmdCDRSelectPath_, &QPushButton::clicked, this, &CallsPage::cmdCDRSelectPath_Click, Qt::QueuedConnection);
    connect(cmdPrint_, &QPushButton::clicked, this, &CallsPage::cmdPrint_Click, Qt::QueuedConnection);

    // The filter lists: an entry chosen (Click) and any other change of their text, typed, pasted
    // or set by an assistive tool (Change). Choosing an entry changes the text too: that change
    // belongs to the choice, which the list reports next.
    connect(fieldList_, &QComboBox::activated, this, [this](int index) {
        if (report_)
            report_->fieldListClick(fieldList_->itemText(index));
    });
    connect(fieldList_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // The combo box updates its index before it changes the text, so a changed index marks a
        // choice. Going from no entry to entry 2, exchange() returns -1 while the index is 2: the
        // change is dropped here and activated reports it. Typing afterwards leaves the index at
        // 2, the two compare equal, and the text goes to the report. The remembered index is
        // updated in both cases.
        if (std::exchange(fieldListIndex_, fieldList_->currentIndex()) != fieldList_->currentIndex())
            return;
        if (report_)
            report_->fieldListChange(text);
    });
    connect(valueList_, &QComboBox::activated, this, [this](int index) {
        // A value means something only within a column, so the column's current text goes with it,
        // here and on a typed change.
        if (report_)
            report_->valueListClick(fieldList_->currentText(), valueList_->itemText(index));
    });
    connect(valueList_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // The same test as for the column list, with an index of its own; fillValues() has to keep
        // that index in step by hand.
        if (std::exchange(valueListIndex_, valueList_->currentIndex()) != valueList_->currentIndex())
            return;
        if (report_)
            report_->valueListChange(fieldList_->currentText(), text);
    });
}

QPushButton *CallsPage::button(int index) const
{
    // The upper bound keeps the index inside the nine slots, and 0 is refused because that slot
    // has no button.
    return index >= 1 && index <= 8 ? cmdCDRExport_[index] : nullptr;
}

void CallsPage::showCdrSettings(const startup::CdrPageValues &values)
{
    txtCDRDownLimit_->setText(values.downLimit);
    txtCDRRecordLimit_->setText(values.recordLimit);
    txtCDRPath_->setText(values.path);
    chkCDRIncludeHeader_->setChecked(values.includeHeader);
    // A format outside 0 to 2 leaves the present option checked. The three options share a parent,
    // so checking one clears the other two.
    if (values.formatIndex >= 0 && values.formatIndex < 3)
        optCDRFormat_[values.formatIndex]->setChecked(true);
    // Checking an option in code does not run optCDRFormat_Click(), so the enabled state comes
    // from the settings.
    chkCDRIncludeHeader_->setEnabled(values.headerEnabled);
}

void CallsPage::loadCallsReport()
{
    if (report_)
        report_->loadCallsReport();
}

void CallsPage::refreshCallsReport()
{
    if (report_)
        report_->refreshCallsReport();
}

void CallsPage::optCDRFormat_Click(int index)
{
    // Format 1 is CSV, the one format for which a header line can be chosen. The tick itself is
    // kept while the box is disabled, and is still read when the settings are saved.
    chkCDRIncludeHeader_->setEnabled(index == 1);
}

void CallsPage::cmdCDRSaveSetting_Click()
{
    if (!report_)
        return;
    CallsReport::SettingsRow row;
    row.downLimit = txtCDRDownLimit_->text();
    row.recordLimit = txtCDRRecordLimit_->text();
    row.path = txtCDRPath_->text();
    // Access stands if no option is found checked.
    row.format = 0;
    for (int i = 0; i < 3; ++i) {
        if (optCDRFormat_[i]->isChecked()) {
            row.format = i;
            break;
        }
    }
    row.header = chkCDRIncludeHeader_->isChecked();
    report_->saveSettings(row);
    // The boxes are filled again from the row after the call, so the user sees the texts as
    // saveSettings() left them.
    txtCDRDownLimit_->setText(row.downLimit);
    txtCDRRecordLimit_->setText(row.recordLimit);
    txtCDRPath_->setText(row.path);
}

void CallsPage::cmdCDRSelectPath_Click()
{
    if (!report_)
        return;
    // An empty result leaves the path as it was.
    if (const std::optional<QString> folder = report_->selectPath(txtCDRPath_->text()))
        txtCDRPath_->setText(*folder);
}

void CallsPage::cmdPrint_Click()
{
    // Nothing is printed, and no dialog opens, unless the core's objSpool is connected.
    if (!report_ || !report_->core().objSpool.isConnected())
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    // exec() runs its own event loop, in which the report may be destroyed, so it is tested again
    // before its lines are read.
    if (dialog.exec() != QDialog::Accepted || !report_)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const int lineHeight = painter.fontMetrics().height();
    const QRect page = painter.viewport();
    // drawText() takes y as the baseline, so starting at 0 would put the first line above the
    // page's top edge.
    int y = lineHeight;
    QStringList heading;
    for (int c = ColPort; c <= ColCallingRedirect; ++c)
        heading << cdrColumnCaption(c);
    painter.drawText(0, y, heading.join(QStringLiteral("    ")));
    y += 2 * lineHeight;
    for (const QString &line : report_->printLines()) {
        // With a line height of 20 and a page height of 1000, lines are drawn down to y = 980. The
        // next y, 1000, is past the limit, so a new page starts at 20. The heading is drawn on the
        // first page only, followed by one blank line.
        if (y > page.height() - lineHeight) {
            printer.newPage();
            y = lineHeight;
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    painter.end();
}

void CallsPage::fillValues(const QStringList &values)
{
    // Two blockers are needed, as the combo box and its line edit send signals separately. Without
    // them, emptying and refilling the list would come back to the report as a change of the
    // filter value.
    const QSignalBlocker list(valueList_);
    const QSignalBlocker text(valueList_->lineEdit());
    valueList_->clear();
    valueList_->addItems(values);
    valueList_->setCurrentIndex(-1);
    valueList_->setEditText(QString());
    // The blocked textChanged handler could not update this. A stale 3 against the real -1 would
    // make the next typed character look like a chosen entry, and it would be dropped.
    valueListIndex_ = -1;
}

} // namespace halvane
