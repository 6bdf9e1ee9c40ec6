// The logic of the status bar along the bottom of the main window (ucProgress): four keyed panels,
// a progress value, two lamps, the busy animation, and the timers that pace the connect wait, the
// logon wait and every write batch. The widget (link/ui/ucprogress.h) only draws this state; all
// behaviour, and every timer, lives here so that tests drive it tick by tick.
#pragma once

#include "controls/ticktimer.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace halvane {

class CoolProgressBar;

class StatusProgress : public QObject {
    Q_OBJECT
public:
    // Pictures a panel can show.
    enum class PanelPicture { None, Disconnected, Connected, Animation, Empty };
    // What a lamp shows: the connected lamp, the busy lamp or the dark lamp.
    enum class Lamp { Connected, Busy, Dark };

    // g_FILE_LOAD codes of the write-family keys.
    enum FileLoad : std::int16_t {
        LoadWrite = 0, LoadFile = 1, LoadBackup = 2, LoadBcch = 3, LoadWait = 4, LoadServer = 5, LoadStart = 6
    };

    explicit StatusProgress(QObject *parent = nullptr);
    ~StatusProgress() override;

    // --- public variables ---
    std::int16_t g_FILE_LOAD = 0;
    std::int32_t g_PROG_MOD = 0;

    // --- members ---
    void setWritePosition(int pos);
    // pCount is taken by value; a write-family start with pCount 0 fails silently (nothing starts).
    void StartProgress(const QString &sKey, int pCount = 100, std::int32_t writeMode = 5,
                       std::int32_t pTimeToWrite = 3000);
    void setProgressSpeed(std::int32_t tCode, std::int32_t speed);
    // A key that names no panel throws std::invalid_argument (an error to the caller).
    void setPanelText(const QString &sText, const QString &sPanel = QStringLiteral("connect"));
    QString getPanelText(const QString &sPanel) const;
    // The tooltip of a panel (the "connect" panel names a server's gateway); a key that names no
    // panel throws std::invalid_argument.
    void setPanelToolTip(const QString &sText, const QString &sPanel = QStringLiteral("connect"));
    void SetTimeOut(std::int32_t tCon = 100, std::int32_t tRec = 100, std::int32_t tWrite = 100,
                    std::int32_t tCheckOK = 50, int pMax = 100);
    void EndProgress(std::int32_t prog);
    int ProgresIndex() const { return value_; }
    void setProgresIndex(int v);
    void RestoreSpeed(int index);
    QString getMax() const { return QString::number(max_); }
    void StartServer();

    // The stop and pause pictures.
    void cmdEndProgress_Click();
    void cmdPauseProgress_Click();

    // Resumes the two bars a write-family start paused, once (later calls do nothing until the
    // next write-family start pauses them again).
    void resumePausedBars();

    // --- collaborators ---
    // The bars a write batch pauses (the call-record bar and the monitor's bar); either may be null.
    void setPausedBars(CoolProgressBar *cdrBar, CoolProgressBar *monitorBar);
    // Asked by the stop picture: is the link up?
    std::function<bool()> isLinkUp;

    // --- state for the view and for tests ---
    static constexpr int kPanelCount = 4; // "connect", "time", "ready", "progres"
    QString panelKey(int i) const;
    QString panelText(int i) const { return panels_[i].text; }
    QString panelToolTip(int i) const { return toolTips_[i]; }
    // What the panels say, as one text for assistive technology: the connection state, the
    // connect panel's tooltip, the gateway time and the progress ("Connected; Gateway at
    // 192.0.2.7:40001; 12:00:01 - 05/02/07; 40%"). Empty parts are left out.
    QString accessibleText() const;
    PanelPicture panelPicture(int i) const { return panels_[i].picture; }
    int minimum() const { return 0; }
    int maximum() const { return max_; }
    Lamp imOK() const { return imOK_; }
    Lamp imWorking() const { return imWorking_; }
    int animationFrame() const { return frame_; }
    QString timerTag(int n) const { return tags_[n]; }
    TickTimer &timer(int n) { return *timers_[n]; }   // tmrStatusProgres(0..7)
    TickTimer &serverTimer() { return *server_; }     // tmrServer
    TickTimer &animateTimer() { return *animate_; }   // tmrAnimate

signals:
    void statusProgress(int tCode, int pIndex);
    void statusProgressEnd(std::int32_t tCode);
    // EndProgress ended a backup run: the backup file is to be closed when it is still open.
    void backupRunEnded();
    // Something the view draws changed.
    void changed();

private:
    struct Panel {
        QString text;
        PanelPicture picture = PanelPicture::None;
    };
    int panelIndex(const QString &key) const;
    void onStatusTick(int n);
    void onServerTick();
    void onAnimateTick();
    void stopAllTimers();

    std::array<Panel, kPanelCount> panels_;
    std::array<QString, kPanelCount> toolTips_;
    std::array<std::unique_ptr<TickTimer>, 8> timers_;
    std::array<QString, 8> tags_;
    std::unique_ptr<TickTimer> server_;
    std::unique_ptr<TickTimer> animate_;
    QString serverTag_;
    int value_ = 0;
    int max_ = 100;
    Lamp imOK_ = Lamp::Dark;
    Lamp imWorking_ = Lamp::Busy;
    int frame_ = 0;
    std::int32_t tCon_ = 100;
    std::int32_t tRec_ = 100;
    std::int32_t writeInterval_ = 3000;
    CoolProgressBar *cdrBar_ = nullptr;
    CoolProgressBar *monitorBar_ = nullptr;
    // A write batch paused the two bars and nothing here has resumed them yet.
    bool barsPaused_ = false;
    // A backup batch started and its file has not been closed by EndProgress yet.
    bool backupArmed_ = false;
    // The pause picture stopped a running timer (only such a timer is started again by its next
    // click: a finished write must not step its list again).
    std::array<bool, 8> pausedRunning_{};
};

} // namespace halvane
