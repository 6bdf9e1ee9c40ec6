#include "model/privatefile.h"

#include "model/heldfiles.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace halvane {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Every file here is opened unbuffered: a short write (a full disk, a size limit) then shows in
// write()'s count. A buffered write would report every byte taken, and QSaveFile's commit does not
// notice when the flush of its buffer fails, so a cut file would replace the old one.
constexpr QIODevice::OpenMode kWriteMode = QIODevice::WriteOnly | QIODevice::Unbuffered;

// The process's file-creation mask, narrowed to the owner for the life of the guard, so the
// temporary file is never readable by others, not even for a moment.
class OwnerOnlyMask {
public:
    OwnerOnlyMask() : old_(::umask(077)) {}
    ~OwnerOnlyMask() { ::umask(old_); }
    OwnerOnlyMask(const OwnerOnlyMask &) = delete;
    OwnerOnlyMask &operator=(const OwnerOnlyMask &) = delete;

private:
    mode_t old_;
};

const QString kNotRegular =
        QStringLiteral("It is not a regular file (a folder, a device, a pipe or a socket); it was left as it is.");
const QString kHeld = QStringLiteral(
        "The console holds this file open (its call records or its settings); it was left as it is.");

// Writes the bytes to an open save file and commits it; on any failure the old file stays.
bool writeAndCommit(QSaveFile &file, const QByteArray &bytes, QString *error)
{
    if (!writeWhole(file, bytes) || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

bool writeWhole(QFileDevice &file, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool isReplaceable(const QString &path, QString *why)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        if (why)
            *why = kNotRegular;
        return false;
    }
    // Replacing a database the console has open (or a settings file it keeps) would leave it
    // writing into a file that is no longer there.
    if (target.exists() && consoleHoldsFile(path)) {
        if (why)
            *why = kHeld;
        return false;
    }
    return true;
}

QString replacedFile(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

std::unique_ptr<QSaveFile> openAtomicFile(const QString &path, QString *error, QFileDevice::FileError *code)
{
    auto fail = [&](const QString &why, QFileDevice::FileError e) -> std::unique_ptr<QSaveFile> {
        if (error)
            *error = why;
        if (code)
            *code = e;
        return nullptr;
    };
    QString why;
    if (!isReplaceable(path, &why))
        return fail(why, QFileDevice::WriteError);
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(kWriteMode))
        return fail(file->errorString(), file->error());
    return file;
}

std::unique_ptr<QSaveFile> openPrivateFile(const QString &path, QString *error)
{
    std::unique_ptr<QSaveFile> file;
    {
        OwnerOnlyMask mask;
        file = openAtomicFile(path, error);
    }
    if (!file)
        return nullptr;
    // QSaveFile gives the new file the old one's permissions: the owner alone keeps them here.
    if (!file->setPermissions(kOwnerOnly)) {
        if (error)
            *error = file->errorString();
        file->cancelWriting();
        return nullptr;
    }
    return file;
}

bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    std::unique_ptr<QSaveFile> file = openPrivateFile(path, error);
    return file && writeAndCommit(*file, bytes, error);
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    std::unique_ptr<QSaveFile> file = openAtomicFile(path, error);
    return file && writeAndCommit(*file, bytes, error);
}

} // namespace halvane
