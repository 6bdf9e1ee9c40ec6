/*
 * Builds a toolbar from the button list of its model and keeps three things in step: the model,
 * one action per button and the tool button Qt makes for that action. A press, whether by mouse,
 * keyboard or click(), ends in the action's triggered signal, which goes through onTriggered() to
 * the model and out as BtnClick. An event filter on the buttons handles focus and keys and asks
 * the model which button comes next. The pictures are vector drawings made on demand by an icon
 * engine that knows only a key. Keys tie all of this together, so a button's key must stay the
 * same for its lifetime.
 */
#include "controls/ui/uctoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QtMath>

namespace halvane {

namespace {

// --- Pictures ------------------------------------------------------------------------------------
// Every picture is a rounded tile in the button's colour with a white line drawing on it, drawn on
// a 24 x 24 grid and scaled to the size asked for, so it stays sharp at any pixel density.

QColor tileColour(const QString &key)
{
    // Built once, on the first call, and only read afterwards.
    static const std::map<QString, QColor> colours = {
        {QStringLiteral("connect"), QColor(0x1f, 0x9d, 0x63)}, {QStringLiteral("main"), QColor(0x2f, 0x6f, 0xd6)},
        {QStringLiteral("isdn"), QColor(0x5b, 0x5b, 0xd6)},    {QStringLiteral("system"), QColor(0x5f, 0x6b, 0x7d)},
        {QStringLiteral("call"), QColor(0x0e, 0x95, 0xa3)},    {QStringLiteral("groups"), QColor(0x85, 0x55, 0xe8)},
        {QStringLiteral("hst"), QColor(0xe0, 0x7a, 0x2e)},     {QStringLiteral("tsl"), QColor(0x02, 0x84, 0xc7)},
        {QStringLiteral("dbg"), QColor(0x33, 0x41, 0x55)},     {QStringLiteral("sim"), QColor(0x1d, 0x4e, 0xd8)},
        {QStringLiteral("exit"), QColor(0xd4, 0x2b, 0x2b)},
    };
    const auto it = colours.find(key);
    // A key without an entry gets a slate grey tile, so an unknown picture still shows as a
    // button, only without a drawing on it.
    return it == colours.end() ? QColor(0x64, 0x74, 0x8b) : it->second;
}

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

// Goes once round the centre and adds five points per tooth. Tooth 0 points along angle 0: it
// rises from radius 5.6 at -17 degrees to 7.6 at -11, runs flat to +11, falls back to 5.6 at +17,
// and the gap then reaches to 28 degrees (45 - 17), where tooth 1 begins.
QPainterPath gear()
{
    QPainterPath outline;
    const QPointF c(12, 12);
    const int teeth = 8;
    const qreal outer = 7.6, inner = 5.6;
    for (int k = 0; k < teeth; ++k) {
        const qreal a = qDegreesToRadians(k * 360.0 / teeth);
        const qreal half = qDegreesToRadians(11.0), halfBase = qDegreesToRadians(17.0);
        const qreal step = qDegreesToRadians(360.0 / teeth);
        const QPointF p1 = c + QPointF(inner * qCos(a - halfBase), inner * qSin(a - halfBase));
        const QPointF p2 = c + QPointF(outer * qCos(a - half), outer * qSin(a - half));
        const QPointF p3 = c + QPointF(outer * qCos(a + half), outer * qSin(a + half));
        const QPointF p4 = c + QPointF(inner * qCos(a + halfBase), inner * qSin(a + halfBase));
        const QPointF p5 = c + QPointF(inner * qCos(a + step - halfBase), inner * qSin(a + step - halfBase));
        if (k == 0)
            outline.moveTo(p1);
        else
            outline.lineTo(p1);
        outline.lineTo(p2);
        outline.lineTo(p3);
        outline.lineTo(p4);
        outline.lineTo(p5);
    }
    outline.closeSubpath();
    outline.addEllipse(c, 2.4, 2.4);
    // With the odd-even rule the inner circle becomes a hole whichever way round the two outlines
    // run. A winding fill could paint it solid.
    outline.setFillRule(Qt::OddEvenFill);
    return outline;
}

// Draws the white drawing of one picture on the 24 x 24 grid.
void drawGlyph(QPainter &p, const QString &key, const QColor &ink)
{
    // Widths are in grid units and scale with the picture: 1.8 on the 24 grid is 2.4 pixels in a
    // 32 pixel icon.
    QPen pen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    if (key == QLatin1String("connect")) {
        // A plug with its cable.
        p.drawLine(QPointF(9.6, 4.8), QPointF(9.6, 8.4));
        p.drawLine(QPointF(14.4, 4.8), QPointF(14.4, 8.4));
        QPainterPath body;
        body.moveTo(7, 8.6);
        body.lineTo(17, 8.6);
        body.lineTo(17, 11.4);
        body.cubicTo(17, 14.4, 15, 16.2, 12, 16.2);
        body.cubicTo(9, 16.2, 7, 14.4, 7, 11.4);
        body.closeSubpath();
        p.drawPath(body);
        p.drawLine(QPointF(12, 16.2), QPointF(12, 19.6));
    } else if (key == QLatin1String("main")) {
        // A SIM card with its chip.
        QPainterPath card;
        card.moveTo(8.2, 4.4);
        card.lineTo(13.8, 4.4);
        card.lineTo(17.4, 8.0);
        card.lineTo(17.4, 18.4);
        card.quadTo(17.4, 19.6, 16.2, 19.6);
        card.lineTo(8.2, 19.6);
        card.quadTo(7.0, 19.6, 7.0, 18.4);
        card.lineTo(7.0, 5.6);
        card.quadTo(7.0, 4.4, 8.2, 4.4);
        p.drawPath(card);
        // The chip's lines lie close together, so they get a thinner pen than the card's outline.
        p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRoundedRect(QRectF(9.4, 11.0, 5.6, 5.8), 1.0, 1.0);
        p.drawLine(QPointF(12.2, 11.0), QPointF(12.2, 16.8));
        p.drawLine(QPointF(9.4, 13.9), QPointF(15.0, 13.9));
    } else if (key == QLatin1String("isdn")) {
        // A digital trunk: a square wave.
        QPainterPath wave;
        wave.moveTo(4.2, 14.5);
        wave.lineTo(6.8, 14.5);
        wave.lineTo(6.8, 9.0);
        wave.lineTo(10.4, 9.0);
        wave.lineTo(10.4, 15.0);
        wave.lineTo(13.6, 15.0);
        wave.lineTo(13.6, 9.0);
        wave.lineTo(17.2, 9.0);
        wave.lineTo(17.2, 14.5);
        wave.lineTo(19.8, 14.5);
        p.drawPath(wave);
    } else if (key == QLatin1String("system")) {
        // Filled without an outline: a 1.8 wide pen would reach 0.9 into the hole of radius 2.4
        // and thicken the teeth.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(gear());
    } else if (key == QLatin1String("call")) {
        // A report: a sheet with lines.
        p.drawRoundedRect(QRectF(6.2, 4.2, 11.6, 15.6), 1.8, 1.8);
        p.drawLine(QPointF(9.0, 8.6), QPointF(15.0, 8.6));
        p.drawLine(QPointF(9.0, 12.0), QPointF(15.0, 12.0));
        p.drawLine(QPointF(9.0, 15.4), QPointF(12.6, 15.4));
    } else if (key == QLatin1String("groups")) {
        // Ports sorted into groups: four tiles.
        p.drawRoundedRect(QRectF(5.0, 5.0, 5.8, 5.8), 1.4, 1.4);
        p.drawRoundedRect(QRectF(13.2, 5.0, 5.8, 5.8), 1.4, 1.4);
        p.drawRoundedRect(QRectF(5.0, 13.2, 5.8, 5.8), 1.4, 1.4);
        // The brush is set only now, so the first three tiles stay outlines and the fourth is
        // solid.
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(13.2, 13.2, 5.8, 5.8), 1.4, 1.4);
    } else if (key == QLatin1String("hst")) {
        // A telephone handset.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPainterPath h;
        h.moveTo(6.0, 4.6);
        h.lineTo(8.6, 4.2);
        h.quadTo(9.3, 4.1, 9.6, 4.8);
        h.lineTo(10.9, 8.0);
        h.quadTo(11.1, 8.6, 10.6, 9.1);
        h.lineTo(9.0, 10.5);
        h.cubicTo(10.0, 12.6, 11.4, 14.0, 13.5, 15.0);
        h.lineTo(14.9, 13.4);
        h.quadTo(15.4, 12.9, 16.0, 13.1);
        h.lineTo(19.2, 14.4);
        h.quadTo(19.9, 14.7, 19.8, 15.4);
        h.lineTo(19.4, 18.0);
        h.quadTo(19.2, 19.6, 17.6, 19.6);
        h.cubicTo(10.6, 19.2, 4.8, 13.4, 4.4, 6.4);
        h.quadTo(4.4, 4.8, 6.0, 4.6);
        h.closeSubpath();
        p.drawPath(h);
    } else if (key == QLatin1String("tsl")) {
        // The routing tables: a grid.
        p.drawRoundedRect(QRectF(4.6, 5.4, 14.8, 13.2), 1.6, 1.6);
        p.drawLine(QPointF(4.6, 9.6), QPointF(19.4, 9.6));
        p.drawLine(QPointF(4.6, 14.1), QPointF(19.4, 14.1));
        p.drawLine(QPointF(10.0, 9.6), QPointF(10.0, 18.6));
    } else if (key == QLatin1String("dbg")) {
        // A terminal.
        p.drawRoundedRect(QRectF(4.2, 5.2, 15.6, 13.6), 1.8, 1.8);
        p.drawPolyline(QPolygonF({QPointF(7.6, 9.6), QPointF(10.2, 12.0), QPointF(7.6, 14.4)}));
        p.drawLine(QPointF(12.0, 14.6), QPointF(16.2, 14.6));
    } else if (key == QLatin1String("sim")) {
        // A monitor with a pulse.
        p.drawRoundedRect(QRectF(4.2, 4.8, 15.6, 11.4), 1.6, 1.6);
        p.drawLine(QPointF(12.0, 16.2), QPointF(12.0, 19.0));
        p.drawLine(QPointF(8.8, 19.4), QPointF(15.2, 19.4));
        p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6.6, 11.0), QPointF(9.0, 11.0), QPointF(10.4, 8.2), QPointF(12.4, 13.6),
                                  QPointF(13.9, 10.4), QPointF(17.4, 10.4)}));
    } else if (key == QLatin1String("exit")) {
        // The power symbol.
        p.drawArc(QRectF(5.6, 6.4, 12.8, 12.8), 120 * 16, -240 * 16);
        p.drawLine(QPointF(12.0, 4.4), QPointF(12.0, 11.6));
    }
}

