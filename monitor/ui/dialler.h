// zDial: the DTMF dialler as a widget (instance ucDTMF of the monitor window). A light grey panel
// of about 388 x 283 pixels: the text to dial with its "Send" under it, the port list, the keypad
// of 16 keys, four stored numbers with "Store" and "Send" each, the digits sent, "Exit" and a
// vertical progress bar. What it does lives in DtmfDialler (monitor/dialler.h), reached through
// dialler(); this widget only shows its state and passes the operator's input on.
//
// The host (the monitor window) places it, shows it from its "DTMF Dialer" button or port menu,
// hides it on OnExit, and passes the gateway's "A_TGN" on:
//
//     auto *ucDTMF = new zDial(core, monitorWindow);       // tones on the default audio output
//     connect(ucDTMF, &zDial::OnExit, ucDTMF, &QWidget::hide);
//     ucDTMF->SelectPort("5");                             // the port the menu was opened on
//     ucDTMF->show();
//     // MonitorView::dialerEndProgress(): ucDTMF->EndProgress_AfterClick();
//
// Dragging its background moves it over the host. Showing it loads the stored numbers again;
// hiding it (Escape does) lets the tones' audio output go and gives the focus back.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace halvane {

class ConsoleCore;
class DtmfDialler;
class TonePlayer;
class chameleonButton;

class zDial : public QWidget {
    Q_OBJECT
public:
    // player: where the tones go (not owned); null plays them on the default audio output.
    explicit zDial(ConsoleCore &core, QWidget *parent = nullptr, TonePlayer *player = nullptr);
    ~zDial() override;

    DtmfDialler &dialler() { return *dialler_; }

    // The control's public members, passed to the dialler.
    void SelectPort(const QString &NumPort);
    void EndProgress_AfterClick();

    // The controls (for tests and the host).
    QLineEdit *txtDial() const { return txtDial_; }
    QComboBox *cmbPortNum() const { return cmbPortNum_; }
    QProgressBar *prStatus() const { return prStatus_; }
    QPlainTextEdit *txtDTMF() const { return txtDTMF_; }
    chameleonButton *cmdDial(int k) const { return cmdDial_.at(std::size_t(k)); }
    chameleonButton *cmdStorNumber(int i) const { return cmdStorNumber_.at(std::size_t(i)); }
    QLineEdit *txtStorNumber(int i) const { return txtStorNumber_.at(std::size_t(i)); }
    chameleonButton *cmdExit() const { return cmdExit_; }
    // The keypad key of a character ("0" to "9", "*", "#", "A" to "D"), or null.
    chameleonButton *ucNumber(QChar key) const;

    QSize sizeHint() const override { return QSize(388, 283); }

signals:
    void OnExit();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void build();
    void sync();
    chameleonButton *makeButton(const QString &caption, bool bold, const QRect &geometry);

    std::unique_ptr<TonePlayer> ownPlayer_;
    std::unique_ptr<DtmfDialler> dialler_;
    QWidget *Frame1_ = nullptr;
    QLineEdit *txtDial_ = nullptr;
    QComboBox *cmbPortNum_ = nullptr;
    QProgressBar *prStatus_ = nullptr;
    QPlainTextEdit *txtDTMF_ = nullptr;
    std::array<chameleonButton *, 5> cmdDial_{};
    std::array<chameleonButton *, 4> cmdStorNumber_{};
    std::array<QLineEdit *, 4> txtStorNumber_{};
    std::array<chameleonButton *, 16> keys_{};
    chameleonButton *cmdExit_ = nullptr;
    // The keypad key whose mouse-down already acted (its click that follows does nothing).
    QChar pressedKey_;
    // Where the focus was when the dialler was shown.
    QPointer<QWidget> focusBefore_;
};

} // namespace halvane
