/*
 * Keeps the state of a button and turns input, property changes and host calls into redraws and
 * signals. A typical setter stores its value, rebuilds what is derived from it (palette, access
 * key, layout), redraws through RenderButton and names the changed key through mark. The mouse and
 * key handlers ignore a disabled button and pass the raw event to the host before they change the
 * face. ReadProperties mostly fills the fields directly and keeps PropertyChanged quiet meanwhile.
 * Hovering begins in onMouseMove and normally ends in OverTimerTick.
 */
#include "controls/chameleonbutton.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace halvane {

ChameleonModel::ChameleonModel(QObject *parent) : QObject(parent)
{
    backColor_ = backOver_ = colour::resolve(colour::kButtonFace);
    foreColor_ = foreOver_ = colour::resolve(colour::kButtonText);
    BuildPalette();
}

void ChameleonModel::mark(const char *key)
{
    // Setters called during ReadProperties, such as setHandPointer, must not report the loaded
    // value as a change.
    if (!loading_)
        emit PropertyChanged(QString::fromLatin1(key));
}

// --- Colour --------------------------------------------------------------------------------------

ChameleonModel::Rgb ChameleonModel::ShiftColor(Rgb c, int amount, bool proportional) const
{
    // Halved for the soft bevel, rounding toward zero: 31 becomes 15 and -64 becomes -32.
    if (softBevel_)
        amount /= 2;
    const int r = colour::red(c) + amount, g = colour::green(c) + amount;
    const int b0 = colour::blue(c);
    // Only blue differs in the proportional form: with amount 48, a blue of 96 gains 24 and not
    // 48, while 192 gains the full 48. The clamp below keeps a shift of -192 on a darker channel
    // at 0.
    const int b = proportional ? b0 + (b0 * amount) / 192 : b0 + amount;
    return colour::rgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

ChameleonModel::Rgb ChameleonModel::LightenColor(Rgb c, int alpha)
{
    // Squeezes 0..255 into alpha..255, so black becomes alpha and white stays white; with alpha
    // 176 a channel of 128 gives 176 + 79 * 128 / 255 = 215.
    auto ch = [alpha](int v) { return std::min(255, alpha + ((255 - alpha) * v) / 255); };
    return colour::rgb(ch(colour::red(c)), ch(colour::green(c)), ch(colour::blue(c)));
}

void ChameleonModel::BuildPalette()
{
    using colour::resolve;
    auto sys = [](int index) { return resolve(0x80000000u | colour::Ole(index)); };
    // Scheme 2 uses the button's own colours, 3 fixed ones, 4 the container's, and any other
    // value, 1 included, the system's. Only 2 and 4 derive their bevel shades with ShiftColor, so
    // the soft bevel leaves the others unchanged apart from gradientFace.
    switch (colorScheme_) {
    case 2:
        pal_.face = resolve(backColor_);
        pal_.text = resolve(foreColor_);
        pal_.textOver = resolve(foreOver_);
        pal_.shadow = ShiftColor(pal_.face, -64);
        pal_.light = ShiftColor(pal_.face, 31);
        pal_.highlight = ShiftColor(pal_.face, 47);
        pal_.darkShadow = ShiftColor(pal_.face, -192);
        pal_.hot = ShiftColor(pal_.face, -128);
        pal_.hotLight = pal_.face;
        break;
    case 3:
        pal_.face = 0xC0C0C0;
        pal_.text = 0;
        pal_.textOver = 0;
        pal_.shadow = 0x808080;
        pal_.light = 0xDFDFDF;
        pal_.highlight = 0xFFFFFF;
        pal_.darkShadow = 0;
        pal_.hot = 0x800000;
        pal_.hotLight = 0xD1ADAD;
        break;
    case 4:
        pal_.face = containerBack_;
        pal_.text = containerText_;
        pal_.textOver = containerText_;
        pal_.shadow = ShiftColor(pal_.face, -64);
        pal_.light = ShiftColor(pal_.face, 31);
        pal_.highlight = ShiftColor(pal_.face, 47);
        pal_.darkShadow = ShiftColor(pal_.face, -192);
        pal_.hot = sys(13);
        pal_.hotLight = LightenColor(pal_.hot, 176);
        break;
    default:
        pal_.face = sys(15);
        pal_.text = sys(18);
        pal_.textOver = sys(18);
        pal_.shadow = sys(16);
        pal_.light = sys(22);
        pal_.highlight = sys(20);
        pal_.darkShadow = sys(21);
        pal_.hot = sys(13);
        pal_.hotLight = LightenColor(pal_.hot, 176);
        break;
    }
    pal_.mask = resolve(maskColor_);
    // Must follow the switch, since it starts from the face chosen there. A grey face of 192 gives
    // 240, or 216 with the soft bevel.
    pal_.gradientFace = ShiftColor(pal_.face, 48, buttonType_ == 3);
}

// --- Access key ----------------------------------------------------------------------------------

void ChameleonModel::SetAccessKey()
{
    accessKey_ = QChar();
    const QString &c = caption_;
    if (c.size() < 2)
        return;
    const int p = c.indexOf(QLatin1Char('&'));
    if (p < 0 || p == c.size() - 1)
        return;
    if (c.at(p + 1) != QLatin1Char('&')) {
        accessKey_ = c.at(p + 1).toLower();
        return;
    }
    // The first ampersand was doubled and marks no key, so the search goes on after the pair:
    // "A&&B &C" gives c. A second doubled pair ends the search with no key.
    const int q = c.indexOf(QLatin1Char('&'), p + 2);
    if (q < 0 || q == c.size() - 1 || c.at(q + 1) == QLatin1Char('&'))
        return;
    accessKey_ = c.at(q + 1).toLower();
}

// --- Lifecycle -----------------------------------------------------------------------------------

void ChameleonModel::setDisplayAsDefault(bool on)
{
    if (displayAsDefault_ == on)
        return;
    displayAsDefault_ = on;
    BuildPalette();
    redrawForced();
}

void ChameleonModel::setContainerColours(Rgb back, Rgb text)
{
    containerBack_ = back;
    containerText_ = text;
    if (colorScheme_ == 4) {
        BuildPalette();
        redrawForced();
    }
}

void ChameleonModel::InitNew(const QString &displayName, const QFont &ambientFont)
{
    enabled_ = showFocusRect_ = useMaskColor_ = true;
    caption_ = displayName;
    font_ = ambientFont;
    emit windowFontChanged(font_);
    buttonType_ = 2;
    colorScheme_ = 1;
    // Has to come after the scheme is set and before the lines below, which copy the fresh
    // palette's face and text into the colour properties.
    BuildPalette();
    backColor_ = backOver_ = pal_.face;
    maskColor_ = 12632256;
    foreColor_ = foreOver_ = pal_.text;
    SetAccessKey();
    emit captionChanged(caption_);
    LayoutCaption();
}

void ChameleonModel::ReadProperties(const PropertyBag &bag)
{
    loading_ = true;
    buttonType_ = bag.readInt("BTYPE", 2);
    caption_ = bag.read(QStringLiteral("TX"), QString()).toString();
    enabled_ = bag.readBool("ENAB", true);
    const QVariant f = bag.read(QStringLiteral("FONT"));
    if (f.isValid() && f.canConvert<QFont>())
        font_ = f.value<QFont>();
    colorScheme_ = bag.readInt("COLTYPE", 1);
    showFocusRect_ = bag.readBool("FOCUSR", true);
    backColor_ = bag.readColour("BCOL", colour::resolve(colour::kButtonFace));
    // The hover colour falls back to the background just read, so BCOL has to be read first; FCOLO
    // does the same with FCOL.
    backOver_ = bag.readColour("BCOLO", backColor_);
    foreColor_ = bag.readColour("FCOL", colour::resolve(colour::kButtonText));
    foreOver_ = bag.readColour("FCOLO", foreColor_);
    maskColor_ = bag.readColour("MCOL", 12632256);
    mousePointer_ = qint16(bag.readInt("MPTR", 0));
    mouseIcon_ = bag.readPicture("MICON");
    pictureNormal_ = bag.readPicture("PICN");
    pictureOver_ = bag.readPicture("PICH");
    useMaskColor_ = bag.readBool("UMCOL", true);
    softBevel_ = bag.readBool("SOFT", false);
    picturePosition_ = bag.readInt("PICPOS", 0);
    useGreyscale_ = bag.readBool("NGREY", false);
    specialEffect_ = bag.readInt("FX", 0);
    // Handled after MPTR and MICON, because setHandPointer replaces both. It is not called for
    // false, which would overwrite the loaded pointer with 1 and drop the icon.
    handPointer_ = false;
    if (bag.readBool("HAND", false))
        setHandPointer(true);
    checkBoxBehaviour_ = bag.readBool("CHECK", false);
    value_ = bag.readBool("VALUE", false);
    emit windowFontChanged(font_);
    emit windowCursorChanged();
    emit windowEnabledChanged(enabled_);
    BuildPalette();
    MeasurePicture();
    LayoutCaption();
    SetAccessKey();
    emit captionChanged(caption_);
    loading_ = false;
}

void ChameleonModel::WriteProperties(PropertyBag &bag) const
{
    auto col = [](Ole c) { return QVariant(qlonglong(c)); };
    bag.write(QStringLiteral("BTYPE"), buttonType_);
    bag.write(QStringLiteral("TX"), caption_);
    bag.write(QStringLiteral("ENAB"), enabled_);
    bag.write(QStringLiteral("FONT"), font_);
    bag.write(QStringLiteral("COLTYPE"), colorScheme_);
    bag.write(QStringLiteral("FOCUSR"), showFocusRect_);
    bag.write(QStringLiteral("BCOL"), col(backColor_));
    bag.write(QStringLiteral("BCOLO"), col(backOver_));
    bag.write(QStringLiteral("FCOL"), col(foreColor_));
    bag.write(QStringLiteral("FCOLO"), col(foreOver_));
    bag.write(QStringLiteral("MCOL"), col(maskColor_));
    bag.write(QStringLiteral("MPTR"), mousePointer_);
    bag.write(QStringLiteral("MICON"), QVariant::fromValue(mouseIcon_));
    bag.write(QStringLiteral("PICN"), QVariant::fromValue(pictureNormal_));
    bag.write(QStringLiteral("PICH"), QVariant::fromValue(pictureOver_));
    bag.write(QStringLiteral("UMCOL"), useMaskColor_);
    bag.write(QStringLiteral("SOFT"), softBevel_);
    bag.write(QStringLiteral("PICPOS"), picturePosition_);
    bag.write(QStringLiteral("NGREY"), useGreyscale_);
    bag.write(QStringLiteral("FX"), specialEffect_);
    bag.write(QStringLiteral("HAND"), handPointer_);
    bag.write(QStringLiteral("CHECK"), checkBoxBehaviour_);
    bag.write(QStringLiteral("VALUE"), value_);
}

void ChameleonModel::computeFocusArea()
{
    QRect r(0, 0, W_, H_);
    // The inset depends on the look. For 40 x 30, looks 7 to 13 give 34 x 24 at (3, 3), look 14
    // gives 30 x 20 at (6, 6) and the others 32 x 22 at (4, 4).
    if (buttonType_ >= 7 && buttonType_ <= 13)
        r.adjust(3, 3, -3, -3);
    else if (buttonType_ == 14)
        r = r.adjusted(5, 5, -5, -5).translated(1, 1);
    else
        r.adjust(4, 4, -4, -4);
    focusArea_ = r;
}

void ChameleonModel::Resize(int w, int h)
{
    // Set while CaptureBackground waits on the host, whose callback may resize this control; such
    // a nested call is dropped, its size included.
    if (resizeGuard_)
        return;
    W_ = std::max(0, w);
    H_ = std::max(0, h);
    resizeHandling();
}

void ChameleonModel::resizeHandling()
{
    if (resizeGuard_)
        return;
    surface_.resize(W_, H_);
    computeFocusArea();
    LayoutCaption();
    MakeButtonRegion();
    if (H_ != 0)
        redrawUp();
}

void ChameleonModel::Show()
{
    if (buttonType_ == 11) {
        // Created on the first show with an area, and filled with the face colour so that a failed
        // capture still leaves something to draw.
        if (background_.isNull() && W_ > 0 && H_ > 0) {
            background_ = QImage(W_, H_, QImage::Format_RGB32);
            background_.fill(colour::toQRgb(pal_.face));
        }
        CaptureBackground();
    }
    redrawEnabled_ = true;
    BuildPalette();
    redrawUp();
}

void ChameleonModel::AmbientChanged()
{
    BuildPalette();
    redrawForced();
}

void ChameleonModel::CaptureBackground()
{
    if (background_.isNull() || !captureBackground)
        return;
    resizeGuard_ = true;
    const QImage got = captureBackground(background_.size());
    resizeGuard_ = false;
    if (got.isNull())
        return; // a failed copy leaves the previous background
    // RGB32 holds one QRgb per pixel, which the casts below rely on. Only the area both images
    // share is copied, so a capture of another size cannot run past either one.
    const QImage rgb = got.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(rgb.height(), background_.height()); ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(rgb.constScanLine(y)), std::min(rgb.width(), background_.width()),
                    reinterpret_cast<QRgb *>(background_.scanLine(y)));
}

