#include "support/shots.h"

#include <QDir>
#include <QImage>
#include <QWidget>

namespace halvane::test {

namespace {

// The folder the pictures go to, made when missing; empty when none is asked for.
QString shotsFolder()
{
    const QString dir = qEnvironmentVariable("HALVANE_SHOTS_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

} // namespace

bool keepShot(const QImage &picture, const QString &fileName)
{
    const QString dir = shotsFolder();
    return dir.isEmpty() || picture.save(QDir(dir).filePath(fileName));
}

bool keepShot(QWidget &widget, const QString &fileName)
{
    const QString dir = shotsFolder();
    return dir.isEmpty() || widget.grab().save(QDir(dir).filePath(fileName));
}

} // namespace halvane::test
