// The audio module: the console starts without the multimedia libraries and loads them with the
// module when the first tone asks for the default output; a module that is missing, will not load
// or lacks its factory gives no output (nothing plays), logged once. An output that fails to open
// leaves the dialler silent until it is hidden; shown again, it sounds once the output opens.
#include "monitor/dtmfplayer.h"
#include "support/mappedfiles.h"
#include "support/scriptedprompt.h"
#include "support/soundingdialler.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

class TestAudioModule : public QObject {
    Q_OBJECT

private slots:
    // Runs first, while nothing has asked for a tone: the multimedia libraries are not loaded
    // until the default opener loads the module from the build tree. Without a sound server the
    // output may be missing; either way the player stays usable.
    void loadsWithTheFirstTone()
    {
        QVERIFY2(mappedFile(QStringLiteral("libQt6Multimedia")).isEmpty(), "multimedia loaded at start");
        QtTonePlayer player;
        QVERIFY(mappedFile(QStringLiteral("halvane_audio")).isEmpty());

        player.playTone(u'5');
        QVERIFY2(!mappedFile(QStringLiteral("halvane_audio")).isEmpty(), "module not found in the build tree");
        QVERIFY(!mappedFile(QStringLiteral("libQt6Multimedia")).isEmpty());
        player.playTone(u'#');
        player.releaseOutput();
        player.playTone(u'1');
        QVERIFY(!mappedFile(QStringLiteral("halvane_audio")).isEmpty()); // kept loaded
    }

    void noModuleNoOutput_data()
    {
        addBrokenModuleRows(); // what the folder holds as the module
    }

    void noModuleNoOutput()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(placeBrokenModule(dir.filePath(QStringLiteral("libhalvane_audio.so")), kind));

        ToneOutputModule audio({dir.path()});
        const QRegularExpression logged(QStringLiteral("^no audio module"));
        QTest::ignoreMessage(QtWarningMsg, logged);
        QVERIFY(!audio.open());
        QVERIFY(!audio.isLoaded());
        QTest::failOnWarning(logged); // once only
        QVERIFY(!audio.open());

        // The player goes on without sound.
        QtTonePlayer player([&audio] { return audio.open(); });
        player.playTone(u'5');
        QVERIFY(!player.hasOutput());
    }

    // The output fails to open (no device, or a device that will not start): the dialler stays
    // silent without asking again at every key; hidden and shown again with the output back, its
    // keys sound again.
    void outputBackAfterHiding_data()
    {
        QTest::addColumn<bool>("deviceFound"); // an output is found, but it will not start
        QTest::newRow("no device") << false;
        QTest::newRow("device busy") << true;
    }

    void outputBackAfterHiding()
    {
        QFETCH(bool, deviceFound);
        test::SoundingDialler rig;
        test::ScriptedPrompt prompt;
        rig.outputs.found = deviceFound;
        rig.outputs.starts = false;

        rig.press(u'1');
        rig.press(u'2');
        QCOMPARE(rig.outputs.opened, 1);
        QVERIFY(!rig.player.hasOutput());
        QCOMPARE(rig.player.stream().queuedBytes(), 0);

        rig.outputs.found = true;
        rig.outputs.starts = true;
        rig.dial.hidden();
        rig.dial.loadStoredNumbers(); // shown again
        rig.press(u'3');
        QCOMPARE(rig.outputs.opened, 2);
        QVERIFY(rig.player.hasOutput());
        QCOMPARE(rig.outputs.source->read(dtmfTone(u'3').size()), dtmfTone(u'3'));
        QCOMPARE(rig.dial.txtDTMF(), QStringLiteral("123"));
        QCOMPARE(prompt.count(), 0);
    }
};

QTEST_MAIN(TestAudioModule)
#include "tst_audiomodule.moc"
