/*
 * Shows the image its model renders and keeps the spoken description in step with the lit count,
 * so a method that changes the level refreshes that text before it schedules a repaint.
 */
#include "controls/ui/ucequalizer.h"

#include "controls/ui/controlinput.h"

#include <QAccessible>
#include <QPainter>

namespace halvane {

ucEqualizer::ucEqualizer(QWidget *parent) : QWidget(parent)
{
    controlinput::installAccessibility();
    setAccessibleName(tr("Level"));
    describeLevel();
    // Qt no longer clears the background, so the rendered image has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void ucEqualizer::LoadEqualizer()
{
    model_.LoadEqualizer();
    describeLevel();
    update();
}

void ucEqualizer::ShowEqualizer(int nCount)
{
    const int before = model_.count();
    model_.ShowEqualizer(nCount);
    // The same level again (the usual case on a steady line) repaints and announces nothing.
    if (model_.count() == before)
        return;
    // The description is renewed first, so a screen reader that answers the event reads the new
    // count.
    describeLevel();
    QAccessibleValueChangeEvent ev(this, model_.count());
    QAccessible::updateAccessibility(&ev);
    update();
}

void ucEqualizer::describeLevel()
{
    setAccessibleDescription(tr("%1 of %2 segments lit").arg(model_.count()).arg(LevelMeterModel::kSegments));
}

void ucEqualizer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, model_.render(size()));
}

} // namespace halvane
