// The console's windows and everything behind them (the link, the settings library, the call
// records, the serial port and the network) live in the module halvane_console, so the program
// itself needs Qt Widgets alone to show its splash. ConsoleLoader loads the module on a worker
// thread while the splash is made and drawn, and runs its preparing entry point there; the
// splash's load step then takes its opening entry point and opens the main window.
//
//     ConsoleLoader loader(moduleFolders());
//     loader.start();                       // at once, before the splash is made
//     ...
//     if (OpenConsole open = loader.entry())  // waits for the load if it is still running
//         window.reset(open());
#pragma once

#include <QString>
#include <QStringList>

#include <future>

class QWidget;

namespace halvane {

// The module's entry point: makes the main window (its caller owns it; it carries the console's
// icon and quits the application once its exit is confirmed).
using OpenConsole = QWidget *(*)();
// Work done ahead on the loading thread, before the main window is made (the console's icon drawn).
using PrepareConsole = void (*)();
// Their exported names; the number is the version of this interface, so a module built against
// another one is not found rather than called.
inline constexpr char kOpenConsoleEntry[] = "halvane_open_console_v1";
inline constexpr char kPrepareConsoleEntry[] = "halvane_prepare_console_v1";
inline constexpr char kConsoleModule[] = "halvane_console";

class ConsoleLoader {
public:
    explicit ConsoleLoader(QStringList folders);
    // Waits for a load still running.
    ~ConsoleLoader();
    ConsoleLoader(const ConsoleLoader &) = delete;
    ConsoleLoader &operator=(const ConsoleLoader &) = delete;

    // Starts loading the module on a worker thread (a second call does nothing).
    void start();
    // The entry point, once the load has ended (started here when start() was not called); null
    // when no folder holds a module that loads and exports it.
    OpenConsole entry();
    // Why the load failed: the loader's reason for each folder tried; empty after a success.
    QString failure() const { return failure_; }

private:
    struct Loaded {
        OpenConsole entry = nullptr;
        QString failure;
    };

    QStringList folders_;
    std::future<Loaded> loading_;
    bool ended_ = false;
    OpenConsole entry_ = nullptr;
    QString failure_;
};

} // namespace halvane
