// Files that hold secrets (backups carry SIM PINs, the debug log may carry anything the gateway
// said): written atomically through QSaveFile (a failed or abandoned write leaves the old file as
// it was) and readable by their owner only (0600), also while they are being written.
//
//     QString error;
//     std::unique_ptr<QSaveFile> f = openPrivateFile(path, &error);   // nothing replaced yet
//     f->write(...);
//     f->commit();                                                     // now it replaces the old one
//
// writePrivateFile(path, bytes, &error) does the three steps at once. The files are unbuffered:
// a write that could not take every byte says so in its count, and commit() then must not follow.
// writeWhole(*f, bytes) writes every byte or fails with the system's reason in f->errorString().
// writeFileAtomically and openAtomicFile are the same atomic replacement for files that hold no
// secret (usual permissions).
//
// Only a regular file is ever replaced: a name held by a folder, a device, a FIFO or a socket is
// refused before anything is made, and stays as it was. A symbolic link is followed (as QSaveFile
// does): the file it leads to is replaced and the link stays.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace halvane {

// Whether a write may replace what is at path: true when nothing is there or a regular file is
// (through symbolic links) that the console does not hold (model/heldfiles.h). False, with *why
// set, for anything else.
bool isReplaceable(const QString &path, QString *why = nullptr);

// The file a write of path replaces: path with its symbolic links followed (also to a target that
// does not exist yet), as QSaveFile resolves it.
QString replacedFile(const QString &path);

// Opens a new file that will replace `path` when committed. The file is created readable by its
// owner only, whatever the old file's permissions were. nullptr (with *error set) when it cannot
// be created.
std::unique_ptr<QSaveFile> openPrivateFile(const QString &path, QString *error = nullptr);

// Writes `bytes` to a new private file and puts it in place of `path`. False (with *error set)
// when anything failed; the old file then stays as it was.
bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Opens a new file that will replace `path` when committed, with the permissions a new file gets
// (or the old file's). nullptr (with *error and *code set) when it cannot be created.
std::unique_ptr<QSaveFile> openAtomicFile(const QString &path, QString *error = nullptr,
                                          QFileDevice::FileError *code = nullptr);

// Writes `bytes` to a new file and puts it in place of `path`, with the permissions a new file gets
// (or the old file's). False (with *error set) when anything failed; the old file then stays.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes every byte of `bytes` to an unbuffered file. A write the disk takes only part of (nearly
// full, or the file at its size limit) sets no error, so the rest is written again until every
// byte is taken or a write fails; the failing write sets the file's error, and errorString() then
// holds the system's reason ("No space left on device", "File too large"). False when a byte was
// not written.
bool writeWhole(QFileDevice &file, const QByteArray &bytes);

} // namespace halvane
