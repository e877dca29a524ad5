/*
 * Checks what a source catalog makes of the input sources a simulated platform offers: which it
 * lists, how it fills in missing properties, how it sorts and looks them up, and which source it
 * picks as native or English. The tests add sources to a SimPlatform before they build the catalog
 * on it, because the list is taken at construction and stays as it was until reload(). One
 * simulator serves as both constructor arguments, so a single object feeds the catalog. The table
 * tests build a new simulator and catalog for each case, so no source carries over to the next.
 */
#include "Core/InputSourceCatalog.h"
#include "Platform/Sim/SimPlatform.h"

#include "Support/SimSources.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {
// Keeps the catalog's order and any repeated ids, so one comparison checks both the sorting and
// the handling of duplicates.
QStringList ids(const QList<SourceInfo>& sources)
{
    QStringList out;
    for (const SourceInfo& s : sources)
        out.append(s.id);
    return out;
}
} // namespace

TEST(InputSourceCatalog, KeepsOnlySelectableKeyboardSourcesWithAnID)
{
    struct Case {
        const char* what;
        SimSource source;
        bool listed;
    };
    // Takes the source by value, so the shared base stays unchanged from case to case. An invalid
    // QVariant makes the property read as missing, while a valid one of another type tests a badly
    // typed property.
    const auto with = [](SimSource s, SourceProperty key, QVariant value) {
        s.overrides.insert(key, std::move(value));
        return s;
    };
    const SimSource base = layout(QStringLiteral("x"), QStringLiteral("X"));
    // The palette and the input mode differ from the base in their type string alone, so a
    // different outcome can only come from the type check.
    SimSource palette = base;
    palette.type = QStringLiteral("TISTypeCharacterPalette");
    SimSource mode = base;
    mode.type = QStringLiteral("TISTypeKeyboardInputMode");
    SimSource unselectable = base;
    unselectable.selectCapable = false;
    // The rows with wrong types use values that Qt would gladly convert: QVariant(5) to the text
    // "5", and the text "1" to true. Their rejection shows that the stored type counts, so a plain
    // toString() or toBool() in the catalog would break these rows.
    const Case cases[] = {
        {"ordinary layout", base, true},
        {"input mode type passes the prefix test", mode, true},
        {"not a keyboard type", palette, false},
        {"no id", with(base, SourceProperty::ID, QVariant()), false},
        {"id of the wrong type", with(base, SourceProperty::ID, QVariant(5)), false},
        {"no type", with(base, SourceProperty::Type, QVariant()), false},
        {"not select-capable", unselectable, false},
        {"select-capable missing", with(base, SourceProperty::IsSelectCapable, QVariant()), false},
        {"select-capable as text", with(base, SourceProperty::IsSelectCapable, QVariant(QStringLiteral("1"))), false},
    };
    for (const Case& c : cases) {
        SimPlatform sim;
        sim.addSource(c.source);
        InputSourceCatalog catalog(sim, sim);
        // With one source in the simulator the size is 1 or 0, which says directly whether that
        // source was kept.
        EXPECT_EQ(catalog.sources().size(), c.listed ? 1 : 0) << c.what;
    }
}

TEST(InputSourceCatalog, FallbacksForNameLanguagesAndASCII)
{
    SimPlatform sim;
    SimSource s = layout(QStringLiteral("x"), QStringLiteral("X"));
    s.overrides.insert(SourceProperty::LocalizedName, QVariant());
    // A text where a list belongs. QVariant::toStringList() would turn it into a list holding
    // "en", so the empty list expected below also rules out that conversion.
    s.overrides.insert(SourceProperty::Languages, QVariant(QStringLiteral("en")));
    s.overrides.insert(SourceProperty::IsASCIICapable, QVariant());
    sim.addSource(s);
    InputSourceCatalog catalog(sim, sim);
    ASSERT_EQ(catalog.sources().size(), 1);
    const SourceInfo& info = catalog.sources().first();
    // None of these three properties is required for listing: a missing name becomes the id,
    // languages of the wrong type become an empty list, and a missing ASCII flag counts as false.
    EXPECT_EQ(info.name, QStringLiteral("x"));
    EXPECT_TRUE(info.languages.isEmpty());
    EXPECT_FALSE(info.isASCIICapable);
    EXPECT_TRUE(info.ref);
}

