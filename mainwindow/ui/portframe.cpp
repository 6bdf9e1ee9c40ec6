/*
 * Shows the settings of one port and hands the operator's changes to a PortPage, which owns the
 * values. The constructor builds the controls, ties them to fields of the page's state and ends
 * with refresh(). From then on the page's changed signal runs refresh(), which copies the whole
 * state into the controls while their signals are blocked, so a value does not travel back to
 * where it came from. The gain sliders have a scale drawn beneath them by a helper widget that
 * follows the slider's position and size.
 */
#include "mainwindow/ui/portframe.h"

#include "controls/ui/shownvalue.h"
#include "mainwindow/portpage.h"
#include "mainwindow/ui/formsync.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace halvane {

using formsync::blockInputs;
using formsync::buddyCaption;
using formsync::listBox;
using formsync::setText;
using formsync::store;
using formsync::textBox;

namespace {

// The scale under a slider: each of its texts stands centred under its tick mark, however wide
// the slider is drawn.
class TickScale : public QWidget {
public:
    // The slider needs its object name and its scale texts before this runs, since both are read
    // once, here. The scale keeps a plain pointer to the slider and uses it whenever it is laid
    // out.
    TickScale(ScaleSlider *slider, QWidget *parent) : QWidget(parent), slider_(slider)
    {
        setObjectName(slider->objectName() + QStringLiteral("Scale"));
        setAccessibleName(slider->scaleTexts().join(u' '));
        for (const QString &text : slider->scaleTexts()) {
            auto *label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            labels_ << label;
        }
        // A layout can move or resize the slider without resizing the scale, so the scale listens
        // to the slider's events as well as to its own resize.
        slider->installEventFilter(this);
    }

