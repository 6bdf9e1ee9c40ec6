/*
 * Puts a widget around model_, which decides how the button looks and behaves. Qt's mouse, key,
 * focus, size and state events are fed to the model; its signals come back as repaints, masks,
 * moves, timer switches and the widget's own signals. Enabled state and font travel both ways, so
 * the handlers of the model's signals compare before setting, which stops a change from echoing.
 * The constructor connects the signals before it initialises the model, and the destructor cuts
 * them before the members go.
 */
#include "controls/ui/ucbuttons.h"

#include "controls/ui/controlinput.h"
#include "controls/ticktimer.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>

namespace halvane {

using namespace controlinput;

// Finds the object that stands for the button's group. Inside a QTabWidget a page's parent is a
// QStackedWidget whose parent is the tab widget, so buttons lying directly on different pages get
// the same container. A button in a frame on such a page gets the frame, and one without a parent
// gets null.
QObject *ucButtons_H::containerOf(const QWidget *w)
{
    QWidget *parent = w ? w->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    // The pages of a tab widget are one container, as the tab control was.
    if (auto *stack = qobject_cast<QStackedWidget *>(parent->parentWidget()))
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            return tabs;
    return parent;
}

ucButtons_H::ucButtons_H(QWidget *parent) : QWidget(parent), hoverTimer_(makeTimer())
{
    prepareDrawnButton(this, clicks_);

    // The hover state is polled every 50 ms, but only while the model asks for it through
    // hoverTimerChanged.
    hoverTimer_->setInterval(50);
    connect(hoverTimer_.get(), &TickTimer::tick, this, [this] { model_.CheckHover(); });

    // The model cannot look at the screen itself, so it asks through this function. widgetAt
    // returns the topmost widget under the pointer, so a button covered by another one does not
    // count as hovered.
    model_.cursorOverButton = [this] {
        return isVisible() && QApplication::widgetAt(QCursor::pos()) == this;
    };
    connect(&model_, &OwnerButtonModel::MouseDown, this, &ucButtons_H::MouseDown);
    connect(&model_, &OwnerButtonModel::MouseUp, this, &ucButtons_H::MouseUp);
    connect(&model_, &OwnerButtonModel::MouseMove, this, &ucButtons_H::MouseMove);
    connect(&model_, &OwnerButtonModel::KeyDown, this, &ucButtons_H::KeyDown);
    connect(&model_, &OwnerButtonModel::KeyPress, this, &ucButtons_H::KeyPress);
    connect(&model_, &OwnerButtonModel::KeyUp, this, &ucButtons_H::KeyUp);
    connect(&model_, &OwnerButtonModel::MouseOnButton, this, &ucButtons_H::MouseOnButton);
    connect(&model_, &OwnerButtonModel::Click, this, &ucButtons_H::Click);
    connect(&model_, &OwnerButtonModel::DoubleClick, this, &ucButtons_H::DoubleClick);

    // While painting_ is set, paintEvent is about to draw the new image anyway; update() would
    // only schedule a second paint.
    connect(&model_, &OwnerButtonModel::repaintRequested, this, [this] {
        if (!painting_)
            update();
    });
    connect(&model_, &OwnerButtonModel::regionChanged, this, [this] {
        // No region means the full rectangle. A region is clipped to the model's size: for a
        // button 80 by 24, anything from x 80 on is cut off.
        if (const auto r = model_.windowRegion())
            setMask(*r & QRegion(0, 0, model_.size().width(), model_.size().height()));
        else
            clearMask();
    });
    connect(&model_, &OwnerButtonModel::resizeRequested, this, [this](int w, int h) { resize(w, h); });
    // The model sends offsets, not a position: (1, 1) takes a button at (10, 20) to (11, 21).
    connect(&model_, &OwnerButtonModel::moveRequested, this, [this](int dx, int dy) { move(pos() + QPoint(dx, dy)); });
    connect(&model_, &OwnerButtonModel::hoverTimerChanged, this, [this](bool run) {
        if (run)
            hoverTimer_->start();
        else
            hoverTimer_->stop();
    });
    connect(&model_, &OwnerButtonModel::arrowKeyPosted, this, [this](int key) {
        // Posted to the container: the focus moves once this key's handling is over.
        QPointer<ucButtons_H> self(this);
        QMetaObject::invokeMethod(
            this, [self, key] {
                // Keys 39 and 40 pass true to focusSibling, any other key false.
                if (self)
                    focusSibling(self, key == 39 || key == 40);
            },
            Qt::QueuedConnection);
    });
    connect(&model_, &OwnerButtonModel::windowEnabledChanged, this, [this](bool on) {
        // A button disabled through its container is already disabled here. Calling
        // setEnabled(false) on top would mark it as disabled in its own right, and enabling the
        // container would no longer bring it back.
        if (isEnabled() != on) // a button disabled with its container follows the container again
            QWidget::setEnabled(on);
    });
    connect(&model_, &OwnerButtonModel::windowFontChanged, this, [this](const QFont &f) {
        // setFont leads to changeEvent, which hands the font to the model; the comparisons on both
        // sides end that round trip.
        if (font() != f)
            QWidget::setFont(f);
    });
    connect(&model_, &OwnerButtonModel::windowCursorChanged, this,
            [this] { applyCursor(this, model_.MousePointer(), model_.MouseIcon()); });
    connect(&model_, &OwnerButtonModel::captionChanged, this, &ucButtons_H::syncCaption);

    model_.setContainer(containerOf(this));
    const QWidget *host = parentWidget();
    // Font and background come from the parent, or from the application for a button without one.
    model_.InitNew(objectName(), host ? host->font() : QApplication::font(),
                   colour::fromQColor(host ? host->palette().color(QPalette::Window)
                                           : QApplication::palette().color(QPalette::Window)));
    resize(sizeHint());
}

ucButtons_H::~ucButtons_H()
{
    // The model outlives this body (members go last); nothing it reports may reach us now.
    disconnect(&model_, nullptr, this, nullptr);
    hoverTimer_->stop();
    accessKey_.release(this);
}

void ucButtons_H::readProperties(const PropertyBag &bag)
{
    // The container is worked out again, because a page put into a tab widget after the button was
    // made changes the answer without sending the button a ParentChange.
    model_.setContainer(containerOf(this));
    const QWidget *host = parentWidget();
    model_.ReadProperties(bag, colour::fromQColor(host ? host->palette().color(QPalette::Window)
                                                       : QApplication::palette().color(QPalette::Window)));
}

void ucButtons_H::setDefault(bool on)
{
    default_ = on;
    syncDefaultLook();
}

// The default look shows for the button marked as default and for the one with the focus. Qt has
// already updated hasFocus() when the focus events arrive, so both handlers can simply call this.
void ucButtons_H::syncDefaultLook() { model_.setDisplayAsDefault(default_ || hasFocus()); }

void ucButtons_H::syncCaption(const QString &caption)
{
    // Runs on each captionChanged, so the spoken name and the grabbed access key follow the
    // caption.
    setAccessibleName(accessibleCaption(caption));
    accessKey_.grab(this, model_.AccessKey());
}

bool ucButtons_H::insideRegion(const QPoint &p) const
{
    if (!rect().contains(p))
        return false;
    // A point in the rectangle can still lie outside the shape, for instance in a cut-off corner;
    // without a region the rectangle test is enough.
    const auto r = model_.windowRegion();
    return !r || r->contains(p);
}

bool ucButtons_H::event(QEvent *e)
{
    // A disabled button does not act on its access key; the event goes on to QWidget.
    if (accessKey_.isFor(e) && isEnabled()) {
        model_.onAccessKey(model_.AccessKey().unicode());
        return true;
    }
    // ParentChange arrives after the move, so containerOf sees the new parent. The event is not
    // consumed, and QWidget still handles it.
    if (e->type() == QEvent::ParentChange)
        model_.setContainer(containerOf(this));
    return QWidget::event(e);
}

void ucButtons_H::paintEvent(QPaintEvent *)
{
    if (model_.DrawingDelayed()) {
        painting_ = true; // a paint request ends held-back drawing
        model_.Paint();
        painting_ = false;
    }
    // The image is fetched after Paint(), so it includes drawing that was held back until now.
    // With no image, nothing is painted.
    const QImage img = model_.windowImage();
    if (img.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, img);
}

void ucButtons_H::resizeEvent(QResizeEvent *) { model_.Resize(width(), height()); }

void ucButtons_H::showEvent(QShowEvent *)
{
    // Only the first showing counts; hiding and showing again does not repeat Show(). The parent's
    // colour is read again below because it may have changed since construction.
    if (shown_)
        return;
    shown_ = true;
    if (const QWidget *host = parentWidget())
        model_.setContainerBackColour(colour::fromQColor(host->palette().color(QPalette::Window)));
    model_.Show();
}

void ucButtons_H::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange)
        model_.setEnabled(isEnabled());
    else if (e->type() == QEvent::FontChange && font() != model_.Font())
        model_.setFont(font());
    QWidget::changeEvent(e);
}

