/*
 * Cuts a widget to an outline and lets the user drag it by its body. ShapeMe takes the outline
 * from a file or from a scan of the widget's own rendered pixels, then sets it as the widget's
 * mask; a failure removes the mask and queues a message. DragForm leaves the move to the window
 * system where that is possible, and otherwise creates a helper that filters the widget's mouse
 * events until the button is released.
 */
#include "controls/ui/transform.h"

#include "model/prompt.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWindow>

namespace halvane {

namespace {

// Moves a widget with the pointer from a press on its body until the button is released.
class BodyDragger : public QObject {
public:
    explicit BodyDragger(QWidget *w) : QObject(w), widget_(w)
    {
        // Pointer and widget positions are recorded first, as the base for later moves. The mouse
        // is grabbed so that moves and the release still arrive when the pointer leaves the
        // widget.
        tracker_.start(QCursor::pos(), w->pos());
        w->installEventFilter(this);
        w->grabMouse();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != widget_)
            return false;
        if (e->type() == QEvent::MouseMove) {
            widget_->move(tracker_.move(static_cast<QMouseEvent *>(e)->globalPosition().toPoint()));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            // The release can come at a point no move event reported, so the widget is moved once
            // more before the drag ends.
            widget_->move(tracker_.move(static_cast<QMouseEvent *>(e)->globalPosition().toPoint()));
            finish();
            return true;
        }
        return false;
    }

private:
    void finish()
    {
        widget_->releaseMouse();
        widget_->removeEventFilter(this);
        // finish() runs inside this object's own eventFilter, so deletion has to wait for the
        // event loop.
        deleteLater();
    }

    QWidget *widget_;
    DragTracker tracker_;
};

} // namespace

QString clsTransForm::loadErrorSource()
{
    // A program file "viewer.exe" gives "viewer.cDIBSectionRegion".
    QString app = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (app.isEmpty())
        app = QStringLiteral("halvane");
    return app + QStringLiteral(".cDIBSectionRegion");
}

void clsTransForm::applyRegion(QWidget *w, const QRegion &r)
{
    if (r.isEmpty())
        w->setMask(QRegion(-1, -1, 1, 1)); // an empty mask would mean "no mask": keep nothing instead
    else
        w->setMask(r);
}

bool clsTransForm::ShapeMe(QWidget *Name, colour::Ole Color, bool Load, const QString &FileName)
{
    error_.reset();
    target_ = Name;
    if (!Name)
        return false;
    const colour::Rgb transparent = colour::resolve(Color);
    QRect base;
    QImage pixels;
    auto *button = qobject_cast<QAbstractButton *>(Name);
    const int W = Name->width(), H = Name->height();
    if (button) {
        button->setText(QString());
        QPalette pal = button->palette();
        pal.setColor(QPalette::Button, colour::toQColor(transparent));
        pal.setColor(QPalette::Window, colour::toQColor(transparent));
        button->setPalette(pal);
        button->setAutoFillBackground(true);
        // A button 100 by 40 is scanned from (2, 2) over 96 by 36 pixels.
        base = QRect(2, 2, W - 4, H - 4);
    } else {
        base = QRect(0, 0, W, H);
    }
    std::optional<QRegion> region;
    if (!FileName.isEmpty() && Load) {
        ControlError err;
        region = RegionShaper::load(FileName, loadErrorSource(), &err);
        if (!region)
            error_ = err;
    } else {
        // A mask left by an earlier call would clip the rendering, so it goes before the pixels
        // are taken.
        Name->clearMask();
        if (button) {
            pixels = Name->grab().toImage();
        } else {
            // A window's or picture's own pixels: the controls it holds are not part of its picture
            // (they are windows of their own), so their faces make no holes in the outline.
            pixels = QImage(W, H, QImage::Format_RGB32);
            // A new QImage holds uninitialised pixels; the fill gives a known colour wherever the
            // widget paints nothing.
            pixels.fill(Qt::black);
            Name->render(&pixels, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        }
        region = RegionShaper::scan(pixels, base, transparent);
        if (!FileName.isEmpty()) {
            ControlError err;
            if (!RegionShaper::save(*region, FileName, &err)) {
                error_ = err;
                // The scan succeeded, but an outline that could not be saved is dropped, so the
                // call takes the same failure path as a failed load.
                region.reset();
            }
        }
    }
    if (!region) {
        Name->clearMask();
        region_ = QRegion();
        // The box opens once the caller's handler has returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [text = error_->description] {
                // The text is captured by value because this object may be gone when the queued
                // call runs.
                prompts().message({text, QString(), Prompt::Icon::Warning, Prompt::OkOnly, Prompt::Ok});
            },
            Qt::QueuedConnection);
        return false;
    }
    region_ = *region;
    applyRegion(Name, region_);
    return true;
}

void clsTransForm::DragForm(QWidget *hwnd, int intButton)
{
    if (!hwnd || intButton != 1)
        return;
    if (hwnd->isWindow()) {
        // A child widget, a window without a native handle or a refused system move goes on to
        // BodyDragger.
        if (QWindow *win = hwnd->windowHandle(); win && win->startSystemMove())
            return;
    }
    // No pointer is kept: the dragger is a child of the widget and deletes itself when the drag
    // ends.
    new BodyDragger(hwnd);
}

} // namespace halvane
