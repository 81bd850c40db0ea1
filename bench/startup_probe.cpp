// Times programs' windows as the X server reports them: from process start to the first
// window with a given title being mapped, and, for the client, from the login window going
// away (login accepted) to the main window being mapped. Run under an X server without a
// window manager (xvfb-run), so top-level windows are children of the root.
//
//   startup_probe RUNS -- first TITLE PROGRAM [ARGS...] [-- login LOGIN-TITLE MAIN-TITLE PROGRAM
//   [ARGS...]]...
//
// The programs take turns: run 1 of each in the order given, then run 2 of each, and so on,
// so a swing of the shared machine falls on all of them alike. The probe never blocks while
// a program starts: one poll() waits on the X connection, the program's pidfd and, in login
// mode, the pidfd of the xdotool that presses Enter in the login window (the remembered
// credentials must already be in the settings file), and an event is stamped when poll()
// wakes for it. Prints each program's median, range and samples in ms, and each login
// program's start against each first-window program's: the ratio of the medians and the
// median of the per-run ratios.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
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

struct Program {
    std::string mode; // "first" or "login"
    std::vector<std::string> titles;
    std::vector<std::string> argv;
    std::vector<double> shown, accepted;
    std::string name() const {
        std::string n = argv[0].substr(argv[0].find_last_of('/') + 1);
        for (std::size_t i = 1; i < argv.size(); ++i)
            n += ' ' + argv[i];
        return n;
    }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
}

// A round trip: events that arrive meanwhile are queued by xcb; the caller stamps them with
// the time the reply came, at most this round trip late.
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

struct Child {
    pid_t pid = -1;
    int pidfd = -1;
};

Child spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Child c;
    if (posix_spawnp(&c.pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(2);
    }
    c.pidfd = int(syscall(SYS_pidfd_open, c.pid, 0));
    if (c.pidfd < 0) {
        std::perror("pidfd_open");
        std::exit(2);
    }
    return c;
}

// Reaps a child whose pidfd has become readable (it has ended).
void reap(Child& c) {
    waitpid(c.pid, nullptr, 0);
    close(c.pidfd);
    c = {};
}