    QSize sizeHint() const override { return {slider_->sizeHint().width(), rowHeight()}; }
    // Adds up the text widths with 2 pixels for each, so the labels have room side by side: seven
    // texts of 14 pixels ask for 7 * 16 = 112.
    QSize minimumSizeHint() const override
    {
        int texts = 0;
        for (QLabel *l : labels_)
            texts += l->sizeHint().width() + 2;
        return {texts, rowHeight()};
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt has already set the new geometry when these events arrive, so place() can measure at
        // once. The event is then passed to the base class and not swallowed, so the slider still
        // receives it.
        if (watched == slider_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            place();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // All labels share one row, and the first one's height stands for the rest; with no texts the
    // scale takes no height.
    int rowHeight() const { return labels_.isEmpty() ? 0 : labels_.first()->sizeHint().height(); }

    // The tick marks as the style draws them: the handle's span of the groove, from half a handle
    // in at either end.
    void place()
    {
        if (labels_.isEmpty())
            return;
        // The option is filled by hand because QSlider's initStyleOption is protected. The style
        // may base the handle's length on these fields.
        QStyleOptionSlider opt;
        opt.initFrom(slider_);
        opt.orientation = slider_->orientation();
        opt.minimum = slider_->minimum();
        opt.maximum = slider_->maximum();
        opt.tickPosition = slider_->tickPosition();
        opt.tickInterval = slider_->tickInterval();
        const int handle = slider_->style()->pixelMetric(QStyle::PM_SliderLength, &opt, slider_);
        // Turns the slider's left edge into this widget's coordinates by way of the common parent.
        // mapTo needs that parent to be an ancestor of the slider, so both must be placed in the
        // same frame.
        const int offset = slider_->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        // The handle's left edge can travel only this far; half a handle is added below to get its
        // centre.
        const int span = slider_->width() - handle;
        // Seven texts make six steps. A single text makes none, and the test for 0 in the loop
        // then avoids a division by zero and puts it at the minimum.
        const int steps = int(labels_.size()) - 1;
        for (int i = 0; i <= steps; ++i) {
            const int value = opt.minimum + (steps == 0 ? 0 : (opt.maximum - opt.minimum) * i / steps);
            // With offset 0, a slider 200 wide, a handle of 20 and a range of 0 to 4, the span is
            // 180; the second of five texts has value 1, which gives 45 + 10 = 55 as its tick.
            const int tick = offset + QStyle::sliderPositionFromValue(opt.minimum, opt.maximum, value, span) + handle / 2;
            QLabel *label = labels_[i];
            const int w = label->sizeHint().width();
            // Keeps the end texts inside the widget: a text 30 wide at tick 10 would start at -5
            // and is moved to 0. The inner max matters when the text is wider than the widget,
            // because std::clamp requires that the upper bound is not below the lower.
            const int left = std::clamp(tick - w / 2, 0, std::max(0, width() - w));
            label->setGeometry(left, 0, w, height());
        }
    }

    ScaleSlider *slider_;
    QList<QLabel *> labels_;
};

// A gain frame: two sliders with their captions and scales. A screen reader reads a slider by the
// scale's text at its handle.
QGroupBox *makeGainFrame(const char *name, const QString &txScale, const QString &rxScale, QSlider *&tx, QSlider *&rx,
                         const char *txName, const char *rxName, QWidget *parent)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // s is a reference to the caller's pointer, so this is where the frame's slider members get
    // their values. Each call fills two grid rows, the slider and the scale under it, hence rows 0
    // and 2 below.
    auto make = [&](QSlider *&s, const char *objectName, const QString &caption, const QString &scale, int row) {
        auto *slider = new ScaleSlider(scale, frame);
        s = slider;
        // Must come before the TickScale is made, which derives its own name from this one:
        // SldTXvol gives SldTXvolScale.
        slider->setObjectName(QLatin1String(objectName));
        slider->setAccessibleDescription(slider->scaleTexts().join(u' '));
        grid->addWidget(buddyCaption(caption, slider, frame), row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(new TickScale(slider, frame), row + 1, 1);
    };
    make(tx, txName, QStringLiteral("TX vol."), txScale, 0);
    make(rx, rxName, QStringLiteral("RX vol."), rxScale, 2);
    return frame;
}

} // namespace

// The page is kept by reference and must outlive the frame. Controls are built first, connected
// next and filled last, because store(), connect() and refresh() all use the pointers set on the
// way.
PortFrame::PortFrame(PortPage &page, QWidget *parent) : QFrame(parent), page_(page)
{
    QVBoxLayout *column = formsync::frameColumn(this, "framPort", QStringLiteral("Port settings"));

    lblModCaption_ = formsync::heading("lblModCaption", this);
    column->addWidget(lblModCaption_);

    auto *typeRow = new QHBoxLayout;
    auto *typeCaption = new QLabel(QStringLiteral("Module Name: "), this);
    typeCaption->setTextFormat(Qt::PlainText);
    typeRow->addWidget(typeCaption);
    lblModuleType_ = new QLabel(this);
    lblModuleType_->setObjectName(QStringLiteral("lblModuleType"));
    lblModuleType_->setTextFormat(Qt::PlainText);
    typeRow->addWidget(lblModuleType_);
    typeRow->addStretch(1);
    column->addLayout(typeRow);

    tabMod_ = new QTabWidget(this);
    tabMod_->setObjectName(QStringLiteral("tabMod"));

    // Tab "General".
    auto *general = new QWidget;
    QGridLayout *grid = formsync::partGrid(general, 6, 3);
    int row = 0;
    // Lays out one setting as include box, caption and input, then moves on a row. row is captured
    // by reference, so the rows added by hand further down continue the same count.
    auto addRow = [&](int include, const QString &text, QWidget *input, const QString &what) {
        grid->addWidget(makeInclude(include, what), row, 0);
        grid->addWidget(buddyCaption(text, input, general), row, 1);
        grid->addWidget(input, row, 2);
        ++row;
    };
    TxtMinDigits_ = textBox("TxtMinDigits", general);
    addRow(portinclude::MinDigits, QStringLiteral("Min. Digits (2-7)"), TxtMinDigits_, QStringLiteral("the minimum digits"));
    TxtMaxDigits_ = textBox("TxtMaxDigits", general);
    addRow(portinclude::MaxDigits, QStringLiteral("Max. Digits (5-32)"), TxtMaxDigits_, QStringLiteral("the maximum digits"));
    // As the caption has it, the number counts steps of 50 ms: 20 stands for 1000 ms and 200 for
    // 10 seconds.
    TxtIntDigPause_ = textBox("TxtIntDigPause", general);
    addRow(portinclude::DigitPause, QStringLiteral("Inter digit pause (1-200) * 50ms"), TxtIntDigPause_,
           QStringLiteral("the inter digit pause"));
    CmbSendComplete_ = listBox("CmbSendComplete", PortPage::sendCompleteEntries(), general);
    addRow(portinclude::SendComplete, QStringLiteral("Send complete "), CmbSendComplete_,
           QStringLiteral("the send complete setting"));
    cmbRelaxTime_ = listBox("cmbRelaxTime", PortPage::relaxEntries(), general);
    addRow(portinclude::RelaxTime, QStringLiteral("Intercall Timer ( in Second ) "), cmbRelaxTime_,
           QStringLiteral("the intercall timer"));

    // One include box serves both gain frames, and with them all four sliders.
    grid->addWidget(makeInclude(portinclude::Gains, QStringLiteral("the gains")), row, 0, Qt::AlignTop);
    framRX_TX_[0] = makeGainFrame("framRX_TX0", QStringLiteral("-3 -2 -1  0 +1 +2 +3"), QStringLiteral("-6 -4 -2  0 +2 +4 +6"),
                              SldTXvol_, SldRXvol_, "SldTXvol", "SldRXvol", general);
    // place() spaces the texts evenly, whatever numbers they show, so +3 stands as far from -10 as
    // -10 does from -15.
    framRX_TX_[1] = makeGainFrame("framRX_TX1", QStringLiteral("-25  -20  -15  -10  +3"),
                              QStringLiteral("-25  -20   -15   -10  -3"), SldTX_SE_, SldRX_SE_, "SldTX_SE", "SldRX_SE",
                              general);
    // One place for both makes' gains: the page shows one of the two frames.
    auto *gains = new QVBoxLayout;
    gains->setContentsMargins(0, 0, 0, 0);
    gains->addWidget(framRX_TX_[0]);
    gains->addWidget(framRX_TX_[1]);
    grid->addLayout(gains, row, 1, 1, 2);
    ++row;
    txtNoRegTimer_ = textBox("txtNoRegTimer", general);
    addRow(portinclude::NoRegTimer, QStringLiteral("No Reg Timer (60-255 sec,0-disable)"), txtNoRegTimer_,
           QStringLiteral("the no registration timer"));
    // Display only: it is disabled, has no include box and is not tied to the state by store();
    // refresh() alone fills it.
    txtCdmaNumber_ = textBox("txtCdmaNumber", general);
    txtCdmaNumber_->setEnabled(false);
    lblCdmaNumber_ = buddyCaption(QStringLiteral("CDMA Phone number "), txtCdmaNumber_, general);
    grid->addWidget(lblCdmaNumber_, row, 1);
    grid->addWidget(txtCdmaNumber_, row, 2);
    grid->setColumnStretch(2, 1);
    // row was not advanced after the CDMA number, so it is still 7 here and row 8, which is empty,
    // takes the spare height.
    grid->setRowStretch(row + 1, 1);
    // The tab widget becomes the parent of general, which was made without one, and so deletes it
    // along with the controls inside.
    tabMod_->addTab(general, QStringLiteral("General"));

    // Tab "Advanced".
    auto *advanced = new QWidget;
    QGridLayout *adv = formsync::partGrid(advanced, 6, -1);
    cmbCallReject_ = listBox("cmbCallReject", PortPage::callRejectEntries(), advanced);
    adv->addWidget(buddyCaption(QStringLiteral("Incoming Call "), cmbCallReject_, advanced), 0, 0);
    adv->addWidget(cmbCallReject_, 0, 1);
    cmbSimSwitching_ = listBox("cmbSimSwitching", simSwitchingEntries(), advanced);
    adv->addWidget(buddyCaption(QStringLiteral("SIM Switching decoding"), cmbSimSwitching_, advanced), 1, 0);
    adv->addWidget(cmbSimSwitching_, 1, 1);
    txtSimSwap_ = textBox("txtSimSwap", advanced);
    adv->addWidget(buddyCaption(QStringLiteral("SIM Swapping (1-255 min)"), txtSimSwap_, advanced), 2, 0);
    adv->addWidget(txtSimSwap_, 2, 1);
    adv->setColumnStretch(1, 1);
    adv->setRowStretch(3, 1);
    tabMod_->addTab(advanced, QStringLiteral("Advanced"));
    // The Advanced tab's include box stands beside the tab strip.
    tabMod_->setCornerWidget(makeInclude(portinclude::SimSwitching, QStringLiteral("the advanced settings")));
    column->addWidget(tabMod_, 1);

    // The two button members are set by this call, so it has to come before they are connected
    // below.
    column->addLayout(formsync::refreshWriteRow(cmdModRefresh_, "cmdModRefresh", cmdWritePort_, "cmdWritePort",
                                                QStringLiteral("Write Port Setting"), this));

    // Each call names the state field that belongs to the input. refresh() must read the same
    // field for that input, or an edit would be overwritten by another value at the next change.
    store(TxtMinDigits_, &PortFrameState::minDigits, page_, this);
    store(TxtMaxDigits_, &PortFrameState::maxDigits, page_, this);
    store(TxtIntDigPause_, &PortFrameState::digitPause, page_, this);
    store(txtNoRegTimer_, &PortFrameState::noRegTimer, page_, this);
    store(txtSimSwap_, &PortFrameState::simSwap, page_, this);
    store(CmbSendComplete_, &PortFrameState::sendCompleteIndex, page_, this);
    store(cmbRelaxTime_, &PortFrameState::relaxIndex, page_, this);
    store(cmbCallReject_, &PortFrameState::callRejectIndex, page_, this);
    // This list is the exception: the choice goes to a method of the page and not straight into a
    // field, though refresh() still shows simSwitchingIndex from the state.
    connect(cmbSimSwitching_, &QComboBox::activated, &page_, &PortPage::cmbSimSwitching_Click);
    store(SldTXvol_, &PortFrameState::tx, page_, this);
    store(SldRXvol_, &PortFrameState::rx, page_, this);
    store(SldTX_SE_, &PortFrameState::txSe, page_, this);
    store(SldRX_SE_, &PortFrameState::rxSe, page_, this);
    // Queued, so the page starts reading or writing after the button has finished handling its
    // click.
    connect(cmdModRefresh_, &QPushButton::clicked, &page_, &PortPage::cmdModRefresh_Click, Qt::QueuedConnection);
    connect(cmdWritePort_, &QPushButton::clicked, &page_, &PortPage::cmdWritePort_Click, Qt::QueuedConnection);
    connect(&page_, &PortPage::changed, this, &PortFrame::refresh);

    refresh();
}

// i is the slot in chkIncGrpMod_ and in the state's include array alike. The constructor has to
// fill every slot once, since refresh() goes through the whole array without a null check. clicked
// reports only the operator's action, so a tick set by code is not stored.
QCheckBox *PortFrame::makeInclude(int i, const QString &what)
{
    QCheckBox *box = formsync::includeBox(QStringLiteral("chkIncGrpMod%1").arg(i), what, this);
    chkIncGrpMod_[std::size_t(i)] = box;
    connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) { page_.values().include[std::size_t(i)] = ticked; });
    return box;
}

