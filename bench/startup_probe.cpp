// Times a program's windows as the X server sees them: from process start to the first
// window with a given title being mapped, and, for the client, from the login window
// going away (login accepted) to the main window being mapped. Run under an X server
// without a window manager (xvfb-run), so top-level windows are children of the root.
//
//   startup_probe RUNS first TITLE -- PROGRAM [ARGS...]
//   startup_probe RUNS login LOGIN-TITLE MAIN-TITLE -- PROGRAM [ARGS...]
// In login mode the probe presses Enter in the login window (xdotool), so the remembered
// credentials must already be in the settings file. Prints the median and all samples in ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t netWmName = 0;
    xcb_atom_t utf8 = 0;
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
}

std::string titleOf(const Display& d, xcb_window_t window) {
    auto* reply = xcb_get_property_reply(
        d.connection, xcb_get_property(d.connection, 0, window, d.netWmName, d.utf8, 0, 1024), nullptr);
    std::string title;
    if (reply)
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(2);
    }
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Event {
    enum Kind { Map, Unmap } kind;
    xcb_window_t window;
};

// The next map or unmap of a top-level window; nothing after 30 s.
std::optional<Event> nextEvent(const Display& d) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        xcb_generic_event_t* e = xcb_poll_for_event(d.connection);
        if (!e) {
            usleep(200);
            continue;
        }
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(e, &std::free);
        switch (e->response_type & ~0x80) {
        case XCB_MAP_NOTIFY:
            return Event{Event::Map, reinterpret_cast<xcb_map_notify_event_t*>(e)->window};
        case XCB_UNMAP_NOTIFY:
            return Event{Event::Unmap, reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window};
        default:
            break;
        }
    }
    return std::nullopt;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void report(const char* what, const std::vector<double>& samples) {
    std::printf("%s: median %.1f ms;", what, median(samples));
    for (double s : samples)
        std::printf(" %.1f", s);
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s RUNS first TITLE -- PROGRAM... | RUNS login LOGIN MAIN -- PROGRAM...\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string mode = argv[2];
    int i = 3;
    std::vector<std::string> titles;
    while (i < argc && std::strcmp(argv[i], "--") != 0)
        titles.emplace_back(argv[i++]);
    std::vector<std::string> program(argv + i + 1, argv + argc);
    if (program.empty() || titles.empty() || (mode == "login" && titles.size() != 2)) return 2;

    Display d;
    d.connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(d.connection)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    d.root = xcb_setup_roots_iterator(xcb_get_setup(d.connection)).data->root;
    d.netWmName = atom(d.connection, "_NET_WM_NAME");
    d.utf8 = atom(d.connection, "UTF8_STRING");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(d.connection, d.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(d.connection);

    std::vector<double> shown, accepted;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const pid_t pid = spawn(program);
        std::map<xcb_window_t, std::string> mapped;
        std::optional<Clock::time_point> loginGone;
        xcb_window_t loginWindow = 0;
        bool done = false;
        while (!done) {
            const auto event = nextEvent(d);
            if (!event) {
                std::fprintf(stderr, "run %d: no window in time\n", run + 1);
                stop(pid);
                return 1;
            }
            const auto now = Clock::now();
            if (event->kind == Event::Map) {
                const std::string title = titleOf(d, event->window);
                if (title.find(titles[0]) != std::string::npos && !loginWindow) {
                    shown.push_back(ms(now - start));
                    if (mode == "first") {
                        done = true;
                    } else {
                        loginWindow = event->window;
                        usleep(300000); // let the window take the focus, as a person would
                        const pid_t key = spawn({"xdotool", "key", "Return"});
                        waitpid(key, nullptr, 0);
                    }
                } else if (mode == "login" && loginGone && title.find(titles[1]) != std::string::npos) {
                    accepted.push_back(ms(now - *loginGone));
                    done = true;
                }
            } else if (event->window == loginWindow && loginWindow) {
                loginGone = now;
            }
        }
        stop(pid);
        usleep(200000);
    }
    report(mode == "first" ? "start to window shown" : "start to login window shown", shown);
    if (mode == "login") report("login accepted to main window shown", accepted);
    xcb_disconnect(d.connection);
    return 0;
}