// Names compare without regard to case and with digits read as numbers, so "pinyin 9" comes before
// "Pinyin 10", where a plain text comparison would put "1" before "9". The two sources named
// "Zhuyin" keep the order in which they were added.
TEST(InputSourceCatalog, NaturalStableSortAndFirstWinsIndex)
{
    SimPlatform sim;
    sim.addSource(layout(QStringLiteral("p10"), QStringLiteral("Pinyin 10")));
    sim.addSource(layout(QStringLiteral("same-1"), QStringLiteral("Zhuyin")));
    sim.addSource(layout(QStringLiteral("p9"), QStringLiteral("pinyin 9")));
    sim.addSource(layout(QStringLiteral("same-2"), QStringLiteral("Zhuyin")));
    sim.addSource(layout(QStringLiteral("dup"), QStringLiteral("B dup")));
    sim.addSource(layout(QStringLiteral("dup"), QStringLiteral("A dup")));
    InputSourceCatalog catalog(sim, sim);
    EXPECT_EQ(ids(catalog.sources()), (QStringList{QStringLiteral("dup"), QStringLiteral("dup"), QStringLiteral("p9"),
                                                   QStringLiteral("p10"), QStringLiteral("same-1"),
                                                   QStringLiteral("same-2")}));
    // "B dup" was added first but "A dup" sorts first, so the lookup has to follow the sorted list
    // and not the order of the platform's list.
    EXPECT_EQ(catalog.find(QStringLiteral("dup"))->name, QStringLiteral("A dup"));
    EXPECT_FALSE(catalog.find(QStringLiteral("P9"))) << "ids are case-sensitive";
}

TEST(InputSourceCatalog, NoListMeansEmptyAndNoDetection)
{
    SimPlatform sim;
    // The source is there although the list is not, so the empty results below come from the
    // unavailable list and not from an empty simulator.
    sim.addSource(layout(ABC, QStringLiteral("ABC")));
    sim.setSourceListAvailable(false);
    InputSourceCatalog catalog(sim, sim);
    EXPECT_TRUE(catalog.sources().isEmpty());
    EXPECT_FALSE(catalog.find(ABC));
    EXPECT_FALSE(catalog.detectNative());
    EXPECT_FALSE(catalog.detectEnglish());
}

// The catalog's list is a snapshot, while current() asks the platform on each call. A source that
// became current after the last load is therefore still reported, but with less detail until
// reload() brings it into the list.
TEST(InputSourceCatalog, ReloadIsNeededToSeeNewSourcesButCurrentReportsThem)
{
    SimPlatform sim;
    sim.addSource(layout(US, QStringLiteral("English (US)")));
    InputSourceCatalog catalog(sim, sim);
    SimSource late = inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")});
    sim.addSource(late);
    sim.setCurrentSource(PINYIN);
    EXPECT_FALSE(catalog.find(PINYIN));
    const auto current = catalog.current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->id, PINYIN);
    EXPECT_EQ(current->name, QStringLiteral("Pinyin"));
    // The source does declare zh-Hans, yet languages and ASCII capability are filled in only from
    // the catalog's own entry. After reload() the same call returns them.
    EXPECT_TRUE(current->languages.isEmpty()) << "a source outside the catalog reports no languages";
    EXPECT_FALSE(current->isASCIICapable);
    catalog.reload();
    EXPECT_TRUE(catalog.find(PINYIN));
    EXPECT_EQ(catalog.current()->languages, QStringList{QStringLiteral("zh-Hans")});

    sim.setNoCurrentSource();
    EXPECT_FALSE(catalog.current());
    SimSource anonymous = layout(QStringLiteral("anon"), QStringLiteral("Anon"));
    // The override blanks the id that the catalog reads, while the simulator still selects the
    // source by its own "anon". The result is a current source without an id, reported as "?" and
    // thus distinct from having no current source at all.
    anonymous.overrides.insert(SourceProperty::ID, QVariant());
    sim.addSource(anonymous);
    sim.setCurrentSource(QStringLiteral("anon"));
    EXPECT_EQ(catalog.current()->id, QStringLiteral("?"));
}

