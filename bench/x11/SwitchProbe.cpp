// orvane-switch-probe: how long after the window manager changes the front
// window does the XKB group change, as a separate client sees both events.
// Whatever switches the layout (Orvane, kbdd, ...) runs beside it on $DISPLAY.
//
//   orvane-switch-probe [--rounds N] [--gap-ms MS] [--train | --train-kbdd] [--trace]
//   orvane-switch-probe --hidden-launcher
//
// --hidden-launcher plays a launcher that stays running between uses, as
// KRunner does: it shows a window of class rofi for half a second, closes
// it, prints "hidden" and then lives on, windowless, until stdin closes.
//
// Two windows (org.orvane.bench.A wants group 0, BenchB group 1) come to the
// front in turn, MS milliseconds (default 250) plus a random 0-99 ms apart
// once the previous change has landed. The pointer moves into each window
// before it comes to the front, as a click would.
//
// Switchers that remember a group per window are taught first, once per
// window while it is in front: --train locks the group directly (XKB),
// --train-kbdd asks kbdd through its session-bus method set_layout, which is
// how kbdd's users switch (kbdd 0.6 as packaged in Debian 12 was seen to
// remember nothing from a group locked by another client). --trace prints each round on stderr: the gap, the group once the
// round has settled, and the focus.
//
// Prints one line: samples, failures (no change to the wanted group within
// two seconds), early (the group changed before the front-window change was
// announced; those gaps are negative and count as they are), p50 and p99.

#include "E2E/X11TestClient.h"
#include "x11/Stats.h"

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QString>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using orvane::testing::WindowSpec;
using orvane::testing::X11TestClient;
using Clock = std::chrono::steady_clock;

namespace {

// Watches the root's _NET_ACTIVE_WINDOW and the XKB group on its own
// connection, stamping each event as it is read. Both arrive on one
// connection, so their order is the server's.
class Probe {
public:
    explicit Probe(const char* display) : m_c(xcb_connect(display, nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        std::free(xcb_xkb_use_extension_reply(m_c, xcb_xkb_use_extension(m_c, 1, 0), nullptr));
        m_xkbBase = xcb_get_extension_data(m_c, &xcb_xkb_id)->first_event;
        static const char kActive[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, sizeof kActive - 1, kActive), nullptr);
        m_active = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_xkb_select_events_details_t details{};
        details.affectState = XCB_XKB_STATE_PART_GROUP_STATE;
        details.stateDetails = XCB_XKB_STATE_PART_GROUP_STATE;
        xcb_xkb_select_events_aux(m_c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, 0, 0, &details);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~Probe() { xcb_disconnect(m_c); }

    bool ok() const { return !xcb_connection_has_error(m_c) && m_active != XCB_ATOM_NONE && m_xkbBase != 0; }

    void drop()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c))
            std::free(event);
    }

    struct Result {
        double ms = 0;
        bool early = false;
    };

    // Waits for both the front-window change and the change to `group`;
    // the gap from the first to the second in milliseconds (negative when
    // the group changed first), or nothing on time-out.
    std::optional<Result> measure(int group, std::chrono::milliseconds timeout)
    {
        const Clock::time_point deadline = Clock::now() + timeout;
        std::optional<Clock::time_point> changed;
        std::optional<Clock::time_point> switched;
        while (!(changed && switched) && Clock::now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_c);
            if (!event) {
                pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
                ::poll(&fd, 1, 5);
                continue;
            }
            const Clock::time_point at = Clock::now();
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_PROPERTY_NOTIFY && reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == m_active) {
                if (!changed)
                    changed = at;
            } else if (type == m_xkbBase) {
                const auto* state = reinterpret_cast<xcb_xkb_state_notify_event_t*>(event);
                if (state->xkbType == XCB_XKB_STATE_NOTIFY && state->group == group && !switched)
                    switched = at;
            }
            std::free(event);
        }
        if (!changed || !switched)
            return std::nullopt;
        return Result{std::chrono::duration<double, std::milli>(*switched - *changed).count(), *switched < *changed};
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_active = XCB_ATOM_NONE;
    std::uint8_t m_xkbBase = 0;
};

xcb_window_t focusOf(X11TestClient& client)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(client.raw(), xcb_get_input_focus(client.raw()), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return focus;
}

