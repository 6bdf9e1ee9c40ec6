// The narrow seams through which the link, the reply parser and the queues reach the windows and
// the subsystems around them. Each is an interface with do-nothing defaults, so the core runs with
// no window at all; the windows (and later subsystems) install their implementations in the
// ConsoleCore, and tests install recorders.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace halvane {

// The connection procedure of the main window (connect, login, relay login).
class ConnectionControl {
public:
    virtual ~ConnectionControl() = default;
    // sKey "connect", "disconnect" or "" (toggle); fShowDialog shows the connection dialog first.
    virtual void ConnectChange(const QString &sKey, bool fShowDialog) {}
    // Queues and sends the login sequence.
    virtual void RecievingChange() {}
    // The relay-server login: a one-item write queue with a time-out.
    virtual void StartLogin(const QString &sKey, const QString &sRespons, const QString &sText,
                            std::int32_t nTime) {}
    // bConnected of the main window: a connection was opened through the dialog.
    virtual bool connectionOpen() const { return false; }
};

// What the main window shows for the link: pages filled at the end of a read, labels, toolbar.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    // FormEnableProgress: True hides the loading bar, False shows it (the window stays enabled).
    virtual void FormEnableProgress(bool value) {}
    // Fills of the pages at the end of a read.
    virtual void ShowData(const QString &sKey, const std::vector<std::int16_t> &andx) {}
    virtual void ShowIsdnSetting() {}
    virtual void InitTime() {}
    virtual void ShowTslSettings() {}
    // Applies GatewayData.FeatureMask to the pages.
    virtual void ApplyFeatureMask() {}
    // ucToolBar.setButtonCaption / setButtonEnable.
    virtual void setToolbarButtonCaption(const QString &key, const QString &caption) {}
    virtual void setToolbarButtonEnable(const QString &key, bool enable) {}
    // lblESN of the main window (plain text).
    virtual void setEsnLabel(const QString &text) {}
    // lblUpdateStatus of the system page (plain text).
    virtual void setUpdateStatus(const QString &text) {}
    // Is the calls page (page 3) visible?
    virtual bool callsPageVisible() const { return false; }
    // The calls report refilled from the gateway's database; the count goes to lblCDRTotal.
    virtual void refreshCallsReport() {}
    // The window's caption.
    virtual void setCaption(const QString &caption) {}
};

// The monitor window, as the link and the parser use it.
class MonitorView {
public:
    virtual ~MonitorView() = default;
    virtual void UpdateSimStatus(const QString &sKey, const QStringList &arrData) {}
    virtual void showCells(const QStringList &arrData, const QString &sKey) {}
    virtual void UpdateCDMA() {}
    virtual void updateSTS(const QStringList &arrData) {}
    virtual void updateSTR(const QStringList &arrData) {}
    virtual void updateAllSTR(const QStringList &arrData) {}
    virtual void updateAllSID(const QStringList &arrData) {}
    virtual void haveSMS(bool vNewValue, const QString &numPort) {}
    virtual bool g_GetAllASR() const { return false; }
    virtual bool g_GetAllSID() const { return false; }
    virtual bool g_MON() const { return false; }
    virtual void setG_MON(bool) {}
    virtual void setEsnLabel(const QString &text) {}
    virtual void setClockLabels(const QString &hour, const QString &minute, const QString &second,
                                const QString &date) {}
    virtual void setSysStatusLabel(const QString &text) {}
    virtual void setIsdnStatusLabel(int index, const QString &text) {}
    // The dialler's ucDTMF.EndProgress_AfterClick.
    virtual void dialerEndProgress() {}
};

// The debug forwarding socket (sckNetForward): a copy of the traffic goes to its peer.
class ForwardSink {
public:
    virtual ~ForwardSink() = default;
    virtual bool isConnected() const { return false; }
    virtual void sendLine(const QString &line) {}
};

// The backup file a backup run writes into (frmBackup.g_NUM_FILE).
class BackupSink {
public:
    virtual ~BackupSink() = default;
    virtual bool isOpen() const { return false; }
    // Writes one line followed by CR LF; throws std::runtime_error when the file is not open or
    // the write fails (the parser then drops the line and the item stays unacknowledged).
    virtual void writeLine(const QString &line) { throw std::runtime_error("backup file not open"); }
    virtual void close() {}
    // The backup wizard's progress (prgStatus and lblCount) moved by the write tick.
    virtual void setProgress(int value) {}
};

// The call-record side of the parser (hash lines, call-record replies, SMS storage): later.
class RecordsHooks {
public:
    virtual ~RecordsHooks() = default;
    // Stage 7: a line containing "OK#", "END#" or "ERROR#" (first match in that order).
    virtual void hashLine(const QString &line, const QString &marker) {}
};

} // namespace halvane
