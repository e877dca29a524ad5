/*
 * Checks how the Shell's own data is turned into what the rest of the program uses: a version
 * string picks an extension UUID, and a Shell source becomes a prefixed id and is read back from
 * it, or becomes a full source description. The first two tests are plain tables. The last one
 * loads the evdev registry first, so it needs the xkeyboard-config data installed on the machine.
 */
#include "Platform/Gnome/ShellReports.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::gnome;

// The form changes between 44 and 45 and the major number decides it: "44.beta" counts as 44
// although its second part is no number, and "50" needs no second part.
TEST(ShellReports, TheExtensionFormFollowsTheShellVersion)
{
    const struct {
        const char* version;
        QString uuid;
    } cases[] = {
        {"42.9", kLegacyExtensionUUID}, {"43.9", kLegacyExtensionUUID},  {"44.beta", kLegacyExtensionUUID},
        {"45.0", kModuleExtensionUUID}, {"47.2", kModuleExtensionUUID},  {"50", kModuleExtensionUUID},
        // Unreadable: the form of every Shell to come.
        {"", kModuleExtensionUUID},     {"x.y", kModuleExtensionUUID},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionUUIDFor(QString::fromLatin1(c.version)), c.uuid) << c.version;
}

TEST(ShellReports, ShellSourcesGetTheIdsOtherDesktopsGiveThemAndBack)
{
    // Ids are split at the first colon only: "ibus:xkb:de::deu" gives back type "ibus" and id
    // "xkb:de::deu". An xkb variant changes notation both ways, "de+nodeadkeys" to
    // "de(nodeadkeys)".
    const struct {
        ShellSource source;
        QString id;
    } cases[] = {
        {{QStringLiteral("xkb"), QStringLiteral("us"), QString()}, QStringLiteral("xkb:us")},
        {{QStringLiteral("xkb"), QStringLiteral("de+nodeadkeys"), QString()}, QStringLiteral("xkb:de(nodeadkeys)")},
        {{QStringLiteral("ibus"), QStringLiteral("anthy"), QString()}, QStringLiteral("ibus:anthy")},
        {{QStringLiteral("ibus"), QStringLiteral("xkb:de::deu"), QString()}, QStringLiteral("ibus:xkb:de::deu")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sourceID(c.source), c.id);
        const std::optional<ShellSource> back = shellSourceFor(c.id);
        ASSERT_TRUE(back) << c.id.toStdString();
        // Type and id are all that can be compared, as the id string does not carry the display
        // name.
        EXPECT_EQ(back->type, c.source.type);
        EXPECT_EQ(back->id, c.source.id);
    }
    // A source without an id yields an empty string, not a bare "xkb:", which the loop below
    // expects to be refused.
    EXPECT_EQ(sourceID({QStringLiteral("xkb"), QString(), QString()}), QString());
    for (const char* foreign : {"fcitx5:pinyin", "xkb", "xkb:", ":us", "us"})
        EXPECT_FALSE(shellSourceFor(QString::fromLatin1(foreign))) << foreign;
}

TEST(ShellReports, LayoutsAreDescribedByXkeyboardConfigAndEnginesByTheShell)
{
    QString error;
    const std::optional<xkb::XkbRegistry> registry
        = xkb::XkbRegistry::load(xkb::XkbRegistry::pathForRules(QStringLiteral("evdev")), &error);
    ASSERT_TRUE(registry) << error.toStdString();
    const framework::SourceDescription us = describe({QStringLiteral("xkb"), QStringLiteral("us"), QStringLiteral("English (US)")}, *registry);
    EXPECT_EQ(us.id, QStringLiteral("xkb:us"));
    EXPECT_EQ(us.languages, QStringList{QStringLiteral("en")});
    EXPECT_TRUE(us.asciiCapable);
    EXPECT_FALSE(us.isInputMethod);
    const framework::SourceDescription ru = describe({QStringLiteral("xkb"), QStringLiteral("ru"), QStringLiteral("Russian")}, *registry);
    EXPECT_EQ(ru.languages, QStringList{QStringLiteral("ru")});
    EXPECT_FALSE(ru.asciiCapable);
    const framework::SourceDescription anthy
        = describe({QStringLiteral("ibus"), QStringLiteral("anthy"), QStringLiteral("Japanese (Anthy)")}, *registry);
    EXPECT_EQ(anthy.id, QStringLiteral("ibus:anthy"));
    EXPECT_EQ(anthy.name, QStringLiteral("Japanese (Anthy)"));
    EXPECT_TRUE(anthy.isInputMethod);
    EXPECT_FALSE(anthy.asciiCapable);
}