// Detection first looks for a source in the preferred language, then for the first source by name
// that is not ASCII-capable, then for the English one. An English preference skips the first step,
// since it would otherwise pick the English layout as native.
TEST(InputSourceCatalog, DetectNative)
{
    struct Case {
        const char* what;
        QStringList preferred;
        QList<SimSource> sources;
        std::optional<QString> expected;
    };
    const SimSource us = layout(US, QStringLiteral("English (US)"));
    const SimSource japanese = inputMethod(ANTHY, QStringLiteral("Anthy"), {QStringLiteral("ja")});
    const SimSource hans = inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")});
    const SimSource hant = inputMethod(QStringLiteral("zhuyin"), QStringLiteral("Zhuyin"), {QStringLiteral("zh-Hant")});
    const SimSource french = layout(QStringLiteral("xkb:fr"), QStringLiteral("French"), {QStringLiteral("fr")});
    // The order of the sources in a row is often the reverse of the name order, so that the
    // sorting decides. With "zh", Zhuyin is added first but Pinyin wins by name. With
    // "zh-Hant-TW", Pinyin still sorts first but Zhuyin wins by its language. With "fr-FR", the
    // French layout beats Anthy although Anthy sorts earlier and is not ASCII-capable.
    const Case cases[] = {
        {"ja-JP matches the input mode by the third candidate", {QStringLiteral("ja-JP")}, {us, japanese}, ANTHY},
        {"zh-Hant-TW matches by the second candidate", {QStringLiteral("zh-Hant-TW")}, {hans, hant, us}, QStringLiteral("zhuyin")},
        {"zh prefix matches zh-Hans first in name order", {QStringLiteral("zh")}, {hant, hans}, PINYIN},
        {"en-GB skips language matching: first non-ASCII by name", {QStringLiteral("en-GB")}, {us, hant, hans}, PINYIN},
        {"en-GB without non-ASCII sources falls back to English", {QStringLiteral("en-GB")}, {french, us}, US},
        {"empty list counts as en", {}, {us, japanese}, ANTHY},
        {"fr matches an ASCII-capable layout by language", {QStringLiteral("fr-FR")}, {us, french, japanese}, QStringLiteral("xkb:fr")},
        {"no match at all and nothing ASCII-capable English", {QStringLiteral("de")}, {french}, std::nullopt},
    };
    for (const Case& c : cases) {
        SimPlatform sim;
        for (const SimSource& s : c.sources)
            sim.addSource(s);
        sim.setPreferredLanguages(c.preferred);
        InputSourceCatalog catalog(sim, sim);
        const auto found = catalog.detectNative();
        // Compares optional ids, so a case that expects no detection fails on any source found,
        // and a missing result fails without being dereferenced.
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.expected) << c.what;
    }
}

TEST(InputSourceCatalog, DetectEnglish)
{
    struct Case {
        const char* what;
        QList<SimSource> sources;
        std::optional<QString> expected;
    };
    // Has no languages and a name that sorts last, so only its id can make it win.
    const SimSource abc = layout(ABC, QStringLiteral("Zed ABC"), {});
    const SimSource us = layout(US, QStringLiteral("English (US)"));
    // This source and the next have names that sort before "English (US)". If either passed the
    // filter it would be picked first, so the US result proves that both are skipped.
    const SimSource enUS = layout(QStringLiteral("xkb:us(intl)"), QStringLiteral("A English intl"), {QStringLiteral("en-US")});
    SimSource enNonASCII = inputMethod(QStringLiteral("odd"), QStringLiteral("A odd"), {QStringLiteral("en")});
    const Case cases[] = {
        {"the ABC layout wins whatever its name", {us, abc}, ABC},
        {"otherwise the first ASCII-capable source with exactly en", {enUS, enNonASCII, us}, US},
        {"en-US alone does not count", {enUS}, std::nullopt},
        {"a non-ASCII source with en does not count", {enNonASCII}, std::nullopt},
    };
    for (const Case& c : cases) {
        SimPlatform sim;
        for (const SimSource& s : c.sources)
            sim.addSource(s);
        InputSourceCatalog catalog(sim, sim);
        const auto found = catalog.detectEnglish();
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.expected) << c.what;
    }
}
