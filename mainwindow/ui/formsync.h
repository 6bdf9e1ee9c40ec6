// Small helpers the settings pages share to mirror a widget-free form into its controls: each sets
// a control only when its value differs (so a cursor or an open list is not disturbed) and blocks
// the control's own signals meanwhile (a value the program sets is not an operator's edit).
#pragma once

#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace halvane {
class ctlHyperLink;
}

namespace halvane::formsync {

// The entries (replaced only when they differ) and the selected position (-1: none).
void setCombo(QComboBox *combo, const QStringList &entries, int index);
void setText(QLineEdit *edit, const QString &text);
// A plain-text caption that names buddy for assistive technology and takes its mnemonic focus; a
// label buddy (a value shown) keeps its text as its name and takes the caption as its description.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent);
// A link (ctlHyperLink) named name showing caption, underlined in the parent's font, on the
// parent's background, as large as its text; it takes the focus with Tab and is named by its text.
ctlHyperLink *link(const QString &caption, const char *name, QWidget *parent);
// A caption never shown, for a control the page leaves without one: screen readers on Linux take
// a combo box's name from a label that names it, never from its accessible name.
QLabel *unseenCaption(const QString &text, QWidget *buddy, QWidget *parent);

// --- The port and SIM frames ---------------------------------------------------------------------
// A plain-text caption that takes buddy's mnemonic focus; the buddy keeps its own accessible name
// (assistive technology reads the caption through the label relation).
QLabel *buddyCaption(const QString &text, QWidget *buddy, QWidget *parent);
// A named text box; maxLength 0 leaves the length open.
QLineEdit *textBox(const char *name, QWidget *parent, int maxLength = 0);
// A named list of entries; an editable one never adds what is typed to its entries.
QComboBox *listBox(const char *name, const QStringList &entries, QWidget *parent, bool editable = false);
// The frame named name with its column of parts (heading, settings, closing row) laid out in it.
QVBoxLayout *frameColumn(QFrame *frame, const char *name, const QString &accessibleName);
// The grid of a frame's tab or inner frame, with the frames' margins and the given spacings (-1:
// the style's).
QGridLayout *partGrid(QWidget *part, int horizontalSpacing, int verticalSpacing);
// The bold, word-wrapped plain-text caption that heads a frame.
QLabel *heading(const char *name, QWidget *parent);
// A setting's "Include to write group" box, named name; what names the setting for assistive
// technology ("the PIN").
QCheckBox *includeBox(const QString &name, const QString &what, QWidget *parent);
// The frame's closing row: its Refresh and write buttons at the right, neither an auto-default.
QHBoxLayout *refreshWriteRow(QPushButton *&refresh, const char *refreshName, QPushButton *&write, const char *writeName,
                             const QString &writeText, QWidget *parent);
// Blocks the signals of a frame's own inputs (text boxes, lists, buttons, sliders) while the
// blockers live, so that values set from the page are not handed back to it; the inner parts of
// the lists keep theirs, which the lists rely on.
std::vector<QSignalBlocker> blockInputs(QWidget *frame);

// Each change of a text box, list or slider that the page did not make itself (typed, chosen,
// pasted or set by an assistive tool) goes straight into its field of the values page.values()
// hands out; the connection lives as long as context.
template <typename Page, typename Values>
void store(QLineEdit *box, QString Values::*field, Page &page, QObject *context)
{
    QObject::connect(box, &QLineEdit::textChanged, context, [&page, field](const QString &t) { page.values().*field = t; });
}
template <typename Page, typename Values>
void store(QComboBox *box, int Values::*field, Page &page, QObject *context)
{
    QObject::connect(box, &QComboBox::currentIndexChanged, context,
                     [&page, field](int i) { page.values().*field = i; });
}
template <typename Page, typename Values>
void store(QAbstractSlider *box, int Values::*field, Page &page, QObject *context)
{
    QObject::connect(box, &QAbstractSlider::valueChanged, context, [&page, field](int v) { page.values().*field = v; });
}

} // namespace halvane::formsync
