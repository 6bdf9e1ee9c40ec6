// halvane::SettingsFile: Qt texts over the settings store; failures become defaults and false, and a
// file that cannot be opened keeps its values for the session.
#include "model/settingsfile.h"
#include "settings/cplexsets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The wrapper never lets the store's errors through: these tests look at return values,
// lastError() and lastErrorNumber() instead of catching exceptions.
class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
    }

    void readsAndWrites()
    {
        const QString path = QDir(tmp_->path()).filePath(QStringLiteral("Setting.xml"));
        // The blanks at both ends must survive the file as well as the characters outside ASCII.
        const QString text = QString::fromUtf8("  Grüße € \xF0\x9F\x93\x9E ");
        {
            halvane::SettingsFile settings(path);
            QVERIFY(settings.isOpen());
            QCOMPARE(settings.path(), path);
            QCOMPARE(settings.get("IPConfig", "IP", "127.0.0.1"), QString("127.0.0.1"));
            // Here true means saved, although the key is new; the store's own SaveSetting gives
            // false in that case.
            QVERIFY(settings.save("IPConfig", "IP", "10.1.2.3"));
            QVERIFY(settings.save(QString::fromUtf8("Sekt'ion]"), "k", text));
            QVERIFY(settings.lastError().isEmpty());
        }
        // The first object is gone by now, so the values come from the file.
        halvane::SettingsFile again(path);
        QCOMPARE(again.get("IPConfig", "IP", "127.0.0.1"), QString("10.1.2.3"));
        QCOMPARE(again.get(QString::fromUtf8("Sekt'ion]"), "k"), text);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("<INISCHEMA><SECTIONLIST><SECTION><NAME>IPConfig</NAME>"));
    }

    void openFailureGivesDefaults()
    {
        QFile plain(QDir(tmp_->path()).filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A path that leads through a regular file cannot be opened or created, not even by root.
        halvane::SettingsFile settings(plain.fileName() + QStringLiteral("/Setting.xml"));
        QVERIFY(!settings.isOpen());
        QCOMPARE(settings.lastErrorNumber(), int(Configs::ErrPathNotFound));
        QVERIFY(settings.lastError().contains(QStringLiteral("Path not found")));
        QCOMPARE(settings.get("IPConfig", "IP", "127.0.0.1"), QString("127.0.0.1"));
        QVERIFY(!settings.save("IPConfig", "IP", "1.2.3.4"));
        QVERIFY(!settings.lastError().isEmpty());

        // What was saved lasts for the session: a later reader of the same path sees it, another
        // file does not, and nothing reaches a disk.
        halvane::SettingsFile later(settings.path());
        QVERIFY(!later.isOpen());
        QCOMPARE(later.get("IPConfig", "IP", "127.0.0.1"), QString("1.2.3.4"));
        // A key that was not saved in the session still gets its default.
        QCOMPARE(later.get("IPConfig", "Port", "4001"), QString("4001"));
        halvane::SettingsFile other(plain.fileName() + QStringLiteral("/Data.xml"));
        QCOMPARE(other.get("IPConfig", "IP", "127.0.0.1"), QString("127.0.0.1"));
        // The session values belong to the class and are found by path. The object that is already
        // open loses them too, so it holds no copy of its own.
        halvane::SettingsFile::forgetSessionValues();
        QCOMPARE(later.get("IPConfig", "IP", "127.0.0.1"), QString("127.0.0.1"));
    }

    void refusedValueKeepsTheErrorText()
    {
        halvane::SettingsFile settings(QDir(tmp_->path()).filePath(QStringLiteral("Data.xml")));
        QVERIFY(settings.save("S", "k", "good"));
        // The control character cannot be stored in XML. The refusal leaves the earlier value in
        // place, as the read below shows.
        QVERIFY(!settings.save("S", "k", QStringLiteral("bad\x01")));
        QCOMPARE(settings.lastErrorNumber(), int(Configs::ErrInvalidCall));
        QVERIFY(settings.lastError().contains(QStringLiteral("SaveSetting")));
        // The store puts a line break before the member's name; the wrapper's text keeps the name
        // without the carriage return.
        QVERIFY(!settings.lastError().contains(QLatin1Char('\r')));
        QCOMPARE(settings.get("S", "k"), QString("good"));
        QVERIFY(settings.lastError().contains(QStringLiteral("SaveSetting"))); // kept past a success
    }

private:
    std::unique_ptr<QTemporaryDir> tmp_;
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
