/*
 * Checks the two layers of the sway IPC code: the framing that cuts a byte stream into messages,
 * and the parsers that turn JSON payloads into windows, layouts and results. The framing tests
 * send encoded messages through a MessageDecoder in pieces of different sizes. The parser tests
 * pass payloads in directly and expect an empty result for what cannot be used. The last test
 * carries layout names on through the XKB registry to the source descriptions.
 */
#include "Platform/Sway/SwayIpc.h"
#include "Platform/Xkb/XkbRegistry.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sway;

namespace {

// Builds the 14 header bytes by hand: six of magic, then length and type as 32-bit numbers in the
// machine's own byte order. This gives the tests something to compare encodeMessage with, and lets
// them make headers it would not produce.
QByteArray header(const char* magic, std::uint32_t length, std::uint32_t type)
{
    QByteArray out(magic, 6);
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(reinterpret_cast<const char*>(&type), 4);
    return out;
}

// Feeds `stream` in pieces of `piece` bytes and collects every message.
std::vector<Message> decodeInPieces(const QByteArray& stream, qsizetype piece, QString* error)
{
    MessageDecoder decoder;
    std::vector<Message> out;
    // The last piece may be shorter, since mid stops at the end of the stream.
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        decoder.feed(stream.mid(at, piece));
        // One piece can complete several messages, so the decoder is asked until it has none left.
        while (std::optional<Message> message = decoder.next())
            out.push_back(*message);
    }
    *error = decoder.error();
    return out;
}

} // namespace

TEST(SwayIpcFraming, MessagesComeOutWholeHoweverTheBytesArrive)
{
    const QByteArray first = encodeMessage(WindowEvent, R"({"change":"focus"})");
    const QByteArray empty = encodeMessage(GetTree);
    const QByteArray last = encodeMessage(InputEvent, QByteArray(70000, 'x'));
    const QByteArray stream = first + empty + last;
    // The payload {"change":"focus"} is 18 bytes long; the length field does not include the
    // header.
    EXPECT_EQ(first.left(kHeaderSize), header("i3-ipc", 18, WindowEvent));
    // Pieces of 1 and 5 bytes split the header itself, 14 ends exactly after the first one, and
    // 4096 splits the long payload. The whole stream at once makes a single feed yield all three
    // messages.
    for (const qsizetype piece : {qsizetype(1), qsizetype(5), qsizetype(14), qsizetype(4096), stream.size()}) {
        SCOPED_TRACE(piece);
        QString error;
        const std::vector<Message> messages = decodeInPieces(stream, piece, &error);
        EXPECT_TRUE(error.isEmpty());
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[0].type, std::uint32_t(WindowEvent));
        EXPECT_EQ(messages[0].payload, QByteArray(R"({"change":"focus"})"));
        EXPECT_EQ(messages[1].type, std::uint32_t(GetTree));
        EXPECT_TRUE(messages[1].payload.isEmpty());
        EXPECT_EQ(messages[2].payload.size(), 70000);
    }
}

