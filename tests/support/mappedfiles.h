// What this test process has mapped, and modules that will not serve: for tests of what the
// console loads and when.
#pragma once

#include <QString>

namespace halvane::test {

// The path of the first file mapped into this process whose name holds part; empty when none is.
QString mappedFile(const QString &part);

// Kinds of broken module, as test rows name them.
inline constexpr char kModuleMissing[] = "missing";
inline constexpr char kModuleNotALibrary[] = "not a library";
inline constexpr char kModuleWithoutEntry[] = "no entry point";
// Puts a module of that kind at path: nothing, a text file, or a copy of a real library mapped
// here (the settings library) that exports no entry point of the console's. False when it could
// not be made.
bool placeBrokenModule(const QString &path, const QString &kind);
// The data rows of a test that tries each kind: a column "kind", one row a kind.
void addBrokenModuleRows();

} // namespace halvane::test
