/*
 * Flattens a widget tree into text. findChildren collects the descendants at any depth, so the
 * root itself gets no line; a chain of casts then picks how each value is read, and the options
 * drop unnamed widgets or append the geometry.
 */
#include "support/shownstate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace halvane::test {

QStringList shownState(QWidget *root, ShownStateOptions options)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (options.namedOnly && w->objectName().isEmpty())
            continue;
        QString value;
        // The first matching class decides the value. A widget that matches none, or a view
        // without a model, keeps an empty one.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            value = e->text() + QLatin1Char(' ') + w->palette().color(QPalette::Base).name();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            value = b->text() + (b->isChecked() ? QStringLiteral(" [x]") : QString());
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            value = QStringLiteral("%1 of %2").arg(cb->currentText()).arg(cb->count());
        else if (auto *l = qobject_cast<QLabel *>(w))
            value = l->text();
        else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model())
            value = QStringLiteral("%1 x %2").arg(v->model()->rowCount()).arg(v->model()->columnCount());
        // isVisibleTo(root) tells whether the widget would show if the root were shown, so a
        // window not yet on screen can be compared too.
        QString line = QStringLiteral("%1 %2 %3 enabled %4 visible %5 name=%6 desc=%7")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), value)
                           .arg(w->isEnabled())
                           .arg(w->isVisibleTo(root))
                           .arg(w->accessibleName(), w->accessibleDescription());
        if (options.geometry)
            line += QStringLiteral(" at %1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
        out << line;
    }
    return out;
}

} // namespace halvane::test