// Draws the tile into the largest square that fits the rectangle, centred. For a 48 x 32 rectangle
// the side is 32, the origin moves 8 to the right and the scale is 32 / 24, after which all
// drawing uses grid units. The save and restore pair gives the caller's painter back without this
// transform, pen or brush.
void paintPicture(QPainter &p, const QRectF &rect, const QString &key, QIcon::Mode mode)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal side = qMin(rect.width(), rect.height());
    p.translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    p.scale(side / 24.0, side / 24.0);

    QColor base = tileColour(key);
    QColor ink = Qt::white;
    if (mode == QIcon::Disabled) {
        // The tile turns into the grey of its own brightness and is then lightened. For "main"
        // (47, 111, 214) qGray gives 105, and lighter(165) raises that to about 173. The ink lets
        // a little of the tile through.
        const int grey = qGray(base.rgb());
        base = QColor(grey, grey, grey).lighter(165);
        ink = QColor(255, 255, 255, 230);
    } else if (mode == QIcon::Active) {
        base = base.lighter(108);
    } else if (mode == QIcon::Selected) {
        base = base.darker(108);
    }
    // The gradient's ends are grid coordinates too, so the shading spans the tile at any size.
    QLinearGradient fill(0, 1, 0, 23);
    fill.setColorAt(0, base.lighter(118));
    fill.setColorAt(1, base.darker(108));
    p.setPen(QPen(base.darker(125), 0.6));
    p.setBrush(fill);
    p.drawPath(roundedRect(1.3, 1.3, 21.4, 21.4, 5.2));
    drawGlyph(p, key, ink);
    p.restore();
}