void ChameleonModel::Refresh()
{
    if (buttonType_ == 11)
        CaptureBackground();
    BuildPalette();
    LayoutCaption();
    redrawEnabled_ = true;
    redrawForced();
}

// --- Input ---------------------------------------------------------------------------------------

void ChameleonModel::pressSteps(int button, int shift, float x, float y)
{
    QPointer<ChameleonModel> self(this); // a host may delete the button from its handler
    emit MouseDown(button, shift, x, y);
    if (!self)
        return;
    // Remembered for clickSteps and onDoubleClick, which are not told the button. Button 2 is
    // reported and remembered but does not press the face.
    lastButton_ = button;
    if (button != 2)
        RenderButton(2, false);
}

void ChameleonModel::onMousePress(int button, int shift, float x, float y)
{
    if (enabled_)
        pressSteps(button, shift, x, y);
}

void ChameleonModel::onMouseMove(int button, int shift, float x, float y)
{
    if (!enabled_)
        return;
    QPointer<ChameleonModel> self(this);
    emit MouseMove(button, shift, x, y);
    if (!self || button >= 2)
        return;
    // Without a callback the pointer counts as outside. hover_ is left as it is; OverTimerTick
    // ends the hover and emits MouseOut.
    if (!(cursorOverControl && cursorOverControl())) {
        RenderButton(0, false); // a held button pops up when dragged off
        return;
    }
    if (button == 0) {
        // hover_ is set before RenderButton so that the redraw sees it; while it stays set,
        // further moves do not send MouseOver again.
        if (!hover_) {
            overTimer_ = true;
            emit overTimerChanged(true);
            hover_ = true;
            RenderButton(0, true);
            emit MouseOver();
        }
    } else {
        // Set only for the length of this redraw. Since it ends false, the next move over the
        // control without a button counts as a new entry and sends MouseOver again.
        hover_ = true;
        RenderButton(2, false);
        hover_ = false;
    }
}

