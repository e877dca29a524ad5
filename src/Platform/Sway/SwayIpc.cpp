/*
 * Frames requests for sway's IPC socket, cuts the incoming byte stream back into messages, and
 * turns their JSON payloads into windows, focus and keyboard layouts. MessageDecoder is the one
 * piece with state: feed appends bytes, next hands out one message per call, and a framing error
 * stops both. The rest are functions that keep nothing between calls. The parsers that return an
 * optional use nothing for a payload they cannot use, so a caller can tell that from a valid but
 * empty answer. viewFromNode decides what counts as a window, and the tree walks and window events
 * rest on it.
 */
#include "Platform/Sway/SwayIpc.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>

namespace orvane::sway {

namespace {

// Copies the bytes instead of casting the pointer, because the header's numbers sit at offsets 6
// and 10 of a message that may start anywhere in the buffer, so they need not be aligned.
std::uint32_t readU32(const char* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Numbers in sway's JSON are integers; anything else counts as absent.
std::int64_t integer(const QJsonValue& value, std::int64_t fallback = 0)
{
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    // The range test must come first, since casting a double that does not fit into 64 bits is
    // undefined. Up to 9.0e15, just below 2^53, a double holds every integer exactly. A fraction
    // fails the last test: 2.5 casts to 2, which differs, so the fallback is returned.
    if (d < -9.0e15 || d > 9.0e15 || d != static_cast<double>(static_cast<std::int64_t>(d)))
        return fallback;
    return static_cast<std::int64_t>(d);
}

// Stops at the first window found, as the caller only asks whether there is one.
bool hasViews(const QJsonObject& node, int depth = 0)
{
    // Real trees are a few levels deep; a deeper one is not walked further.
    if (depth > 64)
        return false;
    if (viewFromNode(node))
        return true;
    for (const char* key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
            if (child.isObject() && hasViews(child.toObject(), depth + 1))
                return true;
        }
    }
    return false;
}

// Appends a parent's tiled children before its floating ones. This order matters to callers that
// take the first match from the list.
void collectViews(const QJsonObject& node, QList<View>& out, int depth = 0)
{
    if (depth > 64)
        return;
    if (std::optional<View> view = viewFromNode(node)) {
        // A window ends the descent: nodes below it are not looked at.
        out.append(*view);
        return;
    }
    for (const char* key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
            if (child.isObject())
                collectViews(child.toObject(), out, depth + 1);
        }
    }
}

} // namespace

QByteArray encodeMessage(std::uint32_t type, const QByteArray& payload)
{
    // kMagic is an array of 7 with its closing zero, so the length 6 is given to keep that zero
    // out of the stream. The header comes to 6 + 4 + 4 = 14 bytes, so a payload of 5 bytes makes a
    // message of 19.
    QByteArray out(kMagic, 6);
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(reinterpret_cast<const char*>(&type), 4);
    out.append(payload);
    return out;
}

