// What this test process has mapped: for tests of what the console loads and when.
#pragma once

#include <QString>

namespace halvane::test {

// The path of the first file mapped into this process whose name holds part; empty when none is.
QString mappedFile(const QString &part);

} // namespace halvane::test
