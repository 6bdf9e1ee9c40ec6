/*
 * Builds the five tabs of the routing page and keeps their widgets in step with a RoutingForm,
 * which holds the values and carries out the commands. Control runs in a circle: a click, choice
 * or edit calls a setter or click method of the form, and the form's signals come back to showTab,
 * showPortRow, showChannelRow and showControls, which copy its state into the widgets. Check boxes
 * and lists are set there with their signals blocked, so that showing a value is not taken for an
 * operator's change. The form must exist before the tabs are built, as they bind to its grids, and
 * the tabs before its signals are connected, as the show methods use the widgets unchecked.
 * B-channel labels take part by drag and drop, handing the form the source and the target.
 */
#include "mainwindow/ui/pages_routing.h"

#include "controls/ui/rozorudewidget.h"
#include "mainwindow/ui/formsync.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <functional>

namespace halvane {

namespace {

// Text boxes whose value goes into a command line take no ",", CR or LF.
class CommandFieldValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Asks the form's own test, so the box and the form agree on what fits. There is no
    // Intermediate answer: a keystroke that would make the text unfit is refused at once and the
    // box keeps its former text. The cursor position plays no part.
    State validate(QString &input, int &) const override
    {
        return RoutingForm::fitsCommandField(input) ? Acceptable : Invalid;
    }
};

// Plain text is set explicitly because QLabel otherwise guesses the format, and a caption that
// looks like markup would be rendered instead of shown as written.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// An empty accessibleName is passed where the box goes into labelled(), whose buddy label then
// names it. In the row tables every row passes the same object name, so a row's box is told apart
// by its place in the page's arrays, not by name.
QLineEdit *commandBox(QWidget *parent, int maxLength, const QString &accessibleName, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setValidator(new CommandFieldValidator(e));
    e->setAccessibleName(accessibleName);
    return e;
}

QComboBox *listBox(QWidget *parent, const QStringList &items, const QString &accessibleName, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    // Filling an empty QComboBox selects its first entry. Going back to -1 shows "nothing chosen"
    // until a value is known, rather than a first entry that nobody picked.
    c->setCurrentIndex(-1);
    c->setAccessibleName(accessibleName);
    return c;
}

// A labelled field on one row: the label is the field's buddy.
QWidget *labelled(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QLabel *l = plainLabel(caption, row);
    l->setBuddy(field);
    h->addWidget(l);
    // The layout makes the field a child of row, so the parent the field was created with holds
    // only until here.
    h->addWidget(field);
    h->addStretch(1);
    return row;
}

// Shows a form value: 1 is checked, 2 is half-set, anything else is unchecked. Three-state mode is
// on only while the value is 2; with 0 or 1 it goes off again, so that a click on a plain box
// cannot reach the half-set state.
void setCheck(QCheckBox *c, int value)
{
    QSignalBlocker block(c);
    c->setTristate(value == 2);
    c->setCheckState(value == 2 ? Qt::PartiallyChecked : (value == 1 ? Qt::Checked : Qt::Unchecked));
}

// An index of -1 shows no entry. With the signals blocked a caller that wants the form to know the
// new index must tell it separately, as selectFirstEntries does.
void setList(QComboBox *c, int index)
{
    if (c->currentIndex() != index) {
        QSignalBlocker block(c);
        c->setCurrentIndex(index);
    }
}

// QLabel breaks plain text at line feeds, so every carriage return becomes one. Trimming then
// drops blank lines at both ends, which would otherwise add empty height under the grid.
QString helpForScreen(const QString &text)
{
    QString s = text;
    s.replace(u'\r', u'\n');
    return s.trimmed();
}

// The help text under a tab's grid, named by its index.
QLabel *helpLabel(int index, QWidget *parent)
{
    // The index is that of the help text, not of the tab: the second tab asks for 2, the third for
    // 0 and the fourth for 1.
    QLabel *help = plainLabel(helpForScreen(RoutingForm::helpText(index)), parent);
    help->setObjectName(QStringLiteral("lblTslHelp%1").arg(index));
    return help;
}

// The frame of tab index (counted from 0), under its caption.
QGroupBox *tabFrame(int index)
{
    // Created without a parent, because QTabWidget takes ownership when the constructor adds the
    // tab. The captions must have an entry for each index passed, 0 to 4.
    auto *frame = new QGroupBox(RoutingForm::frameCaptions().at(index));
    frame->setObjectName(QStringLiteral("framTSL%1").arg(index));
    return frame;
}

// An on/off box of the row tables; name is null for a row's own box.
QCheckBox *enableBox(QWidget *parent, const QString &toolTip, const QString &accessibleName, const char *name = nullptr)
{
    auto *c = new QCheckBox(parent);
    if (name)
        c->setObjectName(QLatin1String(name));
    c->setToolTip(toolTip);
    c->setAccessibleName(accessibleName);
    return c;
}

// The scrolled table of the kTslPorts rows: fill lays its rows into the grid, the headings on row 0.
QScrollArea *rowTable(QWidget *frame, const std::function<void(QWidget *rows, QGridLayout *grid)> &fill)
{
    // fill runs before this function returns, so what it captures by reference need only live that
    // long, except where it hands the reference on to a connection.
    auto *scroll = new QScrollArea(frame);
    scroll->setWidgetResizable(true);
    auto *rows = new QWidget(scroll);
    auto *g = new QGridLayout(rows);
    g->setVerticalSpacing(1);
    fill(rows, g);
    // Headings take row 0 and the table rows 1 to kTslPorts. The empty row after them takes all
    // spare height, so the rows stay packed at the top instead of spreading out.
    g->setRowStretch(kTslPorts + 1, 1);
    scroll->setWidget(rows);
    // As wide as its rows: only the rows scroll, never the columns.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is measured after fill has laid out the rows; measured earlier it would miss them.
    // Room for the vertical scroll bar and both frame edges is added, since with the horizontal
    // bar off a narrower area would cut off the last column.
    scroll->setMinimumWidth(rows->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    return scroll;
}

// Hands each edit of e to set; an edit set refuses is replaced at once by the value the form kept.
void passEdits(QLineEdit *e, QObject *context, std::function<bool(const QString &)> set,
               std::function<QString()> kept)
{
    // textChanged also reports text set by the program, not just typing, as long as the box's
    // signals are not blocked. kept is called at the moment of refusal, so it gives the form's
    // current value and not the one from when the box was built. The connection ends with context.
    QObject::connect(e, &QLineEdit::textChanged, context,
                     [e, set = std::move(set), kept = std::move(kept)](const QString &t) {
                         if (!set(t))
                             formsync::setText(e, kept());
                     });
}

constexpr int kRowHeight = 21;

} // namespace

// ---- B-channel labels ---------------------------------------------------------------------------------

TslChannelLabel::TslChannelLabel(RoutingForm::LabelColumn column, int index, QWidget *parent)
    : QLabel(parent), column_(column), index_(index)
{
    setTextFormat(Qt::PlainText);
    // Labels of both columns are drag source and drop target alike, so a B-channel can be dragged
    // within a column or across to the other.
    setAcceptDrops(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(72);
    // With kRowHeight at 21 the label is 19 pixels high.
    setFixedHeight(kRowHeight - 2);
    setCursor(Qt::OpenHandCursor);
    // The label is read by its value (the B-channel it shows); what it is goes in the description.
    setAccessibleDescription(column == RoutingForm::LabelColumn::Channel ? tr("Port %1 B-channel").arg(index + 1)
                                                                         : tr("Stock %1").arg(index + 1));
}

// A left press arms a drag and notes where it began; a press of another button disarms it. The
// drag itself starts in mouseMoveEvent, so a plain click moves nothing.
void TslChannelLabel::mousePressEvent(QMouseEvent *e)
{
    pressed_ = e->button() == Qt::LeftButton;
    pressAt_ = e->position().toPoint();
}

void TslChannelLabel::mouseMoveEvent(QMouseEvent *e)
{
    // The distance is the sum of both directions: 6 pixels across and 5 down make 11, enough for a
    // threshold of 10. Below the threshold the press stays armed, so that a later move can still
    // start the drag.
    if (!pressed_ || (e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed before exec, which runs its own event loop until the drop: a move handled after
    // this must not start a second drag from the same press.
    pressed_ = false;
    auto *mime = new QMimeData;
    // The payload is "column:index", with 0 for the B-channel column and 1 for Stock, and the
    // index counted from 0. The third Stock label sends "1:2". dropEvent takes it apart again, so
    // both must change together.
    mime->setData(mimeType(), QStringLiteral("%1:%2")
                                  .arg(column_ == RoutingForm::LabelColumn::Channel ? 0 : 1)
                                  .arg(index_)
                                  .toLatin1());
    auto *drag = new QDrag(this);
    // The drag takes ownership of mime, so it is not deleted here.
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // The result is not used and the source label leaves its own text alone. The receiving label's
    // dropped signal carries the move to the form, and new captions arrive through showPortRow.
    drag->exec(Qt::MoveAction);
}

// Without this acceptance Qt delivers no drop to the label, so a drag that lacks the page's own
// format passes over it without effect.
void TslChannelLabel::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasFormat(mimeType()))
        e->acceptProposedAction();
}

// Turns the payload back into a column and an index: "1:2" becomes Stock and 2. Data without
// exactly two numeric parts, or with a column other than 0 or 1, is dropped without a signal;
// missing data splits into one empty part and ends at the first test. The label does not add its
// own position, because each row's connection already knows it.
void TslChannelLabel::dropEvent(QDropEvent *e)
{
    const QList<QByteArray> parts = e->mimeData()->data(mimeType()).split(':');
    if (parts.size() != 2)
        return;
    bool okColumn = false;
    bool okIndex = false;
    const int column = parts.at(0).toInt(&okColumn);
    const int index = parts.at(1).toInt(&okIndex);
    if (!okColumn || !okIndex || (column != 0 && column != 1))
        return;
    e->acceptProposedAction();
    emit dropped(column == 0 ? RoutingForm::LabelColumn::Channel : RoutingForm::LabelColumn::Stock, index);
}

// ---- The page -------------------------------------------------------------------------------------------

RoutingPage::RoutingPage(ConsoleCore &core, QWidget *parent)
    : MainPageBase(7, tr("B-Ch / Port"), parent),
      form_(std::make_unique<RoutingForm>(core))
{
    tabTSLPrtBch_ = new QTabWidget(this);
    tabTSLPrtBch_->setObjectName(QStringLiteral("tabTSLPrtBch"));
    tabTSLPrtBch_->setAccessibleName(tr("Routing tables"));
    const QStringList &captions = RoutingForm::tabCaptions();
    // The order of these calls fixes the tab indexes, which must match the captions and the form's
    // tab numbers: index 0 here is tab 1 there.
    tabTSLPrtBch_->addTab(buildPortsTab(), captions.at(0));
    tabTSLPrtBch_->addTab(buildChannelsTab(), captions.at(1));
    tabTSLPrtBch_->addTab(buildPrefixesTab(), captions.at(2));
    tabTSLPrtBch_->addTab(buildAccessToGsmTab(), captions.at(3));
    tabTSLPrtBch_->addTab(buildAccessToE1Tab(), captions.at(4));
    body()->addWidget(tabTSLPrtBch_, 1);

    connect(tabTSLPrtBch_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!showing_)
            form_->tabTSLPrtBch_Click(index + 1);
    });
    // Connected after the five builders have run, because the slots write to widgets without
    // testing them for null.
    connect(form_.get(), &RoutingForm::tabChanged, this, &RoutingPage::showTab);
    connect(form_.get(), &RoutingForm::portRowChanged, this, &RoutingPage::showPortRow);
    connect(form_.get(), &RoutingForm::channelRowChanged, this, &RoutingPage::showChannelRow);
    connect(form_.get(), &RoutingForm::controlsChanged, this, &RoutingPage::showControls);
}

