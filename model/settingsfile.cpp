#include "model/settingsfile.h"

#include "settings/cplexsets.h"

#include <QFile>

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

} // namespace

SettingsFile::SettingsFile(const QString &path)
    : path_(path)
{
    try {
        store_ = Configs::CreateObject(Configs::kClassId);
        if (!store_) {
            noteFailure(-1, QStringLiteral("The settings store could not be created"));
            return;
        }
        store_->FileName(QFile::encodeName(path).toStdString());
        open_ = true;
    } catch (const Configs::Error &e) {
        noteFailure(e.number(), describe(e));
    } catch (const std::exception &e) {
        noteFailure(-1, QString::fromLocal8Bit(e.what()));
    }
}

SettingsFile::~SettingsFile() = default;

QString SettingsFile::get(const QString &section, const QString &key, const QString &defaultValue)
{
    if (!open_)
        return defaultValue;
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
    if (!open_)
        return false;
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
