#include "controls/ui/shownvalue.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvane {

namespace {

// The slider as its scale says it.
class ScaleSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScaleSliderAccessible(ScaleSlider *s) : QAccessibleWidget(s, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slider()->shownText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return ScaleSlider::scaleNumber(slider()->shownText()); }
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok && slider()->isEnabled())
            slider()->setValue(slider()->positionOf(number));
    }
    QVariant minimumValue() const override { return ends().first; }
    QVariant maximumValue() const override { return ends().second; }
    // The smallest step between two neighbouring texts of the scale.
    QVariant minimumStepSize() const override
    {
        const QStringList &texts = slider()->scaleTexts();
        double step = 0;
        for (qsizetype i = 1; i < texts.size(); ++i) {
            const double gap = std::abs(ScaleSlider::scaleNumber(texts[i]) - ScaleSlider::scaleNumber(texts[i - 1]));
            if (gap > 0 && (step == 0 || gap < step))
                step = gap;
        }
        return step;
    }

private:
    ScaleSlider *slider() const { return static_cast<ScaleSlider *>(widget()); }

    std::pair<double, double> ends() const
    {
        const QStringList &texts = slider()->scaleTexts();
        if (texts.isEmpty())
            return {0, 0};
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const QString &t : texts) {
            low = std::min(low, ScaleSlider::scaleNumber(t));
            high = std::max(high, ScaleSlider::scaleNumber(t));
        }
        return {low, high};
    }
};

// The date box as it reads: its text, and no number.
class DateFieldAccessible : public QAccessibleWidget {
public:
    explicit DateFieldAccessible(DateField *d) : QAccessibleWidget(d, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<DateField *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.editable = !static_cast<DateField *>(widget())->isReadOnly();
        return st;
    }
};

QAccessibleInterface *shownValueFactory(const QString &, QObject *object)
{
    if (auto *s = qobject_cast<ScaleSlider *>(object))
        return new ScaleSliderAccessible(s);
    if (auto *d = qobject_cast<DateField *>(object))
        return new DateFieldAccessible(d);
    return nullptr;
}

void installShownValues()
{
    static const bool installed = [] {
        QAccessible::installFactory(shownValueFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

ScaleSlider::ScaleSlider(const QString &scale, QWidget *parent)
    : QSlider(Qt::Horizontal, parent), texts_(scale.split(u' ', Qt::SkipEmptyParts))
{
    installShownValues();
    setRange(0, std::max<int>(0, int(texts_.size()) - 1));
    setPageStep(1);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
}

QString ScaleSlider::shownText() const
{
    return texts_.value(value());
}

double ScaleSlider::scaleNumber(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok ? n : 0;
}

int ScaleSlider::positionOf(double number) const
{
    int best = 0;
    for (int i = 1; i < int(texts_.size()); ++i) {
        if (std::abs(scaleNumber(texts_[i]) - number) < std::abs(scaleNumber(texts_[best]) - number))
            best = i;
    }
    return best;
}

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    installShownValues();
}

void changeAccessibleName(QWidget *w, const QString &name)
{
    if (w && w->accessibleName() != name)
        w->setAccessibleName(name);
}

void changeAccessibleDescription(QWidget *w, const QString &description)
{
    if (w && w->accessibleDescription() != description)
        w->setAccessibleDescription(description);
}

} // namespace halvane