void ChameleonModel::OverTimerTick()
{
    if (!overTimer_ || (cursorOverControl && cursorOverControl()))
        return;
    overTimer_ = false;
    emit overTimerChanged(false);
    hover_ = false;
    RenderButton(0, true);
    emit MouseOut();
}

void ChameleonModel::onMouseRelease(int button, int shift, float x, float y)
{
    if (!enabled_)
        return;
    QPointer<ChameleonModel> self(this);
    emit MouseUp(button, shift, x, y);
    if (self && button != 2)
        RenderButton(0, false);
}

void ChameleonModel::clickSteps()
{
    if (lastButton_ != 1 || !enabled_)
        return;
    if (checkBoxBehaviour_) {
        // The value changes and the face is redrawn before Click goes out, so a handler already
        // reads the new state.
        value_ = !value_;
        mark("VALUE");
    }
    RenderButton(0, true);
    emit repaintRequested();
    emit Click();
}

void ChameleonModel::onClick() { clickSteps(); }

void ChameleonModel::onDoubleClick()
{
    if (!enabled_ || lastButton_ != 1)
        return;
    // Stands in for the second press, so MouseDown is sent again, with shift and position as zero
    // because none is passed in.
    pressSteps(1, 0, 0, 0);
}

void ChameleonModel::onKeyDown(int keyCode, int shift)
{
    if (!enabled_)
        return;
    QPointer<ChameleonModel> self(this);
    emit KeyDown(keyCode, shift);
    if (!self)
        return;
    // Only the low byte is kept. onKeyUp compares it to see that the key being released was also
    // the last one pressed here.
    lastKey_ = keyCode & 0xFF;
    switch (keyCode) {
    case 32: RenderButton(2, false); break;
    case 37: case 38: emit focusMoveRequested(false); break;
    case 39: case 40: emit focusMoveRequested(true); break;
    default: break;
    }
}