// Left to QWidget, the child widgets would be deleted after the members, form_ among them.
// Deleting the tabs in the destructor's body turns that order round.
RoutingPage::~RoutingPage()
{
    // The grid widgets go before the grids they show.
    delete tabTSLPrtBch_;
    tabTSLPrtBch_ = nullptr;
}

QPushButton *RoutingPage::addButton(QWidget *parent, const QString &caption, const char *name,
                                    std::function<void()> action)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // Boxes and file dialogs these actions open come after the click has returned.
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); }, Qt::QueuedConnection);
    // Kept in a list so that button() can find a button by its object name, whichever tab it sits
    // on.
    buttons_.append(b);
    return b;
}

// Returns null when no button has that name. Object names must therefore stay unique among the
// buttons, or the one added first hides the others.
QPushButton *RoutingPage::button(const QString &objectName) const
{
    for (QPushButton *b : buttons_) {
        if (b->objectName() == objectName)
            return b;
    }
    return nullptr;
}

RozoRudeWidget *RoutingPage::gridWidget(RoutingView::Grid g) const
{
    return grids_.at(std::size_t(g));
}

RozoRudeWidget *RoutingPage::addGrid(RoutingView::Grid slot, RozoRude &grid, const char *name, const QString &gridName,
                                     QWidget *parent)
{
    // The grid belongs to the form and is passed by reference, so edits and repaints concern the
    // form's own table. It must outlive this widget, which the page's destructor sees to.
    auto *w = new RozoRudeWidget(grid, parent);
    w->setObjectName(QLatin1String(name));
    w->setGridName(gridName);
    grids_[slot] = w;
    return w;
}

