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
// writeFileAtomically is the same atomic replacement for files that hold no secret (usual
// permissions).
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace halvane {

// Opens a new file that will replace `path` when committed. The file is created readable by its
// owner only, whatever the old file's permissions were. nullptr (with *error set) when it cannot
// be created.
std::unique_ptr<QSaveFile> openPrivateFile(const QString &path, QString *error = nullptr);

// Writes `bytes` to a new private file and puts it in place of `path`. False (with *error set)
// when anything failed; the old file then stays as it was.
bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes `bytes` to a new file and puts it in place of `path`, with the permissions a new file gets
// (or the old file's). False (with *error set) when anything failed; the old file then stays.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace halvane