void ucButtons_H::mousePressEvent(QMouseEvent *e)
{
    // Press, double click and release share clicks_, and the first two pass the same double-click
    // callback.
    feedMousePress(clicks_, model_, *e, [this](float x, float y) { model_.onDoubleClick(x, y); });
}

void ucButtons_H::mouseDoubleClickEvent(QMouseEvent *e)
{
    feedMouseDoubleClick(clicks_, *e, [this](float x, float y) { model_.onDoubleClick(x, y); });
}

void ucButtons_H::mouseReleaseEvent(QMouseEvent *e)
{
    // The release gets insideRegion as its hit test, so the button's shape is consulted and not
    // just its rectangle.
    feedMouseRelease(this, clicks_, model_, *e, [this](QPoint p) { return insideRegion(p); });
}

void ucButtons_H::mouseMoveEvent(QMouseEvent *e) { feedMouseMove(model_, *e); }

void ucButtons_H::keyPressEvent(QKeyEvent *e) { feedKeyPress(this, model_, *e); }

void ucButtons_H::keyReleaseEvent(QKeyEvent *e) { feedKeyRelease(model_, *e); }

void ucButtons_H::focusInEvent(QFocusEvent *e)
{
    syncDefaultLook();
    model_.onFocusIn();
    QWidget::focusInEvent(e);
}

