// File access of the settings store: whole-file reads, atomic replacement, keeping a damaged
// file aside. Failures raise Configs::Error (numbers from the errno of the failed call).
#pragma once

#include <string>

namespace Configs::detail {

enum class ReadResult { Ok, Missing };

// Reads a whole regular file into `bytes`. A missing file (also a path through a missing folder
// or through a regular file) gives Missing; every other failure raises, a folder or another
// kind of non-regular file at the path included.
ReadResult readWholeFile(const std::string &path, std::string &bytes, const std::string &source);

// Replaces the file at `path` by `bytes`: writes a temporary file beside it, flushes it to disk
// and renames it over the path, so that the path holds either the old or the new content. A
// replaced file keeps its permission bits; a symbolic link at the path is followed and its
// target replaced. On failure the temporary file is removed, the old file stays, and it raises.
void writeFileAtomically(const std::string &path, const std::string &bytes, const std::string &source);

// Renames the file at `path` to "<path>.bad-<yyyymmdd-hhmmss>" (with "-2", "-3", ... appended
// when that name is taken; an existing file is never replaced) and returns the new path.
std::string moveAside(const std::string &path, const std::string &source);

} // namespace Configs::detail
