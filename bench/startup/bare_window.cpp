// The yardstick of the start-up benchmark: a bare Qt Widgets window (a label in a window of the main
// window's size) that speaks the start-up probe's lines: "splash" and "main" when it is first
// exposed, "rss <kB>" after a second of idling, then it quits.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

class Window : public QWidget {
protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Show && !watching_) {
            watching_ = true;
            windowHandle()->installEventFilter(this);
        }
        return QWidget::event(e);
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Expose && !exposed_ && windowHandle()->isExposed()) {
            exposed_ = true;
            say("splash");
            say("main");
        }
        return QWidget::eventFilter(watched, e);
    }

private:
    bool watching_ = false;
    bool exposed_ = false;
};

long long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n')) {
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window w;
    w.setWindowTitle(QStringLiteral("bare"));
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(QStringLiteral("A bare Qt Widgets window"), &w));
    w.resize(743, 637);
    w.show();
    QTimer::singleShot(1000, &app, [] {
        const QByteArray line = "rss " + QByteArray::number(residentKb());
        say(line.constData());
        QCoreApplication::quit();
    });
    return app.exec();
}
