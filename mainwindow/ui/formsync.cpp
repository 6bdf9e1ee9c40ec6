/*
 * Builds the captioned controls of the settings pages and copies form values into them without
 * echoing the change back. The setters compare first and write under a signal blocker, while
 * blockInputs silences a whole frame for as long as the caller keeps the returned vector. The
 * builders return plain pointers to widgets that belong to the parent passed in, and placing them
 * is left to the caller.
 */
#include "mainwindow/ui/formsync.h"

#include "controls/ui/hyperlink.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane::formsync {

void setCombo(QComboBox *combo, const QStringList &entries, int index)
{
    // Blocked before the refill, because clear and addItems change the current index too and would
    // report positions nobody chose.
    const QSignalBlocker block(combo);
    bool same = combo->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = combo->itemText(i) == entries.at(i);
    if (!same) {
        combo->clear();
        combo->addItems(entries);
    }
    // Tested after the refill, since adding entries to an empty list can already have selected
    // entry 0.
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

void setText(QLineEdit *edit, const QString &text)
{
    // Setting an equal text would also clear the box's undo history.
    if (edit->text() == text)
        return;
    const QSignalBlocker block(edit);
    edit->setText(text);
}

// A null buddy is allowed: the cast then yields null, the second branch tests the pointer, and
// only the label is built. Accessible texts set earlier are kept.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    // A label showing a value is read by its value: the caption describes it.
    if (qobject_cast<QLabel *>(buddy)) {
        if (buddy->accessibleDescription().isEmpty())
            buddy->setAccessibleDescription(text.trimmed());
    } else if (buddy && buddy->accessibleName().isEmpty()) {
        buddy->setAccessibleName(text.trimmed());
    }
    return label;
}

ctlHyperLink *link(const QString &caption, const char *name, QWidget *parent)
{
    auto *l = new ctlHyperLink(parent);
    l->setObjectName(QLatin1String(name));
    LinkLabelModel &m = l->model();
    // Font and background are read from the parent once, here, so style the parent before building
    // its links.
    QFont f = parent ? parent->font() : l->font();
    f.setUnderline(true);
    m.setFont(f);
    if (parent)
        m.setBackColor(colour::fromQColor(parent->palette().color(parent->backgroundRole())));
    m.setCaption(caption);
    m.setAutoSize(true);
    return l;
}

QLabel *unseenCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    QLabel *label = caption(text, buddy, parent);
    // An explicit hide is needed: a child that is merely not shown yet would appear together with
    // its parent.
    label->hide();
    return label;
}

QLabel *buddyCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(buddy);
    return l;
}

QLineEdit *textBox(const char *name, QWidget *parent, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox *listBox(const char *name, const QStringList &entries, QWidget *parent, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QVBoxLayout *frameColumn(QFrame *frame, const char *name, const QString &accessibleName)
{
    frame->setObjectName(QLatin1String(name));
    frame->setAccessibleName(accessibleName);
    // Passing the frame to the constructor installs the column as its layout, so the frame must
    // not have a layout yet.
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(4);
    return column;
}

QGridLayout *partGrid(QWidget *part, int horizontalSpacing, int verticalSpacing)
{
    auto *grid = new QGridLayout(part);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(horizontalSpacing);
    grid->setVerticalSpacing(verticalSpacing);
    return grid;
}

QCheckBox *includeBox(const QString &name, const QString &what, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setToolTip(QStringLiteral("Include to write group"));
    box->setAccessibleName(QStringLiteral("Include ") + what + QStringLiteral(" in the write"));
    return box;
}

QLabel *heading(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QHBoxLayout *refreshWriteRow(QPushButton *&refresh, const char *refreshName, QPushButton *&write, const char *writeName,
                             const QString &writeText, QWidget *parent)
{
    // The row has no parent until the caller adds it to a layout; the buttons belong to parent
    // from the start.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    refresh = new QPushButton(QStringLiteral("Refresh"), parent);
    refresh->setObjectName(QLatin1String(refreshName));
    write = new QPushButton(writeText, parent);
    write->setObjectName(QLatin1String(writeName));
    for (QPushButton *b : {refresh, write}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
        // could then start a read or a write.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

std::vector<QSignalBlocker> blockInputs(QWidget *frame)
{
    // Blockers can be moved, so the vector may grow and be returned without releasing a signal.
    // Dropping the result unblocks everything at once.
    std::vector<QSignalBlocker> blockers;
    for (QWidget *w : frame->findChildren<QWidget *>()) {
        // The search is recursive and also finds the line edit inside an editable list, whose
        // parent is the list itself; blocking it would cut the list off from what is typed.
        if (qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)
            || qobject_cast<QAbstractSlider *>(w))
            blockers.emplace_back(w);
    }
    return blockers;
}

} // namespace halvane::formsync
