// Pictures of windows for a person to look at: with HALVANE_SHOTS_DIR set, tests keep them in
// that folder (made when missing); without it nothing is written.
//
//     QVERIFY(keepShot(window, QStringLiteral("main-ports.png")));
#pragma once

#include <QString>

class QImage;
class QWidget;

namespace halvane::test {

// Keeps the picture as fileName; false only when it could not be saved.
bool keepShot(const QImage &picture, const QString &fileName);
// Grabs the widget (only when a picture is asked for) and keeps it as fileName.
bool keepShot(QWidget &widget, const QString &fileName);

} // namespace halvane::test
