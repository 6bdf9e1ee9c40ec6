/*
 * Shows a link as a label inside a widget and leaves its behaviour to a LinkLabelModel. Mouse
 * events on the label are caught by eventFilter() and passed on in twips, while keys and clicks on
 * bare area beside the label reach the widget's own handlers. The model answers by signals: mouse
 * events are re-raised to the host, a change runs apply(), which copies the model's state into
 * label and widget, and a fit request runs fit(), which sizes the control to its text. Enabled
 * state travels both ways, with comparisons that stop it from bouncing.
 */
#include "controls/ui/hyperlink.h"

#include "controls/ui/controlinput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace halvane {

using namespace controlinput;

namespace {
// Event positions go to the hosts in twips, as the label gave them (15 twips per pixel).
constexpr float kTwipsPerPixel = 15.0f;
} // namespace

ctlHyperLink::ctlHyperLink(QWidget *parent) : QWidget(parent), label_(new QLabel(this))
{
    installAccessibility();
    setObjectName(QStringLiteral("ctlHyperLink"));
    setFocusPolicy(Qt::StrongFocus);
    label_->setObjectName(QStringLiteral("lblTitre"));
    label_->setTextFormat(Qt::PlainText); // texts may come from the gateway: never markup
    // The label lies over the control, so it must have no background of its own for the control's
    // fill and dotted focus line to show through.
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setAutoFillBackground(false);
    label_->setCursor(Qt::PointingHandCursor);
    label_->installEventFilter(this);
    setAutoFillBackground(true);

    connect(&model_, &LinkLabelModel::Click, this, &ctlHyperLink::Click);
    connect(&model_, &LinkLabelModel::DblClick, this, &ctlHyperLink::DblClick);
    connect(&model_, &LinkLabelModel::MouseDown, this, &ctlHyperLink::MouseDown);
    connect(&model_, &LinkLabelModel::MouseMove, this, &ctlHyperLink::MouseMove);
    connect(&model_, &LinkLabelModel::MouseUp, this, &ctlHyperLink::MouseUp);
    connect(&model_, &LinkLabelModel::handCursorRequested, this, [this] { label_->setCursor(Qt::PointingHandCursor); });
    connect(&model_, &LinkLabelModel::fitRequested, this, &ctlHyperLink::fit);
    connect(&model_, &LinkLabelModel::changed, this, &ctlHyperLink::apply);
    // Brings the label in line with the model's initial state, without waiting for a first change
    // signal.
    apply();
}

void ctlHyperLink::readProperties(const PropertyBag &bag)
{
    model_.ReadProperties(bag, parentWidget() ? parentWidget()->font() : QApplication::font());
}

void ctlHyperLink::apply()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour::toQColor(colour::resolve(model_.BackColor())));
    setPalette(pal);
    QPalette lp = label_->palette();
    // The text colour of a usable link; a disabled one greys out like any other control.
    const QColor fore = colour::toQColor(colour::resolve(model_.ForeColor()));
    lp.setColor(QPalette::Active, QPalette::WindowText, fore);
    lp.setColor(QPalette::Inactive, QPalette::WindowText, fore);
    label_->setPalette(lp);
    label_->setFont(model_.Font());
    label_->setText(model_.Caption());
    // Code 1 is right and 2 is centred; any other value falls back to left. The text stays at the
    // top in all cases.
    label_->setAlignment(model_.Alignment() == 1 ? Qt::AlignRight | Qt::AlignTop
                         : model_.Alignment() == 2 ? Qt::AlignHCenter | Qt::AlignTop
                                                   : Qt::AlignLeft | Qt::AlignTop);
    // By the time setEnabled() triggers changeEvent(), widget and model agree, so the model is not
    // called a second time.
    if (isEnabled() != model_.Enabled())
        QWidget::setEnabled(model_.Enabled());
    setAccessibleName(accessibleCaption(model_.Caption()));
    if (model_.AutoSize())
        label_->resize(label_->sizeHint()); // the label fits its text; the control waits for a fit
    else
        label_->setGeometry(rect());
    // Caption or font may have altered the size hint, so a layout holding the control must be told
    // to ask again.
    updateGeometry();
    update();
}

