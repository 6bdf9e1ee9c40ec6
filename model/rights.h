// The user's rights: the mask the gateway returns with its login reply decides which pages and
// controls of the main window the operator may use.
//
// The mask is a decimal number text. Bit 0 (an odd value) is the "Admin" password and grants
// everything; bit 1 carries no right; bits 2 to 10 are the nine rights, item i on bit i + 2.
//
// Every governed control starts disabled, is disabled again at each new connection and at each
// disconnection, and only a login reply enables it. A login reply whose mask has the value 0 is a
// refused login: everything stays disabled.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace halvane {

namespace rights {

// The nine rights, in bit order (item i on bit i + 2), with the control each governs.
enum Item : int {
    SimPort = 0,       // "SIM / Port": page 0, ports, SIMs and groups tree
    Isdn = 1,          // "ISDN": page 1
    Cdr = 2,           // "CDR": page 3, calls
    Handset = 3,       // "Handset": page 6, handset test
    Routing = 4,       // "BCCH / Prefixes": page 7, routing tables
    Debug = 5,         // "Debug": page 5, debug console
    Monitor = 6,       // "Monitor": the toolbar button "sim" that opens the monitor window
    BackupRestore = 7, // "Backup / Restore": the link that opens the backup and restore wizard
    SystemSetting = 8, // "System setting": the system page's time frame and connection switches
};
inline constexpr int kItems = 9;

using States = std::array<bool, kItems>;

// The caption of the right in the passwords dialog ("SIM / Port", ... "System setting").
QString caption(Item item);
// The page (frame index 0 to 7) the right enables as a whole, or -1 for the rights that govern a
// single control (Monitor, BackupRestore, SystemSetting).
int pageOf(Item item);

// The mask's value as a whole number: 0 for an empty text, a text that is not a number, or a
// value that does not fit a 32-bit number.
std::int32_t maskValue(const QString &featureMask);

// Applies a mask: nullopt when its numeric value is 0 or does not fit a 32-bit number (nothing
// changes, the text stays as it is); otherwise the value taken as a whole number carries the bits:
// an odd mask is rewritten to "65535" and the nine enabled states are returned, each set both
// ways (a clear bit disables its control).
std::optional<States> applyFeatureMask(QString &featureMask);
// True when applyFeatureMask would apply the mask (its numeric value is not 0 and fits a 32-bit
// number). Only the login's own reply treats any other mask as a refused password; a rights reply
// outside the login whose mask is not applied changes nothing, the stored mask included.
bool isAppliedMask(const QString &featureMask);

} // namespace rights

// The enabled states of the nine governed controls, as the main window shows them.
class RightsState : public QObject {
    Q_OBJECT
public:
    explicit RightsState(QObject *parent = nullptr);

    const rights::States &states() const { return states_; }
    bool enabled(rights::Item item) const { return states_[item]; }
    bool anyEnabled() const;

    // Every governed control disabled: start-up, each new connection, each disconnection.
    void disableAll();

    // Applies the mask of a login reply (rewriting an odd mask to "65535"). A mask with the value
    // 0 is a refused login: every control is disabled and the result is false; the caller tells
    // the operator (refusedLoginText()).
    bool applyLoginMask(QString &featureMask);

    // The box the console shows for a refused login (title "info").
    static QString refusedLoginText();
    static QString refusedLoginTitle();

signals:
    // The states changed; the window applies them.
    void changed();

private:
    void set(const rights::States &s);

    rights::States states_{}; // all disabled
};

} // namespace halvane
