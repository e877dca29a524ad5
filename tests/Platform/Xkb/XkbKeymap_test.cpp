/*
 * Checks the steps that turn XKB data into input sources: reading a layout registry from XML,
 * splitting the NUL-separated rules names, describing each group, and testing for a full Latin
 * alphabet. The registry tests and the group test load the same small XML document through a
 * helper that writes it to a temporary file. Beyond that constant text the tests share no state,
 * so they can run in any order.
 */
#include "Platform/Xkb/XkbKeymap.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::xkb {
namespace {

// The language lists matter most here: intl has none, chr has its own, and be mixes code kinds, a
// repeat in capitals and an entry with a digit.
const char kRegistry[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xkbConfigRegistry version="1.1">
  <layoutList>
    <layout>
      <configItem>
        <name>us</name>
        <description>English (US)</description>
        <languageList><iso639Id>eng</iso639Id></languageList>
      </configItem>
      <variantList>
        <variant><configItem><name>intl</name><description>English (US, intl.)</description></configItem></variant>
        <variant><configItem><name>chr</name><description>Cherokee</description>
          <languageList><iso639Id>chr</iso639Id></languageList></configItem></variant>
      </variantList>
    </layout>
    <layout>
      <configItem>
        <name>be</name>
        <description>Belgian</description>
        <languageList><iso639Id>deu</iso639Id><iso639Id>dut</iso639Id><iso639Id>fra</iso639Id><iso639Id>FRE</iso639Id><iso639Id>x1</iso639Id></languageList>
      </configItem>
    </layout>
  </layoutList>
</xkbConfigRegistry>
)";

// The temporary folder is deleted on return, so the registry must hold all it needs once load() is
// done.
XkbRegistry registryFrom(const QByteArray& text, QString* error = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("evdev.xml"));
    QFile file(path);
    // EXPECT, because a fatal ASSERT can only be used in a function returning void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Flushes the buffered bytes before load() opens the path.
    file.close();
    return XkbRegistry::load(path, error);
}

TEST(XkbRegistry, LanguagesAreTwoLetterTagsAndVariantsInheritTheirLayouts)
{
    const XkbRegistry registry = registryFrom(kRegistry);
    struct Case {
        QString layout, variant, description;
        QStringList languages;
    };
    // For be, deu gives de, dut gives nl and fra gives fr; FRE is French again and x1 is dropped,
    // so five entries leave three tags in order of first appearance.
    const Case cases[] = {
        {QStringLiteral("us"), {}, QStringLiteral("English (US)"), {QStringLiteral("en")}},
        {QStringLiteral("us"), QStringLiteral("intl"), QStringLiteral("English (US, intl.)"), {QStringLiteral("en")}},
        // No two-letter code exists: the three-letter one is the tag.
        {QStringLiteral("us"), QStringLiteral("chr"), QStringLiteral("Cherokee"), {QStringLiteral("chr")}},
        // Bibliographic and terminology codes alike; duplicates and junk dropped.
        {QStringLiteral("be"), {}, QStringLiteral("Belgian"),
         {QStringLiteral("de"), QStringLiteral("nl"), QStringLiteral("fr")}},
    };
    for (const Case& c : cases) {
        const std::optional<LayoutDescription> found = registry.find(c.layout, c.variant);
        // Fatal, since the next lines dereference found.
        ASSERT_TRUE(found.has_value()) << qPrintable(c.layout + QLatin1Char('(') + c.variant + QLatin1Char(')'));
        EXPECT_EQ(found->description, c.description);
        EXPECT_EQ(found->languages, c.languages);
    }
    // An unknown variant must not fall back to the plain layout.
    EXPECT_FALSE(registry.find(QStringLiteral("us"), QStringLiteral("nope")).has_value());
}

