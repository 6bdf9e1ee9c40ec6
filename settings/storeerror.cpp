/*
 * Turns error numbers and errno values into thrown Error objects. raiseErrno picks the number
 * through numberForErrno and hands the system's message on to raise, which puts the text from
 * baseDescription in front and throws. Nothing is kept between calls.
 */
#include "settings/storeerror.h"

#include <cerrno>
#include <system_error>

namespace Configs::detail {

const char *baseDescription(int number)
{
    switch (number) {
    case ErrInvalidCall: return "Invalid procedure call or argument";
    case ErrOverflow: return "Overflow";
    case ErrOutOfMemory: return "Out of memory";
    case ErrInternal: return "Internal error";
    case ErrPermissionDenied: return "Permission denied";
    case ErrFileAccess: return "Path/File access error";
    case ErrPathNotFound: return "Path not found";
    case ErrObjectNotSet: return "Object variable or With block variable not set";
    case ErrNoSectionList: return "The settings document has no SECTIONLIST to add a section to";
    default: return "Unexpected error";
    }
}

void raise(int number, const std::string &source, const std::string &detail)
{
    std::string description = baseDescription(number);
    if (!detail.empty())
        description += ": " + detail;
    throw Error(number, source, description);
}

int numberForErrno(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrPathNotFound;
    case ENOMEM:
        return ErrOutOfMemory;
    // An errno not listed above, such as ENOSPC or EISDIR, counts as a file access error.
    default:
        return ErrFileAccess;
    }
}

// With ENOENT and "open" as `what`, the description begins "Path not found: open: " and ends with
// the system's message.
void raiseErrno(int err, const std::string &source, const std::string &what)
{
    raise(numberForErrno(err), source, what + ": " + std::generic_category().message(err));
}

} // namespace Configs::detail
