// FrmPRIGroups: the console's one working window. A toolbar across the top, a strip with the
// gateway's time and serial and the link to the backup wizard, eight pages in one place (one shown
// at a time), the status bar along the bottom and the loading bar centred over the window while a
// read runs. The window owns the console core (the link and its queues), the port and group trees
// of pages 0 and 4 and the connection procedure for its whole life; what the toolbar's keys do
// lives in mainwindow/toolbaractions, the settings read at start-up in mainwindow/startup.
#pragma once

#include "link/connectionchoice.h"
#include "link/hosts.h"
#include "link/transport.h"
#include "mainwindow/toolbaractions.h"
#include "model/rights.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace halvane {

class CallRecords;
class CallsPage;
class CallsReport;
class Connection;
class ConsoleCore;
class BackupWizard;
class CoolProgressWidget;
class ctlHyperLink;
class DebugConsole;
class DebugPage;
class ForwardSocket;
class FrmBackup;
class FrmFileload;
class FrmStatics;
class GroupTrees;
class GroupsPage;
class HandsetPage;
class FrmSimStatus;
class IsdnPage;
class MainPageBase;
class MonitorForm;
class PortsPage;
class QtPrompt;
class RoutingPage;
class SystemPage;
class TrayIcon;
class UcProgressWidget;
class ucToolBar;
namespace startup {
struct CdrPageValues;
}

class FrmPRIGroups : public QMainWindow, public MainWindowView, public ToolbarHost {
    Q_OBJECT
public:
    struct Options {
        // The link's transports (tests install fakes).
        TransportFactory transports = TransportFactory::real();
        // The connection dialog; null: the window's own dialog.
        ConnectionDialogSeam *dialog = nullptr;
        // Install the window's message boxes as the prompt in use (tests keep their own).
        bool installPrompt = true;
    };

    explicit FrmPRIGroups(QWidget *parent = nullptr);
    explicit FrmPRIGroups(Options options, QWidget *parent = nullptr);
    ~FrmPRIGroups() override;

    // The caption the window takes when it loads.
    static QString loadedCaption();

    ConsoleCore &core() { return *core_; }
    Connection &connection() { return *connection_; }
    // The port and group trees of pages 0 and 4.
    GroupTrees &groupTrees() { return *trees_; }
    // The call records (download, database, exports) and the calls report of page 3.
    CallRecords &callRecords() { return *records_; }
    CallsReport &callsReport() { return *callsReport_; }
    // The monitor window (frmSimStatus): its logic, the parser's monitor, and its window.
    MonitorForm &monitor() { return *monitor_; }
    FrmSimStatus *monitorWindow() const { return monitorWindow_.get(); }

    // --- the trees ----------------------------------------------------------------------------------
    // A click in tree index (0: the ports tree of page 0, 1: the group editor's tree).
    void tvGroups_Click(int index);
    // The port number (card - 1) * 4 + module; X and Y are first set from sKey when it is not empty.
    std::int16_t getNumPort(std::int16_t &X, std::int16_t &Y, const QString &sKey) const;
    // "Port " and the port number of the key's 4th and 5th characters.
    QString getTextPort(const QString &sKey) const;

    // --- pages ------------------------------------------------------------------------------------
    // The pages the window does not show at start (ISDN, system, calls, routing) are built when first
    // shown or first reached, here or by a reply that fills them; until then their place holds an
    // empty slot with the page's enabled state. A page built late takes the start-up steps it
    // missed, in their order, so it shows what it would have shown had it been built at start.
    MainPageBase *page(int n) const;
    // Whether page n has been built (the pages shown at start always are).
    bool pageBuilt(int n) const;
    PortsPage *portsPage() const { return pagePorts_; }
    IsdnPage *isdnPage() const;
    SystemPage *systemPage() const;
    CallsPage *callsPage() const;
    GroupsPage *groupsPage() const { return pageGroups_; }
    DebugPage *debugPage() const { return pageDebug_; }
    HandsetPage *handsetPage() const { return pageHandset_; }
    RoutingPage *routingPage() const;
    // The page shown now.
    int currentPage() const;

    // cmbHSTPortKey: entry i is the port key ("11" to "84") of port i + 1.
    const QStringList &hstPortKeys() const { return hstPortKeys_; }

    // --- the toolbar ----------------------------------------------------------------------------------
    // ucToolBar_BtnClick: does what the key means (the toolbar's click and the end of a connect).
    void ucToolBar_BtnClick(const QString &sKey);
    ucToolBar *toolbar() const { return toolbar_; }

    // --- strip, loading bar, openers -------------------------------------------------------------------
    QString esnText() const;
    QString clockText() const;
    QString dateText() const;
    CoolProgressWidget *loadingBar() const { return prgLoading_; }
    UcProgressWidget *statusBarWidget() const { return ucProgress_; }
    ctlHyperLink *backupWizardLink() const { return cmdBackupWizard_; }
    QPushButton *aboutButton() const { return cmdAbout_; }
    TrayIcon *tray() const { return tray_; }
    // The About box, modal.
    void cmdAbout_Click();
    // cmbTrayIcon: the window into the notification area (where there is one).
    void cmbTrayIcon_Click();
    // The passwords and user-rights dialog, modal (the system page's "Passwords").
    void showPasswordsDialog();
    // The command-file loader "File Load", modal ("Macro CMD"); kept between openings.
    void showFileLoader();
    FrmFileload *fileLoader() const;
    // The backup and restore wizard, not modal ("Backup \ Restore" and the wizard link); a second
    // press brings the open window forward. Refused without the Backup / Restore right.
    void showBackupWizard();
    FrmBackup *backupWindow() const;
    BackupWizard &backupWizard() { return *backup_; }