// The returned layout has no parent yet; the caller must add it to another layout, which then owns
// it. The stretch comes first and pushes both buttons to the right edge.
QHBoxLayout *RoutingPage::refreshWriteRow(QWidget *parent, const char *refreshName, std::function<void()> refresh,
                                          const QString &writeText, const char *writeName, std::function<void()> write)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton(parent, QStringLiteral("Refresh"), refreshName, std::move(refresh)));
    buttons->addWidget(addButton(parent, writeText, writeName, std::move(write)));
    return buttons;
}

// The widgets are built empty here and only wired up; their values arrive later through
// showPortRow and showControls. The lambdas that capture f refer to the form itself, which lives
// as long as the page's widgets do.
QWidget *RoutingPage::buildPortsTab()
{
    RoutingForm &f = *form_;
    QGroupBox *frame = tabFrame(0);
    auto *outer = new QHBoxLayout(frame);

    // Left: the 32 port rows, scrolled, over the number modification.
    auto *left = new QVBoxLayout;
    left->addWidget(rowTable(frame, [this, &f](QWidget *rows, QGridLayout *g) {
        g->setHorizontalSpacing(6);
        chkTSLAllPort_ = enableBox(rows, QStringLiteral("Enable\\Disable All Ports"), tr("Enable or disable all ports"),
                                   "chkTSLAllPort");
        // clicked comes from the operator alone, unlike toggled, which would also answer to
        // setCheck if its signals were not blocked. From the half-set state a click goes to
        // checked, so the form receives 1.
        connect(chkTSLAllPort_, &QCheckBox::clicked, this, [this](bool on) { form_->chkTSLAllPort_Click(on ? 1 : 0); });
        g->addWidget(chkTSLAllPort_, 0, 0);
        g->addWidget(plainLabel(QStringLiteral("Port number"), rows), 0, 1);
        g->addWidget(plainLabel(QStringLiteral("B-Channel"), rows), 0, 2);
        g->addWidget(plainLabel(QStringLiteral("prefix grp"), rows), 0, 3);
        g->addWidget(plainLabel(QStringLiteral("Stock"), rows), 0, 4);
        // The form counts rows from 0, the operator sees them from 1, and the grid keeps row 0 for
        // headings. Index 0 is thus "Port 1" in grid row 1.
        for (int i = 0; i < kTslPorts; ++i) {
            QCheckBox *chk = enableBox(rows, QStringLiteral("Enable\\Disable Port"), tr("Port %1 enabled").arg(i + 1));
            connect(chk, &QCheckBox::clicked, this, [this, i](bool on) { form_->setPortEnabled(i, on ? 1 : 0); });
            chkTSLPort_[std::size_t(i)] = chk;
            lblTSLPort_[std::size_t(i)] = plainLabel(QString(), rows);
            auto *bch = new TslChannelLabel(RoutingForm::LabelColumn::Channel, i, rows);
            // i is the target row and source the row the drag came from. Dropping the third Stock
            // label on the first B-channel label calls lblTSLBch_DragDrop(0, Stock, 2).
            connect(bch, &TslChannelLabel::dropped, this, [&f, i](RoutingForm::LabelColumn from, int source) {
                f.lblTSLBch_DragDrop(i, from, source);
            });
            lblTSLBch_[std::size_t(i)] = bch;
            // Two characters are enough for the largest group number the chooser on the right
            // offers, kTslPorts - 1, which is 31.
            QLineEdit *prf = commandBox(rows, 2, tr("Port %1 prefix group").arg(i + 1), "txtTSLPRF");
            prf->setFixedWidth(34);
            passEdits(prf, this, [this, i](const QString &t) { return form_->setPortPrefix(i, t); },
                      [this, i] { return form_->portRow(i).prefix; });
            txtTSLPRF_[std::size_t(i)] = prf;
            auto *stock = new TslChannelLabel(RoutingForm::LabelColumn::Stock, i, rows);
            connect(stock, &TslChannelLabel::dropped, this, [&f, i](RoutingForm::LabelColumn from, int source) {
                f.lblTSLStock_DragDrop(i, from, source);
            });
            lblTSLStock_[std::size_t(i)] = stock;
            g->addWidget(chk, i + 1, 0);
            g->addWidget(lblTSLPort_[std::size_t(i)], i + 1, 1);
            g->addWidget(bch, i + 1, 2);
            g->addWidget(prf, i + 1, 3);
            g->addWidget(stock, i + 1, 4);
        }
    }), 3);

    // Right: allocation, times, prefix groups, the buttons.
    auto *right = new QVBoxLayout;
    auto *alloc = new QGroupBox(QStringLiteral("Allocation Mode"), frame);
    alloc->setObjectName(QStringLiteral("framControls1"));
    auto *a = new QGridLayout(alloc);
    chkTSLByPrefix_ = new QCheckBox(QStringLiteral("By Prefixes"), alloc);
    chkTSLByPrefix_->setObjectName(QStringLiteral("chkTSLByPrefix"));
    connect(chkTSLByPrefix_, &QCheckBox::clicked, this, [this](bool on) { form_->setByPrefix(on); });
    chkTSLMNP_ = new QCheckBox(QStringLiteral("MNP mode"), alloc);
    chkTSLMNP_->setObjectName(QStringLiteral("chkTSLMNP"));
    connect(chkTSLMNP_, &QCheckBox::clicked, this, [this](bool on) { form_->setMnp(on ? 1 : 0); });
    a->addWidget(chkTSLByPrefix_, 0, 0);
    a->addWidget(chkTSLMNP_, 0, 1);
    const QStringList modes = {QStringLiteral("Static"), QStringLiteral("Cyclic"), QStringLiteral("Random")};
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(modes.at(i), alloc);
        o->setObjectName(QStringLiteral("optTSLMode%1").arg(i));
        // Automatic exclusion is off because the form decides which mode is on. Left on, Qt would
        // not let the checked button of a group be unchecked, and showControls could not show a
        // state with no mode chosen.
        o->setAutoExclusive(false);
        connect(o, &QRadioButton::clicked, this, [this, i] {
            form_->optTSLMode_Click(i);
            // Without automatic exclusion a click on the checked button unchecks it, and a click
            // on another leaves the first one checked. Showing the form's state again after each
            // click brings all three back in line.
            showControls();
        });
        optTSLMode_[std::size_t(i)] = o;
        a->addWidget(o, 1, i);
    }
    right->addWidget(alloc);

    txtPRFDigits_ = commandBox(frame, 2, QString(), "txtPRFDigits");
    txtPRFDigits_->setFixedWidth(40);
    passEdits(txtPRFDigits_, this, [this](const QString &t) { return form_->setPrefixDigitsText(t); },
              [this] { return form_->prefixDigits(); });
    right->addWidget(labelled(QStringLiteral(" Maximum prefix length ( 1 -10) :"), txtPRFDigits_, frame));
    txtWTP_ = commandBox(frame, 3, QString(), "txtWTP");
    txtWTP_->setFixedWidth(40);
    passEdits(txtWTP_, this, [this](const QString &t) { return form_->setWaitTimeText(t); },
              [this] { return form_->waitTime(); });
    right->addWidget(labelled(QStringLiteral(" Waiting time for free port (0-25 sec) :"), txtWTP_, frame));
    cmbEWS_ = listBox(frame, {QStringLiteral("By B-ch addressing"), QStringLiteral("By Port addressing")}, QString(),
                      "cmbEWS");
    // activated reports choices made by the operator and is silent when the program changes the
    // index, so each such program change has to call the form's setter as well if the form is to
    // learn of it.
    connect(cmbEWS_, &QComboBox::activated, this, [this](int i) { form_->setDialingModeIndex(i); });
    right->addWidget(labelled(QStringLiteral(" Dialling Mode"), cmbEWS_, frame));

    auto *groups = new QGroupBox(QStringLiteral("Prefix groups setting"), frame);
    groups->setObjectName(QStringLiteral("frmControls0"));
    auto *gv = new QVBoxLayout(groups);
    QStringList numbers;
    // The entries run from 0 to 31, so the list index handed to the form is the group number
    // itself.
    for (int n = 0; n < kTslPorts; ++n)
        numbers << QString::number(n);
    cmbTSLGRP_ = listBox(groups, numbers, QString(), "cmbTSLGRP");
    connect(cmbTSLGRP_, &QComboBox::activated, this, [this](int i) { form_->setPrefixGroupIndex(i); });
    gv->addWidget(labelled(QStringLiteral("Select Prefix group No :"), cmbTSLGRP_, groups));
    // A plain QLineEdit rather than a commandBox, because a list such as "1-10,8,6" needs the
    // comma that CommandFieldValidator refuses. The text goes to the form on each change, and
    // nothing is done with the ports until Set is pressed.
    txtTSLGRPCol_ = new QLineEdit(groups);
    txtTSLGRPCol_->setObjectName(QStringLiteral("txtTSLGRPCol"));
    connect(txtTSLGRPCol_, &QLineEdit::textChanged, this, [this](const QString &t) { form_->setPrefixGroupPorts(t); });
    auto *setRow = new QHBoxLayout;
    setRow->addWidget(labelled(QStringLiteral("Port's No. to be effected :"), txtTSLGRPCol_, groups), 1);
    setRow->addWidget(addButton(groups, QStringLiteral("Set"), "txtTSLGRPSet", [this] { form_->txtTSLGRPSet_Click(); }));
    gv->addLayout(setRow);
    gv->addWidget(plainLabel(QStringLiteral("Ex.1 : 1,2,10,25  Ex.2 : 1-10,8,6"), groups));
    right->addWidget(groups);

    auto *mod = new QGroupBox(QStringLiteral("Number Modification "), frame);
    mod->setObjectName(QStringLiteral("framTslPrf1"));
    auto *mv = new QVBoxLayout(mod);
    cmbTslNumMod_ = listBox(mod, {QStringLiteral("Disable"), QStringLiteral("Enable")}, QString(), "cmbTslNumMod");
    connect(cmbTslNumMod_, &QComboBox::activated, this, [this](int i) { form_->setNumModMode(i); });
    mv->addWidget(labelled(QStringLiteral("Mode:"), cmbTslNumMod_, mod));
    RozoRudeWidget *numModif = addGrid(RoutingView::NumModif, f.ucTslNumModif(), "ucTslNumModif",
                                       QStringLiteral("Number Modification"), mod);
    // The heading row and two rows of the table at least.
    numModif->setMinimumHeight(3 * (numModif->fontMetrics().height() + 8) + 6);
    mv->addWidget(numModif, 1);
    // Against the stretch of 3 given to the port table, 2 here shares the spare height of the left
    // column three to two.
    left->addWidget(mod, 2);
    outer->addLayout(left, 1);
    right->addStretch(1);

    // The index passed to cmdTslGetData_Click is that of the tab whose Refresh it is: 0 here, then
    // 1, 2 and 3 on the next three tabs.
    right->addLayout(refreshWriteRow(frame, "cmdTslGetData0", [this] { form_->cmdTslGetData_Click(0); },
                                     QStringLiteral("Write Data"), "cmdTSLWrite_PRT", [this] { form_->cmdTSLWrite_PRT_Click(); }));
    outer->addLayout(right, 1);
    return frame;
}