void ChameleonModel::onKeyPress(int keyAscii)
{
    if (enabled_)
        emit KeyPress(keyAscii);
}

void ChameleonModel::onKeyUp(int keyCode, int shift)
{
    if (!enabled_)
        return;
    QPointer<ChameleonModel> self(this);
    emit KeyUp(keyCode, shift);
    // A key click needs 32 both as the last key down and as the one going up. Down 32, down 65, up
    // 32 gives no click.
    if (!self || lastKey_ != 32 || keyCode != 32)
        return;
    if (checkBoxBehaviour_) {
        value_ = !value_;
        mark("VALUE");
    }
    RenderButton(0, false);
    emit repaintRequested();
    emit Click();
}

void ChameleonModel::onAccessKey()
{
    // Poses as button 1, else clickSteps would drop the access key after an earlier press of
    // another button.
    lastButton_ = 1;
    clickSteps();
}

void ChameleonModel::onFocusIn()
{
    focus_ = true;
    redrawForced();
}

void ChameleonModel::onFocusOut()
{
    focus_ = false;
    redrawForced();
}

// --- Setters -------------------------------------------------------------------------------------

void ChameleonModel::setBackColor(Ole v)
{
    backColor_ = v;
    // In design mode the hover colour follows the normal one; at run time the two are set apart.
    // setForeColor works the same way.
    if (designMode_)
        backOver_ = v;
    BuildPalette();
    redrawForced();
    mark("BCOL");
}

