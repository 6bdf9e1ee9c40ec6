// ChameleonModel: the chameleon button (chameleonButton) without its window: fourteen looks, four
// colour schemes, caption and picture with their effects, hover tracking by a 3 ms poll, check-box
// behaviour, events and persisted settings. Every redraw composes the whole face in image(), which
// the widget (controls/ui/chameleonbutton.h) shows inside region(); tests drive this class.
//
//     ChameleonModel key;
//     key.Resize(40, 30);
//     key.setButtonType(3);
//     key.onMousePress(1, 0, 5, 5);   // MouseDown, drawn down
//     key.onMouseRelease(1, 0, 5, 5); // MouseUp, drawn up
//     key.onClick();                  // Click
//
// Colours are control colours (controls/controlcolour.h); input codes as in ownerbutton.h.
#pragma once

#include "controls/controlcolour.h"
#include "controls/controlpicture.h"
#include "controls/pixelsurface.h"
#include "controls/propertybag.h"

#include <QFont>
#include <QObject>
#include <QRegion>

#include <functional>

namespace halvane {

class ChameleonModel : public QObject {
    Q_OBJECT
public:
    using Ole = colour::Ole;
    using Rgb = colour::Rgb;

    static constexpr const char *kVersion = "2.0.6 B";

    explicit ChameleonModel(QObject *parent = nullptr);

    // --- Host ------------------------------------------------------------------------------------
    // Whether the pointer is over the control's own window; asked at every move and poll tick.
    std::function<bool()> cursorOverControl;
    // The container's pixels under the control (w x h), for look 11; a null image leaves the
    // captured background as it was.
    std::function<QImage(QSize)> captureBackground;
    void setDesignMode(bool on) { designMode_ = on; }
    bool designMode() const { return designMode_; }
    // The container shows this control as its default button.
    void setDisplayAsDefault(bool on);
    bool displayAsDefault() const { return displayAsDefault_; }
    // The container's background and text colours (scheme 4).
    void setContainerColours(Rgb back, Rgb text);

    // --- Lifecycle -----------------------------------------------------------------------------
    void InitNew(const QString &displayName, const QFont &ambientFont);
    void ReadProperties(const PropertyBag &bag);
    // Writes all 23 keys, always.
    void WriteProperties(PropertyBag &bag) const;
    void Resize(int w, int h);
    // The window is shown.
    void Show();
    // The container reports a change of its ambient properties.
    void AmbientChanged();

    // --- Input ---------------------------------------------------------------------------------
    void onMousePress(int button, int shift, float x, float y);
    void onMouseMove(int button, int shift, float x, float y);
    void onMouseRelease(int button, int shift, float x, float y);
    // The window system's click after a release over the control.
    void onClick();
    // A double-click, delivered in place of the second press.
    void onDoubleClick();
    void onKeyDown(int keyCode, int shift);
    void onKeyPress(int keyAscii);
    void onKeyUp(int keyCode, int shift);
    void onAccessKey();
    void onFocusIn();
    void onFocusOut();
    // A tick of OverTimer (every 3 ms while hovering).
    void OverTimerTick();

    // --- Properties ------------------------------------------------------------------------------
    Ole BackColor() const { return backColor_; }
    void setBackColor(Ole v);
    Ole BackOver() const { return backOver_; }
    void setBackOver(Ole v);
    Ole ForeColor() const { return foreColor_; }
    void setForeColor(Ole v);
    Ole ForeOver() const { return foreOver_; }
    void setForeOver(Ole v);
    Ole MaskColor() const { return maskColor_; }
    void setMaskColor(Ole v);
    int ButtonType() const { return buttonType_; }
    void setButtonType(int v);
    QString Caption() const { return caption_; }
    void setCaption(const QString &v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    QFont Font() const { return font_; }
    void setFont(const QFont &v);
    bool FontBold() const { return font_.bold(); }
    void setFontBold(bool v);
    bool FontItalic() const { return font_.italic(); }
    void setFontItalic(bool v);
    bool FontUnderline() const { return font_.underline(); }
    void setFontUnderline(bool v);
    int FontSize() const;
    void setFontSize(int v);
    QString FontName() const { return font_.family(); }
    void setFontName(const QString &v);
    int ColorScheme() const { return colorScheme_; }
    void setColorScheme(int v);
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool v);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int v);
    ControlPicture MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const ControlPicture &v);
    bool HandPointer() const { return handPointer_; }
    void setHandPointer(bool v);
    bool SoftBevel() const { return softBevel_; }
    void setSoftBevel(bool v);
    ControlPicture PictureNormal() const { return pictureNormal_; }
    void setPictureNormal(const ControlPicture &v);
    ControlPicture PictureOver() const { return pictureOver_; }
    void setPictureOver(const ControlPicture &v);
    int PicturePosition() const { return picturePosition_; }
    void setPicturePosition(int v);
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool v);
    bool UseGreyscale() const { return useGreyscale_; }
    void setUseGreyscale(bool v);
    int SpecialEffect() const { return specialEffect_; }
    void setSpecialEffect(int v);
    bool CheckBoxBehaviour() const { return checkBoxBehaviour_; }
    void setCheckBoxBehaviour(bool v);
    bool Value() const { return value_; }
    void setValue(bool v);
    QString Version() const { return QString::fromLatin1(kVersion); }

    void DisableRefresh() { redrawEnabled_ = false; }
    void Refresh();

    // The access key (lower case; null when none).
    QChar AccessKey() const { return accessKey_; }

    // --- State and drawing ---------------------------------------------------------------------
    bool hovered() const { return hover_; }
    bool focused() const { return focus_; }
    bool overTimerRunning() const { return overTimer_; }
    int lastState() const { return lastState_; }
    int textState() const { return textState_; }
    QSize size() const { return QSize(W_, H_); }
    const QImage &image() const { return surface_.image(); }
    QRegion region() const { return region_; }
    QRect focusArea() const { return focusArea_; }
    QRect captionRect() const { return captionBox_.rect(); }
    QPoint picturePos() const { return QPoint(picX_, picY_); }
    QSize pictureSize() const { return QSize(pw_, ph_); }
    bool hasBackgroundSurface() const { return !background_.isNull(); }

    struct Palette {
        Rgb face = 0, light = 0, highlight = 0, shadow = 0, darkShadow = 0, text = 0, textOver = 0, hot = 0,
            hotLight = 0, mask = 0, gradientFace = 0;
    };
    const Palette &palette() const { return pal_; }

    // The colour shift every shade is made by (halved while SoftBevel is on).
    Rgb ShiftColor(Rgb c, int amount, bool proportional = false) const;
    static Rgb LightenColor(Rgb c, int alpha);

    // The redraw: state 0 up or 2 down.
    void RenderButton(int state, bool force);
    void CaptureBackground();