    // The debug console's command line and its forwarding socket.
    DebugConsole &debugConsole() { return *debugConsole_; }
    ForwardSocket &forwardSocket() { return *forward_; }

    // The enabled state of a rights-governed control as the window shows it.
    bool governedEnabled(rights::Item item) const;

    // --- MainWindowView -----------------------------------------------------------------------------------
    void FormEnableProgress(bool value) override;
    void ShowData(const QString &sKey, const std::vector<std::int16_t> &andx) override;
    void ShowIsdnSetting() override;
    void InitTime() override;
    void ShowTslSettings() override;
    void ApplyFeatureMask() override;
    void setToolbarButtonCaption(const QString &key, const QString &caption) override;
    void setToolbarButtonEnable(const QString &key, bool enable) override;
    void setEsnLabel(const QString &text) override;
    void setUpdateStatus(const QString &text) override;
    void setSystemVersion(const QString &text) override;
    void setDatePicker(const QDate &date) override;
    bool callsPageVisible() const override;
    void refreshCallsReport() override;
    void setCaption(const QString &caption) override;
    void setTslPort(int port, bool enabled, const QString &bchTag, const QString &bchCaption,
                    const QString &prefix) override;
    void setTslChannel(int index, bool enabled, const QString &number) override;
    void setTslAllocation(bool byPrefix, bool staticEnabled, int mode) override;
    RoutingView *routingView() override;
    QString caption() const override;

    // --- ToolbarHost --------------------------------------------------------------------------------------
    void ShowMenuFrame(int n) override;
    QString systemVersionText() const override;
    int tslTabIndex() const override;
    void cmdTslGetData_Click(int index) override;
    void loadCallsReport() override;
    void showMonitorWindow() override;
    void showStatisticsWindow() override;
    void closeMainWindow() override;

signals:
    // The exit question was answered Yes: the link and the history store are released and the
    // program is to end.
    void exitConfirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWindow();
    void InitForm();
    void selectFirstPortNode();
    // The link object, the connection and the history store go (after the exit question and at
    // the end).
    void releaseLink();
    void InitLayout();
    void applyRights();
    void showClock();
    void centreLoadingBar();
    // A restore ended: every settings page reads the gateway's settings again when next shown,
    // and the page on screen at once, as its Refresh does (not while the gateway restarts after
    // the restore's reset request: the next connection reads them).
    void readPagesAfterRestore(bool resetRequested);
    // Builds page n in its slot and gives it the start-up steps it missed (null: not a page built
    // late, or the window is closing).
    MainPageBase *buildPage(int n);
    // What stands at page n's place: the page, or its slot while it is not built.
    QWidget *pageSlot(int n) const;
    // The page kept in `member`, built first when it is not yet.
    template <class Page>
    Page *built(int n, Page *const &member) const
    {
        page(n);
        return member;
    }

    Options options_;
    std::unique_ptr<QtPrompt> prompt_;
    std::unique_ptr<ConsoleCore> core_;
    // The port and group trees (the connection's present-ports hook holds them by a guarded pointer).
    std::unique_ptr<GroupTrees> trees_;
    std::unique_ptr<ConnectionDialogSeam> ownDialog_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<MonitorForm> monitor_;
    std::unique_ptr<FrmSimStatus> monitorWindow_;
    std::unique_ptr<CallRecords> records_;
    std::unique_ptr<CallsReport> callsReport_;
    std::unique_ptr<DebugConsole> debugConsole_;
    std::unique_ptr<ForwardSocket> forward_;
    std::unique_ptr<BackupWizard> backup_;
    QPointer<FrmBackup> backupWindow_;
    QPointer<FrmFileload> fileLoad_;
    // The statistics window while it is open (it deletes itself when closed).
    QPointer<FrmStatics> statics_;

    ucToolBar *toolbar_ = nullptr;
    QWidget *framTOP_ = nullptr;
    QLabel *lblClock_ = nullptr;
    QLabel *lblDate_ = nullptr;
    QLabel *lblESN_ = nullptr;
    ctlHyperLink *cmdBackupWizard_ = nullptr;
    QPushButton *cmdAbout_ = nullptr;
    QToolButton *cmdTray_ = nullptr;
    QStackedWidget *framMenu_ = nullptr;
    PortsPage *pagePorts_ = nullptr;
    IsdnPage *pageIsdn_ = nullptr;     // built on first use
    SystemPage *pageSystem_ = nullptr; // built on first use
    CallsPage *pageCalls_ = nullptr;   // built on first use
    GroupsPage *pageGroups_ = nullptr;
    DebugPage *pageDebug_ = nullptr;
    HandsetPage *pageHandset_ = nullptr;
    RoutingPage *pageRouting_ = nullptr; // built on first use
    UcProgressWidget *ucProgress_ = nullptr;
    CoolProgressWidget *prgLoading_ = nullptr;
    TrayIcon *tray_ = nullptr;

    // The calls page's settings as read at start (the page may be built later).
    std::unique_ptr<startup::CdrPageValues> cdrStartValues_;
    QStringList hstPortKeys_;
    std::uint32_t COLOR_SKIN = 0;
    // The System Setting right while the system page is not built.
    bool systemSettingsOn_ = false;
    bool exiting_ = false;
    bool iconSet_ = false; // the console's icon asked for at the first show
};

} // namespace halvane
