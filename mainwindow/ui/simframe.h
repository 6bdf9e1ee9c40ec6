// The SIM settings frame framSim on screen: it mirrors SimPage (mainwindow/simpage.h) and hands the
// operator's edits and clicks back to it. It decides nothing itself. A write running enables and
// disables nothing here: the keyboard focus stays on the button that started it (the page refuses a
// second write meanwhile).
//
// Hosting (the ports page does this):
//
//     auto *frame = new SimFrame(frames.sim(), parent);   // the SimPage outlives it
#pragma once

#include "model/gatewaydata.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace halvane {

class SimPage;

class SimFrame : public QFrame {
    Q_OBJECT
public:
    explicit SimFrame(SimPage &page, QWidget *parent = nullptr);

    // Everything shown again from the page's state.
    void refresh();

    QLabel *caption() const { return lblSimCaption_; }
    QLineEdit *phone() const { return txtPhoneNum_; }
    QLineEdit *pin() const { return txtPIN_; }
    QComboBox *callerId() const { return CmbCallID_; }
    QLineEdit *monthlyContract() const { return txtMonthlyContract_; }
    QLineEdit *billingTime() const { return txtBillingTime_; }
    QLineEdit *billingCost() const { return txtBillingCost_; }
    QComboBox *topUp(int i) const { return txtBundleLoading_.at(std::size_t(i)); }
    QRadioButton *bcchOption(int i) const { return optBcchLock_.at(std::size_t(i)); }
    QLineEdit *cellLock() const { return txtCelLock_; }
    QComboBox *rssi() const { return cmbBcchRssi_; }
    QLineEdit *bcchTimer() const { return txtBcchTimer_; }
    QLineEdit *operatorId() const { return txtBcchNetID_; }
    QCheckBox *intervalBox(int k) const { return chkTimeIntEnable_.at(std::size_t(k)); }
    QLineEdit *from(int k) const { return txtTimeIntFrom_.at(std::size_t(k)); }
    QLineEdit *to(int k) const { return txtTimeIntTo_.at(std::size_t(k)); }
    // Day box of interval k by day index (weekday::Saturday = 0 ... weekday::Sunday = 6).
    QCheckBox *dayBox(int k, int d) const { return days_.at(std::size_t(k)).at(std::size_t(d)); }
    QCheckBox *noTimetableBox(int d) const { return chkDayOfWkEnable_.at(std::size_t(d)); }
    QCheckBox *includeBox(int i) const { return chkIncGrpSim_.at(std::size_t(i)); }
    QTabWidget *tabs() const { return tabTimeTable_; }
    QPushButton *refreshButton() const { return cmdSimRefresh_; }
    QPushButton *writeButton() const { return cmdWriteSIM_; }

private:
    QCheckBox *makeInclude(int i, const QString &what);

    SimPage &page_;

    QLabel *lblSimCaption_ = nullptr;
    QLineEdit *txtPhoneNum_ = nullptr;
    QLineEdit *txtPIN_ = nullptr;
    QComboBox *CmbCallID_ = nullptr;
    QLineEdit *txtMonthlyContract_ = nullptr;
    QLineEdit *txtBillingTime_ = nullptr;
    QLineEdit *txtBillingCost_ = nullptr;
    std::array<QComboBox *, 3> txtBundleLoading_{};
    std::array<QRadioButton *, 3> optBcchLock_{};
    QLineEdit *txtCelLock_ = nullptr;
    QComboBox *cmbBcchRssi_ = nullptr;
    QLabel *lblRssi_ = nullptr;
    QLineEdit *txtBcchTimer_ = nullptr;
    QLabel *lblTimer_ = nullptr;
    QLineEdit *txtBcchNetID_ = nullptr;
    std::array<QCheckBox *, 4> chkTimeIntEnable_{};
    std::array<QLineEdit *, 4> txtTimeIntFrom_{};
    std::array<QLineEdit *, 4> txtTimeIntTo_{};
    std::array<std::array<QCheckBox *, weekday::kDays>, 4> days_{};
    std::array<QCheckBox *, weekday::kDays> chkDayOfWkEnable_{};
    std::array<QCheckBox *, 10> chkIncGrpSim_{};
    QTabWidget *tabTimeTable_ = nullptr;
    QPushButton *cmdSimRefresh_ = nullptr;
    QPushButton *cmdWriteSIM_ = nullptr;
};

} // namespace halvane
