// What IBus and Fcitx5 answer over D-Bus, as any program that took their
// names could answer: values of any D-Bus type, nested, read by Qt's own
// demarshaller and then by every decoder of those answers. The input is not
// sent raw: it steers a generator of well-formed messages (libdbus would drop
// the connection on a malformed one, and the decoders would never see it),
// so every input reaches them. The messages travel over a real peer-to-peer
// connection in this process: the far end is a bare socket speaking the wire
// protocol. Checked: nothing a decoder returns is nameless or repeated, and
// the IBus address file reader (also outside input) takes the raw bytes.
#include "Platform/Fcitx5/Fcitx5InputSources.h"
#include "Platform/IBus/IBusAddress.h"
#include "Platform/IBus/IBusEngines.h"
#include "Platform/InputFramework/DBusCalls.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The fuzzer's bytes, read one at a time; zeros once they run out.
class Steer {
public:
    Steer(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint32_t next32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | next();
        return v;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

struct Type {
    char code = 's';
    std::vector<Type> children; // array: the element; struct and dict entry: the fields
};

// Signatures stay well inside D-Bus's limits (255 characters, 32 levels):
// about 48 types in all, containers only among the first 40, four levels.
// `nodes` counts across the types of one signature.
Type makeType(Steer& in, int depth, int& nodes)
{
    static const char basic[] = {'y', 'b', 'i', 'u', 'x', 'd', 's', 'o', 'g', 'v'};
    ++nodes;
    const std::uint8_t pick = in.next();
    Type t;
    if (depth < 4 && nodes < 40 && pick % 16 >= 12) {
        if (pick % 16 == 12 || pick % 16 == 13) {
            t.code = 'a';
            t.children.push_back(makeType(in, depth + 1, nodes));
        } else if (pick % 16 == 14) {
            t.code = '(';
            const int fields = 1 + in.next() % 15;
            for (int i = 0; i < fields && (i == 0 || nodes < 48); ++i)
                t.children.push_back(makeType(in, depth + 1, nodes));
        } else {
            // a{kv}: the key is a basic type.
            t.code = 'a';
            Type entry;
            entry.code = '{';
            Type key;
            key.code = basic[in.next() % 9];
            ++nodes;
            entry.children.push_back(key);
            entry.children.push_back(makeType(in, depth + 1, nodes));
            t.children.push_back(entry);
        }
        return t;
    }
    t.code = basic[pick % 10];
    return t;
}

std::string signatureOf(const Type& t)
{
    switch (t.code) {
    case 'a':
        return "a" + signatureOf(t.children[0]);
    case '(': {
        std::string s = "(";
        for (const Type& c : t.children)
            s += signatureOf(c);
        return s + ")";
    }
    case '{':
        return "{" + signatureOf(t.children[0]) + signatureOf(t.children[1]) + "}";
    default:
        return std::string(1, t.code);
    }
}

int alignmentOf(char code)
{
    switch (code) {
    case 'y':
    case 'g':
    case 'v':
        return 1;
    case 'x':
    case 'd':
    case '(':
    case '{':
        return 8;
    default:
        return 4;
    }
}

// Little-endian marshalling into one buffer; offsets count from the
// message's start, which is where alignment is measured from.
class Writer {
public:
    std::string bytes;

    void align(int n)
    {
        while (bytes.size() % static_cast<std::size_t>(n) != 0)
            bytes.push_back('\0');
    }
    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v)
    {
        align(4);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(v >> (8 * i)));
    }
    void u64(std::uint64_t v)
    {
        align(8);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<char>(v >> (8 * i)));
    }
    void string(const std::string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes += s;
        bytes.push_back('\0');
    }
    void signature(const std::string& s)
    {
        u8(static_cast<std::uint8_t>(s.size()));
        bytes += s;
        bytes.push_back('\0');
    }
};

