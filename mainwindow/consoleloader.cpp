#include "mainwindow/consoleloader.h"

#include "model/modulelibrary.h"

#include <QLibrary>

#include <utility>

namespace halvane {

ConsoleLoader::ConsoleLoader(QStringList folders) : folders_(std::move(folders)) {}

ConsoleLoader::~ConsoleLoader()
{
    if (loading_.valid())
        loading_.wait();
}

void ConsoleLoader::start()
{
    if (ended_ || loading_.valid())
        return;
    // The load maps the module and the libraries behind it, relocates them and runs their static
    // initialisers: nothing there touches a window or an object of the main thread.
    loading_ = std::async(std::launch::async, [folders = folders_] {
        QStringList failures;
        QString file;
        Loaded l;
        l.entry = reinterpret_cast<OpenConsole>(
            loadModuleEntry(folders, QString::fromLatin1(kConsoleModule), kOpenConsoleEntry, &failures, &file));
        if (!l.entry)
            l.failure = failures.join(QLatin1Char('\n'));
        else if (auto prepare = reinterpret_cast<PrepareConsole>(QLibrary::resolve(file, kPrepareConsoleEntry)))
            prepare();
        return l;
    });
}

OpenConsole ConsoleLoader::entry()
{
    if (!ended_) {
        start();
        Loaded l = loading_.get();
        entry_ = l.entry;
        failure_ = std::move(l.failure);
        ended_ = true;
    }
    return entry_;
}

} // namespace halvane
