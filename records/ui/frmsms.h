// FrmSMS: the SMS window of one port, a thin view of SmsWindow (records/smswindow.h), captioned
// "Port " and the port number (the status reply finds it by that caption). A fixed window with
// three tabs ("Send SMS", "Received SMS", "Log"), laid out in full at the platform's font (at least
// 5280 x 5520 twips), and the window's own bar, centred over it while the module's status is
// read. A box follows what it shows, however its text got there (typed, pasted or set by an
// assistive tool). Escape closes the window, asking first when a typed message was not sent.
// Every text from the gateway or the database is shown as plain text. Buttons that may open a box or a dialog act after their click has returned.
//
// openSmsWindow is the one opener: the port's window when it is open (shown again), else a new
// one that reads the module's status at once. Closing the window discards it.
#pragma once

#include "records/smswindow.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace halvane {

class CoolProgressWidget;
class SmsCenter;

class FrmSMS : public QWidget {
    Q_OBJECT
public:
    FrmSMS(SmsCenter &center, int port, QWidget *parent = nullptr);
    ~FrmSMS() override;

    SmsWindow &form() { return *form_; }

    // --- the controls (tests reach them by these) ---------------------------------------------
    QTabWidget *tabs() const { return tabSMS_; }
    QComboBox *formatList() const { return cmbFormat_; }
    QTextEdit *messageBox() const { return txtMSG_; }
    QLabel *counterLabel() const { return lblCounts_; }
    QLineEdit *phoneBox() const { return txtPhone_; }
    QLineEdit *smscBox() const { return txtSMSC_; }
    QLineEdit *pathBox() const { return txtPath_; }
    QCheckBox *bulkBox() const { return chkUseBulk_; }
    QCheckBox *rtlBox() const { return chkRTL_; }
    QLabel *statusLabel() const { return lblStatus_; }
    QLabel *imsiLabel() const { return lblIMSI_; }
    QLabel *imeiLabel() const { return lblIMEI_; }
    QTextEdit *receivedBox() const { return txtRecv_; }
    QTextEdit *logBox() const { return txtLog_; }
    CoolProgressWidget *progressWidget() const { return ucProg_; }
    QPushButton *sendButton() const { return cmdSEND_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    QWidget *buildSendTab();
    QWidget *buildListTab(SmsWindow::Box box);
    void syncSend();
    void syncStatus();
    void showRuns(SmsWindow::Box box);
    void applyFont(SmsWindow::Box box);
    QTextEdit *boxWidget(SmsWindow::Box box) const;
    // Runs fn once the click that asked for it has returned.
    void later(std::function<void(SmsWindow &)> fn);
    void centreBar();

    SmsWindow *form_ = nullptr; // a child object: it goes with the window
    int lastTab_ = 0;
    bool syncing_ = false;
    bool askingToClose_ = false;

    QTabWidget *tabSMS_ = nullptr;
    QLabel *lblStatus_ = nullptr;
    QLabel *lblIMSI_ = nullptr;
    QLabel *lblIMEI_ = nullptr;
    QComboBox *cmbFormat_ = nullptr;
    QCheckBox *chkRTL_ = nullptr;
    QTextEdit *txtMSG_ = nullptr;
    QLabel *lblCounts_ = nullptr;
    QLineEdit *txtPhone_ = nullptr;
    QLineEdit *txtSMSC_ = nullptr;
    QLineEdit *txtPath_ = nullptr;
    QCheckBox *chkUseBulk_ = nullptr;
    QPushButton *cmdSEND_ = nullptr;
    QTextEdit *txtRecv_ = nullptr;
    QTextEdit *txtLog_ = nullptr;
    CoolProgressWidget *ucProg_ = nullptr;
};

// Shows the SMS window of a port (1 to 32): the open one, or a new one with the given icon,
// centred over the window that opened it (opener; none: the screen), that asks the module for its
// SMS status at once. Returns it.
FrmSMS *openSmsWindow(SmsCenter &center, int port, const QIcon &icon = QIcon(), QWidget *opener = nullptr);
// Where a window of that size goes to lie centred over opener's window (or the screen) and inside
// the screen.
QPoint centredOver(const QSize &size, const QWidget *opener);

} // namespace halvane
