/*
 * Acts on a modal window from a timer, since the test's own code is blocked while a dialog runs;
 * each failed look schedules the next one 10 ms later.
 */
#include "support/modalwatch.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace halvane::test {

void onModal(std::function<bool(QWidget *)> act, int triesLeft)
{
    QTimer::singleShot(10, qApp, [act = std::move(act), triesLeft] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && act(w))
            return;
        // act returning false also uses up a try; triesLeft 3 gives four looks in all.
        if (triesLeft > 0) {
            onModal(act, triesLeft - 1);
            return;
        }
        // Out of tries, visible dialogs are rejected so that a blocked exec() returns instead of
        // hanging the test.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(top); d && d->isVisible())
                d->reject();
        }
    });
}

} // namespace halvane::test