// Laid out like the ports tab, with one row for each B-channel on the left. The row captions stay
// empty until showChannelRow fills them, and that method may also hide whole rows.
QWidget *RoutingPage::buildChannelsTab()
{
    RoutingForm &f = *form_;
    QGroupBox *frame = tabFrame(1);
    auto *outer = new QHBoxLayout(frame);

    outer->addWidget(rowTable(frame, [this](QWidget *rows, QGridLayout *g) {
        chkTSLAllChannel_ = enableBox(rows, QStringLiteral("Enable\\Disable All B-ch's"),
                                      tr("Enable or disable all B-channels"), "chkTSLAllChannel");
        connect(chkTSLAllChannel_, &QCheckBox::clicked, this,
                [this](bool on) { form_->chkTSLAllChannel_Click(on ? 1 : 0); });
        g->addWidget(chkTSLAllChannel_, 0, 0);
        g->addWidget(plainLabel(QStringLiteral("B-Channel"), rows), 0, 1);
        g->addWidget(plainLabel(QStringLiteral("default number"), rows), 0, 2);
        for (int i = 0; i < kTslPorts; ++i) {
            QCheckBox *chk = enableBox(rows, QStringLiteral("Enable\\Disable B-ch"), tr("B-channel %1 enabled").arg(i + 1));
            connect(chk, &QCheckBox::clicked, this, [this, i](bool on) { form_->setChannelEnabled(i, on ? 1 : 0); });
            chkTSLChannel_[std::size_t(i)] = chk;
            lblTSLBchNum_[std::size_t(i)] = plainLabel(QString(), rows);
            QLineEdit *num = commandBox(rows, 16, tr("B-channel %1 default number").arg(i + 1), "txtTSLNumber");
            passEdits(num, this, [this, i](const QString &t) { return form_->setChannelNumber(i, t); },
                      [this, i] { return form_->channelRow(i).number; });
            txtTSLNumber_[std::size_t(i)] = num;
            g->addWidget(chk, i + 1, 0);
            g->addWidget(lblTSLBchNum_[std::size_t(i)], i + 1, 1);
            g->addWidget(num, i + 1, 2);
        }
    }), 1);

    auto *right = new QVBoxLayout;
    auto *reserved = new QGroupBox(QStringLiteral("Auto Dialling to PRI from reserved port"), frame);
    auto *rv = new QVBoxLayout(reserved);
    for (int i = 0; i < 2; ++i) {
        // These boxes and the default numbers on the left take up to 16 characters and go through
        // passEdits, so a number the form refuses is replaced by the one it holds.
        QLineEdit *e = commandBox(reserved, 16, QString(), "txtBCHOutNum");
        passEdits(e, this, [this, i](const QString &t) { return form_->setOutgoingNumberText(i, t); },
                  [this, i] { return form_->outgoingNumber(i); });
        txtBCHOutNum_[std::size_t(i)] = e;
        rv->addWidget(labelled(QStringLiteral("Reserved Port %1").arg(i + 1), e, reserved));
    }
    right->addWidget(reserved);
    right->addWidget(plainLabel(QStringLiteral("Call Clearing Causes :"), frame));
    RozoRudeWidget *causes = addGrid(RoutingView::ClearCause, f.ucTslClearCause(), "ucTslClearCause",
                                     QStringLiteral("Call Clearing Causes"), frame);
    causes->setMinimumHeight(160);
    right->addWidget(causes, 1);
    right->addWidget(helpLabel(2, frame));
    right->addLayout(refreshWriteRow(frame, "cmdTslGetData1", [this] { form_->cmdTslGetData_Click(1); },
                                     QStringLiteral("Write Data"), "cmdTSLWrite_BCH", [this] { form_->cmdTSLWrite_BCH_Click(); }));
    outer->addLayout(right, 2);
    return frame;
}

