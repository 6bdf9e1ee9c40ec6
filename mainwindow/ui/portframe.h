// The port settings frame framPort on screen: it mirrors PortPage (mainwindow/portpage.h) and hands
// the operator's edits and clicks back to it. It decides nothing itself. A write running enables and
// disables nothing here: the keyboard focus stays on the button that started it (the page refuses a
// second write meanwhile).
//
// Hosting (the ports page does this):
//
//     auto *frame = new PortFrame(frames.port(), parent);  // the PortPage outlives it
#pragma once

#include "model/portcommand.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace halvane {

class PortPage;

class PortFrame : public QFrame {
    Q_OBJECT
public:
    explicit PortFrame(PortPage &page, QWidget *parent = nullptr);

    // Everything shown again from the page's state.
    void refresh();

    QLabel *caption() const { return lblModCaption_; }
    QLabel *moduleType() const { return lblModuleType_; }
    QLineEdit *minDigits() const { return TxtMinDigits_; }
    QLineEdit *maxDigits() const { return TxtMaxDigits_; }
    QLineEdit *digitPause() const { return TxtIntDigPause_; }
    QComboBox *sendComplete() const { return CmbSendComplete_; }
    QComboBox *relaxTime() const { return cmbRelaxTime_; }
    QSlider *txSlider() const { return SldTXvol_; }
    QSlider *rxSlider() const { return SldRXvol_; }
    QSlider *txSeSlider() const { return SldTX_SE_; }
    QSlider *rxSeSlider() const { return SldRX_SE_; }
    QGroupBox *gainFrame(int i) const { return framRX_TX_.at(std::size_t(i)); }
    QLineEdit *noRegTimer() const { return txtNoRegTimer_; }
    QLineEdit *cdmaNumber() const { return txtCdmaNumber_; }
    QComboBox *callReject() const { return cmbCallReject_; }
    QComboBox *simSwitching() const { return cmbSimSwitching_; }
    QLineEdit *simSwap() const { return txtSimSwap_; }
    QCheckBox *includeBox(int i) const { return chkIncGrpMod_.at(std::size_t(i)); }
    QTabWidget *tabs() const { return tabMod_; }
    QPushButton *refreshButton() const { return cmdModRefresh_; }
    QPushButton *writeButton() const { return cmdWritePort_; }

private:
    QCheckBox *makeInclude(int i, const QString &what);

    PortPage &page_;

    QLabel *lblModCaption_ = nullptr;
    QLabel *lblModuleType_ = nullptr;
    QLineEdit *TxtMinDigits_ = nullptr;
    QLineEdit *TxtMaxDigits_ = nullptr;
    QLineEdit *TxtIntDigPause_ = nullptr;
    QComboBox *CmbSendComplete_ = nullptr;
    QComboBox *cmbRelaxTime_ = nullptr;
    std::array<QGroupBox *, 2> framRX_TX_{};
    QSlider *SldTXvol_ = nullptr;
    QSlider *SldRXvol_ = nullptr;
    QSlider *SldTX_SE_ = nullptr;
    QSlider *SldRX_SE_ = nullptr;
    QLineEdit *txtNoRegTimer_ = nullptr;
    QLineEdit *txtCdmaNumber_ = nullptr;
    QLabel *lblCdmaNumber_ = nullptr;
    QComboBox *cmbCallReject_ = nullptr;
    QComboBox *cmbSimSwitching_ = nullptr;
    QLineEdit *txtSimSwap_ = nullptr;
    std::array<QCheckBox *, portinclude::kCount> chkIncGrpMod_{};
    QTabWidget *tabMod_ = nullptr;
    QPushButton *cmdModRefresh_ = nullptr;
    QPushButton *cmdWritePort_ = nullptr;
};

} // namespace halvane
