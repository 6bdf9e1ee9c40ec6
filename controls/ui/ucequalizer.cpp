#include "controls/ui/ucequalizer.h"

#include "controls/ui/controlinput.h"

#include <QAccessible>
#include <QPainter>

namespace halvane {

ucEqualizer::ucEqualizer(QWidget *parent) : QWidget(parent)
{
    controlinput::installAccessibility();
    setAccessibleName(tr("Level"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void ucEqualizer::LoadEqualizer()
{
    model_.LoadEqualizer();
    update();
}

void ucEqualizer::ShowEqualizer(int nCount)
{
    const int before = model_.count();
    model_.ShowEqualizer(nCount);
    setAccessibleDescription(tr("%1 of %2 segments lit").arg(model_.count()).arg(LevelMeterModel::kSegments));
    if (model_.count() != before) {
        QAccessibleValueChangeEvent ev(this, model_.count());
        QAccessible::updateAccessibility(&ev);
    }
    update();
}

void ucEqualizer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, model_.render(size()));
}

} // namespace halvane
