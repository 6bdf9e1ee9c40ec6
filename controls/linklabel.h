// LinkLabelModel: the link label (ctlHyperLink) without its window: the label's text, colours,
// font, alignment and auto-size, the focus flag, the events in their order and the persisted
// values. It opens nothing itself: the host decides what Click does.
#pragma once

#include "controls/controlcolour.h"
#include "controls/propertybag.h"

#include <QFont>
#include <QObject>
#include <QRect>

namespace halvane {

class LinkLabelModel : public QObject {
    Q_OBJECT
public:
    using Ole = colour::Ole;

    explicit LinkLabelModel(QObject *parent = nullptr);

    // --- Persisted properties --------------------------------------------------------------------
    void ReadProperties(const PropertyBag &bag, const QFont &ambientFont);
    void WriteProperties(PropertyBag &bag) const;

    Ole BackColor() const { return backColor_; }
    void setBackColor(Ole v);
    Ole ForeColor() const { return foreColor_; }
    void setForeColor(Ole v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    QFont Font() const { return font_; }
    void setFont(const QFont &v);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    QString Caption() const { return caption_; }
    void setCaption(const QString &v);
    int Alignment() const { return alignment_; }
    void setAlignment(int v);

    // --- Input ---------------------------------------------------------------------------------
    // On the label: the hand pointer first, then the event. X and Y are in twips.
    void onLabelClick();
    void onLabelDblClick();
    void onLabelMouseDown(int button, int shift, float x, float y);
    void onLabelMouseMove(int button, int shift, float x, float y);
    void onLabelMouseUp(int button, int shift, float x, float y);
    // A click on the control outside its label.
    void onControlClick();
    // An access-key press: only Enter (13) clicks. Returns the key code left (0 when consumed).
    int onAccessKey(int keyCode);
    void onFocusIn();
    void onFocusOut();

    bool hasFocus() const { return focus_; }
    // The dotted focus rectangle of a control of this size (outer size in pixels, inner size in
    // pixels), or an empty rectangle while the control has no focus.
    QRect focusRect(QSize outer, QSize inner) const;

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

    void PropertyChanged(const QString &key);
    // Requests to the window.
    void handCursorRequested();
    void fitRequested();
    void changed();

private:
    void mark(const char *key);

    Ole backColor_ = colour::kButtonFace;
    Ole foreColor_ = 0x00800000;
    bool enabled_ = true;
    QFont font_;
    bool autoSize_ = false;
    QString caption_ = QStringLiteral("HyperLink");
    int alignment_ = 0;
    bool focus_ = false;
    bool loading_ = false;
};

} // namespace halvane
