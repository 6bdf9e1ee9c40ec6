// The window walk: what an operator meets in a window at the platform's default font, checked the
// way a reviewer would look at it.
//
//     FrmColors legend(monitor);
//     const WalkFindings f = walkWindow(legend, QStringLiteral("colour-legend"));
//     QVERIFY2(f.clean(), qPrintable(f.report()));
//
// walkWindow shows the window (it must be a top-level window), lets it lay itself out and finds
//  - clipped texts: a visible label, button, check box, group-box title or header section whose
//    text needs more room than it has (a label that wraps: more height than it has);
//  - squeezed controls: a visible control smaller than its minimum size (a list or table showing
//    less than one whole row, a button or field lower than its text);
//  - unnamed controls: a control a person can focus without a name a screen reader announces (a
//    combo box is named by the entry it shows, as Qt names it on Linux, and needs a label: the
//    label it is labelled by, or a name other than its entry), and a window that is not exposed
//    as a window or a dialog (a screen reader would not announce it as it opens);
//  - Tab gaps: from the first control, Tab reaches every enabled, visible control that takes the
//    Tab focus and comes back to the first; a control that keeps Tab to itself (a trap) is named;
//    Tab never lands on a control that cannot be seen: hidden, out of view, or covered by another
//    part of the window drawn over it (a panel in front); a covered control need not be reached;
//  - overlaps: two visible controls (labels, buttons, fields, lists, sliders, views) side by side
//    in one parent drawn over each other by more than a graze of two pixels (a panel drawn over
//    the content on purpose, a drawer slid open, is no control; nor is a text-less flat button laid
//    over a drawing as its click area);
//  - overflows: a visible widget running past the area its parent shows where that cuts off what
//    it shows (a control, or a shown part of a container; a panel parked at the edge with only
//    its handle in view cuts nothing); the content of a scrolled area is meant to run past;
//  - hidden values: a label showing a text whose accessible name says something else, so a
//    screen reader hears the name and never the text (a caption goes in the description or a
//    buddy label);
//  - values not as shown: a slider, progress bar, spin box or date field whose value, as a screen
//    reader reads it, is not what it shows: a slider the text of the scale under its handle (its
//    position where it has no scale), with the scale's ends as its minimum and maximum; a progress
//    bar the number its text shows, else the share it fills, as the share of its range and as its
//    value alike (so it counts in per cent); a spin box or date field the text in its box, also
//    through the text interface (and a number only where that text holds it); a combo box whose
//    shown entry cannot be read (neither its name nor the text of its text box), or whose list
//    does not name the entries it offers.
// With HALVANE_SHOTS_DIR set it keeps a picture of the window as <shotName>.png.
// A window that shows pages one at a time is walked once per page: show the page, walk again.
#pragma once

#include <QDebug>
#include <QString>
#include <QStringList>

class QRect;
class QSlider;
class QWidget;

namespace halvane::test {

struct WalkFindings {
    QStringList clipped;
    QStringList squeezed;
    QStringList unnamed;
    QStringList tabGaps;
    QStringList overlaps;
    QStringList overflows;
    QStringList hiddenValues;
    QStringList values;

    bool clean() const
    {
        return clipped.isEmpty() && squeezed.isEmpty() && unnamed.isEmpty() && tabGaps.isEmpty() &&
               overlaps.isEmpty() && overflows.isEmpty() && hiddenValues.isEmpty() && values.isEmpty();
    }
    // One line per finding, grouped by kind; empty when clean.
    QString report() const;
};

struct WalkOptions {
    // Controls (by object name) left out of the Tab check: they are reached another way that the
    // caller tests itself.
    QStringList tabExempt;
    // Widgets (by object name) whose texts are drawn by the widget itself and checked elsewhere.
    QStringList clipExempt;
    // Skip the Tab check (a window whose focus cannot move in this test, e.g. it is not active).
    bool checkTab = true;
};

// Shows the window, walks it and keeps its picture (see above). The window stays shown.
WalkFindings walkWindow(QWidget &window, const QString &shotName, const WalkOptions &options = {});

// The pieces, for tests that look at one thing only.
// What w is called: its name, else the label it is labelled by; a combo box, named by its entry,
// is called by its own label (not the title of its group; else by a name other than its entry)
// and is empty without one.
QString announcedName(QWidget *w);
QStringList unnamedControls(QWidget *window);
QStringList clippedTexts(QWidget *window, const QStringList &exempt = {});
QStringList squeezedControls(QWidget *window);
QStringList tabGaps(QWidget *window, const QStringList &exempt = {});
QStringList overlappingWidgets(QWidget *window);
QStringList overflowingWidgets(QWidget *window);
QStringList hiddenValues(QWidget *window);
QStringList valuesNotAsShown(QWidget *window);
// Where a slider draws its handle at a position, in the slider's coordinates.
QRect sliderHandleRect(QSlider *slider, int value);
// The widget of the window drawn over part of w (null when none): what a look finds covering it.
QWidget *coveringWidget(QWidget *window, QWidget *w);
// "ClassName#objectName < parent ..." for a finding.
QString describeWidget(const QWidget *w);

} // namespace halvane::test

// Fails the test with the walk's findings.
#define QVERIFY_WALK(window, shotName, ...)                                                        \
    do {                                                                                           \
        const ::halvane::test::WalkFindings walkFindings_ =                                        \
            ::halvane::test::walkWindow(window, shotName, ##__VA_ARGS__);                          \
        if (!walkFindings_.clean())                                                                \
            qWarning().noquote() << shotName << walkFindings_.report();                           \
        QVERIFY2(walkFindings_.clean(), "the window walk's findings are listed above");            \
    } while (false)
