/*
 * Holds the state of an owner-drawn button and turns input, stored properties and setter calls
 * into layout, repaints and signals. Clicks by mouse, key or focus all end in runClickLogic(),
 * which acts only when lastButton_ is 1, so the keyboard and focus paths set it first. Setters
 * typically check the range, store the value, lay out and redraw, then report the property through
 * mark(). Buttons in option mode register with their container's OptionGroup, and selecting one
 * releases the others through setValue(false). Handlers may delete the button, so several methods
 * watch themselves with a QPointer across a signal.
 */
#include "controls/ownerbutton.h"

#include "controls/optiongroup.h"
#include "model/prompt.h"

#include <QGuiApplication>
#include <QScreen>

namespace halvane {

using colour::kButtonFace;
using colour::kButtonText;

OwnerButtonModel::OwnerButtonModel(QObject *parent) : QObject(parent)
{
    // The cast gives null when there is no application object or only a non-GUI one. The size then
    // stays unset or empty, and the 1024 x 768 fallback below takes over.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (QScreen *s = app->primaryScreen())
            screenSize_ = s->size();
    }
    if (!screenSize_.isValid() || screenSize_.isEmpty())
        screenSize_ = QSize(1024, 768);
    RefreshResource(QStringLiteral("BackColor"));
}

OwnerButtonModel::~OwnerButtonModel()
{
    // A button destroyed under the cursor has announced its hover timer but not yet ended it; this
    // is the last point at which it can.
    if (hoverTracking_) {
        hoverTracking_ = false;
        emit hoverTimerChanged(false);
    }
    // A destroyed button leaves its group, so releasing the others never reaches it.
    if (OptionGroup *g = OptionGroup::of(container_))
        g->remove(this);
}

void OwnerButtonModel::mark(const char *key)
{
    // ReadProperties() goes through setters that end here. Without the loading_ test, loading a
    // button would be reported as a series of edits.
    if (!loading_)
        emit PropertyChanged(QString::fromLatin1(key));
}

