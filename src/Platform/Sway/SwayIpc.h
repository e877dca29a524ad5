#pragma once

#include "Platform/Wayland/CompositorLayouts.h"
#include "Platform/Wayland/WaylandApps.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvane::sway {

// sway's IPC (i3's): every message is the magic "i3-ipc", a 32-bit payload
// length and a 32-bit type, both in the host's byte order, then the payload
// (JSON). Events have the high bit of the type set.
inline constexpr char kMagic[] = "i3-ipc";
inline constexpr int kHeaderSize = 14;
// Larger than any tree of a real session by far; a length above it means
// the stream is not what it claims to be.
inline constexpr std::uint32_t kMaxPayload = 64u * 1024 * 1024;

enum MessageType : std::uint32_t {
    RunCommand = 0,
    Subscribe = 2,
    GetTree = 4,
    GetInputs = 100,
    GetSeats = 101,
};
inline constexpr std::uint32_t kEventBit = 0x80000000u;
enum EventType : std::uint32_t {
    WorkspaceEvent = kEventBit | 0,
    ShutdownEvent = kEventBit | 6,
    WindowEvent = kEventBit | 3,
    InputEvent = kEventBit | 0x15,
};

struct Message {
    std::uint32_t type = 0;
    QByteArray payload;
};

QByteArray encodeMessage(std::uint32_t type, const QByteArray& payload = {});

// Splits a byte stream into messages. Bytes come in as they arrive, in
// pieces of any size; a stream that breaks the framing (wrong magic, a
// length past kMaxPayload) is broken for good: nothing more is read from it.
class MessageDecoder {
public:
    void feed(const QByteArray& bytes);
    // The next complete message, or nothing until more bytes came.
    std::optional<Message> next();
    // Why the stream cannot be read, or empty.
    const QString& error() const { return m_error; }

private:
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    QString m_error;
};

// A window in sway's tree (a view: it has a pid or an app_id, or is an
// XWayland window).
struct View {
    std::int64_t id = 0;
    wayland::WaylandWindow window;
    bool focused = false;
    bool visible = false;
};

// What a `window` event says: the change ("focus", "close", "new", ...) and
// the container it is about.
struct WindowChange {
    QString change;
    View view;
};

// Parses a payload as a JSON object; nothing for anything else.
std::optional<QJsonObject> parseObject(const QByteArray& payload);

// A view from a tree node; nothing for a node that is no window.
std::optional<View> viewFromNode(const QJsonObject& node);
std::optional<WindowChange> parseWindowEvent(const QByteArray& payload);
// A `workspace` event of change "focus" whose new workspace holds no window:
// nothing is in front then. Nothing for any other event.
std::optional<bool> focusedWorkspaceIsEmpty(const QByteArray& payload);
// Every view of a `get_tree` reply, depth first; nothing for a reply that is
// not a tree.
std::optional<QList<View>> parseTree(const QByteArray& payload);
// The focused node of a `get_seats` reply (the first seat's), or nothing.
std::optional<std::int64_t> parseSeatFocus(const QByteArray& payload);

// The keyboards' layouts of a `get_inputs` reply: the first keyboard that
// has layouts gives the list (names, as sway gives them) and the selected
// index. Nothing for a malformed reply; an empty list when no keyboard has
// layouts (a headless compositor before a keyboard appears).
struct KeyboardLayouts {
    QStringList names;
    int active = -1;
    QString identifier;

    bool operator==(const KeyboardLayouts&) const = default;
};
std::optional<KeyboardLayouts> parseInputs(const QByteArray& payload);
// Whether a `run_command` reply reports every command as done.
bool commandSucceeded(const QByteArray& payload);
// An `input` event's change ("xkb_layout", "xkb_keymap", "added", ...), or empty.
QString inputChange(const QByteArray& payload);

// Layout names ("English (US)", "Russian") as codes, through
// xkeyboard-config's descriptions; a name it does not know stays a name
// (and becomes a group source).
QList<wayland::LayoutCode> layoutCodes(const QStringList& names, const xkb::XkbRegistry& registry);

} // namespace orvane::sway