// Text from the fuzzer's bytes that D-Bus accepts: valid UTF-8, no NUL.
std::string text(Steer& in)
{
    const int length = in.next() % 48;
    QByteArray raw;
    for (int i = 0; i < length; ++i)
        raw.append(static_cast<char>(in.next()));
    QByteArray clean = QString::fromUtf8(raw).toUtf8();
    clean.replace('\0', "");
    // Some texts the decoders look for, so that the fuzzer need not spell them.
    switch (in.next() % 8) {
    case 0:
        return "IBusEngineDesc";
    case 1:
        return "xkb:" + clean.toStdString();
    default:
        return clean.toStdString();
    }
}

Type makeType(Steer& in, int depth)
{
    int nodes = 0;
    return makeType(in, depth, nodes);
}

// `budget` bounds the values of one message; `level` counts the containers
// (arrays, structures, dictionary entries, variants) around the value, which
// D-Bus allows 32 of a kind and 64 in all: a variant 24 deep holds a text.
void writeValue(Writer& w, const Type& t, Steer& in, int& budget, int level = 0)
{
    --budget;
    switch (t.code) {
    case 'y':
        w.u8(in.next());
        break;
    case 'b':
        w.u32(in.next() & 1);
        break;
    case 'i':
    case 'u':
        w.u32(in.next32());
        break;
    case 'x':
    case 'd':
        w.u64(static_cast<std::uint64_t>(in.next32()) << 32 | in.next32());
        break;
    case 's':
        w.string(text(in));
        break;
    case 'o': {
        // An object path: "/" or "/" segments of [A-Za-z0-9_].
        std::string path;
        const int segments = in.next() % 3;
        for (int i = 0; i < segments; ++i)
            path += "/p" + std::to_string(in.next());
        w.string(path.empty() ? "/" : path);
        break;
    }
    case 'g': {
        Type inner = makeType(in, 3);
        w.signature(signatureOf(inner));
        break;
    }
    case 'v': {
        const Type inner = budget > 0 && level < 24 ? makeType(in, 1) : Type{'s', {}};
        w.signature(signatureOf(inner));
        writeValue(w, inner, in, budget, level + 1);
        break;
    }
    case 'a': {
        w.u32(0);
        const std::size_t lengthAt = w.bytes.size() - 4;
        w.align(alignmentOf(t.children[0].code));
        const std::size_t start = w.bytes.size();
        const int count = budget > 0 ? in.next() % 8 : 0;
        for (int i = 0; i < count; ++i)
            writeValue(w, t.children[0], in, budget, level + 1);
        const auto length = static_cast<std::uint32_t>(w.bytes.size() - start);
        for (int i = 0; i < 4; ++i)
            w.bytes[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
        break;
    }
    case '(':
    case '{':
        w.align(8);
        for (const Type& field : t.children)
            writeValue(w, field, in, budget, level + 1);
        break;
    default:
        std::abort();
    }
}

// A method call without a reply to /f, org.orvane.Fuzz.R, whose arguments
// the input chose.
std::string lastSignature; // for the message of a generator fault

std::string makeMessage(Steer& in, std::uint32_t serial)
{
    std::vector<Type> arguments;
    const int count = 1 + in.next() % 3;
    std::string signature;
    int nodes = 0;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(makeType(in, 0, nodes));
        signature += signatureOf(arguments.back());
    }
    lastSignature = signature;
    Writer body;
    int budget = 512;
    for (const Type& t : arguments)
        writeValue(body, t, in, budget);

    Writer m;
    m.u8('l');
    m.u8(1);   // method call
    m.u8(0x1); // no reply expected
    m.u8(1);
    m.u32(static_cast<std::uint32_t>(body.bytes.size()));
    m.u32(serial);
    m.u32(0);
    const std::size_t lengthAt = m.bytes.size() - 4;
    const std::size_t start = m.bytes.size();
    const auto field = [&](std::uint8_t code, char type, const std::string& value) {
        m.align(8);
        m.u8(code);
        m.signature(std::string(1, type));
        if (type == 'g')
            m.signature(value);
        else
            m.string(value);
    };
    field(1, 'o', "/f");
    field(2, 's', "org.orvane.Fuzz");
    field(3, 's', "R");
    field(8, 'g', signature);
    const auto length = static_cast<std::uint32_t>(m.bytes.size() - start);
    for (int i = 0; i < 4; ++i)
        m.bytes[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
    m.align(8);
    // The body's alignment counts from its own start, which is 8-aligned.
    return m.bytes + body.bytes;
}

void check(const QVariant& value)
{
    using namespace orvane;
    if (const std::optional<ibus::EngineDesc> engine = ibus::parseEngineDesc(value)) {
        if (engine->name.isEmpty())
            std::abort();
        (void)ibus::describe(*engine);
    }
    for (const ibus::EngineDesc& engine : ibus::parseEngineDescList(value)) {
        if (engine.name.isEmpty())
            std::abort();
    }
    const QHash<QString, fcitx5::InputMethodInfo> available = fcitx5::parseAvailable(value);
    for (auto it = available.cbegin(); it != available.cend(); ++it) {
        if (it.key().isEmpty())
            std::abort();
        (void)fcitx5::describe(it.key(), it.value());
    }
    const QStringList items = fcitx5::parseGroupItems(value);
    if (QSet<QString>(items.begin(), items.end()).size() != items.size() || items.contains(QString()))
        std::abort();
    (void)framework::structRows(value);
}

class Receiver final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        for (const QVariant& argument : message.arguments())
            check(argument);
        ++handled;
        return true;
    }
    quint64 handled = 0;
};

