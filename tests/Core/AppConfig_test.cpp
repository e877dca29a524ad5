/*
 * Fixes the JSON form of AppConfig: which documents decode accepts, which it refuses and with what
 * message, and the exact bytes encode writes. Decoding tolerates missing and unknown keys, but one
 * known key of the wrong type makes it refuse the whole document. A missing key does not always
 * read as the value a newly constructed config holds, so encode has to write every key for a round
 * trip to give back the same config.
 */
#include "Core/AppConfig.h"

#include "Support/ConfigFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;

namespace {

// What `{}` reads as: the defaults of a document written before a key existed.
AppConfig missingDefaults()
{
    AppConfig c;
    // A new config holds false and 2 for these two members; the remaining defaults are the same
    // for a missing key.
    c.onboardingDone = true;
    c.schemaVersion = 1;
    return c;
}

} // namespace

TEST(AppConfigDecode, AcceptedDocuments)
{
    using Change = std::function<void(AppConfig&)>;
    struct Case {
        const char* what;
        QByteArray json;
        Change expect; // applied to the missing defaults
    };
    // Each case states just its difference from the missing defaults. Null counts as missing at
    // the top level, though not inside a list or an inner object. When a key is repeated, the
    // earlier value is not even checked for its type: "yes" for a boolean passes because false
    // follows. The number above 2^53 shows that whole literals must not go through a double, which
    // would turn 9007199254740993 into 9007199254740992.
    const Case cases[] = {
        {"empty object", "{}", [](AppConfig&) {}},
        {"null is missing", R"({"enabled": null, "rules": null, "schemaVersion": null, "excluded": null})",
         [](AppConfig&) {}},
        {"unknown keys are ignored", R"({"theme": "dark", "enabled": false})", [](AppConfig& c) { c.enabled = false; }},
        {"every key",
         R"({"enabled": false, "sources": {"english": "xkb:us", "native": "ibus:libpinyin"},
             "rules": {"org.gnome.Terminal": "english"}, "onboardingDone": false, "learningEnabled": false,
             "presetVersion": 3, "presetApplied": {"org.gnome.Terminal": "english"}, "schemaVersion": 2,
             "globalDefault": "native", "excluded": ["b", "a"], "lastMode": {"x": true, "y": false},
             "lastSources": {"x": "xkb:de"}})",
         [](AppConfig& c) {
             // The values in this case all differ from the missing defaults, so a key that decode
             // overlooked would show in the comparison.
             c.enabled = false;
             c.sources = {{QStringLiteral("english"), QStringLiteral("xkb:us")},
                          {QStringLiteral("native"), QStringLiteral("ibus:libpinyin")}};
             c.rules = {{QStringLiteral("org.gnome.Terminal"), QStringLiteral("english")}};
             c.onboardingDone = false;
             c.learningEnabled = false;
             c.presetVersion = 3;
             c.presetApplied = c.rules;
             c.schemaVersion = 2;
             c.globalDefault = QStringLiteral("native");
             // The order of the document is kept; the list is not sorted.
             c.excluded = {QStringLiteral("b"), QStringLiteral("a")};
             c.lastMode = {{QStringLiteral("x"), true}, {QStringLiteral("y"), false}};
             c.lastSources = {{QStringLiteral("x"), QStringLiteral("xkb:de")}};
         }},
        {"a key given twice: the last counts", R"({"enabled": "yes", "enabled": false})",
         [](AppConfig& c) { c.enabled = false; }},
        {"inner key given twice", R"({"rules": {"a": "x", "a": "y"}})",
         [](AppConfig& c) { c.rules = {{QStringLiteral("a"), QStringLiteral("y")}}; }},
        {"whole number with a fraction part", R"({"presetVersion": 2.0})", [](AppConfig& c) { c.presetVersion = 2; }},
        {"whole number with an exponent", R"({"presetVersion": 1e3})", [](AppConfig& c) { c.presetVersion = 1000; }},
        {"above 2^53, exact", R"({"presetVersion": 9007199254740993})",
         [](AppConfig& c) { c.presetVersion = 9007199254740993LL; }},
        {"largest", R"({"schemaVersion": 9223372036854775807})",
         [](AppConfig& c) { c.schemaVersion = std::numeric_limits<std::int64_t>::max(); }},
        {"smallest", R"({"schemaVersion": -9223372036854775808})",
         [](AppConfig& c) { c.schemaVersion = std::numeric_limits<std::int64_t>::min(); }},
        // A literal with a fraction or beyond the 64-bit range becomes a double
        // first; when that double is whole and in range, it is what counts.
        {"fraction that rounds to whole", R"({"presetVersion": 2.0000000000000001})",
         [](AppConfig& c) { c.presetVersion = 2; }},
        {"just below -2^63 rounds to -2^63", R"({"presetVersion": -9223372036854775809})",
         [](AppConfig& c) { c.presetVersion = std::numeric_limits<std::int64_t>::min(); }},
        {"negative zero", R"({"presetVersion": -0})", [](AppConfig&) {}},
        {"escaped surrogate pair", R"({"globalDefault": "\ud83d\ude00"})",
         [](AppConfig& c) { c.globalDefault = QString::fromUtf8("😀"); }},
        {"byte order mark", "\xef\xbb\xbf{\"learningEnabled\": false}", [](AppConfig& c) { c.learningEnabled = false; }},
        {"empty texts and keys", R"({"rules": {"": ""}, "excluded": [""]})",
         [](AppConfig& c) {
             // Qt treats a null and an empty string as equal, so QString() matches the empty key
             // and texts of the document.
             c.rules = {{QString(), QString()}};
             c.excluded = {QString()};
         }},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<AppConfig> decoded = AppConfig::decode(c.json, &error);
        // Ends the test here on a refusal, because the value is dereferenced below.
        ASSERT_TRUE(decoded) << c.what << ": " << qPrintable(error);
        AppConfig expected = missingDefaults();
        c.expect(expected);
        EXPECT_EQ(*decoded, expected) << c.what;
    }
}

