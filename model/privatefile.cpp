#include "model/privatefile.h"

#include <sys/stat.h>

namespace halvane {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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

} // namespace

std::unique_ptr<QSaveFile> openPrivateFile(const QString &path, QString *error)
{
    auto file = std::make_unique<QSaveFile>(path);
    bool opened = false;
    {
        OwnerOnlyMask mask;
        opened = file->open(QIODevice::WriteOnly);
    }
    // QSaveFile gives the new file the old one's permissions: the owner alone keeps them here.
    if (!opened || !file->setPermissions(kOwnerOnly)) {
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
    if (!file)
        return false;
    if (file->write(bytes) != bytes.size() || !file->commit()) {
        if (error)
            *error = file->errorString();
        file->cancelWriting();
        return false;
    }
    return true;
}

} // namespace halvane
