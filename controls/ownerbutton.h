// OwnerButtonModel: the owner-drawn push button (ucButtons_H) without its window: its properties,
// state, option groups, mouse, keyboard and focus handling, persistence, and the drawing engine
// that composes every repaint in an off-screen image of the button's size (eight painter styles,
// nine shapes, pictures, gradients and hover colours). The widget (controls/ui/ucbuttons.h) feeds
// the window system's input in, shows windowImage() inside windowRegion(), and re-raises the
// events; tests drive this class directly.
//
//     OwnerButtonModel b;
//     b.setContainer(&page);                  // option groups span one container
//     b.Resize(60, 24);
//     b.setButtonStyle(2);
//     b.setMode(OwnerButtonModel::kOption);
//     b.onMousePress(1, 0, 5, 5);             // MouseDown, pressed look
//     b.onMouseRelease(1, 0, 5, 5);           // MouseUp
//     b.onClick();                            // Value becomes True, the others of the group False, Click
//
// Colours are control colours (controls/controlcolour.h). Values outside a property's range are
// ignored. Events carry the button-model codes: Button 1 left, 2 right, 4 middle; Shift 1 Shift,
// 2 Ctrl, 4 Alt; KeyCode the desktop's virtual-key code (32 space, 37..40 arrows, 16 Shift).
#pragma once

#include "controls/controlcolour.h"
#include "controls/controlpicture.h"
#include "controls/pixelsurface.h"
#include "controls/propertybag.h"

#include <QChar>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>

#include <array>
#include <functional>
#include <optional>

namespace halvane {

class OwnerButtonModel : public QObject {
    Q_OBJECT
public:
    using Ole = colour::Ole;
    using Rgb = colour::Rgb;

    enum Mode { kCommand = 0, kToggle = 1, kOption = 2 };

    explicit OwnerButtonModel(QObject *parent = nullptr);
    ~OwnerButtonModel() override;

    // --- Host ------------------------------------------------------------------------------------
    // The window that directly contains the button; option-mode buttons of one container form one
    // group. Set before the button is created or loaded.
    void setContainer(QObject *container) { container_ = container; }
    QObject *container() const { return container_; }
    // The host's design time (never in the running console): refusals then show a message.
    void setDesignMode(bool on) { designMode_ = on; }
    bool designMode() const { return designMode_; }
    // Whether the pointer is over the button's own window (nothing lying over it). Asked at every
    // pointer move and hover check; unset means "not over it".
    std::function<bool()> cursorOverButton;
    // Screen size in pixels, for the gradient band width (defaults to the primary screen).
    void setScreenSize(QSize s) { screenSize_ = s; }

    // --- Lifecycle -----------------------------------------------------------------------------
    // A button placed on a host for the first time.
    void InitNew(const QString &displayName, const QFont &hostFont, Ole hostBackColour);
    // Loads a stored description; drawing is held back until its end.
    void ReadProperties(const PropertyBag &bag, Ole hostBackColour);
    // Writes the description: a key equal to its default is left out (and removed from bag).
    void WriteProperties(PropertyBag &bag) const;
    // The first showing (design mode only does something).
    void Show();
    // The window's client size changed: the resize steps.
    void Resize(int w, int h);
    // The window asks to be painted.
    void Paint();
    // The host's ambient values: display-as-default and its back colour.
    void setDisplayAsDefault(bool on);
    void setContainerBackColour(Ole c);

    // --- Input (from the window system) --------------------------------------------------------
    void onMousePress(int button, int shift, float x, float y);
    void onMouseRelease(int button, int shift, float x, float y);
    void onMouseMove(int button, int shift, float x, float y);
    // A press and release over the button (the window system's click notification).
    void onClick();
    // The second press of a double-click, at (x, y) in the client area.
    void onDoubleClick(float x, float y);
    void onKeyDown(int keyCode, int shift);
    void onKeyPress(int keyAscii);
    void onKeyUp(int keyCode, int shift);
    // The button's access key, or Enter (13) / Escape (27) for a default or cancel button.
    void onAccessKey(int keyAscii);
    void onFocusIn();
    // The hover timer's tick (every 50 ms while HoverTracking is on).
    void CheckHover();

