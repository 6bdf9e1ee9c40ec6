// HandsetForm: the handset test page (page 6, toolbar key "hst") without its widgets. "Enable
// Handset" puts the gateway into handset-test mode ("C_TST1"), "Dial" dials a number on the chosen
// port ("C_HST" port key "," number) as a one-item write judged by the connection's handset step,
// "Stop" hangs up ("C_HST0") and "Disable Handset" hangs up and leaves the mode ("C_HST0",
// "C_TST0").
//
// The dial waits the normal time of a write item (3000 ms) and ends at once when the gateway's
// answer arrives, so a late "OK" is never followed by a second dial of the same call. The commands
// sent beside the queue (Enable, Disable, Stop) are refused while a write run is in progress: their
// replies would be taken as the answer to the item in flight.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace halvane {

class ConsoleCore;

class HandsetForm : public QObject {
    Q_OBJECT
public:
    // The time a dial waits for its answer before the retry box.
    static constexpr int kDialWaitMs = 3000;

    explicit HandsetForm(ConsoleCore &core, QObject *parent = nullptr);

    // cmbHSTPorts ("Port 1" to "Port 32") and the hidden cmbHSTPortKey ("11" to "84").
    void setPorts(const QStringList &names, const QStringList &keys);
    QStringList portNames() const { return names_; }
    int portIndex() const { return portIndex_; }
    void setPortIndex(int index);
    // txtHSTNumber, at most 16 characters.
    QString number() const { return number_; }
    void setNumber(const QString &text);

    bool logonEnabled() const;
    bool logoutEnabled() const;
    bool dialEnabled() const { return dialEnabled_; }
    bool stopEnabled() const;

    void cmdHSTLogon_Click();
    void cmdHSTLogout_Click();
    void cmdHSTStart_Click();
    void cmdHSTStop_Click();

signals:
    void changed();

private:
    void onDialAnswered();

    ConsoleCore &core_;
    QStringList names_;
    QStringList keys_;
    int portIndex_ = -1;
    QString number_;
    bool dialEnabled_ = false;
    bool stopEnabled_ = false;
};

} // namespace halvane