QWidget *RoutingPage::buildPrefixesTab()
{
    QGroupBox *frame = tabFrame(2);
    auto *v = new QVBoxLayout(frame);
    v->addWidget(plainLabel(QStringLiteral("Prefix groups"), frame));
    v->addWidget(addGrid(RoutingView::Prefixes, form_->ucTslPrefixes(), "ucTslPrefixes", QStringLiteral("Prefix groups"), frame),
                 1);
    v->addWidget(helpLabel(0, frame));
    auto *buttons = new QHBoxLayout;
    // One form method serves both directions and both lists: 0 imports and 1 exports the prefix
    // groups, while 4 and 5 do the same for the Access to GSM list.
    buttons->addWidget(addButton(frame, QStringLiteral("Import"), "cmdTslImport0", [this] { form_->cmdTslImport_Click(0); }));
    buttons->addWidget(addButton(frame, QStringLiteral("Export"), "cmdTslImport1", [this] { form_->cmdTslImport_Click(1); }));
    buttons->addStretch(1);
    buttons->addWidget(addButton(frame, QStringLiteral("Erase All"), "cmdTslPrfEraseAll", [this] { form_->cmdTslPrfEraseAll_Click(); }));
    buttons->addWidget(addButton(frame, QStringLiteral("Refresh"), "cmdTslGetData2", [this] { form_->cmdTslGetData_Click(2); }));
    buttons->addWidget(addButton(frame, QStringLiteral("Write Data"), "cmdTslWritePrefixes", [this] { form_->cmdTslWritePrefixes_Click(); }));
    v->addLayout(buttons);
    return frame;
}