    // --- Properties ------------------------------------------------------------------------------
    int ButtonStyle() const { return buttonStyle_; }
    void setButtonStyle(int v);
    int Mode() const { return mode_; }
    void setMode(int v);
    QString Caption() const { return caption_; }
    void setCaption(const QString &v);
    int CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int v);
    int CaptionStyle() const { return captionStyle_; }
    void setCaptionStyle(int v);
    int CustomClick() const { return customClick_; }
    void setCustomClick(int v);
    int ButtonShape() const { return buttonShape_; }
    void setButtonShape(int v);
    ControlPicture Picture() const { return picture_; }
    void setPicture(const ControlPicture &v);
    int PictureAlign() const { return pictureAlign_; }
    void setPictureAlign(int v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool v);
    bool Value() const { return value_; }
    void setValue(bool v);
    int PictureSize() const { return (picturePixels_ - 16) / 8; }
    void setPictureSize(int v);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int v);
    ControlPicture MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const ControlPicture &v);
    QFont Font() const { return font_; }
    void setFont(const QFont &v);
    int FontStyle() const;
    void setFontStyle(int v);
    Ole ForeColor() const { return foreColor_; }
    void setForeColor(Ole v);
    Ole BackColor() const { return backColor_; }
    void setBackColor(Ole v);
    Ole GradientColor() const { return gradientColor_; }
    void setGradientColor(Ole v);
    int GradientMode() const { return gradientMode_; }
    void setGradientMode(int v);
    bool ResetDefaultColors() const { return false; }
    void setResetDefaultColors(bool v);
    int HoverColorLocks() const { return hoverColorLocks_; }
    void setHoverColorLocks(int v);
    Ole HoverForeColor() const { return hoverForeColor_; }
    void setHoverForeColor(Ole v);
    Ole HoverBackColor() const { return hoverBackColor_; }
    void setHoverBackColor(Ole v);

    void Refresh();
    void DelayDrawing(bool bDelay);

    // The access key the caption designates (null when none).
    QChar AccessKey() const { return accessKey_; }

    // --- State (read by the painters and by tests) ---------------------------------------------
    bool IsDefaultLook() const { return isDefaultLook_; }
    bool IsHeld() const { return isHeld_; }
    bool IsHovered() const { return isHovered_; }
    bool IsDown() const { return isDown_; }
    bool HoverTracking() const { return hoverTracking_; }
    bool DrawingDelayed() const { return drawingDelayed_; }
    int LastButton() const { return lastButton_; }
    int PicturePixels() const { return picturePixels_; }
    Rgb ContainerBackRGB() const { return containerBackRGB_; }
    QSize size() const { return size_; }

    // --- What the window shows -------------------------------------------------------------------
    // The off-screen image of the last repaint.
    const QImage &backBuffer() const { return buffer_.image(); }
    // The back buffer with the outline Redraw frames on the window itself.
    QImage windowImage() const;
    // The window's region (nullopt: the whole rectangle).
    std::optional<QRegion> windowRegion() const { return windowRegion_; }
    QRect captionRect() const;
    QRect pictureRect() const;
    int leftEdge() const { return leftEdge_; }
    int rightEdge() const { return rightEdge_; }
    std::optional<QRegion> innerRegion1() const { return inner1_; }
    std::optional<QRegion> innerRegion2() const { return inner2_; }

    // --- Colour routines ---------------------------------------------------------------------------
    static Rgb ResolveColour(Ole c) { return colour::resolve(c); }
    static Rgb ShiftColour(Rgb c, int offset, bool scaleBlue = false);
    static std::vector<Rgb> BuildGradientTable(Rgb from, Rgb to, int n);
    // Width and height of a pictureW x pictureH picture scaled into a bw x bh box, aspect kept.
    static QSize FitPicture(int pictureW, int pictureH, int bw, int bh);

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseOnButton(bool OnButton);
    void Click();
    void DoubleClick(int Button);

    // The persisted value under this key changed ("marks a key").
    void PropertyChanged(const QString &key);

    // The caption (and with it the access key) changed, also while loading.
    void captionChanged(const QString &caption);

    // Requests to the window.
    void repaintRequested();
    void regionChanged();
    void resizeRequested(int w, int h);
    void moveRequested(int dx, int dy);
    void hoverTimerChanged(bool running);
    void arrowKeyPosted(int keyCode);
    void windowEnabledChanged(bool enabled);
    void windowFontChanged(const QFont &font);
    void windowCursorChanged();