TEST(SwayIpcFraming, AStreamThatBreaksTheFramingIsGivenUp)
{
    struct Case {
        const char* what;
        QByteArray stream;
        std::size_t before; // messages read before the fault
    };
    // The length past the limit is followed by just 64 bytes, so it has to be refused from the
    // header, without waiting for a payload of that size.
    const Case cases[] = {
        {"wrong magic", header("i3-ipx", 0, 0), 0},
        {"a length past the limit", header("i3-ipc", kMaxPayload + 1, 0) + QByteArray(64, 'x'), 0},
        {"garbage after a good message", encodeMessage(GetTree, "{}") + QByteArray("HTTP/1.1 200 OK\r\n\r\n"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        // A good message follows each broken stream and must not come out. Once the framing is
        // lost the decoder does not search for the next magic, so the count stays at what was read
        // before the fault.
        const std::vector<Message> messages = decodeInPieces(c.stream + encodeMessage(GetTree), 3, &error);
        EXPECT_EQ(messages.size(), c.before);
        EXPECT_FALSE(error.isEmpty());
    }
    // A message cut short is not an error: the rest may still come.
    QString error;
    EXPECT_TRUE(decodeInPieces(encodeMessage(GetTree, "{}").chopped(1), 4, &error).empty());
    EXPECT_TRUE(error.isEmpty());
}

TEST(SwayIpcMessages, WindowEventsDescribeTheirWindow)
{
    const QByteArray native = R"({"change":"focus","container":{"id":7,"type":"con","app_id":"org.example.A",
        "pid":4242,"shell":"xdg_shell","name":"A","focused":true,"visible":true}})";
    const QByteArray xwayland = R"({"change":"focus","container":{"id":9,"type":"floating_con","app_id":null,
        "pid":77,"shell":"xwayland","window_properties":{"class":"Gimp","instance":"gimp"}}})";
    std::optional<WindowChange> change = parseWindowEvent(native);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->change, QStringLiteral("focus"));
    EXPECT_EQ(change->view.id, 7);
    EXPECT_EQ(change->view.window.appID, QStringLiteral("org.example.A"));
    EXPECT_EQ(change->view.window.pid, 4242);
    // The X11 class comes from window_properties, which a native window does not have.
    EXPECT_FALSE(change->view.window.x11Class.has_value());
    EXPECT_TRUE(change->view.focused && change->view.visible);
    change = parseWindowEvent(xwayland);
    ASSERT_TRUE(change.has_value());
    ASSERT_TRUE(change->view.window.x11Class.has_value());
    EXPECT_EQ(change->view.window.x11Class->className, QStringLiteral("Gimp"));
    EXPECT_EQ(change->view.window.x11Class->instance, QStringLiteral("gimp"));
    // The JSON null in app_id becomes an empty string, so such a window is known by its class
    // alone.
    EXPECT_TRUE(change->view.window.appID.isEmpty());

    // The type "con" is not enough to make a window, as split containers have it too; the one here
    // carries neither app_id nor window_properties. The workspace is refused for its type although
    // it has an app_id.
    const struct {
        const char* what;
        QByteArray payload;
    } malformed[] = {
        {"not JSON", "{\"change\":"},
        {"an array", "[1,2]"},
        {"no container", R"({"change":"focus"})"},
        {"a container that is text", R"({"change":"focus","container":"x"})"},
        {"a split container, no window", R"({"change":"focus","container":{"id":3,"type":"con","nodes":[]}})"},
        {"a workspace", R"({"change":"focus","container":{"id":3,"type":"workspace","app_id":"x"}})"},
    };
    for (const auto& c : malformed) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(parseWindowEvent(c.payload).has_value());
    }
    // Numbers that are no process ids are no pid.
    for (const char* pid : {"-5", "1e12", "2.5", "\"42\"", "4294967296"}) {
        SCOPED_TRACE(pid);
        const QByteArray payload
            = QByteArray(R"({"change":"focus","container":{"id":1,"type":"con","app_id":"a","pid":)") + pid + "}}";
        const std::optional<WindowChange> odd = parseWindowEvent(payload);
        ASSERT_TRUE(odd.has_value());
        EXPECT_EQ(odd->view.window.pid, 0);
    }
}

TEST(SwayIpcMessages, AnEmptyWorkspaceInFrontMeansNothingIsInFront)
{
    struct Case {
        const char* what;
        QByteArray payload;
        // Three answers: true and false for a focus event that describes its workspace, and no
        // value for a payload that says nothing about it.
        std::optional<bool> empty;
    };
    // The tiled window sits inside a split container, so the search has to go deeper than the
    // workspace's own children. Floating windows are in a separate list, which has to be looked at
    // as well.
    const Case cases[] = {
        {"empty workspace", R"({"change":"focus","current":{"type":"workspace","nodes":[],"floating_nodes":[]}})", true},
        {"a tiled window", R"({"change":"focus","current":{"type":"workspace","nodes":[{"type":"con","nodes":[
            {"type":"con","id":4,"app_id":"a","pid":3}]}]}})", false},
        {"a floating window", R"({"change":"focus","current":{"type":"workspace","nodes":[],
            "floating_nodes":[{"type":"floating_con","id":5,"app_id":"b","pid":3}]}})", false},
        {"another change", R"({"change":"init","current":{"type":"workspace","nodes":[]}})", std::nullopt},
        {"no current", R"({"change":"focus"})", std::nullopt},
        {"not JSON", "nope", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(focusedWorkspaceIsEmpty(c.payload), c.empty);
    }
}