struct Peer {
    QTemporaryDir dir;
    int fd = -1;
    Receiver receiver;
    std::uint32_t serial = 1;
};
Peer* peer = nullptr;

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The server's half of the handshake: any mechanism is accepted.
bool handshake(int fd)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\0' && line.empty())
            continue;
        line.push_back(c);
        if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
            continue;
        if (line.rfind("AUTH", 0) == 0) {
            writeAll(fd, "OK 0123456789abcdef0123456789abcdef\r\n");
        } else if (line.rfind("NEGOTIATE_UNIX_FD", 0) == 0) {
            writeAll(fd, "ERROR\r\n");
        } else if (line.rfind("BEGIN", 0) == 0) {
            return true;
        } else {
            writeAll(fd, "ERROR\r\n");
        }
        line.clear();
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    peer = new Peer;
    const std::string path = peer->dir.filePath(QStringLiteral("bus")).toStdString();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0) {
        std::perror("fuzz_dbus_replies: listen");
        std::abort();
    }
    bool shook = false;
    std::thread server([&] {
        peer->fd = ::accept(listener, nullptr, nullptr);
        shook = peer->fd >= 0 && handshake(peer->fd);
    });
    QDBusConnection connection
        = QDBusConnection::connectToPeer(QStringLiteral("unix:path=") + QString::fromStdString(path), QStringLiteral("fuzz"));
    server.join();
    ::close(listener);
    if (!shook || !connection.isConnected()
        || !connection.registerVirtualObject(QStringLiteral("/f"), &peer->receiver, QDBusConnection::SingleNode)) {
        std::fputs("fuzz_dbus_replies: no peer connection\n", stderr);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)orvane::ibus::parseAddressFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Steer in(data, size);
    const quint64 before = peer->receiver.handled;
    if (!writeAll(peer->fd, makeMessage(in, peer->serial++)))
        std::abort();
    // A message the generator made must arrive: one that does not is a
    // fault of the generator, which would blind the fuzzer if let pass.
    QElapsedTimer waited;
    waited.start();
    while (peer->receiver.handled == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (waited.elapsed() > 5000) {
            std::fprintf(stderr, "fuzz_dbus_replies: the message with signature %s did not arrive\n",
                         lastSignature.c_str());
            std::abort();
        }
    }
    return 0;
}
