// Page 1 (toolbar key "isdn"): the ISDN line settings. The page draws an IsdnForm
// (mainwindow/isdnform.h), which holds the values and does the reads and writes.
#pragma once

#include "mainwindow/ui/pages.h"
#include "model/isdncommand.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace halvane {

class ConsoleCore;
class IsdnForm;

class IsdnPage : public MainPageBase {
    Q_OBJECT
public:
    explicit IsdnPage(ConsoleCore &core, QWidget *parent = nullptr);

    IsdnForm &form() { return *form_; }

    // Fills the page from GatewayData.IsdnSetting.
    void ShowIsdnSetting();

    // The controls, for the window's tests.
    QComboBox *combo(IsdnList list) const { return combos_[std::size_t(list)]; }
    QLineEdit *localNumberBox() const { return txtLocalNumber_; }
    QLineEdit *subAddressBox() const { return txtLocalSubAddress_; }
    QLineEdit *alertTimerBox() const { return txtInCallMode_; }
    QLineEdit *ismVersionBox() const { return txtIsmVer_; }
    QPushButton *refreshButton() const { return cmdIsdnRefresh_; }
    QPushButton *writeButton() const { return cmdWriteIsdn_; }

private:
    void sync();

    IsdnForm *form_ = nullptr;
    std::array<QComboBox *, kIsdnListCount> combos_{};
    QLineEdit *txtIsmVer_ = nullptr;
    QLineEdit *txtLocalNumber_ = nullptr;
    QLineEdit *txtLocalSubAddress_ = nullptr;
    QLineEdit *txtInCallMode_ = nullptr;
    QPushButton *cmdIsdnRefresh_ = nullptr;
    QPushButton *cmdWriteIsdn_ = nullptr;
};

} // namespace halvane
