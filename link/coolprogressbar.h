// The logic of the skinned progress bar (CoolProgressBar) that paces the read batches, the status
// refresh and the call-record download. It holds the persisted properties, the percentage, the
// four mode timers and the pause state, and raises progressTime / progressTimeEnd. The widget
// (link/ui/coolprogresswidget.h) draws it; visibility and geometry of the host's instance are kept
// here too, because the reply parser asks whether a bar is visible.
#pragma once

#include "controls/ticktimer.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace halvane {

class CoolProgressBar : public QObject {
    Q_OBJECT
public:
    struct Font {
        QString name = QStringLiteral("Tahoma");
        double size = 8;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        bool operator==(const Font &) const = default;
    };
    // Geometry of the three strip pictures, in twips, as SetProgress lays them out.
    struct StripLayout {
        bool visible = false;
        int leftCapLeft = -75;
        int sectionLeft = 0;
        int sectionWidth = 0;
        int rightCapLeft = 0;
    };

    explicit CoolProgressBar(QObject *parent = nullptr);
    ~CoolProgressBar() override;

    // --- public variables ---
    std::int16_t g_PROG_PERCENT = 0;
    std::int32_t writeStop = 0;
    std::int32_t g_PROG_MOD = 0;
    bool g_Pause = false;
    bool g_Pause_Happen = false;

    // --- persisted properties (24-bit colours, red in the low byte) ---
    std::uint32_t BorderColour() const { return borderColour_; }
    void setBorderColour(std::uint32_t c);
    std::uint32_t TextBackColor() const { return textBackColor_; }
    void setTextBackColor(std::uint32_t c);
    std::uint32_t TextColour() const { return textColour_; }
    void setTextColour(std::uint32_t c);
    std::uint32_t ProgressBackColour() const { return progressBackColour_; }
    void setProgressBackColour(std::uint32_t c);
    std::uint32_t DivisionLineColour() const { return divisionLineColour_; }
    void setDivisionLineColour(std::uint32_t c);
    QString Text() const { return text_; }
    void setText(const QString &t);
    std::int32_t Skin() const { return skin_; }
    void setSkin(std::int32_t s);
    Font TextFont() const { return font_; }
    void setTextFont(const Font &f);
    // Whether any persisted property (a colour, Text, Skin, TextFont, or a custom skin picture set
    // through the view, which keeps the pictures themselves) was changed since creation.
    bool propertyChanged() const { return propertyChanged_; }

    // --- members ---
    void RestoreSpeed(int index);
    void EndProgress(std::int32_t prog = 0);
    void UpdateCtl();
    void SetProgress(int percent);
    void StartProgress(std::int32_t sKey, std::int32_t pTimeOut = 1000, int pCount = 100);
    void setProgressSpeed(std::int32_t tCode, int speed);
    void PauseProgress(bool p);

    // --- the host's container properties ---
    bool Visible() const { return visible_; }
    void setVisible(bool v);

    // --- state for the view and for tests ---
    // What the caption label shows ("Please Wait..." while a mode 0 or 1 runs, else Text).
    QString captionText() const { return caption_; }
    // The skin index whose pictures are shown (UpdateCtl keeps the previous one for a bad Skin).
    int shownSkin() const { return shownSkin_; }
    StripLayout strip() const { return strip_; }
    TickTimer &timer(int n) { return *timers_[n]; } // tmrStatusProgres(0..3)
    int storedInterval() const { return interval_; }

signals:
    void progressTime(int tCode, int pIndex);
    void progressTimeEnd(std::int32_t tCode);
    void changed();

private:
    void onTick(int n);
    void stopAll();

    std::array<std::unique_ptr<TickTimer>, 4> timers_;
    std::uint32_t borderColour_ = 10053120;
    std::uint32_t textBackColor_ = 15391178;
    std::uint32_t textColour_ = 4210752;
    std::uint32_t progressBackColour_ = 16051690;
    std::uint32_t divisionLineColour_ = 16777215;
    QString text_ = QStringLiteral("CDR Progress");
    std::int32_t skin_ = 0;
    Font font_;
    bool propertyChanged_ = false;
    QString caption_ = QStringLiteral("Please wait...");
    int shownSkin_ = 0;
    StripLayout strip_;
    int tickCounter_ = 0;
    int itemsStepped_ = 0;
    int itemCount_ = 0;
    int interval_ = 0;
    bool visible_ = false;
    // A start given while paused, performed when the bar is resumed.
    struct PendingStart {
        bool set = false;
        std::int32_t key = 0;
        std::int32_t timeOut = 1000;
        int count = 100;
    };
    PendingStart pendingStart_;
    // The paused mode was ended while paused: resuming must not restart its timer.
    bool pausedModeEnded_ = false;
    void start(std::int32_t sKey, std::int32_t pTimeOut, int pCount);
};

} // namespace halvane