QWidget *RoutingPage::buildAccessToGsmTab()
{
    QGroupBox *frame = tabFrame(3);
    auto *v = new QVBoxLayout(frame);
    auto *options = new QHBoxLayout;
    // The array index is the form's number for the list, not the order on screen: 1 and 2 belong
    // to this tab and 0 to the Access to E1 tab. showControls uses the same numbers.
    cmbTslAccessE1_[1] = listBox(frame, {QStringLiteral("Disable"), QStringLiteral("Enable")}, QString(), "cmbTslAccessE1_1");
    connect(cmbTslAccessE1_[1], &QComboBox::activated, this, [this](int i) { form_->setAccessList(1, i); });
    options->addWidget(labelled(QStringLiteral("Mode:"), cmbTslAccessE1_[1], frame));
    cmbTslAccessE1_[2] = listBox(frame, {QStringLiteral("Block"), QStringLiteral("Pass")}, QString(), "cmbTslAccessE1_2");
    connect(cmbTslAccessE1_[2], &QComboBox::activated, this, [this](int i) { form_->setAccessList(2, i); });
    options->addWidget(labelled(QStringLiteral("Unlisted numbers "), cmbTslAccessE1_[2], frame));
    options->addStretch(1);
    v->addLayout(options);
    v->addWidget(addGrid(RoutingView::AccessGsm, form_->ucTslAccessE1(1), "ucTslAccessE1_1", QStringLiteral("Access to GSM"),
                         frame),
                 1);
    v->addWidget(helpLabel(1, frame));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(frame, QStringLiteral("Import"), "cmdTslImport4", [this] { form_->cmdTslImport_Click(4); }));
    buttons->addWidget(addButton(frame, QStringLiteral("Export"), "cmdTslImport5", [this] { form_->cmdTslImport_Click(5); }));
    // 3 enables and 2 disables; the numbers are the form's own and must not be swapped to match
    // the order of the buttons.
    buttons->addWidget(addButton(frame, QStringLiteral("Enable all"), "cmdTslAccessE1_3", [this] { form_->cmdTslAccessE1_Click(3); }));
    buttons->addWidget(addButton(frame, QStringLiteral("Disable all"), "cmdTslAccessE1_2", [this] { form_->cmdTslAccessE1_Click(2); }));
    buttons->addStretch(1);
    buttons->addWidget(addButton(frame, QStringLiteral("Refresh"), "cmdTslGetData3", [this] { form_->cmdTslGetData_Click(3); }));
    buttons->addWidget(addButton(frame, QStringLiteral("Write Data"), "cmdTslWriteAccE1", [this] { form_->cmdTslWriteAccE1_Click(); }));
    v->addLayout(buttons);
    return frame;
}

