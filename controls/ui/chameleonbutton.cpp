/*
 * Joins a Qt widget to its button model in both directions. Qt events enter the model through the
 * controlinput feed functions, and the model answers with signals that the constructor wires to
 * repaint, mask, poll timer, focus, cursor, font and enabled state. Enabled state and font can
 * change on either side, so both directions compare before they set, which ends the round trip.
 * The wiring stands before InitNew runs, so signals raised there are not lost, and the destructor
 * cuts it before the members go.
 */
#include "controls/ui/chameleonbutton.h"

#include "controls/ui/controlinput.h"
#include "controls/ticktimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace halvane {

using namespace controlinput;

chameleonButton::chameleonButton(QWidget *parent) : QWidget(parent), overTimer_(makeTimer())
{
    prepareDrawnButton(this, clicks_);

    overTimer_->setInterval(3);
    connect(overTimer_.get(), &TickTimer::tick, this, [this] { model_.OverTimerTick(); });

    // widgetAt() names the topmost widget under the pointer, so a button covered by another widget
    // does not count as hovered although the pointer is within its rectangle.
    model_.cursorOverControl = [this] { return isVisible() && QApplication::widgetAt(QCursor::pos()) == this; };
    model_.captureBackground = [this](QSize size) -> QImage {
        // The container's own drawing under this control (its other children left out).
        QWidget *host = parentWidget();
        if (!host || size.isEmpty())
            return {};
        // A new QImage holds undefined pixels, so it is filled with the host's window colour
        // before the host draws into it.
        QImage img(size, QImage::Format_RGB32);
        img.fill(host->palette().color(QPalette::Window));
        QPainter p(&img);
        // The region is in host coordinates and its top left corner lands at 0,0 of the image: a
        // button at 40,10 sized 75 by 25 gets the host's pixels from 40,10 to 114,34.
        host->render(&p, QPoint(0, 0), QRegion(QRect(pos(), size)), QWidget::DrawWindowBackground);
        return img;
    };

    connect(&model_, &ChameleonModel::Click, this, &chameleonButton::Click);
    connect(&model_, &ChameleonModel::MouseDown, this, &chameleonButton::MouseDown);
    connect(&model_, &ChameleonModel::MouseMove, this, &chameleonButton::MouseMove);
    connect(&model_, &ChameleonModel::MouseUp, this, &chameleonButton::MouseUp);
    connect(&model_, &ChameleonModel::KeyPress, this, &chameleonButton::KeyPress);
    connect(&model_, &ChameleonModel::KeyDown, this, &chameleonButton::KeyDown);
    connect(&model_, &ChameleonModel::KeyUp, this, &chameleonButton::KeyUp);
    connect(&model_, &ChameleonModel::MouseOver, this, &chameleonButton::MouseOver);
    connect(&model_, &ChameleonModel::MouseOut, this, &chameleonButton::MouseOut);

    connect(&model_, &ChameleonModel::repaintRequested, this, [this] { update(); });
    connect(&model_, &ChameleonModel::regionChanged, this, [this] { setMask(model_.region()); });
    connect(&model_, &ChameleonModel::overTimerChanged, this, [this](bool run) {
        if (run)
            overTimer_->start();
        else
            overTimer_->stop();
    });
    connect(&model_, &ChameleonModel::focusMoveRequested, this, [this](bool next) { focusNextPrevChild(next); });
    // Without the comparison, a button disabled through its parent could be marked as disabled
    // itself, and would then stay disabled when the parent is enabled again.
    connect(&model_, &ChameleonModel::windowEnabledChanged, this, [this](bool on) {
        if (isEnabled() != on)
            QWidget::setEnabled(on);
    });
    connect(&model_, &ChameleonModel::windowFontChanged, this, [this](const QFont &f) {
        if (font() != f)
            QWidget::setFont(f);
    });
    connect(&model_, &ChameleonModel::windowCursorChanged, this, &chameleonButton::syncCursor);
    connect(&model_, &ChameleonModel::captionChanged, this, &chameleonButton::syncCaption);

    model_.InitNew(objectName(), parentWidget() ? parentWidget()->font() : QApplication::font());
    resize(sizeHint());
}