void ChameleonModel::setForeColor(Ole v)
{
    foreColor_ = v;
    if (designMode_)
        foreOver_ = v;
    BuildPalette();
    redrawForced();
    mark("FCOL");
}

void ChameleonModel::setBackOver(Ole v)
{
    backOver_ = v;
    BuildPalette();
    redrawForced();
    mark("BCOLO");
}

void ChameleonModel::setForeOver(Ole v)
{
    foreOver_ = v;
    BuildPalette();
    redrawForced();
    mark("FCOLO");
}

void ChameleonModel::setMaskColor(Ole v)
{
    maskColor_ = v;
    BuildPalette();
    redrawForced();
    mark("MCOL");
}

void ChameleonModel::setSoftBevel(bool v)
{
    softBevel_ = v;
    BuildPalette();
    redrawForced();
    mark("SOFT");
}

void ChameleonModel::setButtonType(int v)
{
    buttonType_ = v;
    // Look 5 makes the font bold, but only when chosen in design mode; loading the look or setting
    // it at run time leaves the font alone.
    if (v == 5 && designMode_) {
        font_.setBold(true);
        emit windowFontChanged(font_);
    } else if (v == 11 && redrawEnabled_) {
        CaptureBackground();
    }
    BuildPalette(); // the gradient face depends on the look
    resizeHandling();
    mark("BTYPE");
}

void ChameleonModel::setCaption(const QString &v)
{
    caption_ = v;
    SetAccessKey();
    emit captionChanged(caption_);
    LayoutCaption();
    redrawUp();
    mark("TX");
}

void ChameleonModel::setEnabled(bool v)
{
    enabled_ = v;
    if (!v && overTimer_) {
        // A disabled window is not hovered any more.
        overTimer_ = false;
        // Hovering ends here without MouseOut: with overTimer_ cleared, OverTimerTick returns at
        // once.
        hover_ = false;
        emit overTimerChanged(false);
    }
    redrawUp();
    emit windowEnabledChanged(v);
    mark("ENAB");
}