void OwnerButtonModel::message(const QString &text, const QString &title)
{
    // Messages appear in design mode only. At run time a setter that refuses a value just returns,
    // and the caller learns of it by reading the property back.
    if (designMode_)
        prompts().message({text, title, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

// --- Lifecycle -----------------------------------------------------------------------------------

void OwnerButtonModel::InitNew(const QString &displayName, const QFont &hostFont, Ole hostBackColour)
{
    caption_ = displayName;
    setAccessKeyFrom(caption_);
    emit captionChanged(caption_);
    captionAlign_ = 2;
    showFocusRect_ = true;
    hoverForeColor_ = kButtonText;
    hoverBackColor_ = kButtonFace;
    font_ = hostFont;
    emit windowFontChanged(font_);
    containerBackRGB_ = colour::resolve(hostBackColour);
    backColor_ = kButtonFace;
    RefreshResource(QStringLiteral("BackColor"));
    // The fields above were assigned directly, without their setters, so these properties have not
    // been reported yet.
    for (const char *k : {"Caption", "CapAlign", "Focus", "cFHover", "cBHover", "Font"})
        mark(k);
}

void OwnerButtonModel::ReadProperties(const PropertyBag &bag, Ole hostBackColour)
{
    loading_ = true;
    containerBackRGB_ = colour::resolve(hostBackColour);
    // Together with loading_ this covers the whole load: mark() stays silent, and resizeSteps()
    // stops after the buffer. Both flags must be down again before the resizeSteps() call at the
    // end, which then builds region and layout from the complete set of values.
    drawingDelayed_ = true;

    caption_ = bag.read(QStringLiteral("Caption"), QString()).toString();
    captionAlign_ = bag.readInt("CapAlign", 2);
    buttonStyle_ = bag.readInt("BackStyle", 0);
    buttonShape_ = bag.readInt("Shape", 0);
    gradientMode_ = bag.readInt("Gradient", 0);
    gradientColor_ = bag.readColour("cGradient", kButtonFace);
    foreColor_ = bag.readColour("cFore", kButtonText);
    const QVariant font = bag.read(QStringLiteral("Font"));
    if (font.canConvert<QFont>() && font.isValid()) {
        font_ = font.value<QFont>();
        emit windowFontChanged(font_);
    }
    showFocusRect_ = bag.readBool("Focus", true);
    mode_ = bag.readInt("Mode", 0);
    value_ = bag.readBool("Value", false);
    customClick_ = bag.readInt("CustomClick", 0);
    picture_ = bag.readPicture("Image");
    picturePixels_ = bag.readInt("ImgSize", 16);
    pictureAlign_ = bag.readInt("ImgAlign", 0);
    hoverForeColor_ = bag.readColour("cFHover", kButtonText);
    const bool enabled = bag.readBool("Enabled", true);
    if (enabled != enabled_) {
        enabled_ = enabled;
        emit windowEnabledChanged(enabled_);
    }
    // The stored back colour is taken when the description holds one.
    backColor_ = bag.readColour("cBack", kButtonFace);
    // The back colour just read is the fallback here, so it has to be read first.
    hoverBackColor_ = bag.readColour("cBHover", backColor_);
    hoverColorLocks_ = bag.readInt("LockHover", 0);
    captionStyle_ = bag.readInt("CapStyle", 0);
    // The icon goes before the pointer because setMouseIcon() sets the pointer to 99. The
    // pointer's fallback is the current value, so a description with an icon but no "mPointer"
    // ends at 99, while a stored pointer replaces it.
    const ControlPicture icon = bag.readPicture("mIcon");
    if (!icon.isNull())
        setMouseIcon(icon);
    setMousePointer(bag.readInt("mPointer", mousePointer_));

    RefreshResource(QStringLiteral("Picture"));
    RefreshResource(QStringLiteral("BackColor"));
    setCaption(caption_);
    // Registering needs mode_, value_ and the container in place. If this button was stored as
    // selected, the ones already registered are released, so among several stored as selected the
    // last one loaded wins.
    if (mode_ == kOption)
        OptionToggle(1);
    drawingDelayed_ = false;
    loading_ = false;
    resizeSteps();
}

void OwnerButtonModel::WriteProperties(PropertyBag &bag) const
{
    // A value that need not be stored is removed from the bag, not just skipped; otherwise an
    // entry from an earlier save would survive and be read back in place of the default.
    auto put = [&bag](const char *key, const QVariant &v, bool write) {
        if (write)
            bag.write(QString::fromLatin1(key), v);
        else
            bag.remove(QString::fromLatin1(key));
    };
    auto col = [](Ole c) { return QVariant(qlonglong(c)); };
    put("Caption", caption_, !caption_.isEmpty());
    put("CapAlign", captionAlign_, captionAlign_ != 2);
    put("BackStyle", buttonStyle_, buttonStyle_ != 0);
    put("Shape", buttonShape_, buttonShape_ != 0);
    put("Font", font_, true);
    put("cFore", col(foreColor_), foreColor_ != kButtonText);
    put("cFHover", col(hoverForeColor_), hoverForeColor_ != kButtonText);
    put("cBhover", col(hoverBackColor_), hoverBackColor_ != backColor_);
    put("Focus", showFocusRect_, !showFocusRect_);
    put("LockHover", hoverColorLocks_, hoverColorLocks_ != 0);
    put("cGradient", col(gradientColor_), gradientColor_ != kButtonFace);
    put("Gradient", gradientMode_, gradientMode_ != 0);
    put("CapStyle", captionStyle_, captionStyle_ != 0);
    put("Mode", mode_, true);
    put("Value", value_, true);
    put("CustomClick", customClick_, customClick_ != 0);
    put("ImgAlign", pictureAlign_, pictureAlign_ != 0);
    put("Image", QVariant::fromValue(picture_), !picture_.isNull());
    put("ImgSize", picturePixels_, picturePixels_ != 16);
    put("Enabled", enabled_, !enabled_);
    put("cBack", col(backColor_), true);
    put("mPointer", mousePointer_, mousePointer_ != 0);
    put("mIcon", QVariant::fromValue(mouseIcon_), !mouseIcon_.isNull());
}

void OwnerButtonModel::Show()
{
    if (designMode_ && showFocusRect_ && displayAsDefault_) {
        isDefaultLook_ = true;
        Redraw();
    }
}

void OwnerButtonModel::Resize(int w, int h)
{
    // The buffer is compared too: it must be absent for an empty size and present for a real one.
    // A repeated size whose buffer does not match still goes through the full steps.
    if (QSize(w, h) == size_ && (buffer_.isNull() == (w <= 0 || h <= 0)))
        return; // the size this button just gave itself
    applySize(w, h);
}

void OwnerButtonModel::applySize(int w, int h)
{
    size_ = QSize(w, h);
    resizeSteps();
}

void OwnerButtonModel::resizeSteps()
{
    // The buffer follows size_ even while drawing is delayed. Region, layout and repaint are
    // skipped then, so whoever lowers the flag has to call this again if the size or shape changed
    // meanwhile, as ReadProperties() does.
    buffer_.release();
    PrepareBackBuffer();
    if (drawingDelayed_)
        return;
    BuildRegion();
    LayoutContent(false);
    Redraw();
}

void OwnerButtonModel::Paint()
{
    // A paint request ends any delay still in force.
    drawingDelayed_ = false;
    Redraw();
}

void OwnerButtonModel::setDisplayAsDefault(bool on)
{
    displayAsDefault_ = on;
    // At run time a default button with its focus rectangle switched off does not get the default
    // look; in design mode it gets it regardless.
    isDefaultLook_ = on && (showFocusRect_ || designMode_);
    const bool pictureShape = designMode_ && (buttonShape_ == 7 || buttonShape_ == 8);
    // The flag is only borrowed here. No hoverTimerChanged is sent, and it is lowered again after
    // the repaint, so onMouseMove() can still start a real hover.
    if (pictureShape)
        hoverTracking_ = isDefaultLook_; // for this repaint only
    Redraw();
    if (pictureShape)
        hoverTracking_ = false;
}

void OwnerButtonModel::setContainerBackColour(Ole c)
{
    containerBackRGB_ = colour::resolve(c);
    // The new colour is stored in every case, but only shapes above 3 and style 5 are repainted
    // for it.
    if (buttonShape_ > 3 || buttonStyle_ == 5)
        Redraw();
}

// --- Input ---------------------------------------------------------------------------------------

void OwnerButtonModel::runClickLogic()
{
    if (lastButton_ != 1)
        return;
    // The value changes before Click is sent, so a handler already reads the new state. A mode
    // that is neither command nor option flips at each click: false becomes true, the next click
    // makes it false again.
    if (mode_ != kCommand) {
        if (mode_ == kOption && value_)
            return; // the selected option button: no change, no event
        setValue(!value_);
    }
    emit Click();
}

void OwnerButtonModel::mousePressSteps(int button, int shift, float x, float y)
{
    lastButton_ = button;
    if (button == 1) {
        // isHeld_ means that the button is held by mouse or space bar, while isDown_ is the
        // pressed look. They part when the cursor leaves during a press: CheckHover() clears
        // isDown_ and leaves isHeld_ set.
        isHeld_ = true;
        isDown_ = true;
        drawingDelayed_ = false;
        Redraw();
    }
    emit MouseDown(button, shift, x, y);
}

void OwnerButtonModel::onMousePress(int button, int shift, float x, float y)
{
    if (!enabled_)
        return;
    mousePressSteps(button, shift, x, y);
}

void OwnerButtonModel::onMouseRelease(int button, int shift, float x, float y)
{
    if (!enabled_)
        return;
    isDown_ = false;
    if (button == 1) {
        isHeld_ = false;
        drawingDelayed_ = false;
        if (mode_ == kCommand)
            Redraw();
    }
    QPointer<OwnerButtonModel> self(this); // a host may delete the button from its handler
    emit MouseUp(button, shift, x, y);
    // A click arriving after the release is judged by this value. Releasing button 2 leaves 2
    // here, so runClickLogic() does nothing; releasing button 1 replaces the -1 left by
    // onDoubleClick().
    if (self)
        lastButton_ = button;
}

void OwnerButtonModel::onMouseMove(int button, int shift, float x, float y)
{
    if (!enabled_)
        return;
    QPointer<OwnerButtonModel> self(this);
    // hoverTracking_ lets this block run once per visit of the cursor; further moves only send
    // MouseMove until CheckHover() sees the cursor leave.
    if (!hoverTracking_ && cursorOverButton && cursorOverButton()) {
        isHovered_ = true;
        emit MouseOnButton(true);
        if (!self)
            return;
        hoverTracking_ = true;
        emit hoverTimerChanged(true);
        drawingDelayed_ = false;
        // Coming back with button 1 still held restores the pressed look that CheckHover() took
        // away.
        if (button == 1)
            isDown_ = true;
        Redraw();
    }
    emit MouseMove(button, shift, x, y);
}

void OwnerButtonModel::CheckHover()
{
    if (!hoverTracking_)
        return;
    // Ends the hover begun in onMouseMove(). Without a cursorOverButton function the cursor counts
    // as having left.
    if (cursorOverButton && cursorOverButton())
        return;
    hoverTracking_ = false;
    emit hoverTimerChanged(false);
    isHovered_ = false;
    drawingDelayed_ = false;
    QPointer<OwnerButtonModel> self(this);
    emit MouseOnButton(false);
    if (!self)
        return;
    isDown_ = false;
    Redraw();
}

void OwnerButtonModel::onClick()
{
    if (!enabled_)
        return;
    runClickLogic();
}

void OwnerButtonModel::onDoubleClick(float x, float y)
{
    if (!enabled_)
        return;
    QPointer<OwnerButtonModel> self(this);
    emit DoubleClick(lastButton_);
    if (!self)
        return;
    if (lastButton_ == 1) {
        mousePressSteps(1, 0, x, y);
        // The second press of a double click is handled as a full press, which sets lastButton_ to
        // 1. Setting -1 afterwards makes runClickLogic() ignore a click that comes before the
        // release.
        lastButton_ = -1;
    } else {
        emit MouseDown(1, 0, x, y);
    }
}

void OwnerButtonModel::onKeyDown(int keyCode, int shift)
{
    if (!enabled_)
        return;
    if (keyCode >= 37 && keyCode <= 40) {
        emit arrowKeyPosted(keyCode); // consumed: the container moves the focus
        return;
    }
    // isHeld_ filters out key repeat: only the first space press changes the look, later ones just
    // send KeyDown. isHovered_ is raised for this one repaint and put back unless the mouse really
    // is over the button.
    if (keyCode == 32 && !isHeld_) {
        isHovered_ = true;
        isHeld_ = true;
        isDown_ = true;
        Redraw();
        if (!hoverTracking_)
            isHovered_ = false;
    }
    emit KeyDown(keyCode, shift);
}

void OwnerButtonModel::onKeyPress(int keyAscii)
{
    if (!enabled_)
        return;
    emit KeyPress(keyAscii);
}

void OwnerButtonModel::onKeyUp(int keyCode, int shift)
{
    if (!enabled_)
        return;
    isDown_ = false;
    if (keyCode == 32) {
        // Space was released without a press this button still counts as held, for instance after
        // a mouse release ended it. The key is reported, but there is no click.
        if (!isHeld_) {
            emit KeyUp(keyCode, shift);
            return;
        }
        lastButton_ = 1;
        isHeld_ = false;
        QPointer<OwnerButtonModel> self(this);
        // The order depends on the mode. A command button sends Click and then KeyUp; the others
        // send KeyUp first and change their value and send Click after it. Either first handler
        // may delete the button, hence the test before the second step.
        if (mode_ == kCommand) {
            Redraw();
            runClickLogic();
            if (self)
                emit KeyUp(keyCode, shift);
        } else {
            emit KeyUp(keyCode, shift);
            if (self)
                runClickLogic();
        }
        return;
    }
    if (keyCode >= 37 && keyCode <= 40) {
        // An arrow key released on an unselected option button selects it, as if it had been
        // clicked. No KeyUp is sent for arrow keys in any mode.
        if (mode_ == kOption && !value_) {
            lastButton_ = 1;
            runClickLogic();
        }
        return;
    }
    if (keyCode == 16)
        return;
    emit KeyUp(keyCode, shift);
}

void OwnerButtonModel::onAccessKey(int keyAscii)
{
    if (!enabled_)
        return;
    const bool enterOrEscape = keyAscii == 13 || keyAscii == 27;
    // Enter and Escape act on command buttons only; pressing them must not change the value of the
    // other kinds.
    if (enterOrEscape && mode_ != kCommand)
        return;
    if (!enterOrEscape && !isDefaultLook_)
        Redraw();
    lastButton_ = 1;
    runClickLogic();
}

void OwnerButtonModel::onFocusIn()
{
    // Focus selects an option button only while its whole group is unselected. With three buttons
    // and none selected, entering the first selects it; if the second is selected, entering the
    // first changes nothing.
    if (mode_ == kOption && !value_ && !OptionToggle(2)) {
        lastButton_ = 1;
        runClickLogic();
    }
}

// --- Option groups -------------------------------------------------------------------------------

bool OwnerButtonModel::OptionToggle(int action)
{
    // Action 1 registers the button, -1 takes it out, 2 asks whether any member is selected, and 0
    // only releases the others. Only 1 creates a missing registry; without a container there is no
    // group and every action returns false.
    OptionGroup *group = action == 1 ? OptionGroup::ensure(container_) : OptionGroup::of(container_);
    const int n = group ? group->count() : 0;
    // This step comes before the switch and depends on value_, so setValue(true) has to store the
    // value before it calls with 0.
    if ((action == 1 || n > 0) && value_ && group) {
        // Copy first: a released button's handlers may change the registry.
        std::vector<QPointer<OwnerButtonModel>> others;
        for (int place = 1; place <= n; ++place)
            if (OwnerButtonModel *b = group->at(place); b && b != this)
                others.emplace_back(b);
        // The copied pointers are weak, so a button destroyed by an earlier one's handler is
        // skipped. setValue(false) does not call back into this method, so the release does not
        // recurse.
        for (const auto &b : others)
            if (b)
                b->setValue(false);
    }
    switch (action) {
    case -1:
        if (group)
            group->remove(this);
        return false;
    case 1:
        if (group)
            group->add(this);
        return false;
    case 2:
        if (group)
            for (int place = 1; place <= group->count(); ++place)
                if (OwnerButtonModel *b = group->at(place); b && b->Value())
                    return true;
        return false;
    default:
        return false;
    }
}

// --- Access key ----------------------------------------------------------------------------------

void OwnerButtonModel::setAccessKeyFrom(const QString &caption)
{
    // The last "&" decides: "&File &Open" gives O. A caption that ends in "&" clears the key,
    // since no character follows.
    const int amp = caption.lastIndexOf(QLatin1Char('&'));
    if (amp < 0)
        return; // a caption without "&" keeps the key it had
    accessKey_ = amp + 1 < caption.size() ? caption.at(amp + 1) : QChar();
}

// --- Setters -------------------------------------------------------------------------------------

void OwnerButtonModel::setButtonStyle(int v)
{
    if (v < 0 || v > 7)
        return;
    const int old = buttonStyle_;
    buttonStyle_ = v;
    // Shapes below 4 get a new region at each style change, shapes 4 to 6 only when style 5 is
    // entered or left. Shape 5 going from style 0 to 2 keeps its region; from 5 to 2 it is
    // rebuilt.
    if (buttonShape_ < 4 || ((old == 5 || v == 5) && buttonShape_ < 7))
        BuildRegion();
    LayoutContent(false);
    RefreshResource(QStringLiteral("BackColor"));
    Redraw();
    mark("BackStyle");
}

void OwnerButtonModel::setMode(int v)
{
    if (v < 0 || v > 2)
        return;
    const int old = mode_;
    // The group is updated while mode_ still holds the old mode. A button that enters option mode
    // already selected releases the members registered before it.
    if (old == kOption && v != kOption)
        OptionToggle(-1);
    else if (old != kOption && v == kOption)
        OptionToggle(1);
    if (v == kCommand && old != kCommand)
        setValue(false);
    mode_ = v;
    Redraw();
    mark("Mode");
}

void OwnerButtonModel::setCaption(const QString &v)
{
    setAccessKeyFrom(v);
    caption_ = v;
    emit captionChanged(caption_);
    LayoutContent(false);
    Redraw();
    mark("Caption");
}

void OwnerButtonModel::setCaptionAlign(int v)
{
    if (v < 0 || v > 2)
        return;
    // Picture alignments 4 and 5 allow only a centred caption (2). setPictureAlign() keeps the
    // same rule from its side by centring the caption when either is chosen.
    if ((v == 0 || v == 1) && (pictureAlign_ == 4 || pictureAlign_ == 5) && hasPicture()) {
        message(QStringLiteral("When button images are aligned top/bottom center, \n"
                               "button captions can only be center aligned"));
        return;
    }
    captionAlign_ = v;
    LayoutContent(false);
    Redraw();
    mark("CapAlign");
}

void OwnerButtonModel::setCaptionStyle(int v)
{
    if (v < 0 || v > 2)
        return;
    captionStyle_ = v;
    mark("CapStyle");
    if (!caption_.isEmpty()) {
        LayoutContent(false);
        Redraw();
    }
}

void OwnerButtonModel::setCustomClick(int v)
{
    if (v < 0 || v > 8)
        return;
    if (v > 0 && buttonShape_ < 7)
        message(QStringLiteral("This property has no effect unless the Button Shape is a custom shape."));
    customClick_ = v;
    mark("CustomClick");
}

void OwnerButtonModel::setButtonShape(int v)
{
    if (v < 0 || v > 8)
        return;
    if (v == 7 || v == 8) {
        if (picture_.isNull() || picture_.icon) {
            message(QStringLiteral("The Picture Property must be assigned first and must be a bitmap or JPEG."));
            return;
        }
        // setPictureSize() refuses once the shape is 7 or 8, so the size must be brought to 4
        // before buttonShape_ changes.
        if (PictureSize() != 4) {
            DelayDrawing(true);
            setPictureSize(4);
            drawingDelayed_ = false;
        }
    }
    buttonShape_ = v;
    captionAlign_ = 2;
    resizeSteps();
    DelayDrawing(false);
    mark("Shape");
}

void OwnerButtonModel::setPicture(const ControlPicture &v)
{
    picture_ = v;
    // A stored pixel size of 0 is replaced by 16 when a picture is assigned.
    if (picturePixels_ == 0)
        picturePixels_ = 16;
    RefreshResource(QStringLiteral("Picture"));
    if (buttonShape_ < 7) {
        LayoutContent(true);
        Redraw();
    } else {
        // Shapes 7 and 8 depend on a bitmap. If the picture is cleared or replaced by an icon, the
        // button falls back to shape 0.
        if (picture_.isNull() || picture_.icon) {
            if (picture_.icon)
                message(QStringLiteral("Icons cannot be used for custom buttons. Only use bitmaps or JPEGs.\n"
                                       "Button was changed to Rectangular shaped."));
            setButtonShape(0);
        }
        resizeSteps();
    }
    mark("Image");
}

void OwnerButtonModel::setPictureAlign(int v)
{
    if (v < 0 || v > 5)
        return;
    pictureAlign_ = v;
    if (v == 4 || v == 5)
        setCaptionAlign(2);
    LayoutContent(false);
    Redraw();
    mark("ImgAlign");
}

void OwnerButtonModel::setEnabled(bool v)
{
    if (v == enabled_)
        return;
    enabled_ = v;
    emit windowEnabledChanged(v);
    if (!v) {
        // A disabled window takes no input: whatever was held or hovered ends here.
        isHeld_ = isDown_ = false;
    }
    // For this combination the region is rebuilt when the enabled state changes.
    // DelayDrawing(false) then does the repaint, so the branch needs no Redraw() of its own.
    if (buttonStyle_ == 3 && mode_ == kCommand && buttonShape_ < 4) {
        DelayDrawing(true);
        BuildRegion();
        LayoutContent(false);
        DelayDrawing(false);
    } else {
        Redraw();
    }
    mark("Enabled");
}

void OwnerButtonModel::setShowFocusRect(bool v)
{
    showFocusRect_ = v;
    if (!isDefaultLook_) {
        Redraw();
    } else if (!designMode_) {
        isDefaultLook_ = false;
        Redraw();
    } else {
        message(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, \n"
                               "but will not appear when the form is running."));
    }
    mark("Focus");
}

void OwnerButtonModel::setValue(bool v)
{
    // Only true is refused for command buttons. False must pass, because setMode() clears the
    // value this way.
    if (v && mode_ == kCommand) {
        message(QStringLiteral("This property is not applicable for command button modes."));
        return;
    }
    value_ = v;
    if (v && mode_ == kOption)
        OptionToggle(0);
    Redraw();
    mark("Value");
}

void OwnerButtonModel::setPictureSize(int v)
{
    if (v < 0 || v > 4)
        return;
    if (buttonShape_ == 7 || buttonShape_ == 8) {
        message(QStringLiteral("The picture size cannot be changed for Shaped buttons"));
        return;
    }
    // Sizes 0 to 4 become 16, 24, 32, 40 and 48 pixels.
    picturePixels_ = 8 * v + 16;
    LayoutContent(true);
    Redraw();
    mark("ImgSize");
}

void OwnerButtonModel::setMousePointer(int v)
{
    mousePointer_ = qint16(v);
    emit windowCursorChanged();
    mark("mPointer");
}

void OwnerButtonModel::setMouseIcon(const ControlPicture &v)
{
    mouseIcon_ = v;
    if (!v.isNull()) {
        // A new icon switches the pointer to 99. Clearing the icon leaves mousePointer_ as it is
        // and only announces a cursor change.
        setMousePointer(99);
        mark("mIcon");
    } else {
        emit windowCursorChanged();
    }
}

void OwnerButtonModel::setFont(const QFont &v)
{
    font_ = v;
    emit windowFontChanged(font_);
    RefreshResource(QStringLiteral("Font"));
    LayoutContent(false);
    Redraw();
    mark("Font");
}

int OwnerButtonModel::FontStyle() const
{
    return (font_.bold() ? 2 : 0) + (font_.italic() ? 4 : 0) + (font_.underline() ? 8 : 0);
}

void OwnerButtonModel::setFontStyle(int v)
{
    // The bits match FontStyle(): 2 bold, 4 italic, 8 underline. The value 10 gives bold and
    // underlined; bits outside these three are ignored.
    font_.setBold(v & 2);
    font_.setItalic(v & 4);
    font_.setUnderline(v & 8);
    emit windowFontChanged(font_);
    RefreshResource(QStringLiteral("Font"));
    LayoutContent(false);
    mark("Font");
    Redraw();
}

void OwnerButtonModel::setForeColor(Ole v)
{
    if (v == foreColor_)
        return;
    // The colour is stored before the hover colour follows it: setHoverForeColor() compares with
    // foreColor_, and a difference would lock the hover colour and stop it from following later
    // changes.
    foreColor_ = v;
    if (!hoverForeLocked())
        setHoverForeColor(v);
    drawingDelayed_ = false;
    Redraw();
    mark("cFore");
}

void OwnerButtonModel::setBackColor(Ole v)
{
    backColor_ = v;
    if (!hoverBackLocked())
        setHoverBackColor(gradientMode_ != 0 ? gradientColor_ : v);
    RefreshResource(QStringLiteral("BackColor"));
    Redraw();
    mark("cBack");
}

void OwnerButtonModel::setGradientColor(Ole v)
{
    // Assigned directly, because setHoverBackColor() would set the lock whenever the gradient
    // colour differs from the back colour.
    if (!hoverBackLocked() && gradientMode_ > 0)
        hoverBackColor_ = v;
    gradientColor_ = v;
    RefreshResource(QStringLiteral("BackColor"));
    if (gradientMode_ != 0)
        Redraw();
    mark("cGradient");
}

void OwnerButtonModel::setGradientMode(int v)
{
    if (v < 0 || v > 4)
        return;
    gradientMode_ = v;
    if (!hoverBackLocked()) {
        // An unlocked hover colour follows what the button shows: the gradient colour while a
        // gradient is on, the back colour once the mode returns to 0.
        hoverBackColor_ = v > 0 ? gradientColor_ : backColor_;
        RefreshResource(QStringLiteral("BackColor"));
    }
    Redraw();
    mark("Gradient");
}

void OwnerButtonModel::setResetDefaultColors(bool v)
{
    // This property works as a command: setting it to true in design mode resets the colours, and
    // anything else does nothing.
    if (!designMode_ || !v)
        return;
    DelayDrawing(true);
    backColor_ = kButtonFace;
    setForeColor(kButtonText);
    setGradientColor(kButtonFace);
    setGradientMode(0);
    // Lock 0 copies both hover colours from the normal ones, so it has to come after the colours
    // and the gradient mode are back at their defaults.
    setHoverColorLocks(0);
    RefreshResource(QStringLiteral("BackColor"));
    DelayDrawing(false);
    mark("cGradient");
    mark("cBack");
}

void OwnerButtonModel::setHoverColorLocks(int v)
{
    // Lock 0 means both hover colours follow the normal ones, 1 holds the hover back colour, 2 the
    // hover text colour, 3 both. A colour left free is copied again at once: going from 3 to 1
    // resets the hover text colour to foreColor_.
    hoverColorLocks_ = v;
    if (v == 0 || v == 2) {
        hoverBackColor_ = gradientMode_ != 0 ? gradientColor_ : backColor_;
        mark("cBHover");
    }
    if (v == 0 || v == 1) {
        hoverForeColor_ = foreColor_;
        mark("cFHover");
    }
    RefreshResource(QStringLiteral("BackColor"));
    mark("LockHover");
}

void OwnerButtonModel::setHoverForeColor(Ole v)
{
    if (v == hoverForeColor_)
        return;
    hoverForeColor_ = v;
    mark("cFHover");
    // Choosing a hover text colour of its own locks it: 0 becomes 2, 1 becomes 3. A colour equal
    // to foreColor_ leaves the locks unchanged.
    if (v != foreColor_) {
        if (hoverColorLocks_ == 0)
            hoverColorLocks_ = 2;
        else if (hoverColorLocks_ == 1)
            hoverColorLocks_ = 3;
    }
}

void OwnerButtonModel::setHoverBackColor(Ole v)
{
    if (v == hoverBackColor_)
        return;
    hoverBackColor_ = v;
    // The same rule for the back colour: 0 becomes 1 and 2 becomes 3, so a lock already held on
    // the text colour is kept.
    if (v != backColor_) {
        if (hoverColorLocks_ == 0)
            hoverColorLocks_ = 1;
        else if (hoverColorLocks_ == 2)
            hoverColorLocks_ = 3;
    }
    RefreshResource(QStringLiteral("BackColor"));
    mark("cBHover");
}

void OwnerButtonModel::Refresh()
{
    drawingDelayed_ = false;
    Redraw();
}

void OwnerButtonModel::DelayDrawing(bool bDelay)
{
    drawingDelayed_ = bDelay;
    // Lowering the flag repaints even if nothing changed meanwhile. This method does not catch up
    // on region or layout steps that resizeSteps() skipped.
    if (!bDelay)
        Refresh();
}

} // namespace halvane
