// The DTMF dialler: its tones (the right pair of the DTMF table, checked with the Goertzel filter
// on the generated samples), the cutting of a dial text, and the command sequence it sends over a
// fake link on a virtual clock: chunks, pauses, the gateway's end and error marks, the 16-second
// give-up, keys pressed while a text runs, "A_TGN", "Exit", refused texts and the stored numbers.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/settingsfile.h"
#include "monitor/dialler.h"
#include "monitor/dtmf.h"
#include "monitor/dtmfplayer.h"
#include "monitor/ui/dialler.h"
#include "controls/ui/chameleonbutton.h"
#include "support/fakelinkconsole.h"
#include "support/scriptedprompt.h"
#include "support/soundingdialler.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <numbers>

using namespace halvane;
using namespace halvane::test;

namespace {

// The power of one frequency in 16-bit samples (Goertzel).
double goertzel(const QByteArray &pcm, double hz)
{
    const auto *in = reinterpret_cast<const uchar *>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    const double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kDtmfSampleRate);
    double s1 = 0, s2 = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double s = qFromLittleEndian<qint16>(in + 2 * i) + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

class RecordingPlayer : public TonePlayer {
public:
    QString played;
    void playTone(QChar key) override { played += key; }
    void stopTones() override {}
};

// The monitor's share of the parser and the connection: an "A_TGN" line and every change of the
// link reach the dialler.
class DiallerMonitor : public MonitorView {
public:
    DtmfDialler *dialler = nullptr;
    void dialerEndProgress() override
    {
        if (dialler)
            dialler->EndProgress_AfterClick();
    }
    void linkChanged() override
    {
        if (dialler)
            dialler->linkChanged();
    }
};

// A console with a fake TCP link that is up, on manual timers, and a dialler on port 5 ("21").
struct Rig : FakeLinkConsole {
    RecordingPlayer player;
    DtmfDialler dial{core, &player};
    DiallerMonitor monitor;

    Rig()
    {
        monitor.dialler = &dial;
        core.setMonitor(&monitor);
        netUp();
        dial.SelectPort(QStringLiteral("5"));
    }
    ~Rig() { core.setMonitor(nullptr); }

    bool anyTimerRuns() { return dial.progressTimer().isActive() || dial.pauseTimer().isActive() || dial.toneTimer().isActive(); }
    // The gateway closes the link; the connection tells the monitor, as it does.
    void linkLost()
    {
        fakes.client()->closeByPeer();
        QCoreApplication::processEvents();
        core.monitor().linkChanged();
    }
};

const QString kError = QStringLiteral("Error send number!!");

} // namespace

