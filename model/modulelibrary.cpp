#include "model/modulelibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

// Where the modules are installed, from the executable's folder (the build sets it from the
// install layout).
#ifndef HALVANE_MODULE_DIR
#define HALVANE_MODULE_DIR "../lib/halvane"
#endif

namespace halvane {

QStringList moduleFolders()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    QStringList folders;
    for (const char *rel : {".", HALVANE_MODULE_DIR, "lib/halvane", "../lib/halvane"}) {
        const QString folder = QDir::cleanPath(bin.filePath(QString::fromUtf8(rel)));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QFunctionPointer loadModuleEntry(const QStringList &folders, const QString &name, const char *symbol,
                                 QStringList *failures, QString *file)
{
    for (const QString &folder : folders) {
        QLibrary lib(QDir(folder).filePath(name));
        if (!lib.load()) {
            if (failures)
                *failures << lib.errorString();
            continue;
        }
        // The library stays loaded: what the entry point makes runs on its code.
        if (QFunctionPointer entry = lib.resolve(symbol)) {
            if (file)
                *file = lib.fileName();
            return entry;
        }
        if (failures)
            *failures << QStringLiteral("%1 has no entry point %2").arg(lib.fileName(), QLatin1String(symbol));
        lib.unload();
    }
    return nullptr;
}

} // namespace halvane
