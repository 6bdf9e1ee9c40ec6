#include "mainwindow/ui/formsync.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace halvane::formsync {

void setCombo(QComboBox *combo, const QStringList &entries, int index)
{
    const QSignalBlocker block(combo);
    bool same = combo->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = combo->itemText(i) == entries.at(i);
    if (!same) {
        combo->clear();
        combo->addItems(entries);
    }
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

void setText(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    const QSignalBlocker block(edit);
    edit->setText(text);
}

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    if (buddy && buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(text.trimmed());
    return label;
}

} // namespace halvane::formsync