class TestDialler : public QObject {
    Q_OBJECT

private slots:
    void tonesCarryTheirPair_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("ms");
        const int rows[] = {697, 770, 852, 941};
        const int cols[] = {1209, 1336, 1477, 1633};
        const QString keys = DtmfDialler::keypadKeys();
        for (int i = 0; i < keys.size(); ++i) {
            const QChar k = keys.at(i);
            const int ms = k == u'4' || k == u'5' ? 60 : 80;
            QTest::newRow(qPrintable(QString(k))) << k << rows[i / 4] << cols[i % 4] << ms;
        }
    }

    void tonesCarryTheirPair()
    {
        QFETCH(QChar, key);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, ms);
        const QByteArray pcm = dtmfTone(key);
        QCOMPARE(pcm.size(), kDtmfSampleRate * ms / 1000 * 2);
        QCOMPARE(dtmfToneMs(key), ms);

        // Both tones of the pair stand far above every other DTMF frequency.
        double strongestOther = 0;
        for (int hz : {697, 770, 852, 941, 1209, 1336, 1477, 1633}) {
            if (hz != low && hz != high)
                strongestOther = std::max(strongestOther, goertzel(pcm, hz));
        }
        QVERIFY(goertzel(pcm, low) > 20 * strongestOther);
        QVERIFY(goertzel(pcm, high) > 20 * strongestOther);
    }

    void otherCharactersHaveNoTone()
    {
        for (QChar c : {u'P', u'p', u'+', u'a', u' '}) {
            QVERIFY(!isDtmfKey(c));
            QVERIFY(dtmfTone(c).isEmpty());
        }
    }

    void cutsTextIntoChunksAndPauses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("startsWithPause");
        QTest::newRow("chunks and pauses") << "12PP34P5" << QStringList{"12", "2", "34", "1", "5"} << false;
        QTest::newRow("leading pause") << "PP9" << QStringList{"2", "9"} << true;
        QTest::newRow("trailing pause") << "9PP" << QStringList{"9", "2"} << false;
        QTest::newRow("empty") << "" << QStringList{} << false;
        QTest::newRow("beyond entry 30 dropped")
            << QStringLiteral("1P").repeated(16) << [] {
                   QStringList l;
                   for (int i = 0; i < 16; ++i)
                       l << "1" << "1";
                   return l.mid(0, 31);
               }() << false;
    }

    void cutsTextIntoChunksAndPauses()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QFETCH(bool, startsWithPause);
        const DtmfDialler::Chunks c = DtmfDialler::cutText(text);
        QStringList got;
        for (const QString &e : c.entries) {
            if (!e.isEmpty())
                got << e;
        }
        QCOMPARE(got, entries);
        QCOMPARE(c.startsWithPause, startsWithPause);
    }

    // Port 5, "12P3": the first chunk at once, its digits shown only after its last tone and the
    // gateway's END#, then one second's pause and the second chunk.
    void sendsChunksAndPauses()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.dial.setDialText(QStringLiteral("12P3"));
        rig.dial.cmdDial_Click(0);
        QCOMPARE(rig.sentLines(), QStringList{"C_TGN21,1,12,"});
        QVERIFY(isSet(DtmfPending));
        QVERIFY(!rig.dial.controlsEnabled());
        QCOMPARE(rig.player.played, QStringLiteral("1"));

        rig.reply(QStringLiteral("END#"));
        QVERIFY(isSet(DtmfDone));
        // The tones of "1" and "2" take 2 x (80 + 80) ms: the send is not finished before.
        rig.timers.advance(319);
        QCOMPARE(rig.dial.txtDTMF(), QString());
        QCOMPARE(rig.player.played, QStringLiteral("12"));
        rig.timers.advance(1);
        QCOMPARE(rig.dial.txtDTMF(), QStringLiteral("12"));
        QVERIFY(rig.dial.controlsEnabled());
        QVERIFY(rig.dial.pauseTimer().isActive());

        rig.timers.advance(999);
        QCOMPARE(rig.sentLines().size(), 1);
        rig.timers.advance(1);
        QCOMPARE(rig.sentLines(), (QStringList{"C_TGN21,1,12,", "C_TGN21,1,3,"}));
        QVERIFY(!isSet(DtmfDone)); // cleared for the new send
        rig.reply(QStringLiteral("END#"));
        rig.timers.runUntilIdle();
        QCOMPARE(rig.dial.txtDTMF(), QStringLiteral("123"));
        QCOMPARE(rig.sentLines().size(), 2);
        QVERIFY(!rig.anyTimerRuns());
        QCOMPARE(prompt.count(), 0);
    }

    void pausesAtEitherEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("firstSendAt");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("PP9") << "PP9" << 2000 << QStringList{"C_TGN21,1,9,"};
        QTest::newRow("9PP") << "9PP" << 0 << QStringList{"C_TGN21,1,9,"};
        QTest::newRow("PP") << "PP" << -1 << QStringList{};
        QTest::newRow("empty") << "" << -1 << QStringList{};
    }

    void pausesAtEitherEnd()
    {
        QFETCH(QString, text);
        QFETCH(int, firstSendAt);
        QFETCH(QStringList, lines);
        Rig rig;
        ScriptedPrompt prompt;
        rig.dial.setDialText(text);
        rig.dial.cmdDial_Click(0);
        if (firstSendAt > 0) {
            rig.timers.advance(firstSendAt - 1);
            QCOMPARE(rig.sentLines(), QStringList{});
            rig.timers.advance(1);
        }
        QCOMPARE(rig.sentLines(), lines);
        if (!lines.isEmpty())
            rig.reply(QStringLiteral("END#"));
        rig.timers.advance(20000);
        QCOMPARE(rig.sentLines(), lines);
        QVERIFY(!rig.anyTimerRuns());
        QCOMPARE(prompt.count(), 0);
    }

    // No mark within 16 s, or both marks: the error box, the digits not shown; the text goes on.
    void failedSendsShowTheBoxAndGoOn_data()
    {
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<int>("finishAt");
        QTest::newRow("no answer") << QStringList{} << 16000;
        QTest::newRow("error") << QStringList{"ERROR#"} << 280;
        QTest::newRow("end and error") << QStringList{"END#", "A_XYZ ERROR#"} << 280;
    }

    void failedSendsShowTheBoxAndGoOn()
    {
        QFETCH(QStringList, replies);
        QFETCH(int, finishAt);
        Rig rig;
        ScriptedPrompt prompt;
        rig.dial.setDialText(QStringLiteral("45P6"));
        rig.dial.cmdDial_Click(0);
        for (const QString &r : replies)
            rig.reply(r);
        // "4" and "5" sound 60 ms each: their tones end at 280 ms.
        rig.timers.advance(finishAt - 1);
        QCOMPARE(prompt.count(), 0);
        prompt.answer(Prompt::Ok);
        rig.timers.advance(1);
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.last().text, kError);
        QCOMPARE(prompt.last().title, QStringLiteral("DTMF"));
        QCOMPARE(rig.dial.txtDTMF(), QString());
        rig.timers.advance(1000);
        QCOMPARE(rig.sentLines(), (QStringList{"C_TGN21,1,45,", "C_TGN21,1,6,"}));
    }

    // A key pressed during a pause goes out once the text has ended, and its send does not move
    // the text on; thirty-two keypad sends in a row all finish and start no pause.
    void keysWaitTheirTurn()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.dial.setDialText(QStringLiteral("1P2"));
        rig.dial.cmdDial_Click(0);
        rig.reply(QStringLiteral("END#"));
        rig.timers.advance(200); // finished, pausing
        QVERIFY(rig.dial.pauseTimer().isActive());
        rig.dial.ucNumber_MouseDown(u'5');
        QCOMPARE(rig.dial.waitingKeys(), QStringLiteral("5"));
        QCOMPARE(rig.sentLines().size(), 1);

        rig.timers.advance(1000);
        QCOMPARE(rig.sentLines().last(), QStringLiteral("C_TGN21,1,2,"));
        rig.reply(QStringLiteral("END#"));
        rig.timers.advance(200);
        QCOMPARE(rig.sentLines().last(), QStringLiteral("C_TGN21,1,5,"));
        QCOMPARE(rig.dial.waitingKeys(), QString());
        rig.reply(QStringLiteral("END#"));
        rig.timers.runUntilIdle();
        QCOMPARE(rig.dial.txtDTMF(), QStringLiteral("125"));
        QCOMPARE(rig.sentLines().size(), 3);

        // Thirty-two keypad sends.
        rig.fakes.client()->clearWritten();
        for (int i = 0; i < 32; ++i) {
            rig.dial.ucNumber_MouseDown(u'B');
            rig.reply(QStringLiteral("END#"));
            rig.timers.runUntilIdle();
            QVERIFY(!rig.dial.pauseTimer().isActive());
        }
        QCOMPARE(rig.sentLines().size(), 32);
        QCOMPARE(rig.sentLines().first(), QStringLiteral("C_TGN21,1,B,"));
        QCOMPARE(rig.dial.txtDTMF(), QStringLiteral("125") + QStringLiteral("B").repeated(32));
        QVERIFY(rig.player.played.endsWith(u'*')); // "B" sounds the "*" tone
        QCOMPARE(prompt.count(), 0);
    }

    void refusesWhatIsNotDialText_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("plus") << 0 << "12+3";
        QTest::newRow("small p") << 0 << "1p2";
        QTest::newRow("comma in a stored number") << 2 << "1,C_RBT";
    }

    void refusesWhatIsNotDialText()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        Rig rig;
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        if (button == 0)
            rig.dial.setDialText(text);
        else
            rig.dial.setStoredNumber(button - 1, text);
        rig.dial.cmdDial_Click(button);
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.last().text, DtmfDialler::refusedText());
        QCOMPARE(prompt.last().title, QStringLiteral("DTMF"));
        QCOMPARE(rig.sentLines(), QStringList{});
        QVERIFY(!rig.anyTimerRuns());
        QVERIFY(!rig.dial.Dial(QStringLiteral("1+")));
        QCOMPARE(rig.sentLines(), QStringList{});
    }

    // The gateway's "A_TGN" ends the send without its finish, and the text stops there.
    void aTgnEndsTheText()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.dial.setDialText(QStringLiteral("1P2"));
        rig.dial.cmdDial_Click(0);
        rig.dial.ucNumber_MouseDown(u'7'); // waits
        rig.timers.advance(500);
        rig.reply(QStringLiteral("A_TGN21"));
        QVERIFY(rig.dial.controlsEnabled());
        QCOMPARE(rig.dial.progress(), 0);
        QVERIFY(!rig.anyTimerRuns());
        rig.reply(QStringLiteral("END#"));
        rig.timers.advance(30000);
        QCOMPARE(rig.sentLines(), QStringList{"C_TGN21,1,1,"});
        QCOMPARE(rig.dial.txtDTMF(), QString());
        QCOMPARE(prompt.count(), 0);
    }

    // "Exit" stops every timer (a pause too), forgets the waiting keys and empties the digits.
    void exitStopsEveryTimer()
    {
        Rig rig;
        ScriptedPrompt prompt;
        QSignalSpy exits(&rig.dial, &DtmfDialler::OnExit);
        rig.dial.setDialText(QStringLiteral("1P2"));
        rig.dial.cmdDial_Click(0);
        rig.reply(QStringLiteral("END#"));
        rig.timers.advance(200);
        QCOMPARE(rig.dial.txtDTMF(), QStringLiteral("1"));
        rig.dial.ucNumber_MouseDown(u'3');
        QVERIFY(rig.anyTimerRuns());
        rig.dial.cmdExit_Click();
        QCOMPARE(exits.count(), 1);
        QVERIFY(!rig.anyTimerRuns());
        QCOMPARE(rig.dial.txtDTMF(), QString());
        QCOMPARE(rig.dial.waitingKeys(), QString());
        rig.timers.advance(30000);
        QCOMPARE(rig.sentLines(), QStringList{"C_TGN21,1,1,"});
    }

    void storedNumbersLiveInTheSettingsFile()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.dial.setStoredNumber(1, QStringLiteral("555P1"));
        rig.dial.cmdStorNumber_Click(1);
        {
            SettingsFile settings(rig.home.filePath(QStringLiteral("Setting.xml")));
            QCOMPARE(settings.get(QStringLiteral("DTMF"), QStringLiteral("number1")), QStringLiteral("555P1"));
        }
        // Edited without "Store", then shown again: the edit is gone.
        rig.dial.setStoredNumber(1, QStringLiteral("777"));
        rig.dial.loadStoredNumbers();
        QCOMPARE(rig.dial.storedNumber(1), QStringLiteral("555P1"));
        QCOMPARE(rig.dial.storedNumber(0), QString());
        DtmfDialler other(rig.core);
        QCOMPARE(other.storedNumber(1), QStringLiteral("555P1"));

        rig.dial.cmdDial_Click(2);
        QCOMPARE(rig.sentLines(), QStringList{"C_TGN21,1,555,"});
    }

    // Keys "A" to "D" have no tone of their own: on the keypad they sound the "*" tone, in a
    // dialled text nothing (the gateway sends their tones).
    void lettersSoundTheStarTone()
    {
        Rig rig;
        ScriptedPrompt prompt;
        for (QChar key : {u'A', u'B', u'C', u'D'}) {
            rig.dial.ucNumber_MouseDown(key);
            rig.reply(QStringLiteral("END#"));
            rig.timers.runUntilIdle();
        }
        QCOMPARE(rig.player.played, QStringLiteral("****"));
        QCOMPARE(rig.sentLines().last(), QStringLiteral("C_TGN21,1,D,"));

        rig.player.played.clear();
        rig.dial.setDialText(QStringLiteral("1A#D"));
        rig.dial.cmdDial_Click(0);
        rig.reply(QStringLiteral("END#"));
        rig.timers.runUntilIdle();
        QCOMPARE(rig.player.played, QStringLiteral("1#"));
        QCOMPARE(rig.dial.txtDTMF(), QStringLiteral("ABCD1A#D"));
        QCOMPARE(prompt.count(), 0);
    }

    // Sixteen keys pressed quickly one after another through the audio player: every key sounds
    // once, in order, on one output opened with the first tone and kept while the dialler is
    // shown; hiding the dialler lets the output go, and the next tone opens it again.
    void everyKeySoundsOnceInOrder()
    {
        SoundingDialler rig;
        ScriptedPrompt prompt;
        QCOMPARE(rig.outputs.opened, 0); // nothing opens before the first tone

        const QString keys = QStringLiteral("1234567890*#ABCD");
        for (QChar k : keys)
            rig.dial.ucNumber_MouseDown(k); // the first goes out, the others wait their turn
        for (int i = 0; i < keys.size(); ++i) {
            rig.reply(QStringLiteral("END#"));
            rig.timers.advance(400); // this key's tone and finish; the next key goes out
        }
        QCOMPARE(prompt.count(), 0);
        QCOMPARE(rig.sentLines().size(), keys.size());
        QCOMPARE(rig.dial.txtDTMF(), keys);
        QCOMPARE(rig.outputs.opened, 1);
        QCOMPARE(rig.outputs.closed, 0);

        // What the output plays: the sixteen tones in order ("A" to "D" as "*"), then silence.
        QByteArray expected;
        for (QChar k : keys)
            expected += dtmfTone(DtmfDialler::soundOf(k, true));
        QCOMPARE(rig.player.stream().queuedBytes(), expected.size());
        QCOMPARE(rig.player.stream().read(expected.size() + 64), expected + QByteArray(64, '\0'));

        rig.dial.hidden();
        QCOMPARE(rig.outputs.closed, 1);
        QVERIFY(!rig.player.hasOutput());
        rig.dial.ucNumber_MouseDown(u'7');
        QCOMPARE(rig.outputs.opened, 2);
        QCOMPARE(rig.player.stream().queuedBytes(), dtmfTone(u'7').size());
    }

    // A long session on one output that plays as it goes: more tones than the stream's bound holds
    // (about 12 s) go through one opening, and every key still sounds once, in order.
    void longSessionKeepsSounding()
    {
        SoundingDialler rig;
        ScriptedPrompt prompt;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^tone dropped")));

        // After each key the output pulls one block (about 0.74 s): the key's tone, then silence.
        constexpr qint64 kBlock = 16384;
        const QString keys = QStringLiteral("1234567890*#");
        QString pressed;
        qsizetype played = 0;
        while (played <= ToneStream::kMaxQueuedBytes) {
            const QChar k = keys.at(pressed.size() % keys.size());
            pressed += k;
            rig.press(k);
            QVERIFY(rig.outputs.source);
            const QByteArray tone = dtmfTone(k);
            QCOMPARE(rig.outputs.source->read(kBlock), tone + QByteArray(kBlock - tone.size(), '\0'));
            played += tone.size();
        }
        QCOMPARE(rig.outputs.opened, 1);
        QCOMPARE(rig.dial.txtDTMF(), pressed);
        QCOMPARE(prompt.count(), 0);
    }

    // An output that stops pulling: the tones waiting stay within the stream's bound, and a tone
    // that no longer fits is dropped with a warning, not kept.
    void stalledOutputKeepsTheQueueBounded()
    {
        OutputLog outputs;
        QtTonePlayer player([&outputs] { return LoggedOutput::open(outputs); });
        const qsizetype tone = dtmfTone(u'1').size();
        const qsizetype fit = ToneStream::kMaxQueuedBytes / tone;
        for (qsizetype i = 0; i < fit; ++i)
            player.playTone(u'1');
        QCOMPARE(player.stream().queuedBytes(), fit * tone);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^tone dropped")));
        player.playTone(u'1');
        QCOMPARE(player.stream().queuedBytes(), fit * tone);
    }

    // Without an open link the dialler sends nothing, and a text that runs when the link goes ends
    // there, without waiting on the dead link: the operator is told once, with the failed send's
    // box, after the closing has returned. A text that had ended is not told of.
    void sendsOnlyOnAnOpenLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("endFirst"); // the gateway's "END#" and the finish before the loss
        QTest::addColumn<bool>("told");
        QTest::addColumn<QString>("shown"); // txtDTMF afterwards
        QTest::newRow("while its digits are sent") << QStringLiteral("12P3") << false << true << QString();
        QTest::newRow("in its pause") << QStringLiteral("12P3") << true << true << QStringLiteral("12");
        QTest::newRow("after it ended") << QStringLiteral("12") << true << false << QStringLiteral("12");
    }

    void sendsOnlyOnAnOpenLink()
    {
        QFETCH(QString, text);
        QFETCH(bool, endFirst);
        QFETCH(bool, told);
        QFETCH(QString, shown);
        Rig rig;
        ScriptedPrompt prompt;
        rig.dial.setDialText(text);
        rig.dial.cmdDial_Click(0);
        QCOMPARE(rig.sentLines(), QStringList{"C_TGN21,1,12,"});
        if (endFirst) {
            rig.reply(QStringLiteral("END#"));
            rig.timers.advance(500);
            QVERIFY(!rig.dial.sending());
            QCOMPARE(rig.dial.pauseTimer().isActive(), text.contains(u'P'));
        }
        QSignalSpy changed(&rig.dial, &DtmfDialler::changed);
        // A line sent on the link is no change of the link: the controls are left alone.
        rig.fakes.client()->completeSend();
        QCoreApplication::processEvents();
        QVERIFY(changed.isEmpty());
        if (told)
            prompt.answer(Prompt::Ok);
        rig.linkLost();
        QVERIFY(!changed.isEmpty());
        QVERIFY(!rig.dial.sending());
        QVERIFY(!rig.dial.controlsEnabled());
        QCOMPARE(prompt.count(), 0); // not inside the closing
        QCoreApplication::processEvents();
        rig.timers.advance(20000);
        QCOMPARE(prompt.count(), told ? 1 : 0);
        if (told) {
            QCOMPARE(prompt.last().text, kError);
            QCOMPARE(prompt.last().title, QStringLiteral("DTMF"));
        }
        QCOMPARE(rig.dial.txtDTMF(), shown);
        QVERIFY(!rig.anyTimerRuns());
        prompt.clearRecord();

        rig.fakes.client()->clearWritten();
        rig.dial.cmdDial_Click(0);
        rig.dial.ucNumber_MouseDown(u'5');
        rig.timers.advance(20000);
        QCOMPARE(rig.sentLines(), QStringList{});
        QCOMPARE(rig.dial.waitingKeys(), QString());
        QCOMPARE(prompt.count(), 0);

        // The link back: the dialler sends again.
        rig.netUp();
        rig.dial.linkChanged();
        QVERIFY(rig.dial.controlsEnabled());
        rig.dial.ucNumber_MouseDown(u'5');
        QCOMPARE(rig.sentLines(), QStringList{"C_TGN21,1,5,"});
    }

    // The widget: a keypad key acts on mouse-down; the keypad, the "Send" buttons and the port list
    // are disabled while the send runs.
    void widgetSendsFromTheKeypad()
    {
        Rig rig;
        ScriptedPrompt prompt;
        RecordingPlayer player;
        zDial w(rig.core, nullptr, &player);
        w.SelectPort(QStringLiteral("32"));
        QCOMPARE(w.cmbPortNum()->currentText(), QStringLiteral("Port 32"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mousePress(w.ucNumber(u'#'), Qt::LeftButton);
        QCOMPARE(rig.sentLines(), QStringList{"C_TGN84,1,#,"});
        QCOMPARE(player.played, QStringLiteral("#"));
        QVERIFY(!w.ucNumber(u'1')->isEnabled());
        QVERIFY(!w.cmdDial(0)->isEnabled());
        QVERIFY(!w.cmbPortNum()->isEnabled());
        QVERIFY(w.cmdStorNumber(0)->isEnabled());
        QTest::mouseRelease(w.ucNumber(u'#'), Qt::LeftButton);
        QCOMPARE(rig.sentLines().size(), 1);
        rig.reply(QStringLiteral("END#"));
        rig.timers.runUntilIdle();
        QVERIFY(w.ucNumber(u'1')->isEnabled());
        QCOMPARE(w.dialler().txtDTMF(), QStringLiteral("#"));
    }
};

QTEST_MAIN(TestDialler)
#include "tst_dialler.moc"
