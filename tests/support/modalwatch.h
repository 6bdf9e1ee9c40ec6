// Acting on a real modal box or dialog from inside its own event loop, for tests that show Qt's
// boxes (QtPrompt) rather than script them.
//
//     onModal([](QWidget *w) {
//         auto *box = qobject_cast<QMessageBox *>(w);
//         if (!box)
//             return false;                      // not up yet: keep waiting
//         box->button(QMessageBox::Ok)->click();
//         return true;
//     });
//     prompt.info("...");                        // returns once the act has answered the box
#pragma once

#include <functional>

class QWidget;

namespace halvane::test {

// Runs act on the active modal window once one is up (polling every 10 ms); act returns false to
// keep waiting. Should nothing fit within about two seconds, every open dialog is rejected, so a
// broken test fails instead of hanging.
void onModal(std::function<bool(QWidget *)> act, int triesLeft = 200);

} // namespace halvane::test
