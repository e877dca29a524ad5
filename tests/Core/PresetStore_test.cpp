/*
 * Checks the presets from their JSON form up to the answers drawn from them. The first tests cover
 * PresetStore: which documents decode, which of several files is used, and that the compiled-in
 * copy equals the shipped file. The later ones build stores by hand and wrap them in AppPresets,
 * which derives a language group from the user's languages and native source, and then gives each
 * application a role for that group. The tier B list is tested last, as a mix of stored ids and a
 * fixed prefix.
 */
#include "Core/AppConfig.h"
#include "Core/PresetStore.h"
#include "Platform/Sim/SimPlatform.h"

#include "Support/SimSources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

// Repeated ids collapse into one, as they do in the decoded tierB, so expected values can be
// written as plain lists.
QSet<QString> set(std::initializer_list<const char*> ids)
{
    QSet<QString> out;
    for (const char* id : ids)
        out.insert(QString::fromUtf8(id));
    return out;
}

} // namespace

// Decoding is strict about types but lenient about presence: a missing or null key keeps its
// default and an unknown key is ignored, while one value of the wrong type rejects the whole
// document.
TEST(PresetStoreDecode, Documents)
{
    using Change = std::function<void(PresetStore&)>;
    struct Case {
        const char* what;
        QByteArray json;
        Change expect; // applied to the empty presets; null = rejected
    };
    // The checks reach inside the containers too: a number within a native group is refused just
    // like a group that is not a list. A version of 1.5 is refused and not rounded, and the text
    // "1" is not read as a number.
    const Case cases[] = {
        {"empty object", "{}", [](PresetStore&) {}},
        {"nulls", R"({"version": null, "english": null, "native": null, "tierB": null, "legacyRoles": null})",
         [](PresetStore&) {}},
        {"every key, duplicates in tierB collapse",
         R"({"version": 4, "english": ["code", "kitty"], "native": {"ja": ["slack"], "zh-Hans": []},
             "tierB": ["code", "code"], "legacyRoles": {"qq": "chinese"}, "comment": "ignored"})",
         [](PresetStore& p) {
             p.version = 4;
             p.english = {QStringLiteral("code"), QStringLiteral("kitty")};
             // An empty group stays in the map as a key with an empty list; leaving out zh-Hans
             // here would make the comparison fail.
             p.native = {{QStringLiteral("ja"), {QStringLiteral("slack")}}, {QStringLiteral("zh-Hans"), {}}};
             p.tierB = set({"code"});
             p.legacyRoles = {{QStringLiteral("qq"), QStringLiteral("chinese")}};
         }},
        {"version as text", R"({"version": "1"})", nullptr},
        {"version with a fraction", R"({"version": 1.5})", nullptr},
        {"english as one text", R"({"english": "code"})", nullptr},
        {"native as a list", R"({"native": ["slack"]})", nullptr},
        {"native group as one text", R"({"native": {"ja": "slack"}})", nullptr},
        {"number in a native group", R"({"native": {"ja": [1]}})", nullptr},
        {"tierB as an object", R"({"tierB": {"code": true}})", nullptr},
        {"legacy role as a number", R"({"legacyRoles": {"qq": 1}})", nullptr},
        {"top level list", "[]", nullptr},
        {"not JSON", "{version: 1}", nullptr},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<PresetStore> decoded = PresetStore::decode(c.json, &error);
        // A std::function built from nullptr is empty and tests as false, which marks the rejected
        // documents. These must also fill in the error text, so that a caller can report why.
        if (!c.expect) {
            EXPECT_EQ(decoded, std::nullopt) << c.what;
            EXPECT_FALSE(error.isEmpty()) << c.what;
            continue;
        }
        ASSERT_TRUE(decoded) << c.what << ": " << qPrintable(error);
        // Starts from the defaults and applies only the changes of the case, so the comparison
        // also catches a key that altered a field it should not touch.
        PresetStore expected;
        c.expect(expected);
        EXPECT_EQ(*decoded, expected) << c.what;
    }
}

