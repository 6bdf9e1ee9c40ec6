// Small helpers the settings pages share to mirror a widget-free form into its controls: each sets
// a control only when its value differs (so a cursor or an open list is not disturbed) and blocks
// the control's own signals meanwhile (a value the program sets is not an operator's edit).
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace halvane::formsync {

// The entries (replaced only when they differ) and the selected position (-1: none).
void setCombo(QComboBox *combo, const QStringList &entries, int index);
void setText(QLineEdit *edit, const QString &text);
// A plain-text caption that names buddy for assistive technology and takes its mnemonic focus.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent);

} // namespace halvane::formsync
