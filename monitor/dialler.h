// DtmfDialler: the DTMF dialler of the monitor window (the control zDial, instance ucDTMF) without
// its widgets. It sends tone digits into the call of one port ("C_TGN" & port key & ",1," & digits
// & ","), plays the same tones here while the gateway sends them, and keeps four stored numbers in
// Setting.xml (section "DTMF", keys "number0" to "number3").
//
// A dial text holds the keypad keys 0-9, *, #, A-D and "P", a pause of one second per "P". It is
// cut into digit chunks and pause counts ("12PP34P5": 12, 2, 34, 1, 5); each chunk is one send,
// which ends on the gateway's "END#" (the digits join the sent-digits box) or "ERROR#", or after
// 100 ticks of 160 ms (16 s) without either (the box "Error send number!!"); then the next pause
// and chunk follow.
//
//     DtmfDialler dial(core, &player);         // core: the console; player: the tone seam
//     dial.SelectPort("5");                    // port 5, key "21"
//     dial.setDialText("12P3");
//     dial.cmdDial_Click(0);                   // sends C_TGN21,1,12, at once
//     // ... "END#" arrives: the parser sets DtmfDone; the ticks finish the send, txtDTMF() is
//     // "12", and one second later C_TGN21,1,3, goes out.
//
// Texts are checked before a command is built: anything but the keypad keys and "P" is refused
// with a box (title "DTMF") and nothing is sent. Without an open link nothing is sent either: the
// keypad, the "Send" buttons and the port list are disabled, and a link lost during a text ends it
// at once (as the gateway's "A_TGN" does) with the failed send's box "Error send number!!". The
// connection tells the dialler of every change of the link, through the monitor window. Keys "A"
// to "D" sound the "*" tone on the keypad and no tone in a dialled text (the gateway sends their
// own tones). A keypad key pressed while a send or a pause runs waits its turn: it goes out once
// the running text has ended, and its own send never moves the running text on. The progress tick finishes a send only after the last of its tones has played.
// "Exit" stops every timer and forgets what waits. Every timer is a TickTimer (makeTimer), so
// tests drive the dialler with manual timers; everything runs on the user-interface thread.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace halvane {

class ConsoleCore;
class TickTimer;
class TonePlayer;

class DtmfDialler : public QObject {
    Q_OBJECT
public:
    static constexpr int kChunks = 31;          // arrChunk(0 to 30)
    static constexpr int kProgressMs = 160;      // tmrProgres
    static constexpr int kPauseMs = 1000;        // one "P"
    static constexpr int kTextLength = 16;       // txtDial and txtStorNumber
    static constexpr int kStoredNumbers = 4;
    static constexpr int kPorts = 32;

    // The keys of the keypad in their rows: 1 2 3 A / 4 5 6 B / 7 8 9 C / * 0 # D.
    static QString keypadKeys();
    // Whether a text may be dialled: only keypad keys and "P" (an empty text may; it sends nothing).
    static bool isDialText(const QString &text);
    // The text cut into digit chunks and pause counts (arrChunk), and whether it starts with a
    // pause. Characters that would fall beyond entry 30 are dropped.
    struct Chunks {
        std::array<QString, kChunks> entries;
        bool startsWithPause = false;
    };
    static Chunks cutText(const QString &text);
    // The box texts.
    static QString errorText();   // "Error send number!!"
    static QString refusedText();
    static QString boxTitle();    // "DTMF"

    // player: where the tones go (not owned; null plays nothing). Fills the port list, selects
    // port 1 and loads the stored numbers.
    explicit DtmfDialler(ConsoleCore &core, TonePlayer *player = nullptr, QObject *parent = nullptr);
    ~DtmfDialler() override;

    // --- public members of the control ----------------------------------------------------------
    // Selects port n of the list, n being the numeric value of NumPort (1 to 32; others ignored).
    void SelectPort(const QString &NumPort);
    // Sends one chunk: "C_TGN" & port key & ",1," & Number & ",", then its tones. False (and
    // nothing sent) when Number is empty or holds a character that is not a keypad key.
    bool Dial(const QString &Number);
    void StartProgress();
    // The gateway's "A_TGN": the send in progress ends without its finish (its digits are not
    // added) and the running text stops there; the controls are enabled.
    void EndProgress_AfterClick();
    // The bar to its minimum and the progress timer stopped.
    void EndProgress();
    // While the progress timer runs: steps of 10 every speed milliseconds.
    void setProgressSpeed(int speed);
    // Enables (true) or disables the keypad, the "Send" buttons and the port list.
    void DisableForm(bool fEnb);

