/*
 * Redirects the home folder for the lifetime of an object. Live objects form a stack through
 * g_current and m_outer, so they must be destroyed in reverse order of creation.
 */
#include "support/temphome.h"

#include "model/homefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace halvane::test {

namespace {
TempHome *g_current = nullptr;
constexpr char kEnv[] = "HALVANE_HOME";
} // namespace

TempHome::TempHome() : m_dir(QDir::tempPath() + QStringLiteral("/halvane-home-XXXXXX"))
{
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for an empty one.
    m_hadEnv = qEnvironmentVariableIsSet(kEnv);
    m_oldEnv = qgetenv(kEnv);
    m_outer = g_current;
    g_current = this;
    qputenv(kEnv, QFile::encodeName(path()));
    home::setOverride(path());
}

TempHome::~TempHome()
{
    // The variable and the override are turned back first; the folder goes afterwards, when m_dir
    // is destroyed after this body.
    g_current = m_outer;
    if (m_hadEnv)
        qputenv(kEnv, m_oldEnv);
    else
        qunsetenv(kEnv);
    home::setOverride(m_outer ? m_outer->path() : QString());
}

QString TempHome::path() const
{
    return QDir::cleanPath(m_dir.path());
}

QString TempHome::filePath(const QString &rel) const
{
    return QDir(path()).filePath(rel);
}

bool TempHome::write(const QString &rel, const QByteArray &bytes) const
{
    const QString target = filePath(rel);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray TempHome::read(const QString &rel) const
{
    QFile f(filePath(rel));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool TempHome::exists(const QString &rel) const
{
    return QFileInfo::exists(filePath(rel));
}

} // namespace halvane::test
