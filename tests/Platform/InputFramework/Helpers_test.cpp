/*
 * Exercises the helpers that the Fcitx5 and IBus backends build on: language tags, layout letters,
 * source handles, descriptions, finding the IBus address and probing a D-Bus server. Most tests
 * are tables of input and expected result. The address tests pass in a lookup function in place of
 * the process environment, so they change no variable. The probe runs against real unix sockets
 * opened by the test itself.
 */
#include "Platform/Fcitx5/Fcitx5InputSources.h"
#include "Platform/IBus/IBusAddress.h"
#include "Platform/IBus/IBusEngines.h"
#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/FrameworkSource.h"
#include "Platform/InputFramework/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvane;

// For Chinese the region decides the script, so zh_TW becomes zh-Hant, while ko_KR keeps its
// region. Encoding and modifier suffixes are dropped, and a code that cannot be a language gives
// an empty list.
TEST(LanguageTags, FrameworkCodesBecomeBcp47)
{
    const struct {
        const char* code;
        QStringList tags;
    } cases[] = {
        {"zh_CN", {"zh-Hans"}}, {"zh_SG", {"zh-Hans"}}, {"zh_TW", {"zh-Hant"}}, {"zh_HK", {"zh-Hant"}},
        {"zh_MO", {"zh-Hant"}}, {"zh", {"zh"}},        {"ja", {"ja"}},         {"ko_KR", {"ko-KR"}},
        {"en_US.UTF-8", {"en-US"}}, {"sr@latin", {"sr"}}, {"kfy", {"kfy"}},   {"", {}},
        {"../../etc", {}},      {"a", {}},             {"zh_Hant_TW", {"zh-Hant-TW"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framework::languageTags(QString::fromLatin1(c.code)), c.tags) << c.code;
}

// An unknown layout, an unknown variant of a known layout and a malformed name all give false, so
// a caller needs no separate error case.
TEST(LayoutLetters, LayoutsThatTypeLatinLettersAreAsciiCapable)
{
    const struct {
        const char* layout;
        const char* variant;
        bool latin;
    } cases[] = {
        {"us", "", true},  {"us", "dvorak", true}, {"de", "", true},     {"fr", "", true},  {"jp", "", true},
        {"ru", "", false}, {"gr", "", false},      {"il", "", false},    {"ara", "", false},
        {"nosuchlayout", "", false}, {"us", "nosuchvariant", false},    {"", "", false},
        {"us;rm -rf", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framework::layoutTypesLatinLetters(QString::fromLatin1(c.layout), QString::fromLatin1(c.variant)),
                  c.latin)
            << c.layout << "(" << c.variant << ")";
}

TEST(FrameworkSource, HandlesCarryTheKeyboardPropertiesAndTheirOwnPrefix)
{
    // The last two values are the input method flag and the ASCII flag. True and false here lead
    // to the input mode type and to IsASCIICapable being false.
    const SourceRef pinyin = framework::makeSource({QStringLiteral("ibus:libpinyin"), QStringLiteral("Pinyin"),
                                                    {QStringLiteral("zh-Hans")}, true, false});
    EXPECT_EQ(stringProperty(pinyin, SourceProperty::Type), QString::fromLatin1(kKeyboardInputModeType));
    EXPECT_EQ(stringProperty(pinyin, SourceProperty::Category), QString::fromLatin1(kKeyboardCategory));
    EXPECT_EQ(boolProperty(pinyin, SourceProperty::IsSelectCapable), true);
    EXPECT_EQ(boolProperty(pinyin, SourceProperty::IsEnabled), true);
    EXPECT_EQ(boolProperty(pinyin, SourceProperty::IsASCIICapable), false);
    EXPECT_EQ(framework::localName(pinyin, ibus::kSourcePrefix), QStringLiteral("libpinyin"));
    // Another backend's id, an empty name and a foreign handle are refused.
    EXPECT_FALSE(framework::localName(pinyin, fcitx5::kSourcePrefix));
    EXPECT_FALSE(framework::localName(framework::makeSource({QStringLiteral("ibus:"), {}, {}, false, false}),
                                      ibus::kSourcePrefix));
    EXPECT_FALSE(framework::localName(nullptr, ibus::kSourcePrefix));
    // A source without a name leaves the name absent, so the catalog shows the id.
    EXPECT_FALSE(stringProperty(framework::makeSource({QStringLiteral("ibus:x"), {}, {}, true, false}),
                                SourceProperty::LocalizedName));
}

// Whether a source is a layout, and which letters it types, is read from the id:
// "keyboard-us-dvorak" has no info and is still an ASCII-capable layout. Only its languages stay
// empty, since those come from the info.
TEST(Fcitx5Describe, KeyboardIdsAreLayoutsOthersInputMethods)
{
    const struct {
        const char* id;
        std::optional<fcitx5::InputMethodInfo> info;
        bool inputMethod;
        bool ascii;
        QStringList languages;
    } cases[] = {
        {"keyboard-us", fcitx5::InputMethodInfo{"Keyboard - English (US)", "en"}, false, true, {"en"}},
        {"keyboard-us-dvorak", std::nullopt, false, true, {}},
        {"keyboard-ru", fcitx5::InputMethodInfo{"Keyboard - Russian", "ru"}, false, false, {"ru"}},
        {"pinyin", fcitx5::InputMethodInfo{"Pinyin", "zh_CN"}, true, false, {"zh-Hans"}},
        {"hangul", fcitx5::InputMethodInfo{"Hangul", "ko"}, true, false, {"ko"}},
    };
    for (const auto& c : cases) {
        const framework::SourceDescription d = fcitx5::describe(QString::fromLatin1(c.id), c.info);
        EXPECT_EQ(d.id, QStringLiteral("fcitx5:") + QString::fromLatin1(c.id));
        EXPECT_EQ(d.isInputMethod, c.inputMethod) << c.id;
        EXPECT_EQ(d.asciiCapable, c.ascii) << c.id;
        EXPECT_EQ(d.languages, c.languages) << c.id;
    }
}

// An empty host becomes "unix" and the screen number is dropped, so ":12.0" gives "unix-12" and
// "box:3.1" gives "box-3". With no display set the number is 0. WAYLAND_DISPLAY wins over DISPLAY,
// and IBUS_ADDRESS_FILE replaces the whole path.
TEST(IBusAddress, TheAddressFileIsNamedAfterMachineHostAndDisplay)
{
    using Env = QMap<QString, QString>;
    const struct {
        Env env;
        const char* path;
    } cases[] = {
        {{{"HOME", "/h"}}, "/h/.config/ibus/bus/M-unix-0"},
        {{{"HOME", "/h"}, {"DISPLAY", ":1"}}, "/h/.config/ibus/bus/M-unix-1"},
        {{{"HOME", "/h"}, {"DISPLAY", ":12.0"}}, "/h/.config/ibus/bus/M-unix-12"},
        {{{"HOME", "/h"}, {"DISPLAY", "box:3.1"}}, "/h/.config/ibus/bus/M-box-3"},
        {{{"HOME", "/h"}, {"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "/h/.config/ibus/bus/M-unix-wayland-0"},
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}}, "/c/ibus/bus/M-unix-0"},
        {{{"HOME", "/h"}, {"IBUS_ADDRESS_FILE", "/x/addr"}}, "/x/addr"},
    };
    for (const auto& c : cases) {
        // A variable missing from the row must come back as nullopt, not as an empty string, to
        // look unset.
        const ibus::Environment env = [&](const char* name) -> std::optional<QString> {
            const auto it = c.env.constFind(QString::fromLatin1(name));
            return it == c.env.constEnd() ? std::nullopt : std::optional(*it);
        };
        EXPECT_EQ(ibus::addressFilePath(env, QStringLiteral("M")), QString::fromLatin1(c.path));
    }
}

TEST(IBusAddress, AddressFileParsing)
{
    // The address contains equals signs of its own, so only the first one on the line separates
    // key and value.
    const auto full = ibus::parseAddressFile("# comment\nIBUS_ADDRESS=unix:abstract=/tmp/x,guid=1\nIBUS_DAEMON_PID=42\n");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->address, QStringLiteral("unix:abstract=/tmp/x,guid=1"));
    EXPECT_EQ(full->daemonPid, 42);
    EXPECT_FALSE(ibus::parseAddressFile("IBUS_DAEMON_PID=42\n"));
    EXPECT_FALSE(ibus::parseAddressFile(""));
    // An unreadable pid does not discard the address; it is reported as 0.
    EXPECT_EQ(ibus::parseAddressFile("IBUS_ADDRESS=a\nIBUS_DAEMON_PID=junk\n")->daemonPid, 0);
}

TEST(IBusAddress, AnAddressFileOfADeadDaemonIsIgnored)
{
    const QString file = QDir::tempPath() + QStringLiteral("/orvane-ibus-address-test");
    const auto envWith = [&](const QString& path) {
        // The path is captured by copy because the returned function outlives the argument it was
        // made from.
        return [path](const char* name) -> std::optional<QString> {
            if (QByteArray(name) == "IBUS_ADDRESS_FILE")
                return path;
            return std::nullopt;
        };
    };
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The test's own pid belongs to a process that is certainly running, so the address is
    // accepted even though no daemon wrote the file.
    f.write("IBUS_ADDRESS=unix:path=/nowhere\nIBUS_DAEMON_PID=" + QByteArray::number(QCoreApplication::applicationPid())
            + "\n");
    f.close();
    EXPECT_EQ(ibus::busAddress(envWith(file)), QStringLiteral("unix:path=/nowhere"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This pid is far above the highest one Linux hands out, so no process can have it.
    f.write("IBUS_ADDRESS=unix:path=/nowhere\nIBUS_DAEMON_PID=2147483646\n");
    f.close();
    EXPECT_FALSE(ibus::busAddress(envWith(file)));
    f.remove();
    EXPECT_FALSE(ibus::busAddress(envWith(file)));
    // IBUS_ADDRESS wins over any file.
    EXPECT_EQ(ibus::busAddress([](const char* name) -> std::optional<QString> {
                  return QByteArray(name) == "IBUS_ADDRESS" ? std::optional(QStringLiteral("unix:path=/direct"))
                                                            : std::nullopt;
              }),
              QStringLiteral("unix:path=/direct"));
}

namespace {

// A unix socket server that either answers the handshake's first line, as a
// D-Bus server does, or takes connections in and never says a word, as a
// stopped daemon's socket does.
class SocketServer {
public:
    // The name has to fit into sun_path with one byte to spare, as the copy below does not check
    // its length.
    SocketServer(const QByteArray& name, bool abstract, bool answers)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte. The structure is zeroed, so copying from the
        // second byte on leaves that byte in place.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.constData(), static_cast<std::size_t>(name.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The extra byte is the leading zero of an abstract name or the closing zero of a path.
        // The length must be exact for abstract names, where every byte counted becomes part of
        // the name.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
        // Once listen succeeds the kernel completes connections by itself, up to the backlog, so
        // the silent server needs no thread and no accept.
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0
            && ::listen(m_fd, 4) == 0;
        if (m_ok && answers)
            m_thread = std::thread([this] { serve(); });
    }
    ~SocketServer()
    {
        // The thread must have ended before the descriptor is closed, or it could poll a number
        // that is closed or already used for something else.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The short time-out lets the loop notice m_stop within about 20 ms when nobody
            // connects.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                continue;
            pollfd c{client, POLLIN, 0};
            char request[64];
            // A client that connects and sends nothing is dropped after two seconds, so it cannot
            // hold up the loop or the destructor for good.
            if (::poll(&c, 1, 2000) > 0 && ::read(client, request, sizeof request) > 0) {
                // A refusal is enough, since the probe asks whether the server speaks, not whether
                // it lets the client in. The terminating zero is not sent.
                static const char answer[] = "REJECTED EXTERNAL\r\n";
                [[maybe_unused]] const ssize_t sent = ::write(client, answer, sizeof answer - 1);
            }
            ::close(client);
        }
    }

    int m_fd = -1;
    bool m_ok = false;
    // Atomic because the destructor sets it while the server thread reads it.
    std::atomic<bool> m_stop = false;
    // Stays empty for a silent server, hence the joinable check before the join.
    std::thread m_thread;
};

} // namespace

TEST(ServerProbe, OnlyAServerThatAnswersInTimeCounts)
{
    // Declared before the servers, so it is destroyed after them and removes their socket files.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    // Abstract names have no folder to keep them apart, so the pid keeps parallel runs from
    // colliding.
    const QByteArray abstractName = "orvane-probe-" + QByteArray::number(QCoreApplication::applicationPid());
    // The comma separates keys in a D-Bus address, so the table writes it as %2c. That survives
    // QString::arg because a single call replaces only the lowest marker, %1; a second call would
    // take %2 for its own.
    SocketServer answering(folder + "/answering,1", false, true);
    SocketServer silent(folder + "/silent", false, false);
    SocketServer silentAbstract(abstractName, true, false);
    ASSERT_TRUE(answering.ok() && silent.ok() && silentAbstract.ok());
    const QString at = QString::fromUtf8(folder);
    const struct {
        const char* what;
        QString address;
        // For the tcp row true means only that the probe does not rule the address out, as nothing
        // is contacted there.
        bool answers;
    } cases[] = {
        {"answers (an escaped path)", QStringLiteral("unix:path=%1/answering%2c1,guid=0").arg(at), true},
        {"takes connections in, never answers", QStringLiteral("unix:path=%1/silent").arg(at), false},
        {"the same on an abstract name", QStringLiteral("unix:abstract=%1").arg(QString::fromLatin1(abstractName)),
         false},
        {"nothing listens", QStringLiteral("unix:path=%1/none").arg(at), false},
        {"the first entry that takes a connection is the one used",
         QStringLiteral("unix:path=%1/none;unix:path=%1/answering%2c1").arg(at), true},
        {"a silent first entry is not passed over", QStringLiteral("unix:path=%1/silent;unix:path=%1/answering%2c1").arg(at),
         false},
        {"other transports cannot be asked first", QStringLiteral("tcp:host=localhost,port=1"), true},
        {"a server-side form", QStringLiteral("unix:tmpdir=/tmp"), false},
        {"a path longer than a socket name", QStringLiteral("unix:path=/%1").arg(QString(200, QLatin1Char('x'))), false},
        {"empty", QString(), false},
    };
    // The limit is 200 ms, well under the two seconds the server waits for a request.
    for (const auto& c : cases)
        EXPECT_EQ(framework::serverAnswers(c.address, 200), c.answers) << c.what;
}