    // --- the operator's actions ------------------------------------------------------------------
    // "Send" k: 0 sends the dial text, 1 to 4 the stored number k - 1.
    void cmdDial_Click(int k);
    // A keypad key pressed (mouse button down on it).
    void ucNumber_MouseDown(QChar key);
    // "Store" i: writes stored number i to Setting.xml at once.
    void cmdStorNumber_Click(int i);
    // "Exit": every timer stopped, the sent digits emptied, OnExit raised.
    void cmdExit_Click();
    // The control is shown: the stored numbers are loaded again (an edit not stored is lost).
    void loadStoredNumbers();
    // The control is hidden: the tones' audio output may go (nothing else stops).
    void hidden();
    // The link may have opened or closed (the connection says so through the monitor window): the
    // controls follow it, and a text running on a link that is gone ends without its finish, with
    // the box "Error send number!!" once the caller has returned.
    void linkChanged();
    // Whether the link to the gateway is open (nothing is sent without it).
    bool linkOpen() const;
    // The tone a key sounds: its own for the digits, "*" and "#"; "A" to "D" sound "*" on the
    // keypad and nothing in a dialled text; nothing for any other character.
    static QChar soundOf(QChar key, bool fromKeypad);

    // --- what the control shows --------------------------------------------------------------------
    QString dialText() const { return dialText_; }
    void setDialText(const QString &t);
    QString storedNumber(int i) const;
    void setStoredNumber(int i, const QString &t);
    QString txtDTMF() const { return sentDigits_; } // the digits sent successfully
    int portIndex() const { return portIndex_; }   // cmbPortNum: 0 to 31
    void setPortIndex(int index);
    QString portKey() const;                        // "11" to "84"
    static QString portCaption(int index);          // "Port " & index + 1
    int progress() const { return progress_; }      // prStatus, 0 to 100
    // The keypad, the "Send" buttons and the port list: usable while no send runs and the link is open.
    bool controlsEnabled() const { return enabled_ && linkOpen(); }
    // The keys pressed during a send or pause, waiting their turn.
    QString waitingKeys() const { return waitingKeys_; }
    // The state of the running text.
    const std::array<QString, kChunks> &chunks() const { return chunks_; }
    int chunkIndex() const { return chunkIndex_; }
    QString sentText() const { return sentText_; }
    bool sending() const { return sending_; }

    TickTimer &progressTimer() { return *tmrProgres_; }
    TickTimer &pauseTimer() { return *tmrPauseSend_; }
    TickTimer &toneTimer() { return *tmrTone_; }

    // The ticks (public for tests; the timers call them).
    void tmrProgres_Timer();
    void tmrPauseSend_Timer();
    void tmrTone_Timer();

signals:
    // Anything the widget shows changed.
    void changed();
    // The keyboard focus goes to the keypad key whose tone starts.
    void keyFocused(QChar key);
    void OnExit();

private:
    // The box of a failed send: "Error send number!!", title "DTMF".
    static void showError();
    void sendTones(const QString &keys);
    void stopTones();
    // The first key of tonesLeft_: focused, played, and the tone timer set to its length.
    void playFirstTone();
    void sendKey(QChar key);
    void finish();
    void sendNextWaitingKey();
    void startPause(const QString &count);

    ConsoleCore &core_;
    TonePlayer *player_;
    std::unique_ptr<TickTimer> tmrProgres_;
    std::unique_ptr<TickTimer> tmrPauseSend_;
    std::unique_ptr<TickTimer> tmrTone_;

    QString dialText_;
    std::array<QString, kStoredNumbers> stored_;
    QString sentDigits_;
    int portIndex_ = 0;
    int progress_ = 0;
    bool enabled_ = true;

    std::array<QString, kChunks> chunks_;
    int chunkIndex_ = 0;
    QString sentText_;
    int progressStep_ = 1;
    bool sending_ = false;
    bool keypadSend_ = false;   // the send in flight came from the keypad
    bool finishing_ = false;    // the finish (and its box) is running
    int epoch_ = 0;             // raised when the running text is stopped (Exit, "A_TGN")
    QString waitingKeys_;
    QString tonesLeft_;         // keys whose tones are still to play, the playing one first
};

} // namespace halvane
