/*
 * Draws a day chart of SIM activity against ports and builds the tab of day buttons, legend and
 * command buttons around it. The chart object holds the bars, colours and selected day; the
 * widgets keep a guarded pointer to it and no copy of that state. Clicks and keys are handed to
 * the chart, and its changed signal comes back to both widgets: the drawing repaints and the panel
 * brings its swatches and day buttons into line. The chart may be destroyed before the widgets, so
 * each use after construction tests the pointer first.
 */
#include "monitor/ui/timetablechart.h"

#include "controls/controlcolour.h"
#include "controls/ownerbutton.h"
#include "controls/ui/shownvalue.h"
#include "controls/propertybag.h"
#include "controls/ui/ucbuttons.h"
#include "monitor/cellcolours.h"
#include "monitor/timetablechart.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace halvane {

namespace {

constexpr int kTwipsPerPixel = 15;
// In twips, as the chart's own sizes are: 8775 / 15 gives a drawing 585 pixels high.
constexpr int kHeightWithCaptionBelow = 8775;
constexpr int kDayButtonStyle = 2;

QFont dayButtonFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    return f;
}

} // namespace

// ---- TimeTableChartView -------------------------------------------------------------------------

TimeTableChartView::TimeTableChartView(TimeTableChart &chart, CaptionPlace place, QWidget *parent)
    : QWidget(parent), chart_(&chart), place_(place)
{
    setObjectName(QStringLiteral("picDraw"));
    setAccessibleName(QStringLiteral("Time table chart"));
    setFocusPolicy(Qt::NoFocus);
    // sizeHint() reads place_, which the initialiser list has already set. The size is fixed
    // because the chart's coordinates convert at a constant scale and do not stretch with the
    // widget.
    setFixedSize(sizeHint());
    connect(&chart, &TimeTableChart::changed, this, [this] {
        syncDescription();
        update();
    });
    // The signal reports later changes; the state the chart already has must be fetched once here.
    syncDescription();
}

QSize TimeTableChartView::sizeHint() const
{
    // Below the grid, the statistics window's drawing keeps a strip for its caption.
    const int height = place_ == CaptionPlace::Top ? TimeTableChart::kHeight : kHeightWithCaptionBelow;
    return QSize(TimeTableChart::kWidth / kTwipsPerPixel, height / kTwipsPerPixel);
}

QPoint TimeTableChartView::toPixels(int xTwips, int yTwips)
{
    // Integer division drops the remainder: 100 twips become 6 pixels. Convert a sum of twips in
    // one go, as converting its parts and adding them can come out a pixel short.
    return QPoint(xTwips / kTwipsPerPixel, yTwips / kTwipsPerPixel);
}

void TimeTableChartView::syncDescription()
{
    if (chart_)
        changeAccessibleDescription(this, chart_->describe());
}

void TimeTableChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Filled before the chart is tested, so a view whose chart has gone shows plain white.
    p.fillRect(rect(), Qt::white);
    if (!chart_)
        return;
    using C = TimeTableChart;
    QFont small = font();
    // One point below the widget's font but at least 6: 9 gives 8, 6.5 gives 6. A font sized in
    // pixels reports -1 and also ends at 6.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    p.setFont(small);
    const QFontMetrics fm(small);

    // Hour lines 1 to 23, dotted grey, with their hour along the top edge.
    QPen hourPen(palette().color(QPalette::Disabled, QPalette::WindowText), 1, Qt::DotLine);
    for (int h = 1; h < C::kHours; ++h) {
        const QPoint top = toPixels(C::hourX(h), C::kOrigin);
        const QPoint bottom = toPixels(C::hourX(h), C::kHourLineBottom);
        // Lines and numbers share the painter's pen, so each pass sets it again after the black
        // text of the pass before.
        p.setPen(hourPen);
        p.drawLine(top, bottom);
        p.setPen(Qt::black);
        const QString t = QString::number(h);
        // drawText takes the left end of the baseline here, so going back half the text's width
        // centres the number over its line, 4 pixels above the line's top.
        p.drawText(QPoint(top.x() - fm.horizontalAdvance(t) / 2, top.y() - 4), t);
    }
    // Port lines 1 to 32, dotted blue, with the port left of the axis.
    QPen portPen(Qt::blue, 1, Qt::DotLine);
    for (int port = 1; port <= C::kPortRows; ++port) {
        const QPoint left = toPixels(C::kOrigin, C::portLineY(port));
        const QPoint right = toPixels(C::kPortLineRight, C::portLineY(port));
        p.setPen(portPen);
        p.drawLine(left, right);
        p.setPen(Qt::black);
        const QString t = QString::number(port);
        // The number hangs from the line before its own, so port 1 asks for portLineY(0). The 60
        // twips add 4 pixels and the rectangle below takes 2 off, which starts the text 2 pixels
        // under that line.
        const QPoint at = toPixels(C::kOrigin, C::portLineY(port - 1) + 60);
        p.drawText(QRect(0, at.y() - 2, at.x() - 4, fm.height()), Qt::AlignRight | Qt::AlignTop, t);
    }
    // The axes and their letters.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(toPixels(C::kOrigin, C::kOrigin), toPixels(C::kOrigin, C::kHourLineBottom));
    p.drawLine(toPixels(C::kOrigin, C::kOrigin), toPixels(C::kPortLineRight, C::kOrigin));
    p.drawText(toPixels(C::kPortLineRight + 40, C::kOrigin + 60), QStringLiteral("X"));
    // Lowering the baseline by half the ascent centres the letter roughly on the lower end of the
    // axis.
    p.drawText(QPoint(4, toPixels(0, C::kHourLineBottom).y() + fm.ascent() / 2), QStringLiteral("Y"));

    // The caption on its light yellow label.
    const QString caption = C::caption();
    QRect label(0, 0, fm.horizontalAdvance(caption) + 8, fm.height() + 2);
    // At the bottom the label is placed from the widget's height: in 585 pixels, a label 16 high
    // starts at 567.
    label.moveTopLeft(place_ == CaptionPlace::Top ? QPoint(2, 2) : QPoint(20, height() - label.height() - 2));
    p.fillRect(label, QColor(255, 255, 192));
    p.drawText(label, Qt::AlignCenter, caption);

    // The bars, 3 pixels wide.
    for (const C::Bar &b : chart_->bars()) {
        // The flat cap ends a bar exactly at x1 and x2. The pen's default square cap would
        // lengthen it by half the pen's width at both ends.
        p.setPen(QPen(colour::toQColor(b.colour), C::kBarPixels, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(toPixels(b.x1, b.y), toPixels(b.x2, b.y));
    }
}

// ---- TimeTableChartPanel ------------------------------------------------------------------------

TimeTableChartPanel::TimeTableChartPanel(TimeTableChart &chart, Layout layout, QWidget *parent)
    : QWidget(parent), chart_(&chart)
{
    setObjectName(QStringLiteral("timeTableChart"));
    // The drawing is made for the layout: with the days above, it gets the taller size with the
    // caption strip.
    picDraw_ = new TimeTableChartView(chart, layout == DaysAbove ? TimeTableChartView::CaptionPlace::Bottom
                                                                 : TimeTableChartView::CaptionPlace::Top,
                                      this);

    auto *days = new QWidget(this);
    days->setObjectName(QStringLiteral("days"));
    // The casts give both branches one type; pointers to the two sibling layouts have no common
    // type for the conditional.
    QBoxLayout *dayBox = layout == DaysAbove ? static_cast<QBoxLayout *>(new QHBoxLayout(days))
                                             : static_cast<QBoxLayout *>(new QVBoxLayout(days));
    dayBox->setContentsMargins(0, 0, 0, 0);
    dayBox->setSpacing(2);
    // Buttons are made and stored by day index, the number the chart is given on a press; their
    // place on screen is decided separately below. cmdDay_ has seven slots and this indexing is
    // unchecked, so kDayButtons must not exceed seven.
    for (int d = 0; d < TimeTableChart::kDayButtons; ++d) {
        auto *b = new ucButtons_H(days);
        // The description the window keeps for its day buttons: style 2, option mode, Arial 9
        // (the platform's nearest font where Arial is missing).
        PropertyBag bag;
        bag.write(QStringLiteral("Caption"), TimeTableChart::dayCaption(d));
        bag.write(QStringLiteral("BackStyle"), kDayButtonStyle);
        bag.write(QStringLiteral("Mode"), int(OwnerButtonModel::kOption));
        bag.write(QStringLiteral("Font"), dayButtonFont());
        b->readProperties(bag);
        b->setAccessibleName(TimeTableChart::dayName(d));
        b->setObjectName(QStringLiteral("cmdDay") + QString::number(d));
        b->setFixedSize(40, 24);
        cmdDay_[std::size_t(d)] = b;
        connect(b, &ucButtons_H::MouseDown, this, [this, d](int button, int, float, float) {
            if (button == 1 && chart_)
                chart_->cmdDay_MouseDown(d);
        });
        // The keyboard's Space on a day button presses it too.
        connect(b, &ucButtons_H::KeyUp, this, [this, d](int keyCode, int) {
            if (keyCode == 32 && chart_)
                chart_->cmdDay_MouseDown(d);
        });
    }
    // buttonOrder() has to name every day once: a button left out would stay a child of days
    // without a place in its layout.
    for (int d : TimeTableChart::buttonOrder())
        dayBox->addWidget(cmdDay_[std::size_t(d)]);
    dayBox->addStretch();

    cmdGetASRSimData_ = new QPushButton(QStringLiteral("Get Data"), this);
    cmdGetASRSimData_->setObjectName(QStringLiteral("cmdGetASRSimData"));
    cmdGetASRSimData_->setAccessibleDescription(QStringLiteral("Reads the settings of every SIM for the chart"));
    // The batch (and its "not connected" box) starts after the click has returned.
    connect(
        cmdGetASRSimData_, &QPushButton::clicked, this,
        [this] {
            // The call is queued, so the chart may have gone between the click and this test.
            if (chart_)
                chart_->cmdGetASRSimData_Click();
        },
        Qt::QueuedConnection);

    auto *legend = new QGroupBox(QStringLiteral("Legend"), this);
    legend->setObjectName(QStringLiteral("framLegend"));
    auto *grid = new QGridLayout(legend);
    for (int i = 0; i < TimeTableChart::kSims; ++i) {
        auto *swatch = new QPushButton(legend);
        swatch->setObjectName(QStringLiteral("cmdLegend") + QString::number(i));
        swatch->setFixedSize(28, 16);
        swatch->setFlat(true);
        // Most styles leave a flat button's background unpainted, so filling is switched on for
        // the colour that sync() puts in the palette.
        swatch->setAutoFillBackground(true);
        swatch->setAccessibleName(QStringLiteral("Sim ") + QString::number(i + 1) + QStringLiteral(" colour"));
        swatch->setToolTip(QStringLiteral("Choose the colour of SIM ") + QString::number(i + 1));
        auto *name = new QLabel(QStringLiteral("Sim ") + QString::number(i + 1), legend);
        name->setBuddy(swatch);
        grid->addWidget(swatch, i, 0);
        grid->addWidget(name, i, 1);
        cmdLegend_[std::size_t(i)] = swatch;
        connect(swatch, &QPushButton::clicked, this, [this, i] {
            // Takes the keyboard focus off the swatch. An explicit setFocus() works in spite of
            // the drawing's NoFocus policy, which stops focus by Tab or click.
            picDraw_->setFocus();
            // The colour dialog opens after the click has returned.
            QMetaObject::invokeMethod(this, [this, i] {
                if (chart_)
                    chart_->cmdLegend_Click(i);
            }, Qt::QueuedConnection);
        });
    }
    cmdASRefresh_ = new QPushButton(QStringLiteral("Refresh"), legend);
    cmdASRefresh_->setObjectName(QStringLiteral("cmdASRefresh"));
    // The SIM rows are 0 to kSims - 1, so this is the first free row; the button spans the swatch
    // and name columns.
    grid->addWidget(cmdASRefresh_, TimeTableChart::kSims, 0, 1, 2);
    connect(cmdASRefresh_, &QPushButton::clicked, this, [this] {
        if (chart_)
            chart_->cmdASRefresh_Click();
    });

    // Made without a parent: addLayout() in either branch below takes ownership. The leading
    // stretch pushes the button and legend to the bottom.
    auto *side = new QVBoxLayout;
    side->addStretch();
    side->addWidget(cmdGetASRSimData_);
    side->addWidget(legend);

    if (layout == DaysAbove) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(4);
        column->addWidget(days);
        auto *row = new QHBoxLayout;
        row->addWidget(picDraw_);
        row->addLayout(side);
        column->addLayout(row);
    } else {
        auto *row = new QHBoxLayout(this);
        row->addWidget(days);
        row->addWidget(picDraw_);
        row->addLayout(side);
    }

    connect(&chart, &TimeTableChart::changed, this, &TimeTableChartPanel::sync);
    // Comes after all buttons exist, since sync() uses the stored pointers without testing them;
    // it also shows the chart's present state at once.
    sync();
}

// Copies state one way, from chart to widgets, and can be repeated at will. After the chart has
// gone, the widgets keep their last look.
void TimeTableChartPanel::sync()
{
    if (!chart_)
        return;
    for (int i = 0; i < TimeTableChart::kSims; ++i) {
        QPushButton *swatch = cmdLegend_[std::size_t(i)];
        QPalette pal = swatch->palette();
        const QColor c = colour::toQColor(chart_->simColour(i));
        pal.setColor(QPalette::Button, c);
        pal.setColor(QPalette::Window, c);
        swatch->setPalette(pal);
        // name() gives the colour as #rrggbb, so pure red is written #ff0000.
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
        changeAccessibleDescription(swatch, colourWords(chart_->simColour(i)));
    }
    for (int d = 0; d < TimeTableChart::kDayButtons; ++d) {
        const bool down = chart_->selectedDay() == d;
        // Writes just the buttons whose state differs: going from day 2 alone to day 4, the loop
        // releases 2, then presses 4. A selected day outside the button range leaves none
        // matching, so any pressed button is released.
        if (cmdDay_[std::size_t(d)]->Value() != down)
            cmdDay_[std::size_t(d)]->setValue(down);
    }
}

} // namespace halvane
