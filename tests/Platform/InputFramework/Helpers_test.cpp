#include "Platform/Fcitx5/Fcitx5InputSources.h"
#include "Platform/IBus/IBusAddress.h"
#include "Platform/IBus/IBusEngines.h"
#include "Platform/InputFramework/FrameworkSource.h"
#include "Platform/InputFramework/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using namespace orvane;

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
        const ibus::Environment env = [&](const char* name) -> std::optional<QString> {
            const auto it = c.env.constFind(QString::fromLatin1(name));
            return it == c.env.constEnd() ? std::nullopt : std::optional(*it);
        };
        EXPECT_EQ(ibus::addressFilePath(env, QStringLiteral("M")), QString::fromLatin1(c.path));
    }
}

TEST(IBusAddress, AddressFileParsing)
{
    const auto full = ibus::parseAddressFile("# comment\nIBUS_ADDRESS=unix:abstract=/tmp/x,guid=1\nIBUS_DAEMON_PID=42\n");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->address, QStringLiteral("unix:abstract=/tmp/x,guid=1"));
    EXPECT_EQ(full->daemonPid, 42);
    EXPECT_FALSE(ibus::parseAddressFile("IBUS_DAEMON_PID=42\n"));
    EXPECT_FALSE(ibus::parseAddressFile(""));
    EXPECT_EQ(ibus::parseAddressFile("IBUS_ADDRESS=a\nIBUS_DAEMON_PID=junk\n")->daemonPid, 0);
}

TEST(IBusAddress, AnAddressFileOfADeadDaemonIsIgnored)
{
    const QString file = QDir::tempPath() + QStringLiteral("/orvane-ibus-address-test");
    const auto envWith = [&](const QString& path) {
        return [path](const char* name) -> std::optional<QString> {
            if (QByteArray(name) == "IBUS_ADDRESS_FILE")
                return path;
            return std::nullopt;
        };
    };
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("IBUS_ADDRESS=unix:path=/nowhere\nIBUS_DAEMON_PID=" + QByteArray::number(QCoreApplication::applicationPid())
            + "\n");
    f.close();
    EXPECT_EQ(ibus::busAddress(envWith(file)), QStringLiteral("unix:path=/nowhere"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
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