void ChameleonModel::setFont(const QFont &v)
{
    font_ = v;
    emit windowFontChanged(font_);
    LayoutCaption();
    redrawUp();
    mark("FONT");
}

void ChameleonModel::setFontBold(bool v)
{
    font_.setBold(v);
    emit windowFontChanged(font_);
    LayoutCaption();
    redrawUp();
}

void ChameleonModel::setFontItalic(bool v)
{
    font_.setItalic(v);
    emit windowFontChanged(font_);
    LayoutCaption();
    redrawUp();
}

void ChameleonModel::setFontUnderline(bool v)
{
    font_.setUnderline(v);
    emit windowFontChanged(font_);
    LayoutCaption();
    redrawUp();
}

// Rounds halves to even in the default rounding mode, so 8.5 reads as 8 and 9.5 as 10. A font
// sized in pixels gives -1.
int ChameleonModel::FontSize() const { return int(std::nearbyint(font_.pointSizeF())); }

void ChameleonModel::setFontSize(int v)
{
    if (v <= 0)
        return;
    font_.setPointSize(v);
    emit windowFontChanged(font_);
    LayoutCaption();
    redrawUp();
}

void ChameleonModel::setFontName(const QString &v)
{
    font_.setFamily(v);
    emit windowFontChanged(font_);
    LayoutCaption();
    redrawUp();
}

void ChameleonModel::setColorScheme(int v)
{
    colorScheme_ = v;
    BuildPalette();
    redrawUp();
    mark("COLTYPE");
}

void ChameleonModel::setShowFocusRect(bool v)
{
    showFocusRect_ = v;
    redrawForced();
    mark("FOCUSR");
}

void ChameleonModel::setSpecialEffect(int v)
{
    specialEffect_ = v;
    redrawForced();
    mark("FX");
}

void ChameleonModel::setCheckBoxBehaviour(bool v)
{
    checkBoxBehaviour_ = v;
    redrawForced();
    mark("CHECK");
}

void ChameleonModel::setMousePointer(int v)
{
    mousePointer_ = qint16(v);
    emit windowCursorChanged();
    mark("MPTR");
}

void ChameleonModel::setMouseIcon(const ControlPicture &v)
{
    mouseIcon_ = v;
    emit windowCursorChanged();
    mark("MICON");
}

void ChameleonModel::setHandPointer(bool v)
{
    handPointer_ = v;
    // Both ways drop the custom icon, and the pointer becomes 99 or 1, so turning the hand off
    // does not bring back the earlier pointer.
    if (v) {
        mouseIcon_ = ControlPicture(); // the hand is the custom pointer
        mousePointer_ = 99;
    } else {
        mouseIcon_ = ControlPicture();
        mousePointer_ = 1;
    }
    emit windowCursorChanged();
    mark("HAND");
}

void ChameleonModel::setPictureNormal(const ControlPicture &v)
{
    pictureNormal_ = v;
    MeasurePicture();
    LayoutCaption();
    redrawForced();
    mark("PICN");
}

void ChameleonModel::setPictureOver(const ControlPicture &v)
{
    pictureOver_ = v;
    // Redrawn only while hovering, when this picture is in use; measuring and layout are not
    // repeated here, unlike in setPictureNormal.
    if (hover_)
        redrawForced();
    mark("PICH");
}

void ChameleonModel::setPicturePosition(int v)
{
    picturePosition_ = v;
    LayoutCaption();
    redrawForced();
    mark("PICPOS");
}

void ChameleonModel::setUseMaskColor(bool v)
{
    useMaskColor_ = v;
    if (!pictureNormal_.isNull())
        redrawForced();
    mark("UMCOL");
}

void ChameleonModel::setUseGreyscale(bool v)
{
    useGreyscale_ = v;
    if (!pictureNormal_.isNull())
        redrawForced();
    mark("NGREY");
}

void ChameleonModel::setValue(bool v)
{
    value_ = v;
    // Drawn anew only with check-box behaviour; otherwise the value is just kept. Setting it from
    // code sends PropertyChanged but no Click.
    if (checkBoxBehaviour_)
        redrawUp();
    mark("VALUE");
}

} // namespace halvane