TEST(XkbRegistry, UnreadableOrMalformedFilesGiveAnEmptyRegistryAndAReason)
{
    QString error;
    EXPECT_TRUE(XkbRegistry::load(QStringLiteral("/nonexistent/evdev.xml"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // Keeps the first load's reason from standing in for the second's.
    error.clear();
    // The first 300 bytes end just after the opening variantList tag, when the us names are
    // already complete; even so, none of it may be kept.
    EXPECT_TRUE(registryFrom(QByteArray(kRegistry).left(300), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("malformed"))) << qPrintable(error);
}

TEST(XkbKeymap, RulesNamesProperty)
{
    // The explicit length keeps the NULs between fields, which would otherwise end the text at
    // evdev. 37 bytes stop right after grp:alt, without the final NUL, while the 23 bytes below
    // include theirs: both forms must parse.
    const std::optional<RulesNames> names = parseRulesNames(QByteArray("evdev\0pc105\0us,de\0,nodeadkeys\0grp:alt\0", 37));
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->rules, QStringLiteral("evdev"));
    EXPECT_EQ(names->layouts, (QStringList{QStringLiteral("us"), QStringLiteral("de")}));
    // The leading comma holds an empty place for us, so nodeadkeys stays paired with de.
    EXPECT_EQ(names->variants, (QStringList{QString(), QStringLiteral("nodeadkeys")}));
    // Fewer variants than layouts are padded.
    EXPECT_EQ(parseRulesNames(QByteArray("evdev\0pc105\0us,ru,de\0\0\0", 23))->variants.size(), 3);
    // In turn: no bytes, one field without a NUL, and seven fields where the property above has
    // five.
    for (const QByteArray& bad : {QByteArray(), QByteArray("just text"), QByteArray("a\0b\0c\0d\0e\0f\0g", 13)})
        EXPECT_FALSE(parseRulesNames(bad).has_value()) << bad.constData();
}

TEST(XkbKeymap, GroupsBecomeSourcesWithSafeIds)
{
    const XkbRegistry registry = registryFrom(kRegistry);
    RulesNames names;
    names.layouts = {QStringLiteral("us"), QStringLiteral("us"), QStringLiteral("../evil"), QStringLiteral("zz")};
    names.variants = {QString(), QStringLiteral("intl"), QString(), QStringLiteral("x y")};
    // Three flags for four groups: the last has none and must come out as not ASCII capable.
    const QList<GroupSource> groups = describeGroups(names, 4, {true, true, false}, registry);
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].id, QStringLiteral("xkb:us"));
    EXPECT_EQ(groups[0].name, QStringLiteral("English (US)"));
    EXPECT_EQ(groups[1].id, QStringLiteral("xkb:us(intl)"));
    // A layout code that is no plain word never becomes part of an id.
    EXPECT_EQ(groups[2].id, QStringLiteral("xkb:group3"));
    EXPECT_FALSE(groups[2].asciiCapable);
    // Unknown to the registry, odd variant dropped: named by its code.
    EXPECT_EQ(groups[3].id, QStringLiteral("xkb:zz"));
    EXPECT_EQ(groups[3].name, QStringLiteral("zz"));
    EXPECT_TRUE(groups[3].languages.isEmpty());
    EXPECT_FALSE(groups[3].asciiCapable);
    // Without rules names every group is still a source.
    const QList<GroupSource> unnamed = describeGroups(std::nullopt, 2, {}, registry);
    ASSERT_EQ(unnamed.size(), 2);
    // Fallback ids count from one, so index 1 is group2.
    EXPECT_EQ(unnamed[1].id, QStringLiteral("xkb:group2"));
}

TEST(XkbKeymap, AsciiCapableMeansEveryLatinLetterIsTyped)
{
    QList<std::uint32_t> qwerty;
    // Counts down from z, so ascending order cannot be a requirement. No capitals are added: lower
    // case alone must be enough.
    for (char c = 'z'; c >= 'a'; --c)
        qwerty.append(static_cast<std::uint32_t>(c));
    qwerty.append(0xff1b); // Escape and other keys do not matter
    EXPECT_TRUE(coversLatinLetters(qwerty));
    QList<std::uint32_t> missingQ = qwerty;
    // One missing letter, 25 of 26, is enough to fail.
    missingQ.removeAll('q');
    EXPECT_FALSE(coversLatinLetters(missingQ));
    EXPECT_FALSE(coversLatinLetters({0x6c6, 0x6c7})); // Cyrillic
}

} // namespace
} // namespace orvane::xkb
