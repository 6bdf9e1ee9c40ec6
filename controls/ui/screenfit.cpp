#include "controls/ui/screenfit.h"

#include "controls/windowplace.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <functional>
#include <utility>

namespace halvane {

namespace {

QMargins marginsOf(const QWidget *w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

const QScreen *screenOr(const QScreen *screen)
{
    return screen ? screen : QGuiApplication::primaryScreen();
}

void moveTo(QWidget *window, const WindowPlace &p)
{
    window->move(p.frame.topLeft());
}

// A window placed before its frame was known is placed again, once, as soon as the window system
// has framed it (on the offscreen platform as it shows, under a window manager once it has
// reparented the window): its title bar and bottom edge then stay on the screen too.
class FrameWatch : public QObject {
public:
    static constexpr const char *kName = "frameWatch";

    FrameWatch(QWidget *window, std::function<void()> place) : QObject(window), window_(window), place_(std::move(place))
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched == window_ && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize)
            && window_->isVisible() && !marginsOf(window_).isNull()) {
            window_->removeEventFilter(this);
            deleteLater();
            place_();
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> place_;
};

// Places again once the frame is known, where it was not.
void placeAgainWhenFramed(QWidget *window, const QMargins &used, std::function<void()> place)
{
    if (window->isVisible() || !marginsOf(window).isNull() || !used.isNull())
        return;
    delete window->findChild<QObject *>(QLatin1String(FrameWatch::kName), Qt::FindDirectChildrenOnly);
    new FrameWatch(window, std::move(place));
}

} // namespace

QMargins windowFrameMargins(const QWidget *window)
{
    const QMargins own = marginsOf(window);
    if (!own.isNull() || window->isVisible())
        return own;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && !w->isMinimized()) {
            const QMargins m = marginsOf(w);
            if (!m.isNull())
                return m;
        }
    }
    return own;
}

void placeOnScreen(QWidget *window, const QScreen *screen, std::optional<QPoint> centre)
{
    screen = screenOr(screen);
    if (!screen)
        return;
    const QMargins m = windowFrameMargins(window);
    const WindowPlace p = placeWindow(window->size().grownBy(m), m, screen->availableGeometry(), 0, centre);
    // Too large for the area: it stands at the area's top-left, with its own size.
    moveTo(window, p);
    placeAgainWhenFramed(window, m, [window, screen = QPointer<const QScreen>(screen), centre] {
        placeOnScreen(window, screen, centre);
    });
}

void fitOnScreen(QWidget *window, const QSize &natural, const QScreen *screen)
{
    screen = screenOr(screen);
    if (!screen)
        return;
    const QMargins m = windowFrameMargins(window);
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    const WindowPlace p = placeWindow(natural.grownBy(m), m, screen->availableGeometry(), bar);
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(p.client);
    else
        window->resize(p.client);
    moveTo(window, p);
    placeAgainWhenFramed(window, m, [window, natural, screen = QPointer<const QScreen>(screen)] {
        fitOnScreen(window, natural, screen);
    });
}

QScrollArea *scrollAround(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content keeps its size (the window's natural size); the area follows the window.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // Whatever moved the focus, the control that took it comes into view.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget *, QWidget *now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now, 0, 0);
    });
    return scroll;
}

} // namespace halvane
