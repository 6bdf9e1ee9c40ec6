// shownState: what the widgets below a root show, one line each, for comparing two windows built
// apart (one at once, one when first needed) after the same events. A line holds the widget's class
// and name, the value it shows (a text box's text and base colour, a button's text and check, a
// list's choice and count, a label's text, a view's rows and columns), whether it acts and shows,
// and what assistive technology hears; with `geometry`, where it stands.
#pragma once

#include <QStringList>

class QWidget;

namespace halvane::test {

struct ShownStateOptions {
    bool geometry = false;  // add each widget's position and size
    bool namedOnly = false; // only widgets with an object name
};

// The lines in the widgets' creation order.
QStringList shownState(QWidget *root, ShownStateOptions options = {});

} // namespace halvane::test