private:
    struct PaintWork {
        std::array<QPoint, 16> points{};
        std::array<qint64, 13> colours{}; // elements 1..12; -1: segment left out
        int faceState = 0;
        int result = 0;
    };
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        QRect rect() const { return QRect(left, top, right - left, bottom - top); }
        void move(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    };

    // Properties and state
    void mark(const char *key);
    void message(const QString &text, const QString &title = QString());
    void setAccessKeyFrom(const QString &caption);
    void runClickLogic();
    void mousePressSteps(int button, int shift, float x, float y);
    void resizeSteps();
    void applySize(int w, int h);
    bool OptionToggle(int action);
    bool hoverBackLocked() const { return hoverColorLocks_ != 0 && hoverColorLocks_ != 2; }
    bool hoverForeLocked() const { return hoverColorLocks_ != 0 && hoverColorLocks_ != 1; }
    bool pressed() const { return isHeld_ && isHovered_; }
    bool hasPicture() const { return pictureWidth_ + pictureHeight_ > 0; }

    // Drawing (ownerbuttondraw.cpp)
    void Redraw();
    void RefreshResource(const QString &name);
    void PrepareBackBuffer();
    void CopyBackBuffer();
    void FillBox(int x1, int y1, int x2, int y2, Rgb c);
    void segment(QPoint a, QPoint b, qint64 colour, bool dotted);
    void PaintFace(Rgb back, Rgb gradEnd, Rgb hover, PaintWork &w);
    int PrepareFace();
    void PaintGradient(Rgb from, Rgb to, int mode);
    void DrawRings(PaintWork &w, int outerStyle);
    void DrawFocusFrame(qint64 colour, bool solid, bool aroundContent, PaintWork &w);
    void DrawContent(Rgb back, qint64 override, bool push, bool singlePass);
    bool HandleCustomClick();
    void otherShapes(PaintWork &w);
    // The start the flat styles (0, 1, 4, 5, 6) share: the face in the colour of the button's state,
    // then its picture and caption (when PaintFace left w.result at 0, nothing is drawn).
    struct FlatFace {
        bool on = false;
        bool latched = false; // on, or held down as an option button
        Rgb back = 0;
        qint64 override = -1; // the caption colour forced by the state, -1 for none
    };
    FlatFace PaintFlatFace(PaintWork &w);
    void PaintStyle0(PaintWork &w);
    // Styles 1 and 4: a raised face that sinks when latched, in two rings (1) or the outer one (4).
    void PaintRaised(PaintWork &w, bool innerRing);
    void PaintStyle2(PaintWork &w);
    void PaintStyle3(PaintWork &w);
    void PaintStyle5(PaintWork &w);
    void PaintStyle6(PaintWork &w);
    void PaintStyle7(PaintWork &w);
    void clipTo(const std::optional<QRegion> &r);
    QRegion currentWindowRegion() const;

    // Layout, shapes and pictures (ownerbuttonlayout.cpp)
    void LayoutContent(bool reRender);
    void BuildRegion();
    void RenderPicture(int w, int h, QRegion *main);
    void BlitTransparent(const QRect &rect, const QImage &bitmap, int w, int h);
    void DrawButtonPicture(QRect rect);

    // Properties
    int buttonStyle_ = 0;
    int mode_ = 0;
    QString caption_;
    int captionAlign_ = 2;
    int captionStyle_ = 0;
    int customClick_ = 0;
    int buttonShape_ = 0;
    ControlPicture picture_;
    int pictureAlign_ = 0;
    bool enabled_ = true;
    bool showFocusRect_ = true;
    bool value_ = false;
    int mousePointer_ = 0;
    ControlPicture mouseIcon_;
    QFont font_;
    Ole foreColor_ = colour::kButtonText;
    Ole backColor_ = colour::kButtonFace;
    Ole gradientColor_ = colour::kButtonFace;
    int gradientMode_ = 0;
    int hoverColorLocks_ = 0;
    Ole hoverForeColor_ = colour::kButtonText;
    Ole hoverBackColor_ = colour::kButtonFace;

    // State
    QPointer<QObject> container_;
    bool designMode_ = false;
    bool displayAsDefault_ = false;
    bool loading_ = false;
    QChar accessKey_;
    bool isDefaultLook_ = false;
    bool isHeld_ = false;
    bool isHovered_ = false;
    bool isDown_ = false;
    bool hoverTracking_ = false;
    bool drawingDelayed_ = false;
    int lastButton_ = 0;
    Rgb containerBackRGB_ = colour::tableSystemColour(15);
    int picturePixels_ = 0;

    // Drawing
    QSize size_;
    QSize screenSize_;
    PixelSurface buffer_;
    qint64 penColour_ = 0; // the pen last selected into the buffer
    Rgb faceRGB_ = 0, shadeRGB_ = 0, hoverFaceRGB_ = 0, onFaceRGB_ = 0;
    Box captionBox_, pictureBox_;
    int leftEdge_ = 0, rightEdge_ = 0;
    std::optional<QRegion> inner1_, inner2_;
    int pictureKind_ = 0, pictureWidth_ = 0, pictureHeight_ = 0;
    QImage rendered_;
    std::optional<QRegion> windowRegion_;
    std::optional<QRegion> outline_;
    Rgb outlineColour_ = 0;
    bool clickShifted_ = false;
};

} // namespace halvane