signals:
    void Click();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void KeyPress(int KeyAscii);
    void KeyDown(int KeyCode, int Shift);
    void KeyUp(int KeyCode, int Shift);
    void MouseOver();
    void MouseOut();

    // The property under this key changed.
    void PropertyChanged(const QString &key);
    void captionChanged(const QString &caption);

    // Requests to the window.
    void repaintRequested();
    void regionChanged();
    void overTimerChanged(bool running);
    void focusMoveRequested(bool next);
    void windowEnabledChanged(bool enabled);
    void windowFontChanged(const QFont &font);
    void windowCursorChanged();

private:
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        QRect rect() const { return QRect(left, top, right - left, bottom - top); }
        Box moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    };

    void mark(const char *key);
    void BuildPalette();
    void SetAccessKey();
    void resizeHandling();
    void computeFocusArea();
    void MakeButtonRegion();
    void clickSteps();
    void pressSteps(int button, int shift, float x, float y);
    void redrawForced() { RenderButton(lastState_, true); }
    void redrawUp() { RenderButton(0, true); }

    // Looks (chameleondraw.cpp)
    void drawUp();
    void drawDown();
    void drawDisabled();
    void edging4();
    void captionMark();
    void fill(int x, int y, int w, int h, Rgb c);
    void outline(int x, int y, int w, int h, Rgb c);
    void line(int x1, int y1, int x2, int y2, Rgb c);
    void pixel(int x, int y, Rgb c);
    void ellipse(Rgb pen, Rgb brush);
    void BevelFrame(Rgb c1, Rgb c2, Rgb c3, Rgb c4, int inset, bool single);
    void gradient(Rgb base, int k, bool proportional, bool topDown);
    void focus();
    void copyBackground();

    // Caption and picture (chameleondraw.cpp)
    void MeasurePicture();
    void LayoutCaption();
    void PlacePicture();
    void DrawCaption(int t);
    void DrawCaptionEffect(const Box &r);
    void DrawPicture(int p);
    void DrawPictureEffect(int a, const ControlPicture &picture);
    void BlitPicture(int x, int y, int w, int h, const ControlPicture &picture, Rgb mask, qint64 solid, bool stamp,
                     bool grey, bool blend);
    void captionPass(const Box &r, Rgb c);

    // Properties
    Ole backColor_ = 0, backOver_ = 0, foreColor_ = 0, foreOver_ = 0, maskColor_ = 0xC0C0C0;
    int buttonType_ = 2;
    QString caption_;
    bool enabled_ = true;
    QFont font_;
    int colorScheme_ = 1;
    bool showFocusRect_ = true;
    int mousePointer_ = 0;
    ControlPicture mouseIcon_;
    bool handPointer_ = false;
    bool softBevel_ = false;
    ControlPicture pictureNormal_, pictureOver_;
    int picturePosition_ = 0;
    bool useMaskColor_ = true;
    bool useGreyscale_ = false;
    int specialEffect_ = 0;
    bool checkBoxBehaviour_ = false;
    bool value_ = false;

    // State
    bool designMode_ = false;
    bool displayAsDefault_ = false;
    bool loading_ = false;
    Rgb containerBack_ = colour::tableSystemColour(15);
    Rgb containerText_ = colour::kBlack;
    QChar accessKey_;
    int W_ = 0, H_ = 0;
    QRect focusArea_;
    Box captionBox_, pressedBox_;
    int tw_ = 0, th_ = 0;
    int picX_ = 0, picY_ = 0, pw_ = 0, ph_ = 0;
    QRegion region_;
    int lastButton_ = 0;
    int lastKey_ = 0;
    bool focus_ = false;
    bool hover_ = false;
    bool redrawEnabled_ = true;
    bool resizeGuard_ = false;
    int lastState_ = 0;
    QString lastCaption_;
    bool drawnOnce_ = false;
    int textState_ = 0;
    Palette pal_;
    QImage background_;
    bool overTimer_ = false;
    PixelSurface surface_;
};

} // namespace halvane