void ucButtons_H::focusOutEvent(QFocusEvent *e)
{
    syncDefaultLook();
    QWidget::focusOutEvent(e);
}

void ucButtons_H::dragEnterEvent(QDragEnterEvent *e)
{
    // The last argument tells the phase of the drag: 0 on entering, 2 while moving over the
    // button, 1 on leaving.
    emit OLEDragOver(e->mimeData(), int(e->dropAction()), buttons(e->buttons()), shift(e->modifiers()),
                     float(e->position().x()), float(e->position().y()), 0);
}

void ucButtons_H::dragMoveEvent(QDragMoveEvent *e)
{
    emit OLEDragOver(e->mimeData(), int(e->dropAction()), buttons(e->buttons()), shift(e->modifiers()),
                     float(e->position().x()), float(e->position().y()), 2);
}

// A leave event carries no data, so receivers get a null mime pointer and zeros, and must test for
// phase 1 before using the data.
void ucButtons_H::dragLeaveEvent(QDragLeaveEvent *) { emit OLEDragOver(nullptr, 0, 0, 0, 0, 0, 1); }

void ucButtons_H::dropEvent(QDropEvent *e)
{
    emit OLEDragDrop(e->mimeData(), int(e->dropAction()), buttons(e->buttons()), shift(e->modifiers()),
                     float(e->position().x()), float(e->position().y()));
}

} // namespace halvane
