// The folders depend on each other one way only: mainwindow -> link -> controls -> model ->
// settings. Every source file is read and its project includes checked against the folders its
// own folder may use, so a model file that reaches into the link (or a control into a window)
// fails here rather than in review.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The project folders a folder's sources may include, its own included.
QStringList allowedFrom(const QString &folder)
{
    if (folder == u"settings")
        return {QStringLiteral("settings")};
    if (folder == u"model")
        return {QStringLiteral("model"), QStringLiteral("settings")};
    if (folder == u"controls")
        return {QStringLiteral("controls"), QStringLiteral("model"), QStringLiteral("settings")};
    if (folder == u"link")
        return {QStringLiteral("link"), QStringLiteral("controls"), QStringLiteral("model"), QStringLiteral("settings")};
    return {};
}

} // namespace

class TestLayering : public QObject {
    Q_OBJECT

private slots:
    void includesRunOneWay_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char *f : {"settings", "model", "controls", "link"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void includesRunOneWay()
    {
        QFETCH(QString, folder);
        const QString root = qEnvironmentVariable("HALVANE_SOURCE_DIR");
        if (root.isEmpty())
            QSKIP("HALVANE_SOURCE_DIR is not set");
        const QDir dir(root + u'/' + folder);
        QVERIFY2(dir.exists(), qPrintable(dir.path()));

        const QStringList allowed = allowedFrom(folder);
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([A-Za-z_]+)/"),
                                         QRegularExpression::MultilineOption);
        QStringList wrong;
        int files = 0;
        QDirIterator it(dir.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            ++files;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (!allowed.contains(target))
                    wrong << dir.relativeFilePath(f.fileName()) + QStringLiteral(" -> ") + target;
            }
        }
        QVERIFY(files > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }
};

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
