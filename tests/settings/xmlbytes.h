// Builds the exact bytes the settings store writes, for comparing files in the tests.
#pragma once

#include <QByteArray>

namespace xmlbytes {

inline const QByteArray kSkeleton = "<INISCHEMA><SECTIONLIST/></INISCHEMA>";

inline QByteArray key(const QByteArray &name, const QByteArray &value)
{
    // An empty name or value becomes one self-closing element instead of an open and close pair,
    // which a byte comparison would tell apart. Text goes in unescaped, so pass it as it stands in
    // the file.
    return "<KEY>" + (name.isEmpty() ? QByteArray("<NAME/>") : "<NAME>" + name + "</NAME>")
           + (value.isEmpty() ? QByteArray("<VALUE/>") : "<VALUE>" + value + "</VALUE>") + "</KEY>";
}

inline QByteArray section(const QByteArray &name, const QByteArray &keys)
{
    // The keys are key() results run together with no separator.
    return "<SECTION>" + (name.isEmpty() ? QByteArray("<NAME/>") : "<NAME>" + name + "</NAME>")
           + (keys.isEmpty() ? QByteArray("<KEYLIST/>") : "<KEYLIST>" + keys + "</KEYLIST>") + "</SECTION>";
}

inline QByteArray schema(const QByteArray &sections)
{
    return sections.isEmpty() ? kSkeleton : "<INISCHEMA><SECTIONLIST>" + sections + "</SECTIONLIST></INISCHEMA>";
}

} // namespace xmlbytes
