// The narrow seams through which the link, the reply parser and the queues reach the windows and
// the subsystems around them. Each is an interface with do-nothing defaults, so the core runs with
// no window at all; the windows (and later subsystems) install their implementations in the
// ConsoleCore, and tests install recorders.
//
// Every text a seam carries is plain text as the gateway sent it (or as the console built it): a
// window shows it as plain text, never as rich text or markup.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace halvane {

class RozoRude;

// The controls of the routing page that the routing-table replies fill. The values are what the
// reply carried (list indexes and check values as numbers); a setter whose control refuses the
// value (a list index outside the list, a check value other than 0, 1 or 2) throws
// std::out_of_range, which ends the reply line there.
class RoutingView {
public:
    enum Grid { NumModif, ClearCause, Prefixes, AccessE1, AccessGsm };

    virtual ~RoutingView() = default;
    // The grid (ucTslNumModif, ucTslClearCause, ucTslPrefixes, ucTslAccessE1(0) "Access to E1",
    // ucTslAccessE1(1) "Access to GSM"); nullptr when there is none.
    virtual RozoRude *tslGrid(Grid g) { return nullptr; }
    virtual void setPrefixDigits(const QString &text) {}            // txtPRFDigits
    virtual void setMnp(int value) {}                               // chkTSLMNP
    virtual void setWaitTime(const QString &text) {}                // txtWTP
    virtual void setOutgoingNumber(int index, const QString &text) {} // txtBCHOutNum(0 / 1)
    virtual void setNumModMode(int listIndex) {}                    // cmbTslNumMod
    virtual void setAccessMode(int listIndex) {}                    // cmbAccessMode
    // chkNumList(0) "Number List (CLIP GSM)" / (1) "CALLBACK"; a changed box runs its click rule.
    virtual void setNumList(int index, int value) {}
    // cmbTslAccessE1(0) unlisted numbers of "Access to E1", (1) mode and (2) unlisted numbers of
    // "Access to GSM".
    virtual void setAccessList(int index, int listIndex) {}
};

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
    // True while the running login waits for the rights reply to its password line: a reply then
    // is the login's own, and a mask of 0 in it is a refused password.
    virtual bool awaitsLoginReply() const { return false; }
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
    virtual QString caption() const { return {}; }

    // --- live updates from the gateway's state replies and events (plain texts) ---
    // TxtSystemVer of the system page: the gateway's system version.
    virtual void setSystemVersion(const QString &text) {}
    // dtpDate of the system page takes the date of a clock report (always a valid date), and the
    // weekday list cmbDay follows the date it shows. Nothing else of the clock frame moves: the
    // hours, minutes and notification boxes the operator edits change only by InitTime.
    virtual void setDatePicker(const QDate &date) {}
    // One port row of the routing page, port 1 to 32: chkTSLPort(port) ticked when enabled, the
    // Tag and Caption of lblTSLBch(port), the text of txtTSLPRF(port). May throw when the page has
    // no such row; the record then goes no further.
    virtual void setTslPort(int port, bool enabled, const QString &bchTag, const QString &bchCaption,
                            const QString &prefix) {}
    // One B-channel row of the routing page, index 0 to 29 (B-channel index + 1): chkTSLChannel
    // ticked when enabled, txtTSLNumber's text. May throw like setTslPort.
    virtual void setTslChannel(int index, bool enabled, const QString &number) {}
    // The allocation mode on the routing page: chkTSLByPrefix, optTSLMode(0).Enabled and the
    // selected optTSLMode (0 Static, 1 Cyclic, 2 Random).
    virtual void setTslAllocation(bool byPrefix, bool staticEnabled, int mode) {}
    // The rest of the routing page the routing-table replies fill; nullptr when there is none.
    virtual RoutingView *routingView() { return nullptr; }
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
    // Loads the monitor window, hidden, when it is not loaded (a first use of the window loads
    // it). The parser calls it before it hands the monitor anything.
    virtual void loadHidden() {}
    // The connection opened or closed the link (the dialler sends only on an open link).
    virtual void linkChanged() {}
};

// The statistics window (frmStatics), as the parser uses it: while its statistics batch runs, the
// "A_STR" replies fill its list instead of going to the monitor.
class StatisticsView {
public:
    virtual ~StatisticsView() = default;
    virtual bool g_GetAllASR() const { return false; }
    virtual void updateAllSTR(const QStringList &arrData) {}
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
    // The run reached its end (every read answered, or passed over with Ignore): the file is to be
    // kept when it closes. A file closed without this (Abort, Cancel, the stop picture, a lost
    // link) is thrown away, and the backup made before stays as it was.
    virtual void complete() {}
    virtual void close() {}
    // The backup wizard's progress (prgStatus and lblCount) moved by the write tick.
    virtual void setProgress(int value) {}
};

// The call-record side of the parser (hash lines, call-record replies, SMS storage). The call
// records (records/callrecords.h) install theirs; a throw ends the parser's handling of the line.
class RecordsHooks {
public:
    virtual ~RecordsHooks() = default;
    // Stage 7: a line containing "OK#", "END#" or "ERROR#" (first match in that order), received
    // from the gateway (never a fed-back command). The parser's own share (the SMS write's
    // acknowledgement, the dialler's flags) follows when this returns.
    virtual void hashLine(const QString &line, const QString &marker) {}
    // An "A_CDR" reply received from the gateway: its split fields (field 0 the unit key, field 1
    // "2" for a count reply or "1" for a record reply).
    virtual void cdrReply(const QStringList &fields) {}
    // An "I_ALR" event of code "19" (a SIM's SMS event) for a card 1 to 8, module 1 to 4 and SIM
    // 1 to 4, after the monitor has had the event; fields are the line's split fields (a field the
    // line did not carry reads ""). Value 2 (field 3) of 2 or 3 reports a send (logged here; the
    // parser then answers the SMS write); otherwise it may announce a message in the module.
    virtual void smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim,
                          const QStringList &fields) {}
    // An "A_SMS" reply received from the gateway for card 1 to 8 and module 1 to 4 (field 0, two
    // digits): flags is field 2 as a whole number (kSmsStatusFlags all set: the module's SMS
    // status; otherwise a message read, 0x50 its first part, 0x60 its last); fields as for
    // smsEvent. A message read's fields are read from the whole line (kSmsMessageReplyChars at
    // most), so its PDU comes whole; a status reply's from the payload, as every other reply's.
    virtual void smsReply(std::int16_t card, std::int16_t module, std::int32_t flags,
                          const QStringList &fields) {}
};

// The flags of an "A_SMS" reply that mark the module's SMS status rather than a message read.
inline constexpr std::int32_t kSmsStatusFlags = 0x70;
// How much of an "A_SMS" message read's line is read, after its code: its PDU is at most 176
// octets after a service centre's 12, 376 hex characters, past the 255 characters of a reply's
// payload.
inline constexpr qsizetype kSmsMessageReplyChars = 1024;

} // namespace halvane
