// TempHome: a private, empty home folder for one test. While it lives, the console's home folder
// (halvane::home) and the HALVANE_HOME environment variable both point at a fresh temporary
// folder; the destructor puts back what was there before and removes the folder.
//
//     TempHome home;
//     home.write("Setting.xml", "<?xml version=\"1.0\"?><Settings/>");
//     runCodeThatReadsSettings();
//     QCOMPARE(home.read("Data/groups.grp"), expected);
//
// TempHomes may nest; each restores the one that was in force when it was made.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace halvane::test {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The home folder's absolute path (no trailing slash).
    QString path() const;
    // rel below the home folder ("/" separators).
    QString filePath(const QString &rel) const;
    // Writes bytes to rel, creating its folders; false when that fails.
    bool write(const QString &rel, const QByteArray &bytes) const;
    // The content of rel; empty when it is missing.
    QByteArray read(const QString &rel) const;
    bool exists(const QString &rel) const;

private:
    QTemporaryDir m_dir;
    TempHome *m_outer = nullptr;
    QByteArray m_oldEnv;
    bool m_hadEnv = false;
};

} // namespace halvane::test