QWidget *RoutingPage::buildAccessToE1Tab()
{
    QGroupBox *frame = tabFrame(4);
    auto *v = new QVBoxLayout(frame);
    auto *options = new QHBoxLayout;
    cmbTslAccessE1_[0] = listBox(frame, {QStringLiteral("Block"), QStringLiteral("Pass")}, QString(), "cmbTslAccessE1_0");
    connect(cmbTslAccessE1_[0], &QComboBox::activated, this, [this](int i) { form_->setAccessList(0, i); });
    options->addWidget(labelled(QStringLiteral("Unlisted Numbers"), cmbTslAccessE1_[0], frame));
    // The gateway's other options of this list travel through the page unseen: they are read
    // with the list and written back with it.
    cmbAccessMode_ = listBox(frame, {QStringLiteral("Default Dialing"), QStringLiteral("Dialing Call"),
                                     QStringLiteral("DELA (DISA)")},
                             QStringLiteral("Dialing Mode"), "cmbAccessMode");
    // Hidden and left out of the layout, the list takes no room on the tab. No signal of it is
    // connected either, so the page never changes the form's value through it.
    cmbAccessMode_->hide();
    formsync::unseenCaption(cmbAccessMode_->accessibleName(), cmbAccessMode_, frame);
    // Like the list above, these two have no connections and no place in the layout. showControls
    // still sets them from the form, so they must exist before it first runs.
    chkNumList_[0] = new QCheckBox(QStringLiteral("Number List (CLIP GSM)"), frame);
    chkNumList_[1] = new QCheckBox(QStringLiteral("CALLBACK"), frame);
    for (QCheckBox *c : chkNumList_)
        c->hide();
    options->addStretch(1);
    v->addLayout(options);
    v->addWidget(addGrid(RoutingView::AccessE1, form_->ucTslAccessE1(0), "ucTslAccessE1_0", QStringLiteral("Access to E1"),
                         frame),
                 1);
    // This tab has its own refresh method, cmdDELA_Click, instead of a further index of
    // cmdTslGetData_Click.
    v->addLayout(refreshWriteRow(frame, "cmdDELA", [this] { form_->cmdDELA_Click(); }, QStringLiteral("Write "),
                                 "cmdWriteDela", [this] { form_->cmdWriteDela_Click(); }));
    return frame;
}

// ---- Start-up and the toolbar ------------------------------------------------------------------------

void RoutingPage::initGrids()
{
    form_->InitTslGrids();
}

void RoutingPage::layoutRows()
{
    form_->LayoutTslTab();
}

int RoutingPage::tabIndex() const
{
    return form_->tabIndex();
}

// The indexes 0 to 3 do what the Refresh buttons of the first four tabs do, so 2 asks for the
// prefix groups. Unlike a button press, which is queued, the call runs at once.
void RoutingPage::getData(int index)
{
    form_->cmdTslGetData_Click(index);
}

void RoutingPage::ShowTslSettings()
{
    form_->ShowTslSettings();
}

