/*
 * Holds the label's state and passes its events on through signals. An accepted setter call stores
 * the value, emits changed and then names the property through mark, even if the value is the same
 * as before. ReadProperties fills the fields directly instead, so a whole load ends in a single
 * changed signal.
 */
#include "controls/linklabel.h"

#include <cmath>

namespace halvane {

LinkLabelModel::LinkLabelModel(QObject *parent) : QObject(parent)
{
    // The label's design values until the host's saved properties are applied.
    font_ = QFont(QStringLiteral("MS Sans Serif"));
    // setPointSize takes whole points only, so the fractional size needs the floating-point
    // setter.
    font_.setPointSizeF(8.25);
    font_.setUnderline(true);
}

// Stays silent while loading_ is set, so that applying saved values is not reported as a change
// the host has to save.
void LinkLabelModel::mark(const char *key)
{
    if (!loading_)
        emit PropertyChanged(QString::fromLatin1(key));
}

// A key missing from the bag takes the default given here, not the member's present value: without
// "Caption" the text becomes "ctlHyperLink", though a new model starts with "HyperLink".
void LinkLabelModel::ReadProperties(const PropertyBag &bag, const QFont &ambientFont)
{
    loading_ = true;
    backColor_ = bag.readColour("BackColor", colour::kButtonFace);
    foreColor_ = bag.readColour("ForeColor", colour::kHighlight);
    enabled_ = bag.read(QStringLiteral("Enabled"), true).toBool();
    const QVariant f = bag.read(QStringLiteral("Font"));
    // A missing value, or one that cannot become a font, falls back to the font of the
    // surroundings.
    font_ = f.isValid() && f.canConvert<QFont>() ? f.value<QFont>() : ambientFont;
    autoSize_ = bag.read(QStringLiteral("AutoSize"), false).toBool();
    caption_ = bag.read(QStringLiteral("Caption"), QStringLiteral("ctlHyperLink")).toString();
    const int align = bag.readInt("Alignment", 0);
    // A stored alignment outside 0 to 2 becomes 0, whereas setAlignment ignores such a value and
    // keeps the old one.
    alignment_ = align >= 0 && align <= 2 ? align : 0;
    loading_ = false;
    emit changed();
}

void LinkLabelModel::WriteProperties(PropertyBag &bag) const
{
    // Widened to 64 bits so that a system colour such as 0x8000000F is written as positive
    // 2147483663, which a signed 32-bit integer cannot hold.
    bag.write(QStringLiteral("BackColor"), qlonglong(backColor_));
    bag.write(QStringLiteral("ForeColor"), qlonglong(foreColor_));
    bag.write(QStringLiteral("Enabled"), enabled_);
    bag.write(QStringLiteral("Font"), font_);
    bag.write(QStringLiteral("AutoSize"), autoSize_);
    bag.write(QStringLiteral("Caption"), caption_);
    bag.write(QStringLiteral("Alignment"), alignment_);
}

void LinkLabelModel::setBackColor(Ole v)
{
    backColor_ = v;
    emit changed();
    mark("BackColor");
}

void LinkLabelModel::setForeColor(Ole v)
{
    foreColor_ = v;
    emit changed();
    mark("ForeColor");
}

void LinkLabelModel::setEnabled(bool v)
{
    enabled_ = v;
    emit changed();
    mark("Enabled");
}

void LinkLabelModel::setFont(const QFont &v)
{
    font_ = v;
    emit changed();
    mark("Font");
}

void LinkLabelModel::setAutoSize(bool v)
{
    autoSize_ = v;
    emit changed();
    // Sent after changed, so the window can pass the new flag to its label before it fits the
    // control. Turning the property off sends it too.
    emit fitRequested();
    mark("AutoSize");
}

void LinkLabelModel::setCaption(const QString &v)
{
    caption_ = v;
    emit changed(); // the label takes it; the control is fitted again only by AutoSize or showing
    mark("Caption");
}

void LinkLabelModel::setAlignment(int v)
{
    if (v < 0 || v > 2)
        return;
    alignment_ = v;
    emit changed();
    mark("Alignment");
}

void LinkLabelModel::onLabelClick()
{
    emit handCursorRequested();
    emit Click();
}

void LinkLabelModel::onLabelDblClick()
{
    emit handCursorRequested();
    emit DblClick();
}

void LinkLabelModel::onLabelMouseDown(int button, int shift, float x, float y)
{
    emit handCursorRequested();
    emit MouseDown(button, shift, x, y);
}

void LinkLabelModel::onLabelMouseMove(int button, int shift, float x, float y)
{
    emit handCursorRequested();
    emit MouseMove(button, shift, x, y);
}

void LinkLabelModel::onLabelMouseUp(int button, int shift, float x, float y)
{
    emit handCursorRequested();
    emit MouseUp(button, shift, x, y);
}

void LinkLabelModel::onControlClick() { emit Click(); }

int LinkLabelModel::onAccessKey(int keyCode)
{
    if (keyCode != 13)
        return keyCode;
    emit Click();
    return 0;
}

void LinkLabelModel::onFocusIn()
{
    focus_ = true;
    emit changed();
}

void LinkLabelModel::onFocusOut()
{
    focus_ = false;
    emit changed();
}

// An outer size of 104 x 24 with an inner size of 100 x 20 gives a rectangle of 96 x 16.
QRect LinkLabelModel::focusRect(QSize outer, QSize inner) const
{
    if (!focus_)
        return {};
    // (2 x inner - outer): the inner area less the border on the far side, from the top-left.
    const int right = 2 * inner.width() - outer.width();
    const int bottom = 2 * inner.height() - outer.height();
    // Once the borders take half of the outer size or more, nothing is left to draw: outer 100 and
    // inner 50 give 0.
    if (right <= 0 || bottom <= 0)
        return {};
    return QRect(0, 0, right, bottom);
}

} // namespace halvane
