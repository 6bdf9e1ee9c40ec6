// FrmConnectionSelect: the modal dialog "Select Connection" in which the operator chooses how the
// console reaches the gateway. All of its rules live in ConnectionForm; this window shows the form
// and hands the operator's changes to it.
//
//     FrmConnectionSelect dialog(mainWindow);           // loads Setting.xml and the histories
//     connect(&dialog, &FrmConnectionSelect::mainCaption, mainWindow, &QWidget::setWindowTitle);
//     const ConnectionChoice choice = dialog.show();    // modal; g_Mode "ERR" when cancelled
//     if (choice.g_Mode != "ERR") { saveChoice(choice); dialog.saveHistories(); }
#pragma once

#include "link/connectionchoice.h"
#include "link/connectionform.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace halvane {

class AutoCombo;

class FrmConnectionSelect : public QDialog, public ConnectionDialogSeam {
    Q_OBJECT
public:
    // The port lists offer the serial devices present on this machine.
    explicit FrmConnectionSelect(QWidget *parent = nullptr);
    // The port lists offer these devices (tests).
    FrmConnectionSelect(const QStringList &serialDevices, QWidget *parent = nullptr);
    ~FrmConnectionSelect() override;

    // Runs the dialog modally and returns its values (g_Mode "ERR" when cancelled or closed).
    // (To show it without waiting, use setVisible(true).)
    ConnectionChoice show() override;
    // After OK: both history boxes store their texts.
    void saveHistories() override;

    ConnectionForm &form() { return *m_form; }

signals:
    // The main window's caption after OK in TCP/IP mode.
    void mainCaption(const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A new mode gives the dialog that mode's size: it stays centred on its window.
    void resizeEvent(QResizeEvent *event) override;

public slots:
    void reject() override;

private:
    void build();
    void sync();
    void applyFocusRequest();
    void onOk();
    // Gives the dialog the size of its mode.
    void fitMode();
    // Centres the dialog on the window it belongs to (on the screen when it has none).
    void centre();

    ConnectionForm *m_form = nullptr;
    bool m_syncing = false;
    int m_fittedMode = -2; // the mode whose size the dialog has (none yet)

    QComboBox *m_cmbConSelect = nullptr;
    QStackedLayout *m_frames = nullptr;
    QGroupBox *m_framCOM = nullptr;
    QGroupBox *m_framNET = nullptr;
    QComboBox *m_cmbComNum = nullptr;
    QComboBox *m_cmbRate = nullptr;
    QComboBox *m_cmbMComNum = nullptr;
    QComboBox *m_cmbMRate = nullptr;
    QHash<QComboBox *, QLabel *> m_comboLabels; // the label that names each port and rate list
    QFormLayout *m_modemRows = nullptr;
    QLineEdit *m_txtPhone = nullptr;
    AutoCombo *m_txtOptionalMdn = nullptr;
    AutoCombo *m_txtIP = nullptr;
    QLineEdit *m_txtPort = nullptr;
    QCheckBox *m_chkSERVER = nullptr;
    QCheckBox *m_chkMasterLog = nullptr;
    QLabel *m_lblUnitID = nullptr;
    QLineEdit *m_txtUnitID = nullptr;
    QLineEdit *m_txtPass = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};

} // namespace halvane