// Holds nothing but the key and draws afresh for each request, so there is no stored bitmap to
// scale or to keep up to date. An unknown key is no error: it yields the plain grey tile.
class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(QString key) : m_key(std::move(key)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        paintPicture(*painter, rect, m_key, mode);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A new pixmap has undefined contents, and the tile leaves its rounded corners and margin
        // unpainted, so these have to be made transparent first.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // Any size can be drawn, so the size asked for is the size given.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    // QIcon clones its engine when a shared icon has to be detached, and the key is all the state
    // there is to copy.
    QIconEngine *clone() const override { return new PictureEngine(m_key); }
    QString key() const override { return QStringLiteral("halvane-picture"); }

private:
    QString m_key;
};

// Set on the toolbar itself, so it reaches only the toolbar and its buttons.
const char *kStyle = R"(
QToolBar { spacing: 2px; padding: 3px 4px; border: none; }
QToolButton {
    min-width: 44px; padding: 3px 2px 2px 2px; margin: 0px;
    border: 1px solid transparent; border-radius: 6px; background: transparent;
}
QToolButton:hover { background: rgba(47, 111, 214, 22); border-color: rgba(47, 111, 214, 80); }
QToolButton:focus { border: 1px dashed palette(highlight); }
QToolButton:pressed { background: rgba(47, 111, 214, 50); border-color: rgba(47, 111, 214, 140); }
QToolButton:checked { background: rgba(47, 111, 214, 38); border-color: rgba(47, 111, 214, 150); }
QToolButton:disabled { color: #9aa1aa; }
)";

} // namespace

