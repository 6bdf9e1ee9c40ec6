// What the connection dialog hands back to the connection procedure, and the seam through which
// that procedure shows the dialog (the real dialog in the program, a script in tests).
#pragma once

#include <QString>
#include <cstdint>

namespace halvane {

// The dialog's public values after it returned. g_Mode "ERR" means cancelled.
struct ConnectionChoice {
    std::int16_t g_receiving_mode = 0;
    QString g_com;         // the chosen serial device (e.g. "/dev/ttyUSB0"), serial and modem modes
    QString g_Rate;        // "19200", "38400", "57600" or "115200"
    QString g_Rate_index;  // its position in the list, "0" to "3"
    QString g_port;        // TCP port text, trimmed
    QString g_ip;          // host address, trimmed
    QString g_Mode = QStringLiteral("ERR"); // "COM", "NET", "MDM" or "ERR"
    QString g_Phone;       // modem phone number, trimmed
    QString g_OPT_MDM;     // optional modem commands as typed
    QString g_Pass;        // gateway password, trimmed
    QString g_Login;       // "1" / "0"
    QString g_Server;      // "1" / "0"
    QString g_UnitID;      // unit ID as typed
};

class ConnectionDialogSeam {
public:
    virtual ~ConnectionDialogSeam() = default;
    // Shows the dialog modally and returns its values (g_Mode "ERR" when cancelled or closed).
    virtual ConnectionChoice show() = 0;
    // After OK: the dialog's two history boxes save their histories (host and optional modem
    // commands), then the dialog is released.
    virtual void saveHistories() {}
};

} // namespace halvane
