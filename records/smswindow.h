// SmsWindow: the logic of the SMS window of one port (frmSMS), without widgets. Its caption is
// "Port " and the port number; the center finds it by that caption. Three tabs:
//   "Send SMS"      the module's status (read with "R_SMS<key>,0,122,,", answered through the
//                   parser), the message with its format and counter, the destination, the
//                   service centre and a file of numbers; Send queues the "C_SMS" lines in the
//                   write queue (one write at a time: a send while another write runs is refused);
//   "Received SMS"  the port's received messages from the gateway's database, six lines each;
//   "Log"           the port's SMS event log.
// Boxes, dialogs and file choices go through the prompt; the widget (records/ui/frmsms.h) only
// shows this state and forwards the operator's actions.
#pragma once

#include "link/coolprogressbar.h"
#include "model/prompt.h"
#include "records/cdrdownload.h"
#include "records/smsfiles.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

namespace halvane {

class SmsCenter;

class SmsWindow : public QObject {
    Q_OBJECT
public:
    // The three boxes with text: txtMSG, txtRecv, txtLog.
    enum Box { MessageBox = 0, ReceivedBox = 1, LogBox = 2 };
    // The tabs of tabSMS.
    enum Tab { SendTab = 0, ReceivedTab = 1, LogTab = 2 };
    // Colours of the entries (24-bit, red in the low byte).
    static constexpr std::uint32_t kBlack = 0x000000;
    static constexpr std::uint32_t kBlue = 0xFF0000;
    static constexpr std::uint32_t kRed = 0x0000FF;

    SmsWindow(SmsCenter &center, int port, QObject *parent = nullptr);
    ~SmsWindow() override;
    SmsWindow(const SmsWindow &) = delete;
    SmsWindow &operator=(const SmsWindow &) = delete;

    SmsCenter &center() { return center_; }
    int port() const { return port_; }
    // "Port 7"; the tag is "7".
    QString caption() const;
    QString tag() const;

    // --- "Send SMS" -----------------------------------------------------------------------------
    int format() const { return format_; }
    // cmbFormat's index (0 "7-bit default", 1 "8-bit data", 2 "Unicode (UCS2)"); recounts.
    void setFormat(int index);
    QString message() const { return message_; }
    // txtMSG's text; recounts.
    void setMessage(const QString &text);
    // lblCounts: "CharCount:<n>/<room>  Split into <k> PDUs".
    QString counter() const { return counter_; }
    bool rightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool on);

    QString phone;     // txtPhone
    QString smsc;      // txtSMSC (the status reply fills it)
    QString bulkPath;  // txtPath
    bool useBulk = false; // chkUseBulk

    // Send: the send, then the log row "Sending SMS Message: (" counter ")" (not when the send
    // was refused because another write runs).
    void cmdSEND_Click();
    // Queues the messages for the phone box's number and for every line of the numbers file and
    // starts the write (30000 ms per item). False when nothing was queued.
    bool SendSMS();
    // "...": the numbers file chosen in the open dialog goes into bulkPath.
    void cmdOpen_Click();
    // Whether the message box holds a message (more than blanks) that no send has queued.
    bool hasUnsentMessage() const;
    // Whether the window may go now: yes without an unsent message, else the operator's answer
    // to discarding it (No by default).
    bool mayDiscardMessage();

    // --- module status ------------------------------------------------------------------------------
    QString statusText() const { return status_; } // lblStatus
    QString imsi() const { return imsi_; }         // lblIMSI
    QString imei() const { return imei_; }         // lblIMEI
    // The parser's status reply: txtSMSC, lblIMEI, lblIMSI, lblStatus.
    void setStatusReply(const QString &smscNumber, const QString &imei, const QString &imsi, const QString &status);
    // Refresh: sends the status request and runs the window's bar for about a second, with the
    // call-record download bar held meanwhile.
    void SMSRefresh();
    // ucProg: the window's bar.
    CoolProgressBar &progressBar() { return bar_; }
    // False shows the bar, true hides it.
    void FormEnableProgress(bool value);

    // --- lists ------------------------------------------------------------------------------------
    // What a box shows, run by run (the message box: its one text).
    QVector<SmsTextRun> runs(Box box) const;
    // The received messages of the port into txtRecv (and the new-message mark goes off).
    void LoadSMS();
    // The log of the port into txtLog.
    void LoadLOG();
    // Delete buttons: ask, then delete the port's rows and empty the box.
    void cmdDelete_Click();
    void cmdLogDel_Click();
    // The operator left tab `previous` for another one: leaving "Send SMS" reloads both lists,
    // leaving "Received SMS" the log, leaving "Log" the received list.
    void tabSMS_Click(int previous);

    // --- fonts and files ----------------------------------------------------------------------------
    Prompt::FontChoice font(Box box) const { return fonts_[std::size_t(box)]; }
    // The font dialog (starting from the debug console's font) for a box.
    void chooseFont(Box box);
    // The save dialog for a box: ".rtf" rich text, ".txt" plain text, ".csv" the port's received
    // messages (or log) from the database.
    void saveBox(Box box);

signals:
    void sendChanged();               // format, message, counter, alignment, number boxes
    void statusChanged();             // lblStatus, lblIMSI, lblIMEI, txtSMSC
    void boxChanged(SmsWindow::Box box);
    void fontChanged(SmsWindow::Box box);

private:
    void recount();
    void onBarTime(int tCode, int value);
    void onBarEnd(std::int32_t tCode);
    void deleteRows(Box box);
    bool writeCsv(Box box, const QString &path, QString *error);

    SmsCenter &center_;
    QPointer<SmsCenter> centerAlive_;
    int port_;
    int format_ = 0;
    QString message_;
    QString sentMessage_;   // the message the last send queued
    QString counter_;
    bool rightToLeft_ = false;
    QString status_ = QStringLiteral("- -");
    QString imsi_ = QStringLiteral("- -");
    QString imei_ = QStringLiteral("- -");
    QVector<SmsTextRun> received_;
    QVector<SmsTextRun> log_;
    std::array<Prompt::FontChoice, 3> fonts_;
    CoolProgressBar bar_;
    std::optional<BarPause> cdrPause_;
};

} // namespace halvane