QIcon ucToolBar::buttonIcon(const QString &pictureKey)
{
    // The icon takes ownership of the engine and deletes it.
    return QIcon(new PictureEngine(pictureKey));
}

ucToolBar::ucToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("tlbMenu"));
    setWindowTitle(QStringLiteral("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setStyleSheet(QString::fromLatin1(kStyle));

    // Being exclusive, the group releases the page button that was checked when another one is
    // checked. Only buttons of the Group style join it; the others are not checkable.
    m_pages = new QActionGroup(this);
    m_pages->setExclusive(true);

    for (const ToolbarButton &b : m_model.buttons()) {
        if (b.style == ToolbarButton::Style::Separator) {
            addSeparator();
            continue;
        }
        QAction *action = addAction(buttonIcon(b.picture), b.caption);
        action->setObjectName(b.key);
        action->setData(b.key);
        action->setToolTip(b.toolTip);
        action->setEnabled(b.enabled);
        if (b.style == ToolbarButton::Style::Group) {
            action->setCheckable(true);
            m_pages->addAction(action);
        }
        // The lambda outlives the loop, so it captures its own copy of the key.
        const QString key = b.key;
        // Connected to triggered and not to toggled: setChecked() changes the checked state
        // without emitting triggered, which is what lets showPressed() work without raising
        // BtnClick.
        connect(action, &QAction::triggered, this, [this, key] { onTriggered(key); });
        m_actions.emplace(b.key, action);
        // The toolbar creates this widget when the action is added, so it can be looked up only
        // afterwards. The toolbarKey property is the way back from the widget to the key in
        // eventFilter().
        if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action))) {
            button->setObjectName(QStringLiteral("btn_") + b.key);
            button->setProperty("toolbarKey", b.key);
            button->installEventFilter(this);
        }
    }
    // The toolbar's own overflow button (shown only when the buttons do not fit) has no text.
    if (auto *more = findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More toolbar buttons"));
    // Has to follow the loop, since it walks the finished m_actions map and the buttons behind it.
    applyTabStop();
}

QToolButton *ucToolBar::buttonWidget(const QString &sKey) const
{
    QAction *action = buttonAction(sKey);
    return action ? qobject_cast<QToolButton *>(widgetForAction(action)) : nullptr;
}

// Gives Tab focus to the button whose key is the model's tab stop and takes it from the rest. It
// has to run after each change that can move the stop, or Tab would land on the old button.
void ucToolBar::applyTabStop()
{
    const QString stop = m_model.tabStop();
    for (const auto &[key, action] : m_actions) {
        if (QToolButton *b = buttonWidget(key))
            b->setFocusPolicy(key == stop ? Qt::TabFocus : Qt::NoFocus);
    }
}

