// A settings file of the console (Setting.xml, Data.xml, History.xml) through the Configs store,
// with Qt texts. Store failures never leave this class: the console goes on with defaults. A file
// that cannot be opened at all (an unusable home folder) keeps what is saved to it in memory, for
// the rest of the session: later readers of the same path see it, nothing reaches a disk.
//
//   halvane::SettingsFile settings(halvane::home::resolve("Setting.xml"));
//   const QString ip = settings.get("IPConfig", "IP", "127.0.0.1");
//   settings.save("IPConfig", "IP", ip);
#pragma once

#include <QString>

#include <memory>

namespace Configs {
class _cPlexsets;
}

namespace halvane {

class SettingsFile {
public:
    // Creates the store and binds it to the file (a missing file is created as an empty settings
    // file). A failure does not throw: isOpen() is false and lastError() tells why.
    explicit SettingsFile(const QString &path);
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    bool isOpen() const { return open_; }
    QString path() const { return path_; }

    // The value of the key, or `defaultValue` when the key is missing or the store fails. A file
    // that could not be opened answers from what this session saved to it.
    QString get(const QString &section, const QString &key, const QString &defaultValue = QString());

    // Stores the value (adding the section and the key when missing) and writes the file at once.
    // True when stored and written; false on any failure. A file that could not be opened keeps
    // the value for this session and still answers false (nothing was written).
    bool save(const QString &section, const QString &key, const QString &value);

    // Forgets every value kept for files that could not be opened (tests).
    static void forgetSessionValues();

    // The text and number of the latest failure (kept until another failure replaces it);
    // empty and 0 while nothing has failed.
    QString lastError() const { return lastError_; }
    int lastErrorNumber() const { return lastErrorNumber_; }

private:
    void noteFailure(int number, const QString &text);

    std::unique_ptr<Configs::_cPlexsets> store_;
    QString path_;
    QString lastError_;
    int lastErrorNumber_ = 0;
    bool open_ = false;
};

} // namespace halvane
