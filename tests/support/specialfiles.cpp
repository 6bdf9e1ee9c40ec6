/*
 * Creates file system entries of a chosen kind through POSIX calls and Qt, and reads back what
 * kind of entry a path holds. The link kinds first make their target at the path linkTargetOf
 * gives, then link to it.
 */
#include "support/specialfiles.h"

#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace halvane::test {

namespace {

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Binds a Unix-domain socket at path; the socket file stays after the descriptor is closed.
bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for the closing NUL that the zeroed address supplies: with a
    // sun_path of 108 bytes, 107 fit and 108 are refused.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

QString linkTargetOf(const QString &path)
{
    return path + QStringLiteral("-target");
}

bool makeSpecialFile(SpecialFile kind, const QString &path)
{
    switch (kind) {
    case SpecialFile::Folder:
        return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
    case SpecialFile::Fifo:
        return makeFifo(path);
    case SpecialFile::Socket:
        return makeSocket(path);
    case SpecialFile::LinkToFifo:
        return makeFifo(linkTargetOf(path)) && QFile::link(linkTargetOf(path), path);
    case SpecialFile::LinkToFile: {
        QFile target(linkTargetOf(path));
        // The flush pushes the three buffered bytes out, so a failed write shows here, before the
        // link is made.
        return target.open(QIODevice::WriteOnly) && target.write("old") == 3 && target.flush()
               && QFile::link(linkTargetOf(path), path);
    }
    }
    return false;
}

FileType fileTypeOf(const QString &path)
{
    struct stat st {};
    // lstat looks at a link itself, where stat would report its target. A failure for whatever
    // reason gives None.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return FileType::None;
    switch (st.st_mode & S_IFMT) {
    case S_IFREG: return FileType::Regular;
    case S_IFDIR: return FileType::Folder;
    case S_IFIFO: return FileType::Fifo;
    case S_IFSOCK: return FileType::Socket;
    case S_IFCHR: return FileType::CharacterDevice;
    case S_IFLNK: return FileType::Link;
    default: return FileType::Other;
    }
}

} // namespace halvane::test
