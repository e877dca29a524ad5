#pragma once

// A small X client for end-to-end tests and the demo: makes windows with
// chosen identities (WM_CLASS, application ids, pid, raw properties), has
// the window manager bring them to the front, reads and locks the XKB group,
// and grabs the keyboard as a password prompt would.

#include <QByteArray>
#include <QList>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

namespace orvane::testing {

struct RawProperty {
    QByteArray name;   // property atom, e.g. "WM_CLASS"
    QByteArray type;   // type atom, e.g. "STRING", "CARDINAL", "UTF8_STRING"
    std::uint8_t format = 8;
    QByteArray value;
};

struct WindowSpec {
    QString title = QStringLiteral("test window");
    // instance and class; nothing leaves WM_CLASS unset
    std::optional<std::pair<QByteArray, QByteArray>> wmClass;
    std::optional<QByteArray> gtkApplicationID;
    std::optional<QByteArray> kdeDesktopFile;
    std::optional<std::uint32_t> pid;
    QList<RawProperty> raw; // written as given, after the above
};

class X11TestClient {
public:
    explicit X11TestClient(const QByteArray& display);
    ~X11TestClient();
    X11TestClient(const X11TestClient&) = delete;
    X11TestClient& operator=(const X11TestClient&) = delete;

    bool ok() const;
    xcb_connection_t* raw() const { return m_c; }
    xcb_window_t root() const { return m_root; }

    // Creates and maps a window; returns once the window manager manages it
    // (or after `timeoutMs`, returning XCB_WINDOW_NONE).
    xcb_window_t createWindow(const WindowSpec& spec, int timeoutMs = 10000);
    void setProperty(xcb_window_t window, const RawProperty& property);
    void destroyWindow(xcb_window_t window);
    // Asks the window manager to bring the window to the front.
    void activate(xcb_window_t window);
    xcb_window_t activeWindow();
    // Polls until the window manager reports `window` active.
    bool waitActive(xcb_window_t window, int timeoutMs = 5000);
    bool isManaged(xcb_window_t window);

    // Stands in for a window manager as far as an EWMH reader can tell: the
    // check window on the root and on itself, named `name`. Nothing is
    // managed: windows are not framed and the root's _NET_ACTIVE_WINDOW is
    // set by setFront() (or by storm()).
    bool actAsWindowManager(const QByteArray& name = "stand-in");
    // Creates and maps a window with `spec`'s identity without waiting for
    // any window manager; setFront() names it the front window on the root.
    xcb_window_t createUnmanagedWindow(const WindowSpec& spec);
    void setFront(xcb_window_t window);
    // A client flooding the display: `count` windows, each created, mapped,
    // named the front window and destroyed at once, all without waiting for
    // any answer. Returns the last one's id (gone by then).
    xcb_window_t storm(int count);
    // Waits until the server has handled everything sent so far.
    void sync();

    // The effective XKB group, or -1.
    int group();
    void lockGroup(int group);
    // True when this client now holds an active keyboard grab.
    bool grabKeyboard();
    void ungrabKeyboard();

    // Asks the owner of `selection` for it as `target`, to be delivered on
    // a window of this client; pastedSelection() collects the answer once
    // the owner has given it.
    void requestSelection(const QByteArray& selection, const QByteArray& target);
    // Nothing while no answer has come; then the property the owner wrote,
    // or nothing inside when it refused.
    std::optional<std::optional<RawProperty>> pastedSelection();

    // For the message of a failed wait: the map state of the newest window
    // made here and which process holds the window manager's check window.
    QString windowManagerReport();

    xcb_atom_t atom(const QByteArray& name);

private:
    // A root property holding one window, or XCB_WINDOW_NONE.
    xcb_window_t rootWindowProperty(const QByteArray& name);

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_pasteWindow = XCB_WINDOW_NONE;
    xcb_window_t m_newest = XCB_WINDOW_NONE;
};

} // namespace orvane::testing
