// Names held by something other than a regular file, made in a test's own folder, to show that a
// write never replaces them (and that a link to a regular file leads the write to that file).
// Nothing outside the folder is used: a device node stands behind no link here, since a writer
// that got it wrong would replace the system's own (a device cannot be made without privileges).
//
//     TempHome home;
//     const QString path = home.filePath("out.csv");
//     QVERIFY(makeSpecialFile(SpecialFile::Fifo, path));
//     exportTo(path);                                   // refused
//     QCOMPARE(fileTypeOf(path), FileType::Fifo);       // still there, untouched
#pragma once

#include <QMetaType>
#include <QString>

namespace halvane::test {

enum class SpecialFile {
    Folder,
    Fifo,
    Socket,       // a bound Unix-domain socket
    LinkToFifo,   // a symbolic link to a FIFO made beside it ("<name>-target")
    LinkToFile,   // a symbolic link to a regular file made beside it ("<name>-target", "old")
};

enum class FileType { None, Regular, Folder, Fifo, Socket, CharacterDevice, Link, Other };

// Makes the kind at path; false when it could not be made.
bool makeSpecialFile(SpecialFile kind, const QString &path);
// The file a link kind points to: "<path>-target".
QString linkTargetOf(const QString &path);

// What is at path itself (a symbolic link is not followed); None when nothing is there.
FileType fileTypeOf(const QString &path);

} // namespace halvane::test

Q_DECLARE_METATYPE(halvane::test::SpecialFile)