// Moves the pointer to the middle of `window`, as a click on it would:
// kbdd remembers a group only for the window the pointer last entered.
void pointInto(X11TestClient& client, xcb_window_t window)
{
    xcb_connection_t* c = client.raw();
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return;
    xcb_warp_pointer(c, XCB_WINDOW_NONE, window, 0, 0, 0, 0, static_cast<std::int16_t>(geometry->width / 2),
                     static_cast<std::int16_t>(geometry->height / 2));
    std::free(geometry);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Asks kbdd over the session bus to select `group` for the focused window,
// as its users switch layouts; true when dbus-send succeeded.
bool kbddSetLayout(int group)
{
    const std::string arg = "uint32:" + std::to_string(group);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDOUT_FILENO);
        ::execlp("dbus-send", "dbus-send", "--session", "--print-reply", "--dest=ru.gentoo.KbddService",
                 "/ru/gentoo/KbddService", "ru.gentoo.kbdd.set_layout", arg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

int hiddenLauncher(const QByteArray& display)
{
    X11TestClient client(display);
    if (!client.ok()) {
        std::fprintf(stderr, "orvane-switch-probe: cannot connect to the display \"%s\"\n", display.constData());
        return 1;
    }
    WindowSpec launcher;
    launcher.title = QStringLiteral("Launcher");
    launcher.wmClass = std::pair<QByteArray, QByteArray>("rofi", "Rofi");
    launcher.pid = static_cast<std::uint32_t>(::getpid());
    const xcb_window_t window = client.createWindow(launcher);
    if (window == XCB_WINDOW_NONE) {
        std::fputs("orvane-switch-probe: the window manager did not manage the launcher window\n", stderr);
        return 1;
    }
    pause(500);
    client.destroyWindow(window);
    std::puts("hidden");
    std::fflush(stdout);
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--hidden-launcher") == 0)
        return hiddenLauncher(qgetenv("DISPLAY"));
    int rounds = 200;
    int gapMs = 250;
    bool train = false;
    bool trainKbdd = false;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--gap-ms") == 0 && i + 1 < argc)
            gapMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--train") == 0)
            train = true;
        else if (std::strcmp(argv[i], "--train-kbdd") == 0)
            train = trainKbdd = true;
        else if (std::strcmp(argv[i], "--trace") == 0)
            trace = true;
        else {
            std::fputs("usage: orvane-switch-probe [--rounds N] [--gap-ms MS] [--train | --train-kbdd] [--trace]\n", stderr);
            return 2;
        }
    }
    if (rounds <= 0 || gapMs < 0) {
        std::fputs("orvane-switch-probe: --rounds must be positive and --gap-ms not negative\n", stderr);
        return 2;
    }
    const QByteArray display = qgetenv("DISPLAY");
    X11TestClient driver(display);
    if (!driver.ok()) {
        std::fprintf(stderr, "orvane-switch-probe: cannot connect to the display \"%s\"\n", display.constData());
        return 1;
    }
    WindowSpec a;
    a.title = QStringLiteral("Bench A");
    a.wmClass = std::pair<QByteArray, QByteArray>("bench-a", "BenchA");
    a.gtkApplicationID = QByteArray("org.orvane.bench.A");
    a.pid = static_cast<std::uint32_t>(::getpid());
    WindowSpec b = a;
    b.title = QStringLiteral("Bench B");
    b.wmClass = std::pair<QByteArray, QByteArray>("bench-b", "BenchB");
    b.gtkApplicationID.reset();
    const xcb_window_t windows[] = {driver.createWindow(a), driver.createWindow(b)};
    if (windows[0] == XCB_WINDOW_NONE || windows[1] == XCB_WINDOW_NONE) {
        std::fputs("orvane-switch-probe: the window manager did not manage the bench windows\n", stderr);
        return 1;
    }
    if (trace)
        std::fprintf(stderr, "windows A=%u B=%u\n", windows[0], windows[1]);
    // Waits are long enough for a switcher that reads its events only every
    // 100 ms to have seen each change before the next one.
    if (train) {
        for (int which : {0, 1}) {
            pointInto(driver, windows[which]);
            driver.activate(windows[which]);
            driver.waitActive(windows[which]);
            pause(250);
            if (trainKbdd) {
                if (!kbddSetLayout(which))
                    std::fputs("orvane-switch-probe: kbdd's set_layout failed\n", stderr);
            } else {
                driver.lockGroup(which);
            }
            pause(250);
            if (trace)
                std::fprintf(stderr, "train window=%d group=%d focus=%u\n", which, driver.group(), focusOf(driver));
        }
    }
    // Start from B in front so the first step is a change to A.
    pointInto(driver, windows[1]);
    driver.activate(windows[1]);
    driver.waitActive(windows[1]);
    pause(300);
    Probe probe(display.constData());
    if (!probe.ok()) {
        std::fputs("orvane-switch-probe: the probe connection has no XKB or no _NET_ACTIVE_WINDOW\n", stderr);
        return 1;
    }
    // A random extra pause puts each change at a random moment of the
    // switcher's own timers (kbdd reads its events every 100 ms).
    std::minstd_rand random(12345);
    std::uniform_int_distribution<int> jitter(0, 99);
    std::vector<double> samples;
    int failures = 0;
    int early = 0;
    for (int i = 0; i < rounds; ++i) {
        const int which = i % 2;
        pointInto(driver, windows[which]);
        probe.drop();
        driver.activate(windows[which]);
        const std::optional<Probe::Result> result = probe.measure(which, std::chrono::milliseconds(2000));
        if (result) {
            samples.push_back(result->ms);
            early += result->early ? 1 : 0;
        } else {
            ++failures;
        }
        driver.waitActive(windows[which]);
        pause(gapMs + jitter(random));
        if (trace)
            std::fprintf(stderr, "round %d want=%d gap_ms=%.3f group=%d focus=%u\n", i, which,
                         result ? result->ms : -1.0, driver.group(), focusOf(driver));
    }
    printLatency("probe", samples, failures, early);
    return samples.empty() ? 1 : 0;
}
