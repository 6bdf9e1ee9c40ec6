// What assistive technology reads of a control is what the control shows.
//
//  - ScaleSlider: a slider whose positions stand for the texts of a scale drawn under it ("-3 -2
//    -1  0 +1 +2 +3"). A screen reader reads the scale's value at the handle ("-3"), with the
//    scale's ends as its minimum and maximum, never the handle's position (0 to 6); it may set a
//    value of the scale, which moves the handle to the nearest text.
//  - DateField: a date box read by the date it shows ("09/03/2024"), as its value and through the
//    text interface, as any field. A date is no number, so the box offers no numeric value (which
//    a screen reader would read as 0).
//  - changeAccessibleName / changeAccessibleDescription: Qt announces every call of
//    setAccessibleName and setAccessibleDescription as a change; these set and announce the text
//    only when it differs from what the control said before, so a label, lamp or bar that keeps its
//    text says nothing.
#pragma once

#include <QDateEdit>
#include <QLineEdit>
#include <QSlider>
#include <QStringList>

namespace halvane {

class ScaleSlider : public QSlider {
    Q_OBJECT
public:
    // One position per text of the scale (split at its blanks), horizontal, a tick under each.
    explicit ScaleSlider(const QString &scale, QWidget *parent = nullptr);

    // The texts of the scale, one per position.
    const QStringList &scaleTexts() const { return texts_; }
    // The text the handle stands over.
    QString shownText() const;
    // The number a scale text says ("+3" is 3, "-25" is -25; 0 for a text without one).
    static double scaleNumber(const QString &text);
    // The position whose text is nearest to a number (the first of two as near).
    int positionOf(double number) const;

private:
    QStringList texts_;
};

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The text box inside, whose characters the box's text interfaces read.
    QLineEdit *editor() const { return lineEdit(); }
};

// Sets the accessible name (description) of w only when it changes, so that only a change is
// announced.
void changeAccessibleName(QWidget *w, const QString &name);
void changeAccessibleDescription(QWidget *w, const QString &description);

} // namespace halvane