TEST(PresetStoreLoad, FirstReadableCandidateWins)
{
    QTemporaryDir dir;
    // The QFile closes when the lambda returns, which flushes the bytes to disk before the path is
    // used for reading.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    // Valid JSON with a version of the wrong type, so this candidate exists and parses but fails
    // in decoding. It has to be skipped just like the missing file.
    const QString corrupt = write("corrupt.json", "{\"version\": true}");
    const QString first = write("first.json", "{\"version\": 2}");
    const QString second = write("second.json", "{\"version\": 3}");

    // The order of the candidates decides, not the version: 2 wins here although a later file has
    // 3, and swapping the two files below gives 3. When no candidate can be used the result is the
    // empty presets, not an error.
    EXPECT_EQ(PresetStore::firstReadable({missing, corrupt, first, second}).version, 2);
    EXPECT_EQ(PresetStore::firstReadable({second, first}).version, 3);
    EXPECT_EQ(PresetStore::firstReadable({missing, corrupt}), PresetStore::empty());
    EXPECT_EQ(PresetStore::firstReadable({}), PresetStore::empty());

    QString error;
    EXPECT_EQ(PresetStore::fromFile(missing, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

TEST(PresetStoreLoad, BundledPresetsAreTheShippedFile)
{
    // Reads the file from the source tree, so the comparisons below fail if the compiled-in
    // resource differs from it.
    const auto shipped = PresetStore::fromFile(QStringLiteral(ORVANE_SOURCE_DIR "/Resources/presets.json"));
    ASSERT_TRUE(shipped) << "Resources/presets.json must decode";
    EXPECT_GE(shipped->version, 1) << "a version of 0 would never create rules";
    EXPECT_EQ(PresetStore::fromFile(PresetStore::resourcePath), shipped) << "the compiled-in resource is the shipped file";
    EXPECT_EQ(PresetStore::bundled(), *shipped);
    for (const QString& group : {groups::ja, groups::ko, groups::zhHans, groups::zhHant})
        EXPECT_FALSE(shipped->native.value(group).isEmpty()) << qPrintable(group);
}

// A native source that is not ASCII-capable is considered first, and the preferred languages
// decide only when it gives no group. A language without a group of its own ends in "en".
TEST(AppPresets, LanguageGroupFromLanguagesAndNativeSource)
{
    // Rows without a native source pass an empty id and no languages, with ascii set to true.
    struct Case {
        QStringList preferred;
        QStringList nativeLanguages;
        const char* nativeID;
        bool ascii;
        const char* group;
    };
    const QStringList none;
    // For Chinese the source id can outweigh the language: both Pinyin rows list zh-Hans, yet the
    // one with TCIM in its id becomes zh-Hant. When a source says only "zh" and its id gives no
    // hint, as with "rime", a later preferred language still helps: zh-HK is second in the list
    // and leads to zh-Hant.
    const Case cases[] = {
        // A non-ASCII native source decides by its languages, whatever is preferred.
        {{QStringLiteral("en-US")}, {QStringLiteral("ja")}, "ibus:anthy", false, "ja"},
        {{QStringLiteral("zh-Hant-TW")}, {QStringLiteral("ja")}, "ibus:anthy", false, "ja"},
        {{QStringLiteral("en-US")}, {QStringLiteral("ko-KR")}, "ibus:hangul", false, "ko"},
        {{QStringLiteral("en-US")}, {QStringLiteral("zh-Hans")}, "ibus:libpinyin", false, "zh-Hans"},
        {{QStringLiteral("en-US")}, {QStringLiteral("zh-Hans")}, "com.apple.inputmethod.TCIM.Pinyin", false, "zh-Hant"},
        {{QStringLiteral("en-US")}, {QStringLiteral("zh")}, "fcitx5:chewing-zhuyin", false, "zh-Hant"},
        {{QStringLiteral("en-US")}, {QStringLiteral("zh")}, "fcitx5:Cangjie5", false, "zh-Hant"},
        {{QStringLiteral("en-GB"), QStringLiteral("zh-HK")}, {QStringLiteral("zh")}, "rime", false, "zh-Hant"},
        // Japanese is tested before Chinese when a source lists both.
        {{}, {QStringLiteral("zh-Hans"), QStringLiteral("ja")}, "x", false, "ja"},
        // No native source: the first preferred language decides.
        {{QStringLiteral("zh-Hant-TW"), QStringLiteral("en-US")}, none, "", true, "zh-Hant"},
        {{QStringLiteral("zh-Hans-CN")}, none, "", true, "zh-Hans"},
        {{QStringLiteral("zh-MO")}, none, "", true, "zh-Hant"},
        {{}, none, "", true, "en"},
        {{QStringLiteral("fr-FR")}, none, "", true, "en"},
        {{QStringLiteral("JA-jp")}, none, "", true, "ja"},
        {{QStringLiteral("ko")}, none, "", true, "ko"},
        {{QStringLiteral("-")}, none, "", true, "en"},
        // An ASCII-capable native source is ignored for grouping.
        {{QStringLiteral("fr-FR")}, {QStringLiteral("ja")}, "xkb:jp", true, "en"},
        // A non-ASCII source of another language falls to the preferred language.
        {{QStringLiteral("ko-KR")}, {QStringLiteral("ru")}, "xkb:ru", false, "ko"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppPresets::languageGroup(c.preferred, c.nativeLanguages, QString::fromUtf8(c.nativeID), c.ascii),
                  QString::fromUtf8(c.group))
            << c.preferred.join(QLatin1Char(' ')).toStdString() << " / " << c.nativeID;
    }
    // The base tag is the lowercased part before the first hyphen. For "-" that part is empty and
    // matches no language, which is why the row with "-" above ends in "en".
    EXPECT_EQ(AppPresets::baseTag(QStringLiteral("zh-Hant-TW")), QStringLiteral("zh"));
    EXPECT_EQ(AppPresets::baseTag(QStringLiteral("EN")), QStringLiteral("en"));
    EXPECT_EQ(AppPresets::baseTag(QStringLiteral("-")), QString());
}

// The overload that takes a catalog finds the native source itself: the configured id if the
// catalog lists it, otherwise the detected one. Here detection gives Anthy, since an English
// preference skips language matching and Anthy sorts before Pinyin.
TEST(AppPresets, LanguageGroupFromTheCatalog)
{
    SimPlatform sim;
    sim.setPreferredLanguages({QStringLiteral("en-US")});
    sim.addSource(layout(US, QStringLiteral("English (US)")));
    sim.addSource(inputMethod(ANTHY, QStringLiteral("Anthy"), {QStringLiteral("ja")}));
    sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
    InputSourceCatalog catalog(sim, sim);
    EXPECT_EQ(AppPresets::languageGroup(catalog, PINYIN), QStringLiteral("zh-Hans")) << "the configured native source";
    EXPECT_EQ(AppPresets::languageGroup(catalog, QStringLiteral("ibus:gone")), QStringLiteral("ja"))
        << "a configured source that is not enabled: detection (first non-ASCII by name)";
    EXPECT_EQ(AppPresets::languageGroup(catalog, std::nullopt), QStringLiteral("ja"));

    // Without any sources detection finds nothing, so the preferred language alone decides the
    // group.
    SimPlatform bare;
    bare.setPreferredLanguages({QStringLiteral("zh-Hant-TW")});
    InputSourceCatalog empty(bare, bare);
    EXPECT_EQ(AppPresets::languageGroup(empty, std::nullopt), QStringLiteral("zh-Hant"));
}

TEST(AppPresets, RolesPerGroup)
{
    PresetStore store;
    store.version = 3;
    // "both" is also in the ja group below, so its role shows which list wins: native in "ja", but
    // english in a group that does not name it.
    store.english = {QStringLiteral("kitty"), QStringLiteral("both")};
    store.native = {{QStringLiteral("ja"), {QStringLiteral("both"), QStringLiteral("line")}},
                    {QStringLiteral("ko"), {QStringLiteral("kakao")}}};
    store.tierB = set({"electron.app"});
    const AppPresets presets(store);

    const QMap<QString, QString> ja{{QStringLiteral("kitty"), roles::english},
                                    {QStringLiteral("both"), roles::native},
                                    {QStringLiteral("line"), roles::native}};
    EXPECT_EQ(presets.roles(QStringLiteral("ja")), ja) << "native wins over english";
    EXPECT_EQ(presets.roles(QStringLiteral("en")),
              (QMap<QString, QString>{{QStringLiteral("kitty"), roles::english}, {QStringLiteral("both"), roles::english}}));
    // Without a group the native lists of the groups are merged. That gives four ids with a role:
    // kitty, both, line and kakao. "electron.app" is in tierB only and gets none.
    EXPECT_EQ(presets.roles().value(QStringLiteral("kakao")), roles::native);
    EXPECT_EQ(presets.roles().size(), 4);
    EXPECT_EQ(presets.role(QStringLiteral("line")), roles::native);
    // "line" is listed for ja alone, so asking with ko finds no role, whereas the english list
    // applies whatever the group.
    EXPECT_EQ(presets.role(QStringLiteral("line"), QStringLiteral("ko")), std::nullopt);
    EXPECT_EQ(presets.role(QStringLiteral("kitty"), QStringLiteral("ko")), roles::english);
    EXPECT_EQ(presets.native(QStringLiteral("zh-Hans")), QStringList());
    // Unlike roles(), this also includes the tierB ids, which makes five.
    EXPECT_EQ(presets.allBundleIDs(), set({"kitty", "both", "line", "kakao", "electron.app"}));
    EXPECT_EQ(presets.version(), 3);
}

// An id belongs to the list if the presets name it exactly, including case, or if it starts with
// "com.electron.". The prefix holds even for empty presets, and its final dot keeps
// "com.electronic.app" out.
TEST(AppPresets, TierB)
{
    PresetStore store;
    store.tierB = set({"discord"});
    const AppPresets presets(store);
    const AppPresets none;
    const struct {
        // Held by reference, so both presets objects have to be declared before the table and
        // outlive it.
        const AppPresets& presets;
        const char* id;
        bool tierB;
    } cases[] = {
        {presets, "discord", true},
        {presets, "Discord", false},
        {presets, "com.electron.anything", true},
        {none, "com.electron.anything", true},
        {none, "com.electron.", true},
        {none, "com.electronic.app", false},
        {none, "discord", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TierBList(c.presets).contains(QString::fromUtf8(c.id)), c.tierB) << c.id;
    // Returns the stored ids only. The prefix rule cannot be listed as ids, so contains() may
    // accept an id that is missing here.
    EXPECT_EQ(TierBList(presets).bundleIDs(), set({"discord"}));
}
