#include "controls/ui/ucbuttons.h"

#include "controls/ui/controlinput.h"
#include "controls/ticktimer.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTabWidget>

namespace halvane {

using namespace controlinput;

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
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the hover starts with a move over the button, no button held
    setAttribute(Qt::WA_OpaquePaintEvent);
    clicks_.setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());

    hoverTimer_->setInterval(50);
    connect(hoverTimer_.get(), &TickTimer::tick, this, [this] { model_.CheckHover(); });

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

    connect(&model_, &OwnerButtonModel::repaintRequested, this, [this] {
        if (!painting_)
            update();
    });
    connect(&model_, &OwnerButtonModel::regionChanged, this, [this] {
        if (const auto r = model_.windowRegion())
            setMask(*r & QRegion(0, 0, model_.size().width(), model_.size().height()));
        else
            clearMask();
    });
    connect(&model_, &OwnerButtonModel::resizeRequested, this, [this](int w, int h) { resize(w, h); });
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
                if (self)
                    focusSibling(self, key == 39 || key == 40);
            },
            Qt::QueuedConnection);
    });
    connect(&model_, &OwnerButtonModel::windowEnabledChanged, this, [this](bool on) {
        if (isEnabled() != on) // a button disabled with its container follows the container again
            QWidget::setEnabled(on);
    });
    connect(&model_, &OwnerButtonModel::windowFontChanged, this, [this](const QFont &f) {
        if (font() != f)
            QWidget::setFont(f);
    });
    connect(&model_, &OwnerButtonModel::windowCursorChanged, this,
            [this] { applyCursor(this, model_.MousePointer(), model_.MouseIcon()); });
    connect(&model_, &OwnerButtonModel::captionChanged, this, &ucButtons_H::syncCaption);

    model_.setContainer(containerOf(this));
    const QWidget *host = parentWidget();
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
    if (shortcutId_)
        releaseShortcut(shortcutId_);
}

void ucButtons_H::readProperties(const PropertyBag &bag)
{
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

void ucButtons_H::syncDefaultLook() { model_.setDisplayAsDefault(default_ || hasFocus()); }

void ucButtons_H::syncCaption(const QString &caption)
{
    setAccessibleName(accessibleCaption(caption));
    if (shortcutId_) {
        releaseShortcut(shortcutId_);
        shortcutId_ = 0;
    }
    const QChar key = model_.AccessKey();
    if (!key.isNull() && !key.isSpace())
        shortcutId_ = grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.toUpper().unicode()))));
}

bool ucButtons_H::insideRegion(const QPoint &p) const
{
    if (!rect().contains(p))
        return false;
    const auto r = model_.windowRegion();
    return !r || r->contains(p);
}

bool ucButtons_H::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        auto *se = static_cast<QShortcutEvent *>(e);
        if (se->shortcutId() == shortcutId_ && isEnabled()) {
            model_.onAccessKey(model_.AccessKey().unicode());
            return true;
        }
    } else if (e->type() == QEvent::ParentChange) {
        model_.setContainer(containerOf(this));
    }
    return QWidget::event(e);
}

void ucButtons_H::paintEvent(QPaintEvent *)
{
    if (model_.DrawingDelayed()) {
        painting_ = true; // a paint request ends held-back drawing
        model_.Paint();
        painting_ = false;
    }
    const QImage img = model_.windowImage();
    if (img.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, img);
}

void ucButtons_H::resizeEvent(QResizeEvent *) { model_.Resize(width(), height()); }

void ucButtons_H::showEvent(QShowEvent *)
{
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
    const int b = button(e->button());
    const QPointF p = e->position();
    switch (clicks_.press(b, e->position().toPoint(), e->timestamp())) {
    case ClickTracker::Press::DoubleClick:
        model_.onDoubleClick(float(p.x()), float(p.y()));
        break;
    case ClickTracker::Press::Normal:
        model_.onMousePress(b, shift(e->modifiers()), float(p.x()), float(p.y()));
        break;
    case ClickTracker::Press::Ignore:
        break;
    }
}

void ucButtons_H::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPointF p = e->position();
    if (clicks_.doubleClickEvent(button(e->button()), p.toPoint(), e->timestamp()) == ClickTracker::Press::DoubleClick)
        model_.onDoubleClick(float(p.x()), float(p.y()));
}

void ucButtons_H::mouseReleaseEvent(QMouseEvent *e)
{
    const int b = button(e->button());
    const QPointF p = e->position();
    QPointer<ucButtons_H> self(this);
    model_.onMouseRelease(b, shift(e->modifiers()), float(p.x()), float(p.y()));
    if (!self)
        return;
    if (clicks_.release(b, insideRegion(p.toPoint()), e->timestamp()))
        model_.onClick();
}

void ucButtons_H::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF p = e->position();
    model_.onMouseMove(buttons(e->buttons()), shift(e->modifiers()), float(p.x()), float(p.y()));
}

void ucButtons_H::keyPressEvent(QKeyEvent *e)
{
    QPointer<ucButtons_H> self(this);
    if (const int code = keyCode(e->key()))
        model_.onKeyDown(code, shift(e->modifiers()));
    if (!self)
        return;
    if (const int ascii = keyAscii(*e))
        model_.onKeyPress(ascii);
    e->accept();
}

void ucButtons_H::keyReleaseEvent(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    if (const int code = keyCode(e->key()))
        model_.onKeyUp(code, shift(e->modifiers()));
    e->accept();
}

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
    emit OLEDragOver(e->mimeData(), int(e->dropAction()), buttons(e->buttons()), shift(e->modifiers()),
                     float(e->position().x()), float(e->position().y()), 0);
}

void ucButtons_H::dragMoveEvent(QDragMoveEvent *e)
{
    emit OLEDragOver(e->mimeData(), int(e->dropAction()), buttons(e->buttons()), shift(e->modifiers()),
                     float(e->position().x()), float(e->position().y()), 2);
}

void ucButtons_H::dragLeaveEvent(QDragLeaveEvent *) { emit OLEDragOver(nullptr, 0, 0, 0, 0, 0, 1); }

void ucButtons_H::dropEvent(QDropEvent *e)
{
    emit OLEDragDrop(e->mimeData(), int(e->dropAction()), buttons(e->buttons()), shift(e->modifiers()),
                     float(e->position().x()), float(e->position().y()));
}

} // namespace halvane