chameleonButton::~chameleonButton()
{
    // The timer is declared after the model and so is destroyed before it; a model signal arriving
    // in between would reach a lambda that uses the lost timer.
    disconnect(&model_, nullptr, this, nullptr);
    overTimer_->stop();
    accessKey_.release(this);
}

void chameleonButton::syncCursor()
{
    // The hand takes precedence over the pointer code and custom icon, which apply again once
    // HandPointer() is false.
    if (model_.HandPointer())
        setCursor(Qt::PointingHandCursor);
    else
        applyCursor(this, model_.MousePointer(), model_.MouseIcon());
}

void chameleonButton::syncCaption(const QString &caption)
{
    setAccessibleName(accessibleCaption(caption));
    // The key comes from the model, not from the caption passed in; grab() drops the previous key
    // first, so a caption change leaves one shortcut at most.
    accessKey_.grab(this, model_.AccessKey());
}

bool chameleonButton::event(QEvent *e)
{
    if (accessKey_.isFor(e)) {
        if (isEnabled())
            model_.onAccessKey();
        // The shortcut event is consumed for a disabled button too; it just does not reach the
        // model.
        return true;
    }
    return QWidget::event(e);
}

void chameleonButton::paintEvent(QPaintEvent *)
{
    // The control never draws for a paint request: the window shows its last drawing.
    const QImage &img = model_.image();
    if (img.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, img);
}

void chameleonButton::resizeEvent(QResizeEvent *) { model_.Resize(width(), height()); }

void chameleonButton::showEvent(QShowEvent *)
{
    // The host's palette may have changed since construction, so its colours are read at each show
    // and handed over before Show().
    if (const QWidget *host = parentWidget())
        model_.setContainerColours(colour::fromQColor(host->palette().color(QPalette::Window)),
                                   colour::fromQColor(host->palette().color(QPalette::WindowText)));
    model_.Show();
}

void chameleonButton::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange && isEnabled() != model_.Enabled())
        model_.setEnabled(isEnabled());
    else if (e->type() == QEvent::FontChange && font() != model_.Font())
        model_.setFont(font());
    else if (e->type() == QEvent::PaletteChange)
        model_.AmbientChanged();
    QWidget::changeEvent(e);
}

void chameleonButton::mousePressEvent(QMouseEvent *e)
{
    feedMousePress(clicks_, model_, *e, [this](float, float) { model_.onDoubleClick(); });
}

void chameleonButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Both this event and a second press in mousePressEvent can lead to onDoubleClick(); the
    // shared clicks_ decides in either path whether it counts.
    feedMouseDoubleClick(clicks_, *e, [this](float, float) { model_.onDoubleClick(); });
}

void chameleonButton::mouseReleaseEvent(QMouseEvent *e)
{
    // The mask may be smaller than the rectangle, so a release in a cut-off corner does not make a
    // click.
    feedMouseRelease(this, clicks_, model_, *e,
                     [this](QPoint p) { return rect().contains(p) && model_.region().contains(p); });
}

void chameleonButton::mouseMoveEvent(QMouseEvent *e) { feedMouseMove(model_, *e); }

void chameleonButton::keyPressEvent(QKeyEvent *e) { feedKeyPress(this, model_, *e); }

void chameleonButton::keyReleaseEvent(QKeyEvent *e) { feedKeyRelease(model_, *e); }

void chameleonButton::focusInEvent(QFocusEvent *e)
{
    model_.onFocusIn();
    QWidget::focusInEvent(e);
}

void chameleonButton::focusOutEvent(QFocusEvent *e)
{
    model_.onFocusOut();
    QWidget::focusOutEvent(e);
}

} // namespace halvane
