// Raising the store's errors: the settings library's error numbers with a readable description.
#pragma once

#include "settings/cplexsets.h"

#include <string>

namespace Configs::detail {

// Numbers used besides those of the public enumeration.
inline constexpr int ErrOverflow = 6;
inline constexpr int ErrOutOfMemory = 7;
inline constexpr int ErrInternal = 51;

// The standard description of an error number ("Permission denied", "Path not found", ...).
const char *baseDescription(int number);

// Throws Error(number, source, "<base description>: <detail>") (no detail: the base alone).
[[noreturn]] void raise(int number, const std::string &source, const std::string &detail = {});

// The error number for a failed system call's errno.
int numberForErrno(int err);

// Throws the error for errno `err`, with "<what>: <system message>" as detail.
[[noreturn]] void raiseErrno(int err, const std::string &source, const std::string &what);

} // namespace Configs::detail
