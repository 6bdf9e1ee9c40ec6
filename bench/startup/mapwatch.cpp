/*
 * Starts a program, times how long its windows take to appear on the X display, and reads its
 * memory once it has settled. The constructor opens the connection, subscribes to the root window
 * and looks up the atoms, all of which run depends on. Inside run, map events are gathered first,
 * then matched to the spawned process by windowPid and told apart by isSplash. The first ordinary
 * window replaces the start-up timeout with an idle period, after which memory is read and the
 * process ended.
 */
#include "bench/startup/mapwatch.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvane::bench {

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Ends the program: SIGTERM, then SIGKILL when it has not gone within five seconds.
void endProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    // 500 polls of 10 ms make the five seconds. A matching waitpid also reaps the child, so no
    // zombie is left.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

// Reads the file as name, number and unit triples and keeps three of them. Only an Rss line makes
// the result count; a file that cannot be opened or lacks that line gives nullopt.
std::optional<ProcessMemory> readProcessMemory(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    if (!in)
        return std::nullopt;
    ProcessMemory m;
    std::string key;
    long long kb = 0;
    std::string unit;
    bool any = false;
    while (in >> key) {
        if (!(in >> kb)) {
            // The first line names the address range, not a value.
            in.clear();
            in.ignore(1 << 16, '\n');
            continue;
        }
        in >> unit;
        if (key == "Rss:")
            m.rssKb = kb, any = true;
        else if (key == "Pss:")
            m.pssKb = kb;
        else if (key == "Private_Dirty:")
            m.dirtyKb = kb;
    }
    if (!any)
        return std::nullopt;
    return m;
}

MapWatch::MapWatch()
{
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and it still has to be released. connection_
    // then stays null, which run and the destructor test for.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    // Every window made, mapped or unmapped on the root is reported to this client.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    pidAtom_ = atom("_NET_WM_PID");
    typeAtom_ = atom("_NET_WM_WINDOW_TYPE");
    splashAtom_ = atom("_NET_WM_WINDOW_TYPE_SPLASH");
    xcb_flush(c);
}

MapWatch::~MapWatch()
{
    if (connection_)
        xcb_disconnect(connection_);
}

unsigned MapWatch::atom(const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const unsigned a = r ? r->atom : 0;
    std::free(r);
    return a;
}

// Asks the server for one 32-bit value. A window that is gone or lacks the property gives -1,
// which never equals a spawned pid.
pid_t MapWatch::windowPid(unsigned window)
{
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = -1;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(r)));
    std::free(r);
    return pid;
}

// Looks through up to 16 types, since a window may name several. One without the property counts
// as ordinary.
bool MapWatch::isSplash(unsigned window)
{
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, typeAtom_, XCB_ATOM_ATOM, 0, 16), nullptr);
    bool splash = false;
    if (r && r->format == 32) {
        const auto *types = static_cast<const uint32_t *>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n; ++i)
            splash = splash || types[i] == splashAtom_;
    }
    std::free(r);
    return splash;
}

void MapWatch::drain()
{
    // Discards events left from an earlier run, so they are not stamped with this run's time.
    while (xcb_generic_event_t *e = xcb_poll_for_event(connection_))
        std::free(e);
}

std::optional<MapTimes> MapWatch::run(const std::string &program, const std::vector<std::string> &env,
                                      int idleMs, int timeoutMs)
{
    if (!connection_)
        return std::nullopt;
    drain();

    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    const double start = nowMs();
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return std::nullopt;

    MapTimes t;
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    double idleUntil = 0;
    std::vector<std::pair<unsigned, double>> mapped;
    for (;;) {
        const double now = nowMs();
        // Until the main window appears the limit is start + timeoutMs, afterwards the end of the
        // idle period. With the defaults, a main window at 400 ms moves it from 20000 to 1400 ms
        // after start.
        const double deadline = idleUntil > 0 ? idleUntil : start + timeoutMs;
        if (now >= deadline)
            break;
        // int() cuts off the fraction; the extra millisecond keeps a remainder of 0.4 ms from
        // becoming a zero timeout and a busy loop.
        poll(&fd, 1, int(deadline - now) + 1);
        // Each map is stamped when it is read, before any question to the server (whose replies
        // may carry further events with them).
        const double at = nowMs();
        mapped.clear();
        while (xcb_generic_event_t *e = xcb_poll_for_event(connection_)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
                mapped.emplace_back(reinterpret_cast<xcb_map_notify_event_t *>(e)->window, at);
            std::free(e);
        }
        if (xcb_connection_has_error(connection_))
            break;
        for (const auto &[window, when] : mapped) {
            if (windowPid(window) != pid)
                continue;
            if (t.firstMapMs == 0)
                t.firstMapMs = when - start;
            // Without a splash the same window sets both times. Once the main window is known,
            // later ones do not extend the idle period.
            if (t.mainMapMs == 0 && !isSplash(window)) {
                t.mainMapMs = when - start;
                idleUntil = when + idleMs;
            }
        }
    }
    if (t.mainMapMs > 0) {
        if (const auto m = readProcessMemory(pid))
            t.idle = *m;
    }
    // Comes after the memory is read, which needs the live process. Timeout and a lost connection
    // lead here too, so a spawned program does not outlive the run.
    endProcess(pid);
    if (t.mainMapMs == 0)
        return std::nullopt;
    return t;
}

} // namespace halvane::bench