TEST(AppConfigDecode, RejectedDocuments)
{
    struct Case {
        const char* what;
        QByteArray json;
        // Looked for inside the reported message, so decode may put other words around it.
        const char* error;
    };
    // The messages separate two stages: text the parser refuses is "not valid JSON", while a
    // readable value of the wrong kind is reported with its key. A lone surrogate escape belongs
    // to the second stage, raw invalid UTF-8 to the first. At the upper limit, 9223372036854775808
    // is refused because its double is exactly 2^63, one past the largest value; one below the
    // smallest value is accepted above because it rounds back into range. 1e400 fits no double and
    // fails in the parser.
    const Case cases[] = {
        {"not JSON", "enabled: true", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"garbage after the object", "{} {}", "not valid JSON"},
        {"top level array", "[]", "the top level is not an object"},
        {"top level null", "null", "not valid JSON"},
        {"text as a boolean", R"({"enabled": "true"})", "\"enabled\" is not a boolean"},
        {"number as a boolean", R"({"onboardingDone": 1})", "\"onboardingDone\" is not a boolean"},
        {"excluded as one text", R"({"excluded": "org.example.App"})", "\"excluded\" is not a list of text"},
        {"number inside excluded", R"({"excluded": ["a", 1]})", "\"excluded\" is not a list of text"},
        {"null inside excluded", R"({"excluded": [null]})", "\"excluded\" is not a list of text"},
        {"text inside lastMode", R"({"lastMode": {"a": "true"}})", "\"lastMode\" is not an object of booleans"},
        {"null inside rules", R"({"rules": {"a": null}})", "\"rules\" is not an object of text"},
        {"list as sources", R"({"sources": ["xkb:us"]})", "\"sources\" is not an object of text"},
        {"object as globalDefault", R"({"globalDefault": {}})", "\"globalDefault\" is not text"},
        {"fraction", R"({"presetVersion": 1.5})", "\"presetVersion\" is not a whole number"},
        {"text as a number", R"({"schemaVersion": "2"})", "\"schemaVersion\" is not a whole number"},
        {"2^63", R"({"schemaVersion": 9223372036854775808})", "\"schemaVersion\" is not a whole number"},
        {"1e19", R"({"presetVersion": 1e19})", "\"presetVersion\" is not a whole number"},
        {"out of double range", R"({"presetVersion": 1e400})", "not valid JSON"},
        {"invalid UTF-8 in a value", "{\"globalDefault\": \"\xff\xfe\"}", "not valid JSON"},
        {"invalid UTF-8 in a key", "{\"rules\": {\"\xc0\xaf\": \"english\"}}", "not valid JSON"},
        {"UTF-8 encoded surrogate", "{\"globalDefault\": \"\xed\xa0\x80\"}", "not valid JSON"},
        {"lone surrogate escape in a value", R"({"rules": {"a": "\ud800"}})", "\"rules\" is not an object of text"},
        {"lone surrogate escape in a key", R"({"lastSources": {"\udc00": "x"}})",
         "\"lastSources\" is not an object of text"},
        {"lone surrogate escape in a list", R"({"excluded": ["\ud800x"]})", "\"excluded\" is not a list of text"},
        {"wrong type after good keys", R"({"enabled": true, "rules": {"a": "b"}, "lastSources": 3})",
         "\"lastSources\" is not an object of text"},
    };
    for (const Case& c : cases) {
        QString error;
        // A document with good keys before the bad one gives no partial config either.
        EXPECT_EQ(AppConfig::decode(c.json, &error), std::nullopt) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.what << ": " << qPrintable(error);
    }
}

