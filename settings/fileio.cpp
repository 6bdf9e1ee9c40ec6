#include "settings/fileio.h"

#include "settings/storeerror.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace Configs::detail {

namespace {

std::string quoted(const std::string &path)
{
    return "'" + path + "'";
}

void checkPath(const std::string &path, const std::string &source)
{
    if (path.find('\0') != std::string::npos)
        raise(ErrInvalidCall, source, "the file name holds a NUL character");
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// rename() that never replaces an existing file; returns 0 or the errno of the failure.
int renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
        return err;
    // The file system lacks the flag: a hard link cannot replace anything either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    err = errno;
    if (err != EPERM && err != EOPNOTSUPP)
        return err;
    // No hard links either (FAT and the like): look, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

ReadResult readWholeFile(const std::string &path, std::string &bytes, const std::string &source)
{
    checkPath(path, source);
    bytes.clear();
    if (path.empty())
        return ReadResult::Missing;
    // Non-blocking, so that a FIFO at the path cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return ReadResult::Missing;
        raiseErrno(err, source, "cannot read " + quoted(path));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        raiseErrno(err, source, "cannot read " + quoted(path));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            raiseErrno(EISDIR, source, "cannot read " + quoted(path));
        raise(ErrFileAccess, source, quoted(path) + " is not a regular file");
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            ::close(fd);
            raiseErrno(err, source, "cannot read " + quoted(path));
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return ReadResult::Ok;
}

void writeFileAtomically(const std::string &path, const std::string &bytes, const std::string &source)
{
    checkPath(path, source);
    if (path.empty())
        raise(ErrPathNotFound, source, "no file name given");

    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            raiseErrno(EISDIR, source, "cannot replace " + quoted(path));
        raise(ErrFileAccess, source, quoted(path) + " is not a regular file");
    }

    // A fresh name beside the target; created with 0666 so that the umask applies as usual.
    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(random()));
        temp = target + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        raiseErrno(errno, source, "cannot create a file in " + quoted(folderOf(target)));

    auto fail = [&](int err, const std::string &what) {
        ::close(fd);
        ::unlink(temp.c_str());
        raiseErrno(err, source, what);
    };
    if (exists) {
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
            // Keep going with the default mode: the content matters more.
        }
        if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Likewise.
        }
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "cannot write " + quoted(path));
        }
        done += static_cast<size_t>(put);
    }
    if (::fsync(fd) != 0)
        fail(errno, "cannot write " + quoted(path));
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        raiseErrno(err, source, "cannot write " + quoted(path));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        raiseErrno(err, source, "cannot replace " + quoted(path));
    }
    // Make the rename itself durable; a failure here leaves a good file either way.
    const int dirFd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::string moveAside(const std::string &path, const std::string &source)
{
    checkPath(path, source);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".bad-" + stamp;
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        const int err = renameNoReplace(path, candidate);
        if (err == 0)
            return candidate;
        if (err != EEXIST)
            raiseErrno(err, source, "cannot move the unreadable file " + quoted(path) + " aside");
    }
    raise(ErrFileAccess, source, "no free name to move " + quoted(path) + " aside");
}

} // namespace Configs::detail