// Ends a program: SIGTERM, SIGKILL after a second; outside every timing.
void stop(Child& c) {
    if (c.pid < 0) return;
    kill(c.pid, SIGTERM);
    pollfd p{c.pidfd, POLLIN, 0};
    if (poll(&p, 1, 1000) == 0) kill(c.pid, SIGKILL);
    reap(c);
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void report(const std::string& what, const std::vector<double>& samples) {
    std::printf("%s: median %.1f ms, range %.1f-%.1f;", what.c_str(), median(samples),
                *std::min_element(samples.begin(), samples.end()),
                *std::max_element(samples.begin(), samples.end()));
    for (double s : samples)
        std::printf(" %.1f", s);
    std::printf("\n");
}

// One run of one program; false when it failed.
bool runOnce(Display& d, Program& program, int run) {
    const bool login = program.mode == "login";
    const auto start = Clock::now();
    Child child = spawn(program.argv);
    Child key;
    xcb_window_t loginWindow = 0;
    std::optional<Clock::time_point> pressAt, loginGone;
    const auto deadline = start + std::chrono::seconds(30);
    for (;;) {
        pollfd fds[3] = {{xcb_get_file_descriptor(d.connection), POLLIN, 0},
                         {child.pidfd, POLLIN, 0},
                         {key.pidfd, POLLIN, 0}};
        auto until = deadline;
        if (pressAt) until = std::min(until, *pressAt);
        const int timeout =
            std::max(0, int(std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count()));
        // Events xcb already read (during a title's round trip) are waiting in its queue.
        xcb_generic_event_t* queued = xcb_poll_for_queued_event(d.connection);
        const int ready = queued ? 0 : poll(fds, key.pidfd >= 0 ? 3 : 2, timeout);
        if (ready < 0 && errno != EINTR) {
            std::perror("poll");
            std::exit(2);
        }
        auto now = Clock::now();
        if (now >= deadline) {
            std::fprintf(stderr, "%s, run %d: no window in time\n", program.name().c_str(), run + 1);
            stop(child);
            stop(key);
            return false;
        }
        if (pressAt && now >= *pressAt) {
            pressAt.reset();
            key = spawn({"xdotool", "key", "Return"});
        }
        if (key.pidfd >= 0 && (fds[2].revents & POLLIN)) reap(key);
        if (fds[1].revents & POLLIN) {
            std::fprintf(stderr, "%s, run %d: ended before its window\n", program.name().c_str(), run + 1);
            reap(child);
            stop(key);
            return false;
        }
        // An event carries the time poll() woke for it (or the end of a title's round trip).
        for (xcb_generic_event_t* e = queued ? queued : xcb_poll_for_event(d.connection); e;
             e = xcb_poll_for_event(d.connection)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(e, &std::free);
            const int type = e->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY) {
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                const std::string title = titleOf(d, window);
                now = Clock::now(); // what came during the round trip came before this
                if (!loginWindow && title.find(program.titles[0]) != std::string::npos) {
                    program.shown.push_back(ms(now - start));
                    if (!login) {
                        stop(child);
                        return true;
                    }
                    loginWindow = window;
                    // Let the window take the focus, as a person would, before pressing Enter.
                    pressAt = now + std::chrono::milliseconds(300);
                } else if (login && loginGone && title.find(program.titles[1]) != std::string::npos) {
                    program.accepted.push_back(ms(now - *loginGone));
                    stop(child);
                    stop(key);
                    return true;
                }
            } else if (type == XCB_UNMAP_NOTIFY && loginWindow &&
                       reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == loginWindow) {
                loginGone = now;
            }
        }
        if (xcb_connection_has_error(d.connection)) {
            std::fprintf(stderr, "lost the X connection\n");
            std::exit(2);
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s RUNS -- first TITLE PROGRAM... [-- login LOGIN MAIN PROGRAM...]...\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc;) {
        ++i; // "--"
        Program p;
        if (i >= argc) return 2;
        p.mode = argv[i++];
        const int titles = p.mode == "login" ? 2 : 1;
        if (p.mode != "login" && p.mode != "first") return 2;
        for (int t = 0; t < titles && i < argc; ++t)
            p.titles.emplace_back(argv[i++]);
        while (i < argc && std::strcmp(argv[i], "--") != 0)
            p.argv.emplace_back(argv[i++]);
        if (int(p.titles.size()) != titles || p.argv.empty()) return 2;
        programs.push_back(std::move(p));
    }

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

    for (int run = 0; run < runs; ++run) {
        for (Program& p : programs) {
            if (!runOnce(d, p, run)) return 1;
            // Let the X server and the machine settle; the events of the window going away are dropped.
            usleep(200000);
            while (xcb_generic_event_t* e = xcb_poll_for_event(d.connection))
                std::free(e);
        }
    }
    for (const Program& p : programs) {
        report(p.name() + ": start to " + (p.mode == "login" ? "login window" : "window") + " shown",
               p.shown);
        if (p.mode == "login") report(p.name() + ": login accepted to main window shown", p.accepted);
    }
    for (const Program& client : programs) {
        if (client.mode != "login") continue;
        for (const Program& yardstick : programs) {
            if (yardstick.mode != "first") continue;
            std::vector<double> paired;
            for (std::size_t r = 0; r < client.shown.size(); ++r)
                paired.push_back(client.shown[r] / yardstick.shown[r]);
            std::printf("%s login window / %s window: %.2fx (ratio of medians), %.2fx (median of per-run "
                        "ratios, range %.2f-%.2f)\n",
                        client.name().c_str(), yardstick.name().c_str(),
                        median(client.shown) / median(yardstick.shown), median(paired),
                        *std::min_element(paired.begin(), paired.end()),
                        *std::max_element(paired.begin(), paired.end()));
        }
    }
    xcb_disconnect(d.connection);
    return 0;
}