void ucToolBar::focusButton(const QString &key)
{
    QToolButton *b = buttonWidget(key);
    // An empty key, an unknown one or a disabled button leaves both the focus and the tab stop
    // where they are.
    if (!b || !b->isEnabled())
        return;
    // The stop moves before the focus does, so the button already accepts Tab when it is focused.
    // The focus event then passes through eventFilter(), which sets the same stop again.
    m_model.setTabStop(key);
    applyTabStop();
    b->setFocus(Qt::OtherFocusReason);
}

// Returning true consumes a key, so neither the button nor the toolbar sees it; whatever is not
// handled here goes on to the base class. Space is not handled here because a Qt button presses
// itself on it.
bool ucToolBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    const QString key = button ? button->property("toolbarKey").toString() : QString();
    // Only buttons that were given a toolbarKey are handled.
    if (key.isEmpty())
        return QToolBar::eventFilter(watched, event);
    // Focus can also arrive without focusButton(), by Tab for example, and the stop follows it in
    // that case too.
    if (event->type() == QEvent::FocusIn) {
        m_model.setTabStop(key);
        applyTabStop();
    } else if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Combinations with Ctrl, Alt or Meta are left to shortcuts. Shift and the keypad flag are
        // not tested, so Shift+Left and the keypad arrows still move the focus.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QToolBar::eventFilter(watched, event);
        switch (k->key()) {
        // Left and Up step by -1. In a right-to-left layout the next button stands on the left, so
        // Left steps by +1 there, while Up keeps -1. Right and Down mirror this.
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusButton(m_model.neighbour(key, layoutDirection() == Qt::RightToLeft && k->key() == Qt::Key_Left ? 1 : -1));
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusButton(m_model.neighbour(key, layoutDirection() == Qt::RightToLeft && k->key() == Qt::Key_Right ? -1 : 1));
            return true;
        case Qt::Key_Home:
            focusButton(m_model.firstEnabled());
            return true;
        case Qt::Key_End:
            focusButton(m_model.lastEnabled());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Holding the key down clicks once; the repeats are still consumed.
            if (!k->isAutoRepeat())
                click(key);
            return true;
        default:
            break;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

QAction *ucToolBar::buttonAction(const QString &sKey) const
{
    const auto it = m_actions.find(sKey);
    return it == m_actions.end() ? nullptr : it->second;
}

bool ucToolBar::setButtonCaption(const QString &sKey, const QString &sCaption)
{
    QAction *action = buttonAction(sKey);
    // The action is looked up first, so a key without a button never reaches the model, and the
    // action changes only once the model has accepted the change. The two setters below keep the
    // same order.
    if (!action || !m_model.setButtonCaption(sKey, sCaption))
        return false;
    action->setText(sCaption);
    return true;
}

bool ucToolBar::setButtonEnable(const QString &sKey, bool fEnable)
{
    QAction *action = buttonAction(sKey);
    if (!action || !m_model.setButtonEnable(sKey, fEnable))
        return false;
    action->setEnabled(fEnable);
    // Which button is the tab stop may depend on which ones are enabled, so the model is asked
    // again after the change.
    applyTabStop();
    return true;
}

bool ucToolBar::setButtonToolTip(const QString &sKey, const QString &sToolTip)
{
    QAction *action = buttonAction(sKey);
    if (!action || !m_model.setButtonToolTip(sKey, sToolTip))
        return false;
    action->setToolTip(sToolTip);
    return true;
}

void ucToolBar::showPressed(const QString &sKey)
{
    QAction *action = buttonAction(sKey);
    // Buttons that are not checkable, such as those outside the page group, are left alone.
    if (action && action->isCheckable())
        action->setChecked(true);
}

void ucToolBar::click(const QString &sKey)
{
    QAction *action = buttonAction(sKey);
    // trigger() takes the same path as a mouse press, so a page button also becomes checked and
    // BtnClick follows.
    if (action && action->isEnabled())
        action->trigger();
}

void ucToolBar::onTriggered(const QString &key)
{
    // The signal carries the key the model returns, not the argument. The model is updated first,
    // so a slot that calls getKetPressed() reads the state after this click.
    const QString reported = m_model.click(key);
    emit BtnClick(reported);
}

} // namespace halvane