TEST(SwayIpcMessages, RepliesAreReadOrRefused)
{
    // get_inputs: the first keyboard with layouts names them.
    const QByteArray inputs = R"j([{"type":"pointer","identifier":"p"},
        {"type":"keyboard","identifier":"power","xkb_layout_names":[]},
        {"type":"keyboard","identifier":"kb","xkb_layout_names":["English (US)","German",7],"xkb_active_layout_index":1}])j";
    // The pointer and the keyboard without layouts are passed over, so "kb" is chosen. The 7 among
    // its names is dropped because it is not text, and index 1 then points at German.
    EXPECT_EQ(parseInputs(inputs),
              (KeyboardLayouts{{QStringLiteral("English (US)"), QStringLiteral("German")}, 1, QStringLiteral("kb")}));
    EXPECT_EQ(parseInputs("[]"), KeyboardLayouts{}) << "no keyboard yet is no fault";
    EXPECT_EQ(parseInputs(R"([{"type":"keyboard","xkb_layout_names":["A"],"xkb_active_layout_index":5}])")->active, -1)
        << "an index past the list names no layout";
    // An object in place of the list is refused, whereas the empty list above is a valid answer
    // without a keyboard.
    EXPECT_FALSE(parseInputs(R"({"type":"keyboard"})").has_value());

    EXPECT_EQ(parseSeatFocus(R"([{"name":"seat0","focus":12}])"), 12);
    // A seat without a focus field gives no value, so it cannot be mistaken for a window id.
    EXPECT_FALSE(parseSeatFocus(R"([{"name":"seat0"}])").has_value());
    EXPECT_FALSE(parseSeatFocus("[]").has_value());

    EXPECT_TRUE(commandSucceeded(R"([{"success":true}])"));
    // A single failure among the results makes the whole command fail, and an empty list of
    // results is no success either.
    EXPECT_FALSE(commandSucceeded(R"([{"success":true},{"success":false,"error":"no"}])"));
    EXPECT_FALSE(commandSucceeded("[]"));
    EXPECT_FALSE(commandSucceeded("{}"));

    EXPECT_EQ(inputChange(R"({"change":"xkb_layout","input":{}})"), QStringLiteral("xkb_layout"));
    EXPECT_TRUE(inputChange("x").isEmpty());

    const std::optional<QList<View>> tree = parseTree(R"({"type":"root","nodes":[{"type":"output","nodes":[
        {"type":"workspace","nodes":[{"type":"con","id":2,"app_id":"a","pid":5,"visible":true},
                                     {"type":"con","id":3,"nodes":[{"type":"con","id":4,"app_id":"b","pid":6}]}]}]}]})");
    ASSERT_TRUE(tree.has_value());
    // Container 3 is a split: it is not listed itself, but its child 4 is. The walk goes down from
    // root through output and workspace and yields ids 2 and 4 in tree order.
    ASSERT_EQ(tree->size(), 2);
    EXPECT_EQ(tree->at(0).id, 2);
    EXPECT_TRUE(tree->at(0).visible);
    EXPECT_EQ(tree->at(1).window.appID, QStringLiteral("b"));
    EXPECT_FALSE(parseTree(R"({"type":"workspace"})").has_value());
}

TEST(SwayIpcMessages, LayoutNamesBecomeTheirCodes)
{
    const orvane::xkb::XkbRegistry registry
        = orvane::xkb::XkbRegistry::load(orvane::xkb::XkbRegistry::pathForRules(QStringLiteral("evdev")));
    // The names below are looked up in this registry, so with an empty one the remaining checks
    // would mean nothing.
    ASSERT_FALSE(registry.isEmpty());
    const QList<wayland::LayoutCode> codes = layoutCodes(
        {QStringLiteral("English (US)"), QStringLiteral("German (no dead keys)"), QStringLiteral("Russian"),
         QStringLiteral("Made Up")},
        registry);
    // A name with a variant splits into layout and variant, as "de" and "nodeadkeys". An unknown
    // name is kept as the layout code, so that the list keeps its length and the positions still
    // match the keyboard's.
    EXPECT_EQ(codes, (QList<wayland::LayoutCode>{{QStringLiteral("us"), QString()},
                                                 {QStringLiteral("de"), QStringLiteral("nodeadkeys")},
                                                 {QStringLiteral("ru"), QString()},
                                                 {QStringLiteral("Made Up"), QString()}}));
    // Described as on X11; an unknown name becomes a numbered group.
    const QList<framework::SourceDescription> sources = wayland::describeLayouts(codes, registry);
    ASSERT_EQ(sources.size(), 4);
    EXPECT_EQ(sources[0].id, QStringLiteral("xkb:us"));
    EXPECT_TRUE(sources[0].asciiCapable);
    EXPECT_EQ(sources[1].id, QStringLiteral("xkb:de(nodeadkeys)"));
    EXPECT_EQ(sources[2].id, QStringLiteral("xkb:ru"));
    EXPECT_EQ(sources[2].languages, QStringList{QStringLiteral("ru")});
    EXPECT_FALSE(sources[2].asciiCapable);
    // Groups are numbered from 1, so the fourth entry, which the registry does not know, becomes
    // group4.
    EXPECT_EQ(sources[3].id, QStringLiteral("xkb:group4"));
}