void ctlHyperLink::fit()
{
    if (!model_.AutoSize())
        return;
    label_->resize(label_->sizeHint());
    // This resize leads to resizeEvent(), which gives the label the control's rectangle. That
    // equals the size just set, so the two settle at once: a 60 by 15 label makes a 60 by 15
    // control.
    resize(label_->size());
}

QSize ctlHyperLink::sizeHint() const { return label_->sizeHint(); }

QSize ctlHyperLink::minimumSizeHint() const
{
    // Without AutoSize the text sets no lower limit, so a layout may make the control smaller than
    // its caption.
    return model_.AutoSize() ? label_->sizeHint() : QWidget::minimumSizeHint();
}

// The label fills the control after a resize even with AutoSize on; the next apply() shrinks it to
// its text again, which can leave bare area around it.
void ctlHyperLink::resizeEvent(QResizeEvent *) { label_->setGeometry(rect()); }

void ctlHyperLink::showEvent(QShowEvent *) { fit(); }

void ctlHyperLink::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange && isEnabled() != model_.Enabled())
        model_.setEnabled(isEnabled());
    QWidget::changeEvent(e);
}

bool ctlHyperLink::eventFilter(QObject *watched, QEvent *e)
{
    if (watched != label_)
        return QWidget::eventFilter(watched, e);
    // A point 4 pixels from the label's left edge is reported as 60 twips. Positions are relative
    // to the label, not to the control.
    auto pos = [](QMouseEvent *m) { return m->position() * kTwipsPerPixel; };
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        model_.onLabelMouseDown(button(m->button()), shift(m->modifiers()), float(pos(m).x()), float(pos(m).y()));
        // Taking the event keeps it from travelling on to the control, where mousePressEvent()
        // would count the same press as one beside the label.
        return true;
    }
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        model_.onLabelMouseMove(buttons(m->buttons()), shift(m->modifiers()), float(pos(m).x()), float(pos(m).y()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(e);
        // Settled in pixels before the model hears of the release, because a MouseUp handler may
        // change the caption and with it the label's size.
        const bool inside = label_->rect().contains(m->position().toPoint());
        model_.onLabelMouseUp(button(m->button()), shift(m->modifiers()), float(pos(m).x()), float(pos(m).y()));
        if (inside && m->button() == Qt::LeftButton)
            model_.onLabelClick();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Qt sends this event in place of the second press, and the second release still follows.
        // A left double click thus gives the model down, up, click, double click, up, click.
        model_.onLabelDblClick();
        return true;
    default:
        // Everything else, painting included, goes on to the label itself.
        return false;
    }
}

void ctlHyperLink::mousePressEvent(QMouseEvent *e) { pressedOutside_ = e->button() == Qt::LeftButton; }

void ctlHyperLink::mouseReleaseEvent(QMouseEvent *e)
{
    // A click on the part of the control the label does not cover.
    if (pressedOutside_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        model_.onControlClick();
    pressedOutside_ = false;
}

void ctlHyperLink::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        // Space and both Enter keys are passed as 13, so the model sees a single way of activating
        // the link.
        model_.onAccessKey(13);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ctlHyperLink::focusInEvent(QFocusEvent *e)
{
    model_.onFocusIn();
    QWidget::focusInEvent(e);
}

void ctlHyperLink::focusOutEvent(QFocusEvent *e)
{
    model_.onFocusOut();
    QWidget::focusOutEvent(e);
}

void ctlHyperLink::paintEvent(QPaintEvent *)
{
    const QRect r = model_.focusRect(size(), size());
    if (r.isEmpty())
        return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // A one-pixel outline drawn by drawRect() reaches one pixel past the given width and height,
    // so both are reduced: 60 by 15 is drawn as 59 by 14 and stays inside.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace halvane