void MessageDecoder::feed(const QByteArray& bytes)
{
    if (!m_error.isEmpty())
        return;
    // Drop what was handed out before growing the buffer again.
    if (m_offset > 0) {
        // Handed-out bytes are removed here and not in next, so several messages that arrived in
        // one read cost one move of the buffer, not one each.
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    m_buffer.append(bytes);
}

// One feed may complete several messages, so call this until it returns nothing. Nothing means
// either that more bytes are needed or that the stream is broken; error() tells which.
std::optional<Message> MessageDecoder::next()
{
    if (!m_error.isEmpty())
        return std::nullopt;
    const qsizetype available = m_buffer.size() - m_offset;
    if (available < kHeaderSize)
        return std::nullopt;
    const char* header = m_buffer.constData() + m_offset;
    if (std::memcmp(header, kMagic, 6) != 0) {
        m_error = QStringLiteral("a message does not start with \"i3-ipc\"");
        return std::nullopt;
    }
    const std::uint32_t length = readU32(header + 6);
    // Checked before waiting for the payload, or a corrupt length could make the buffer grow
    // towards 4 GiB while the decoder waits for bytes that never come.
    if (length > kMaxPayload) {
        m_error = QStringLiteral("a message claims %1 bytes").arg(length);
        return std::nullopt;
    }
    // m_offset has not moved yet, so the same header is read again on the next call. With a length
    // of 20 and 30 bytes at hand, 30 - 14 = 16 is too few; at 34 bytes the message is complete and
    // m_offset advances by 34.
    if (available - kHeaderSize < static_cast<qsizetype>(length))
        return std::nullopt;
    Message message;
    message.type = readU32(header + 10);
    message.payload = m_buffer.mid(m_offset + kHeaderSize, length);
    m_offset += kHeaderSize + length;
    return message;
}

// Replies that are JSON arrays, such as those for seats, inputs and commands, yield nothing here,
// so their parsers read the document themselves.
std::optional<QJsonObject> parseObject(const QByteArray& payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<View> viewFromNode(const QJsonObject& node)
{
    const QString type = node.value(QLatin1String("type")).toString();
    if (type != QLatin1String("con") && type != QLatin1String("floating_con"))
        return std::nullopt;
    const QJsonValue appID = node.value(QLatin1String("app_id"));
    const QJsonValue properties = node.value(QLatin1String("window_properties"));
    // Either sign is enough. When only "shell" says so, the properties read below come from an
    // empty object and the class strings stay empty.
    const bool xwayland = node.value(QLatin1String("shell")).toString() == QLatin1String("xwayland")
        || properties.isObject();
    // A split container has neither; a window has one or the other.
    if (!appID.isString() && !xwayland && !node.contains(QLatin1String("pid")))
        return std::nullopt;
    View view;
    view.id = integer(node.value(QLatin1String("id")));
    view.window.appID = appID.toString();
    const std::int64_t pid = integer(node.value(QLatin1String("pid")));
    // A missing, negative or too large pid becomes 0, which callers read as unknown by testing for
    // pid > 0.
    view.window.pid = pid > 0 && pid <= 0x7fffffff ? static_cast<std::int32_t>(pid) : 0;
    view.window.title = node.value(QLatin1String("name")).toString();
    if (xwayland) {
        const QJsonObject p = properties.toObject();
        view.window.x11Class = x11::WmClass{p.value(QLatin1String("instance")).toString(),
                                            p.value(QLatin1String("class")).toString()};
    }
    view.focused = node.value(QLatin1String("focused")).toBool();
    view.visible = node.value(QLatin1String("visible")).toBool();
    return view;
}

std::optional<WindowChange> parseWindowEvent(const QByteArray& payload)
{
    const std::optional<QJsonObject> object = parseObject(payload);
    if (!object)
        return std::nullopt;
    const QJsonValue container = object->value(QLatin1String("container"));
    if (!container.isObject())
        return std::nullopt;
    // An event about a split container has no view, so the whole event yields nothing.
    const std::optional<View> view = viewFromNode(container.toObject());
    if (!view)
        return std::nullopt;
    return WindowChange{object->value(QLatin1String("change")).toString(), *view};
}

// Has three outcomes: nothing when the event is not a usable focus change, true when the new
// workspace has no window, false when it has one.
std::optional<bool> focusedWorkspaceIsEmpty(const QByteArray& payload)
{
    const std::optional<QJsonObject> object = parseObject(payload);
    if (!object || object->value(QLatin1String("change")).toString() != QLatin1String("focus"))
        return std::nullopt;
    const QJsonValue current = object->value(QLatin1String("current"));
    if (!current.isObject())
        return std::nullopt;
    return !hasViews(current.toObject());
}

std::optional<QList<View>> parseTree(const QByteArray& payload)
{
    const std::optional<QJsonObject> root = parseObject(payload);
    // A JSON object that is not a tree is told apart by its type. Without this test it would pass
    // for a tree with no windows.
    if (!root || root->value(QLatin1String("type")).toString() != QLatin1String("root"))
        return std::nullopt;
    QList<View> out;
    collectViews(*root, out);
    return out;
}

std::optional<std::int64_t> parseSeatFocus(const QByteArray& payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty())
        return std::nullopt;
    // If the first entry is not an object, toObject gives an empty one, the focus value is
    // undefined, and the test below returns nothing.
    const QJsonValue focus = document.array().first().toObject().value(QLatin1String("focus"));
    if (!focus.isDouble())
        return std::nullopt;
    return integer(focus);
}

std::optional<KeyboardLayouts> parseInputs(const QByteArray& payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    for (const QJsonValue& device : document.array()) {
        const QJsonObject input = device.toObject();
        if (input.value(QLatin1String("type")).toString() != QLatin1String("keyboard"))
            continue;
        KeyboardLayouts layouts;
        for (const QJsonValue& name : input.value(QLatin1String("xkb_layout_names")).toArray()) {
            if (name.isString())
                layouts.names.append(name.toString());
        }
        // A keyboard without layout names is passed over so that a later one can still give the
        // list.
        if (layouts.names.isEmpty())
            continue;
        // The fallback is -1 because 0 is a valid index, and a missing value must not select the
        // first layout.
        const std::int64_t active = integer(input.value(QLatin1String("xkb_active_layout_index")), -1);
        // An index outside the collected names also becomes -1: with two names, 0 and 1 are kept
        // and 2 is not.
        layouts.active = active >= 0 && active < layouts.names.size() ? static_cast<int>(active) : -1;
        layouts.identifier = input.value(QLatin1String("identifier")).toString();
        return layouts;
    }
    return KeyboardLayouts{};
}

bool commandSucceeded(const QByteArray& payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    // An empty array counts as failure, since it confirms no command.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty())
        return false;
    for (const QJsonValue& result : document.array()) {
        // A result without a boolean "success" reads as false, so one unclear entry fails the
        // whole reply.
        if (!result.toObject().value(QLatin1String("success")).toBool())
            return false;
    }
    return true;
}

QString inputChange(const QByteArray& payload)
{
    const std::optional<QJsonObject> object = parseObject(payload);
    return object ? object->value(QLatin1String("change")).toString() : QString();
}

// Gives one entry per name in the same order, known or not, so sway's layout index also fits the
// returned list.
QList<wayland::LayoutCode> layoutCodes(const QStringList& names, const xkb::XkbRegistry& registry)
{
    QList<wayland::LayoutCode> out;
    for (const QString& name : names) {
        if (const std::optional<std::pair<QString, QString>> code = registry.findByDescription(name))
            out.append({code->first, code->second});
        else
            out.append({name, QString()});
    }
    return out;
}

} // namespace orvane::sway
