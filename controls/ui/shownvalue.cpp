/*
 * Lets assistive technology read two kinds of control by the text they show. Constructing a
 * ScaleSlider or a DateField installs, once per process, a factory that Qt asks for an object's
 * accessible interface; it wraps these two classes in adapters and declines other objects. The
 * adapters keep no values of their own: each answer is worked out from the widget at the moment of
 * the call. A slider position is an index into the scale's texts, and scaleNumber and positionOf
 * translate between text, number and index.
 */
#include "controls/ui/shownvalue.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvane {

namespace {

// The slider as its scale says it.
class ScaleSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScaleSliderAccessible(ScaleSlider *s) : QAccessibleWidget(s, QAccessible::Slider) {}

    // The result is a bare void pointer, so it must already point at the value interface's own
    // part of the object. With two base classes that address can differ from this, hence the
    // static_cast before returning.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        // On the scale "-3 -2 -1 0 +1 +2 +3" a handle at position 0 is read as "-3", and one at
        // position 6 as "+3".
        if (t == QAccessible::Value)
            return slider()->shownText();
        return QAccessibleWidget::text(t);
    }

    // The number comes from the shown text, so it agrees with what text() reports; an empty scale
    // gives 0.
    QVariant currentValue() const override { return ScaleSlider::scaleNumber(slider()->shownText()); }
    void setCurrentValue(const QVariant &value) override
    {
        // A value that is no number, or a disabled slider, leaves the handle where it is.
        // Otherwise the number snaps to a text: on "-25 0 +25" a request for 10 lies 35, 10 and 15
        // away, so the handle goes to position 1.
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
        // Scales need not be evenly spaced: "-10 -5 0 +2" has gaps of 5, 5 and 2, and the answer
        // is 2.
        const QStringList &texts = slider()->scaleTexts();
        double step = 0;
        for (qsizetype i = 1; i < texts.size(); ++i) {
            const double gap = std::abs(ScaleSlider::scaleNumber(texts[i]) - ScaleSlider::scaleNumber(texts[i - 1]));
            // Here step 0 means that no gap has been found yet. Neighbours of equal value are
            // passed over, so 0 is returned only when no two neighbours differ.
            if (gap > 0 && (step == 0 || gap < step))
                step = gap;
        }
        return step;
    }

private:
    // The cast holds because the constructor takes nothing but a ScaleSlider.
    ScaleSlider *slider() const { return static_cast<ScaleSlider *>(widget()); }

    std::pair<double, double> ends() const
    {
        const QStringList &texts = slider()->scaleTexts();
        // Without this return the loop would not run, and the two starting limits below would be
        // reported as the ends.
        if (texts.isEmpty())
            return {0, 0};
        double low = std::numeric_limits<double>::max();
        // lowest() is the most negative double; min() would be the smallest positive one, and a
        // scale of negative numbers would then get a wrong maximum.
        double high = std::numeric_limits<double>::lowest();
        // All texts are compared instead of taking the first and last, so a scale that runs
        // downwards, "+3 0 -3", still gives -3 and 3.
        for (const QString &t : texts) {
            low = std::min(low, ScaleSlider::scaleNumber(t));
            high = std::max(high, ScaleSlider::scaleNumber(t));
        }
        return {low, high};
    }
};

// The date box as it reads: its text, as a value and through the text interfaces, so a screen
// reader reads and edits its characters as in any field (Qt gives the text box inside a spin box
// no interface of its own), and no number.
class DateFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit DateFieldAccessible(DateField *d) : QAccessibleWidget(d, QAccessible::SpinBox) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the two text interfaces are answered here; a request for a numeric value goes to
        // the base class like any other.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.editable = !field()->isReadOnly();
        return st;
    }

    // QAccessibleTextInterface, over the characters the box shows.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The line edit has at most one selection, so only index 0 can fill the offsets; otherwise
        // both stay 0. The end is exclusive: "09" selected at the start of "09/03/2024" gives 0
        // and 2.
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = *startOffset + int(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // Adding replaces the current selection, since there is room for only one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The interface gives start and end, the line edit wants start and length: 3 to 5 becomes
        // start 3, length 2.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString t = shown();
        // The start is clamped first and then serves as the lower bound for the end, so a reversed
        // range yields an empty string. On "09/03/2024", 6 to 99 becomes 6 to 10 and gives "2024".
        startOffset = std::clamp(startOffset, 0, int(t.size()));
        endOffset = std::clamp(endOffset, startOffset, int(t.size()));
        return t.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    // Measured from the text cursor the box reports, at the box's font.
    QRect characterRect(int offset) const override
    {
        const QString t = shown();
        if (offset < 0 || offset >= t.size())
            return QRect();
        const QFontMetrics fm(edit()->font());
        const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Working from the cursor's reported position carries the field's margins and scrolling
        // along. With characters 8 pixels wide, the cursor at index 2 and x 20, the character at
        // index 5 starts at 20 + 40 - 16 = 44.
        const int x = cursor.x() + fm.horizontalAdvance(t.left(offset))
                      - fm.horizontalAdvance(t.left(edit()->cursorPosition()));
        const QRect r(x, cursor.y(), fm.horizontalAdvance(t.at(offset)), cursor.height());
        // Accessible rectangles are in screen coordinates; offsetAtPoint maps the other way.
        return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {} // a date always fits its box
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        (void)offset;
        return QString();
    }

    // QAccessibleEditableTextInterface: the box takes the new text as it takes what is typed.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // The check is needed here because QLineEdit::setText changes the text even when the field
        // is read-only or disabled.
        if (field()->isReadOnly() || !field()->isEnabled())
            return;
        QString t = edit()->text();
        startOffset = std::clamp(startOffset, 0, int(t.size()));
        endOffset = std::clamp(endOffset, startOffset, int(t.size()));
        // Deleting and inserting both end here, as an empty replacement and an empty range.
        // Replacing 0 to 2 of "09/03/2024" with "10" gives "10/03/2024".
        t.replace(startOffset, endOffset - startOffset, text);
        edit()->setText(t);
    }

private:
    DateField *field() const { return static_cast<DateField *>(widget()); }
    QLineEdit *edit() const { return field()->editor(); }
    QString shown() const { return field()->text(); }
};

// qobject_cast also accepts subclasses, so the class name Qt passes is not needed. A null result
// leaves the object to Qt's other factories.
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
    // A function-local static is initialised once, however many controls are constructed, so the
    // factory is not installed again.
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
    // Seven texts give positions 0 to 6. For an empty scale the size minus 1 would be -1, so the
    // upper end is held at 0.
    setRange(0, std::max<int>(0, int(texts_.size()) - 1));
    // Qt's default page step is 10, which would jump across a short scale in one go.
    setPageStep(1);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
}

QString ScaleSlider::shownText() const
{
    // QStringList::value returns an empty string for an index out of range, which covers the empty
    // scale.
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
        // The strict comparison keeps the earlier of two equally near texts: on "0 10", 5 gives
        // position 0. A number beyond the scale lands on the nearest end.
        if (std::abs(scaleNumber(texts_[i]) - number) < std::abs(scaleNumber(texts_[best]) - number))
            best = i;
    }
    return best;
}

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    // Both constructors install the factory, as either control may be the first one made.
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