void RoutingPage::forgetTables()
{
    form_->blankTables();
}

void RoutingPage::selectFirstEntries()
{
    // Only the dialling mode, which never reaches the gateway; the lists the writes send keep
    // "nothing chosen" until the gateway reports them.
    setList(cmbEWS_, 0);
    // setList blocks the list's signals, and activated would not come from a program change
    // anyway, so the form has to be told of the choice here.
    form_->setDialingModeIndex(0);
}

// ---- Showing the form ----------------------------------------------------------------------------------

void RoutingPage::showTab(int tab)
{
    // setCurrentIndex emits currentChanged before it returns. The flag keeps that from reaching
    // tabTSLPrtBch_Click, which would treat the form's own change of tab as a click by the
    // operator. The form counts tabs from 1, so its tab 3 is index 2, the prefix groups.
    showing_ = true;
    tabTSLPrtBch_->setCurrentIndex(tab - 1);
    showing_ = false;
}

// Copies one row of the form into its widgets and touches no other row. A drag between two rows
// therefore needs a portRowChanged for each of them before both show their new captions.
void RoutingPage::showPortRow(int i)
{
    const RoutingForm::PortRow &r = form_->portRow(i);
    lblTSLPort_[std::size_t(i)]->setText(r.caption);
    setCheck(chkTSLPort_[std::size_t(i)], r.enabled);
    lblTSLBch_[std::size_t(i)]->setText(r.bch.caption);
    lblTSLStock_[std::size_t(i)]->setText(r.stock.caption);
    QLineEdit *prf = txtTSLPRF_[std::size_t(i)];
    formsync::setText(prf, r.prefix);
    QPalette pal = prf->palette();
    // The colour is packed with red in the lowest byte, then green, then blue: 0xC0FFFF gives red
    // 255, green 255 and blue 192, a pale yellow. A value of 0 stands for no colour given and
    // leaves the box's background as it is.
    const std::uint32_t c = r.prefixColour;
    if (c != 0)
        pal.setColor(QPalette::Base, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    prf->setPalette(pal);
}

void RoutingPage::showChannelRow(int i)
{
    const RoutingForm::ChannelRow &r = form_->channelRow(i);
    lblTSLBchNum_[std::size_t(i)]->setText(r.caption);
    setCheck(chkTSLChannel_[std::size_t(i)], r.enabled);
    formsync::setText(txtTSLNumber_[std::size_t(i)], r.number);
    // All three widgets are switched together, because one left visible would keep the grid row
    // open. The values above are set for hidden rows too, so a row is up to date when it appears
    // again.
    for (QWidget *w : {static_cast<QWidget *>(chkTSLChannel_[std::size_t(i)]),
                       static_cast<QWidget *>(lblTSLBchNum_[std::size_t(i)]),
                       static_cast<QWidget *>(txtTSLNumber_[std::size_t(i)])})
        w->setVisible(r.visible);
}

// Copies every shared control from the form, whatever changed and whichever tab is in front, so a
// single signal without details is enough. A control added to a builder needs its line here, or it
// will not follow the form.
void RoutingPage::showControls()
{
    const RoutingForm &f = *form_;
    setCheck(chkTSLAllPort_, f.allPorts());
    setCheck(chkTSLAllChannel_, f.allChannels());
    setCheck(chkTSLByPrefix_, f.byPrefix() ? 1 : 0);
    setCheck(chkTSLMNP_, f.mnp());
    chkTSLMNP_->setEnabled(f.mnpEnabled());
    for (int i = 0; i < 3; ++i) {
        // Each button is set by itself, as they do not exclude one another. If modeOption is none
        // of 0, 1 and 2, all three end up unchecked.
        QSignalBlocker block(optTSLMode_[std::size_t(i)]);
        optTSLMode_[std::size_t(i)]->setChecked(f.modeOption() == i);
    }
    // Of the three modes Static alone can be put out of reach; Cyclic and Random stay enabled.
    // This sets availability only and does not change which mode is checked.
    optTSLMode_[0]->setEnabled(f.staticEnabled());
    formsync::setText(txtPRFDigits_, f.prefixDigits());
    formsync::setText(txtWTP_, f.waitTime());
    setList(cmbEWS_, f.dialingModeIndex());
    setList(cmbTSLGRP_, f.prefixGroupIndex());
    setList(cmbTslNumMod_, f.numModMode());
    for (int i = 0; i < 2; ++i)
        formsync::setText(txtBCHOutNum_[std::size_t(i)], f.outgoingNumber(i));
    for (int i = 0; i < 3; ++i) {
        // The entry and the enabled state are set independently, so a disabled list still shows
        // the form's choice, or nothing for -1.
        setList(cmbTslAccessE1_[std::size_t(i)], f.accessList(i));
        cmbTslAccessE1_[std::size_t(i)]->setEnabled(f.accessListEnabled(i));
    }
    // The hidden widgets of the Access to E1 tab are kept in step as well, though the operator
    // does not see them.
    setList(cmbAccessMode_, f.accessMode());
    for (int i = 0; i < 2; ++i)
        setCheck(chkNumList_[std::size_t(i)], f.numList(i));
}

} // namespace halvane
