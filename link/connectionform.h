// ConnectionForm: the connection dialog ("Select Connection") without its widgets.
//
// It loads the last choice from Setting.xml (section "IPConfig", read only: the dialog never writes
// the settings file), keeps what the operator changes (mode, serial device and bit rate, modem
// device, rate, phone and optional commands, host, port, server and relay-login boxes, unit ID,
// password), applies the rules that tie the fields together, checks host and port on OK and hands
// the result over as a ConnectionChoice.
//
//     ConnectionForm form;
//     form.load();                    // Setting.xml and the two histories of Data.xml
//     form.applyMode(ConnectionForm::Net);
//     form.hostHistory().setText(" 10.0.0.7 ");
//     if (form.ok())                  // boxes through prompts() when host or port are refused
//         use(form.choice());         // g_Mode "NET", g_ip "10.0.0.7", g_port "4001"
//
// Serial devices are named as the system names them ("/dev/ttyUSB0"); the lists hold the devices
// present, plus a stored device that is not present at the moment (so a saved choice is kept).
#pragma once

#include "controls/historylist.h"
#include "link/connectionchoice.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace halvane {

class ConnectionForm : public QObject {
    Q_OBJECT
public:
    // Positions of the connection-mode list.
    enum Mode { Com = 0, Net = 1, Modem = 2 };
    // Where the focus goes after a mode was applied or a history entry was taken.
    enum class Focus { Unchanged, SerialPort, Host, OkButton };

    static const QStringList &modeTexts();   // "Com port", "TCP/IP (net)", "Modem"
    static const QStringList &rateTexts();   // "19200", "38400", "57600", "115200"
    static constexpr int kDefaultRateIndex = 3; // "115200"
    static QString defaultPort() { return QStringLiteral("4001"); }
    // The factory value of the default gateway password offered in the password box.
    static QString factoryPassword() { return QStringLiteral("qwzep"); }

    // The serial devices present on this machine, by device name, in natural order.
    // Device names without repeats or empty names, in natural order ("/dev/ttyS2" before
    // "/dev/ttyS10").
    static QStringList orderedDevices(const QStringList &names);
    static QStringList presentSerialDevices();

    // The main window's caption while a TCP/IP link is chosen: the loaded caption followed by
    // " {" host ":" port "}".
    static QString connectedCaption(const QString &host, const QString &port);

    // A port is a whole number from 1 to 65535 (blanks around it allowed).
    static bool isValidPort(const QString &port);

    // serialDevices: the devices the port lists offer (presentSerialDevices() in the program).
    // settingsFile / dataFile: empty means Setting.xml / Data.xml in the home folder.
    explicit ConnectionForm(const QStringList &serialDevices, QObject *parent = nullptr,
                            const QString &settingsFile = QString(), const QString &dataFile = QString());

    // Loads the last choice from "IPConfig" and both histories ("IPSave", "OMDM"). Never reports
    // an error: what cannot be read keeps its default.
    void load();

    // --- Mode --------------------------------------------------------------------------------
    int modeIndex() const { return m_modeIndex; }
    // "COM", "NET" or "MDM" once a mode was applied, else "ERR".
    QString mode() const { return m_mode; }
    void applyMode(int position);
    bool comFrameVisible() const { return m_comFrame; }
    bool netFrameVisible() const { return m_netFrame; }
    // Inside the serial frame: the serial lists (serial mode) or the modem lists with phone and
    // optional commands (modem mode).
    bool serialFieldsVisible() const { return m_serialFields; }
    bool modemFieldsVisible() const { return m_modemFields; }

    // --- Serial and modem lists (index -1: nothing chosen) -------------------------------------
    QStringList serialPorts() const { return m_serialPorts; }
    int serialPortIndex() const { return m_serialPort; }
    void setSerialPortIndex(int i);
    int serialRateIndex() const { return m_serialRate; }
    void setSerialRateIndex(int i);
    QStringList modemPorts() const { return m_modemPorts; }
    int modemPortIndex() const { return m_modemPort; }
    void setModemPortIndex(int i);
    int modemRateIndex() const { return m_modemRate; }
    void setModemRateIndex(int i);
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);

    // --- TCP/IP -------------------------------------------------------------------------------
    // The host box and the optional modem command box are history boxes.
    HistoryList &hostHistory() { return m_hostHistory; }
    HistoryList &modemCommandHistory() { return m_modemHistory; }
    bool hostEnabled() const { return m_hostEnabled; }
    QString port() const { return m_port; }
    void setPort(const QString &port);
    bool server() const { return m_server; }
    void setServer(bool ticked);
    bool login() const { return m_login; }
    bool loginEnabled() const { return m_loginEnabled; }
    void setLogin(bool ticked);
    QString unitId() const { return m_unitId; }
    bool unitIdEnabled() const { return m_unitIdEnabled; }
    void setUnitId(const QString &unitId);

    // --- Password -----------------------------------------------------------------------------
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    // A click into the password box empties it.
    void passwordClicked();

    // An entry was taken from the host box's history: the focus goes to OK.
    void hostEntryTaken();

    Focus takeFocusRequest();

    // --- Closing --------------------------------------------------------------------------------
    // OK: fills the choice and returns true (the dialog hides), or shows the host and port boxes
    // and returns false (the dialog stays open).
    bool ok();
    // Cancel or the close box: g_Mode becomes "ERR".
    void cancel();
    // The dialog's values; g_Mode "ERR" until OK succeeded.
    ConnectionChoice choice() const { return m_choice; }

    // Both history boxes store their texts (after OK, whatever the mode).
    void saveHistories();

    // The host and port check of OK; checkHost false skips the host (server mode).
    static bool validateHost(const QString &host, const QString &port, bool checkHost = true);

signals:
    // The main window's caption after OK in TCP/IP mode.
    void mainCaption(const QString &caption);
    // Something the dialog shows changed.
    void changed();

private:
    void loadSettings();
    static int devicePosition(const QString &stored, QStringList &list);

    QString m_settingsFile;
    QStringList m_devices;

    int m_modeIndex = -1;
    QString m_mode = QStringLiteral("ERR");
    bool m_comFrame = true;
    bool m_netFrame = true;
    bool m_serialFields = true;
    bool m_modemFields = false;

    QStringList m_serialPorts;
    QStringList m_modemPorts;
    int m_serialPort = -1;
    int m_serialRate = kDefaultRateIndex;
    int m_modemPort = -1;
    int m_modemRate = kDefaultRateIndex;
    QString m_phone;

    HistoryList m_hostHistory;
    HistoryList m_modemHistory;
    bool m_hostEnabled = true;
    QString m_port = defaultPort();
    bool m_server = false;
    bool m_login = false;
    bool m_loginEnabled = true;
    QString m_unitId = QStringLiteral("1");
    bool m_unitIdEnabled = true;
    QString m_password;

    Focus m_focus = Focus::Unchanged;
    ConnectionChoice m_choice;
};

} // namespace halvane
