#include "mainwindow/ui/startupprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace halvane::startupprobe {

namespace {

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Resident memory in kB, read from /proc; 0 where it cannot be read.
qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &l : lines) {
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *window, const char *tag) : QObject(window), tag_(tag) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            say(tag_);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QByteArray tag_;
};

} // namespace

bool enabled() { return qEnvironmentVariableIsSet("HALVANE_STARTUP_PROBE"); }

void watchFirstExpose(QWidget *window, const char *tag)
{
    if (!enabled() || !window)
        return;
    window->winId();  // makes the platform window, so its first expose can be seen
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    handle->installEventFilter(new ExposeWatch(handle, tag));
}

void reportIdleMemoryAndQuit()
{
    if (!enabled())
        return;
    QTimer::singleShot(1000, qApp, [] {
        say("rss " + QByteArray::number(residentKb()));
        // exit, not quit: quit would ask the windows to close, and the main window asks first.
        QCoreApplication::exit(0);
    });
}

} // namespace halvane::startupprobe
