// frmSimStatus ("Gateway Monitor"): the monitor window. A fixed window of light grey, 920 x 676
// or as much larger as its port cells need at the platform's font (see PortGridView):
// the slave version and the window's buttons along the top, the gateway clock, serial and
// allocation mode, the call-load meter and the total of call minutes, the grid of the 32 port
// cells, and the B-channel panel that slides out from the left edge with its rows, the ISDN line
// counters and the three system lamps. Floating over it when asked: the cell information, the
// statistics panel, the message frame of one SIM's statistics, the dialler and the progress bar.
//
// Every part sits on a content widget in a scroll area: where the screen's available area is
// smaller than the window (a large desktop font), the window takes the area's size and its content
// scrolls; at its natural size no scroll bar shows.
//
// The logic is MonitorForm (monitor/monitorform.h); this widget draws its model and hands every
// click to it. The form, its model and panels take every event from start-up; the window's parts
// are built when first needed (before it is first shown, or when a host or test asks for one) and
// then show everything the form holds, as they would had they been built at once.
//
// The window builds the parts it hosts: the dialler ucDTMF (zDial, shown for a port from the port
// menu or with its last port from "DTMF Dialer", hidden by its "Exit", the close box and an
// unload, and ended by the gateway's "A_TGN") and the time-table chart's tab of the statistics
// panel over the form's chart. The SMS windows the port menu's "SMS..." and a cell's
// new-message picture ask for open, after the click has returned, on the SMS centre the owner
// sets (setSmsCenter), with the window's icon:
//
//     FrmSimStatus w(form);                     // tones on the default audio output
//     w.setSmsCenter(&records.sms());
#pragma once

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <bitset>

class QLabel;
class QPushButton;
class QTableView;

namespace halvane {

class CellInfoWidget;
class ChannelTableModel;
class CoolProgressWidget;
class MonitorForm;
class PortGridView;
class SmsCenter;
class StatisticsPanelWidget;
class TimeTableChartPanel;
class TonePlayer;
class ucEqualizer;
class zDial;

class FrmSimStatus : public QWidget {
    Q_OBJECT
public:
    // The smallest size of the window; it grows with its port cells.
    static constexpr int kMinWidth = 920;
    static constexpr int kMinHeight = 676;

    // player: where the dialler's tones go (not owned); null plays them on the default output.
    explicit FrmSimStatus(MonitorForm &form, QWidget *parent = nullptr, TonePlayer *player = nullptr);
    ~FrmSimStatus() override;

    MonitorForm &form() { return form_; }

    // --- hosted controls ---
    // The dialler (ucDTMF): shown, centred, when the form asks for it and hidden with it; the
    // window takes it over (the one it had goes). The window builds its own at first.
    void setDiallerWidget(zDial *w);
    zDial *diallerWidget();
    // The chart's tab of the statistics panel (the window builds a TimeTableChartPanel over the
    // form's chart at first).
    void setChartWidget(QWidget *w);
    TimeTableChartPanel *chartPanel();
    // Where the SMS windows are opened (held guarded; none: the requests do nothing).
    void setSmsCenter(SmsCenter *center);

    // --- parts, for hosts and tests (each builds the window's parts first) ---
    PortGridView *grid() { return built(grid_); }
    QTableView *channelTable() { return built(channels_); }
    QWidget *channelPanel() { return built(framSTB_); }
    CellInfoWidget *cellInfoWidget() { return built(cellInfo_); }
    StatisticsPanelWidget *statisticsWidget() { return built(statistics_); }
    QWidget *messageFrame() { return built(framMSG_); }
    CoolProgressWidget *progressWidget() { return built(progress_); }
    QPushButton *button(const QString &objectName);
    QLabel *label(const QString &objectName);
    // The port menu as last opened (built anew each time); null before.
    QMenu *portMenu() const { return menu_; }
    // ">" and "<": the B-channel panel slid fully out, or back to its edge.
    void cmdOpenWindow_Click();
    void cmdHideWindow_Click();
    bool channelPanelOpen();

    // Builds the port menu of cell n (as a click on its menu button does) without showing it.
    QMenu *buildPortMenu(int n);

    // Changes of the cells, rows and labels are drawn together, at most once per this period,
    // however many events came in between.
    static constexpr int kRefreshMs = 40;
    // Draws what changed since the last refresh now (the refresh timer does it on its own).
    void refreshNow();

    // Shown: the parts are built first.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab reaches only what can be seen: a control under a panel in front of it (the statistics
    // panel over the dialler, the dialler over the cells) is passed over until it is in front.
    bool focusNextPrevChild(bool next) override;

private:
    // Builds every part of the window (once) and shows in it what the form holds.
    void ensureBuilt();
    // A part, built first.
    template <typename Part>
    Part *built(Part *const &part)
    {
        ensureBuilt();
        return part;
    }
    void buildTop();
    void buildChannelPanel();
    void buildFloating();
    void placeStatisticsPanel();
    void syncHeader();
    void syncMessage();
    void syncRights(bool on);
    void centre(QWidget *w);
    void syncProgress();
    // The floating parts, in the order they came to the front while the window was not built.
    enum class Floating { CellInfo, Statistics, Message, Progress };
    void cameToFront(Floating part);
    void onLoaded(bool loaded);
    void openPortMenu(int n, const QPoint &globalPos);
    void scheduleRefresh();
    void showDialler(int port);
    void openSmsWindow(int port);

    MonitorForm &form_;
    TonePlayer *player_ = nullptr;
    bool built_ = false;
    // What the window shows, in its scroll area.
    QWidget *content_ = nullptr;
    PortGridView *grid_ = nullptr;
    QWidget *framSTB_ = nullptr;
    QWidget *framSTBContent_ = nullptr;
    QTableView *channels_ = nullptr;
    std::array<QLabel *, 5> isdn_{};
    std::array<QLabel *, 3> systemLeds_{};
    ucEqualizer *meter_ = nullptr;
    CellInfoWidget *cellInfo_ = nullptr;
    StatisticsPanelWidget *statistics_ = nullptr;
    QWidget *framMSG_ = nullptr;
    QLabel *msgCaption_ = nullptr;
    QLabel *msgText_ = nullptr;
    CoolProgressWidget *progress_ = nullptr;
    QPointer<zDial> dialler_;
    QPointer<TimeTableChartPanel> chartPanel_;
    QPointer<SmsCenter> sms_;
    QPointer<QMenu> menu_;
    ChannelTableModel *channelModel_ = nullptr;
    QTimer refresh_;
    std::bitset<33> dirtyPorts_;
    std::bitset<30> dirtyChannels_;
    std::array<Floating, 4> frontOrder_{Floating::CellInfo, Floating::Statistics, Floating::Message, Floating::Progress};
    bool dirtyHeader_ = false;
    bool placed_ = false;
};

} // namespace halvane
