// The start-up benchmark's outside observer: an X client of its own that watches the display's
// root window for top-level windows being mapped, as any other client (a window manager, a
// screen reader) sees them. It starts a program itself, so the clock runs from just before the
// exec to the moment the display reports the map, and it reads the program's memory from /proc.
//
// It needs a display without a window manager (xvfb-run, or a private Xvfb): with one, a window is
// mapped inside its frame and the root sees the frame instead. Its connection stays open from
// first to last, so the display never runs without clients between two starts: an X server whose
// last client leaves resets itself, and the next program's connection waits for that reset (about
// 30 ms here, on every start, the bare window's included).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace halvane::bench {

// Memory of a running process, from /proc/<pid>/smaps_rollup, in kB.
struct ProcessMemory {
    long long rssKb = 0;     // resident: every page mapped in, shared ones whole
    long long pssKb = 0;     // proportional: shared pages divided among the processes mapping them
    long long dirtyKb = 0;   // pages the process wrote and holds alone (heap, stacks, relocated data)
};
std::optional<ProcessMemory> readProcessMemory(pid_t pid);

// What the observer saw of one start. Times are milliseconds from just before the exec.
struct MapTimes {
    double firstMapMs = 0;  // the program's first top-level window mapped (the splash, if any)
    double mainMapMs = 0;   // its first ordinary window (not a splash) mapped
    ProcessMemory idle;     // memory a second after the main window was mapped
};

class MapWatch {
public:
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    // False when no display could be opened.
    bool connected() const { return connection_ != nullptr; }

    // Starts `program` with `env` (standard input, output and error on /dev/null), waits for its
    // windows, idles `idleMs` after the main window's map, reads its memory, then ends it (SIGTERM,
    // SIGKILL if it lingers). nullopt when the program did not map an ordinary window within
    // `timeoutMs` or could not be started.
    std::optional<MapTimes> run(const std::string &program, const std::vector<std::string> &env,
                                int idleMs = 1000, int timeoutMs = 20000);

private:
    unsigned atom(const char *name);
    pid_t windowPid(unsigned window);
    bool isSplash(unsigned window);
    void drain();

    xcb_connection_t *connection_ = nullptr;
    unsigned root_ = 0;
    unsigned pidAtom_ = 0;
    unsigned typeAtom_ = 0;
    unsigned splashAtom_ = 0;
};

} // namespace halvane::bench
