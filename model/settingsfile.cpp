/*
 * Wraps a settings store so that its failures come back as return values and a kept error instead
 * of exceptions. The constructor decides once whether an object works on the store or on a table
 * in memory, and get() and save() follow that choice for the object's whole life. The table is
 * shared by all objects in the process and guarded by a mutex, so a value saved through one
 * unopened object can be read through another with the same path.
 */
#include "model/settingsfile.h"

#include "settings/cplexsets.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <exception>
#include <string>

namespace halvane {

namespace {

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// The store's description joins the failure and the member with CR LF; one line reads better.
QString describe(const Configs::Error &e)
{
    QString text = QString::fromUtf8(e.description());
    text.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    return QStringLiteral("%1 (error %2)").arg(text).arg(e.number());
}

// Values saved this session to files that could not be opened, by path, section and key (names
// compared as literal text, as the store compares them).
struct SessionValues {
    QMutex lock;
    QHash<QString, QHash<QString, QString>> byPath; // path -> "section" NUL "key" -> value
};

SessionValues &sessionValues()
{
    static SessionValues values;
    return values;
}

// The NUL keeps pairs apart: without it, section "ab" with key "c" and section "a" with key "bc"
// would share one entry.
QString sessionKey(const QString &section, const QString &key)
{
    return section + QChar(u'\0') + key;
}

} // namespace

void SettingsFile::forgetSessionValues()
{
    SessionValues &s = sessionValues();
    QMutexLocker lock(&s.lock);
    s.byPath.clear();
}

SettingsFile::SettingsFile(const QString &path)
    : path_(path)
{
    try {
        store_ = Configs::CreateObject(Configs::kClassId);
        if (!store_) {
            noteFailure(-1, QStringLiteral("The settings store could not be created"));
            return;
        }
        // The path is passed in the file system's encoding, whereas sections, keys and values go
        // to the store as UTF-8.
        store_->FileName(QFile::encodeName(path).toStdString());
        // Set only once FileName() has returned: if it throws, the flag stays false and the object
        // works from memory.
        open_ = true;
    } catch (const Configs::Error &e) {
        noteFailure(e.number(), describe(e));
    } catch (const std::exception &e) {
        // Exceptions other than the store's own carry no error number, so they are noted as -1.
        noteFailure(-1, QString::fromLocal8Bit(e.what()));
    }
}

// Defined here because the header only forward-declares the store's class, and the unique_ptr
// needs the complete type to delete it.
SettingsFile::~SettingsFile() = default;

QString SettingsFile::get(const QString &section, const QString &key, const QString &defaultValue)
{
    if (!open_) {
        SessionValues &s = sessionValues();
        QMutexLocker lock(&s.lock);
        // constFind adds nothing for an unknown path, so reading never creates an entry.
        const auto file = s.byPath.constFind(path_);
        if (file == s.byPath.constEnd())
            return defaultValue;
        return file->value(sessionKey(section, key), defaultValue);
    }
    try {
        return QString::fromStdString(store_->GetSetting(utf8(section), utf8(key), utf8(defaultValue)));
    } catch (const Configs::Error &e) {
        noteFailure(e.number(), describe(e));
    } catch (const std::exception &e) {
        noteFailure(-1, QString::fromLocal8Bit(e.what()));
    }
    return defaultValue;
}

bool SettingsFile::save(const QString &section, const QString &key, const QString &value)
{
    if (!open_) {
        SessionValues &s = sessionValues();
        QMutexLocker lock(&s.lock);
        // The first save for a path creates its inner table; a later save of the same section and
        // key replaces the value. The error noted by the constructor stays in place.
        s.byPath[path_].insert(sessionKey(section, key), value);
        return false;
    }
    try {
        store_->SaveSetting(utf8(section), utf8(key), utf8(value), false);
        return true;
    } catch (const Configs::Error &e) {
        noteFailure(e.number(), describe(e));
    } catch (const std::exception &e) {
        noteFailure(-1, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void SettingsFile::noteFailure(int number, const QString &text)
{
    lastErrorNumber_ = number;
    lastError_ = text;
}

} // namespace halvane