void PortFrame::refresh()
{
    const PortFrameState &s = page_.state();
    // What the page changed is not handed back to it.
    const std::vector<QSignalBlocker> blockers = blockInputs(this);

    lblModCaption_->setText(s.caption);
    QPalette pal = lblModCaption_->palette();
    // The normal colour is taken from the frame and not from the label, whose own palette may
    // still hold the red of an earlier refresh.
    pal.setColor(QPalette::WindowText, s.captionRed ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    lblModCaption_->setPalette(pal);
    lblModuleType_->setText(s.moduleType);

    setText(TxtMinDigits_, s.minDigits);
    setText(TxtMaxDigits_, s.maxDigits);
    setText(TxtIntDigPause_, s.digitPause);
    // An index of -1 leaves the list showing no choice.
    CmbSendComplete_->setCurrentIndex(s.sendCompleteIndex);
    cmbRelaxTime_->setCurrentIndex(s.relaxIndex);
    // A slider bounds a value to its range. With its signals blocked the bounded value is not
    // stored, so the state keeps the number it had.
    SldTXvol_->setValue(s.tx);
    SldRXvol_->setValue(s.rx);
    SldTX_SE_->setValue(s.txSe);
    SldRX_SE_->setValue(s.rxSe);
    // The two flags are independent, and a hidden frame takes no room in the layout the two share.
    framRX_TX_[0]->setVisible(s.firstMakeGainsVisible);
    framRX_TX_[1]->setVisible(s.secondMakeGainsVisible);
    setText(txtNoRegTimer_, s.noRegTimer);
    setText(txtCdmaNumber_, s.cdmaNumber);
    txtCdmaNumber_->setVisible(s.cdmaNumberVisible);
    lblCdmaNumber_->setVisible(s.cdmaNumberVisible);
    cmbCallReject_->setCurrentIndex(s.callRejectIndex);
    cmbSimSwitching_->setCurrentIndex(s.simSwitchingIndex);
    setText(txtSimSwap_, s.simSwap);
    txtSimSwap_->setEnabled(s.simSwapEnabled);
    for (std::size_t i = 0; i < chkIncGrpMod_.size(); ++i)
        chkIncGrpMod_[i]->setChecked(s.include[i]);
    // Hiding the box changes neither its tick nor include[Gains] in the state.
    chkIncGrpMod_[portinclude::Gains]->setVisible(s.gainsIncludeVisible);
    cmdModRefresh_->setVisible(s.refreshVisible);
    // An absent port is never written.
    cmdWritePort_->setEnabled(s.writeEnabled);
}

} // namespace halvane