TEST(AppConfigEncode, AllKeysSortedAndPrettyPrinted)
{
    AppConfig config;
    // Inserted with "native" first, while the expected text has "english" first: object keys are
    // written sorted, whereas the excluded list below keeps its order.
    config.sources[QStringLiteral("native")] = QStringLiteral("ibus:libpinyin");
    config.sources[QStringLiteral("english")] = QStringLiteral("xkb:us");
    config.rules[QStringLiteral("org.telegram.desktop")] = QStringLiteral("native");
    config.excluded = {QStringLiteral("z.last"), QStringLiteral("a.first")};
    config.lastMode[QStringLiteral("code")] = false;
    config.globalDefault = QString::fromUtf8("ibus:日本語");
    // Compared byte by byte, so the four-space indent, the line break inside empty objects, the
    // final line break and the unescaped Japanese text are all part of the format. Keys that hold
    // defaults are written as well.
    const QByteArray expected = R"({
    "enabled": true,
    "excluded": [
        "z.last",
        "a.first"
    ],
    "globalDefault": "ibus:日本語",
    "lastMode": {
        "code": false
    },
    "lastSources": {
    },
    "learningEnabled": true,
    "onboardingDone": false,
    "presetApplied": {
    },
    "presetVersion": 0,
    "rules": {
        "org.telegram.desktop": "native"
    },
    "schemaVersion": 2,
    "sources": {
        "english": "xkb:us",
        "native": "ibus:libpinyin"
    }
}
)";
    EXPECT_EQ(config.encode(), expected);
}

TEST(AppConfigEncode, RoundTrips)
{
    AppConfig fresh;
    // Were the two keys left out, decoding would give 1 and true in place of 2 and false, and the
    // configs would differ.
    EXPECT_EQ(AppConfig::decode(fresh.encode()), fresh) << "schemaVersion 2 and onboardingDone false are written";

    AppConfig rich;
    rich.enabled = false;
    rich.rules[QString::fromUtf8("com.tencent.WeChat")] = QStringLiteral("native");
    // Puts a tab, quotes, a backslash and a character beyond the 16-bit range into a key, since
    // keys need the same escaping as values.
    rich.rules[QString::fromUtf8("tab\there \"quoted\" \\ é 😀")] = QStringLiteral("xkb:us");
    // Both ends of the 64-bit range have to survive. Written through a double, the largest value
    // would become 2^63 and be refused on reading.
    rich.presetVersion = std::numeric_limits<std::int64_t>::min();
    rich.schemaVersion = std::numeric_limits<std::int64_t>::max();
    rich.excluded = {QStringLiteral("b"), QStringLiteral("a")};
    rich.lastMode[QStringLiteral("x")] = false;
    // A zero character at the front of the text: code that took it for the end of the string would
    // lose the rest.
    rich.lastSources[QStringLiteral("x")] = QString(QChar(0)) + QStringLiteral("nul");
    EXPECT_EQ(AppConfig::decode(rich.encode()), rich);

    // What the program does not know is not written back.
    const auto withExtra = AppConfig::decode(R"({"theme": "dark", "rules": {"a": "english"}})");
    // Has to hold before the arrow below dereferences the optional. It also keeps the last
    // comparison meaningful, since two empty optionals would be equal too.
    ASSERT_TRUE(withExtra);
    EXPECT_FALSE(withExtra->encode().contains("theme"));
    EXPECT_EQ(AppConfig::decode(withExtra->encode()), withExtra);
}
