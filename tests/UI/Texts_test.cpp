#include "UI/Texts.h"

#include "Support/QtApplication.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

#include <map>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

struct KeyUse {
    QString key;
    bool counted = false; // called with a count: qtTrId("key", n)
    QString where;
};

// Every qtTrId("…") of the C++ sources, qsTrId("…") of the views, and key
// marked with QT_TRID_NOOP("…") to be looked up later.
QList<KeyUse> keysUsedInSources()
{
    static const QRegularExpression call(QStringLiteral(R"re((?:q[st]TrId|QT_TRID_NOOP)\(\s*"([^"]+)"\s*(,)?)re"));
    QList<KeyUse> uses;
    QDirIterator it(QStringLiteral(ORVANE_SOURCE_DIR),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml"), QStringLiteral("*.js")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        QSet<QString> called;
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            uses.append({match.captured(1), !match.captured(2).isEmpty(), path});
            called.insert(match.captured(1));
        }
        // Keys kept in tables and looked up later (a page list, a banner
        // list) are plain literals.
        static const QRegularExpression literal(QStringLiteral(R"re("((?:banner|menu|onboarding|settings)\.[a-z_0-9]+)")re"));
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString key = m.next().captured(1);
            if (!called.contains(key))
                uses.append({key, false, path});
        }
    }
    return uses;
}

// One text of a Linguist table as written in its file.
struct Entry {
    QString source;
    QStringList forms; // one for a plain text, one per plural form otherwise
    bool numerus = false;
    bool unfinished = false;
};

std::map<QString, Entry> readTable(const QString& name)
{
    std::map<QString, Entry> entries;
    QFile file(QStringLiteral(ORVANE_TRANSLATIONS_DIR "/orvane_%1.ts").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no table " << qPrintable(file.fileName());
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString id;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("message")) {
                id = xml.attributes().value(QLatin1String("id")).toString();
                entry = Entry{};
                entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (xml.name() == QLatin1String("source")) {
                entry.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QStringView type = xml.attributes().value(QLatin1String("type"));
                entry.unfinished = !type.isEmpty();
                if (!entry.numerus)
                    entry.forms.append(xml.readElementText());
            } else if (xml.name() == QLatin1String("numerusform")) {
                entry.forms.append(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            entries[id] = entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(name) << ": " << qPrintable(xml.errorString());
    return entries;
}

// "%1", "%2", "%n" as a sorted list: a translation may move them, never
// drop or add one.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression mark(QStringLiteral("%(?:[0-9]+|n)"));
    QStringList found;
    for (auto m = mark.globalMatch(text); m.hasNext();)
        found.append(m.next().captured(0));
    found.sort();
    return found;
}

const QStringList kTranslated = {QStringLiteral("zh_Hans"), QStringLiteral("zh_Hant"), QStringLiteral("ja"),
                                 QStringLiteral("ko")};

} // namespace

// The table in the program's resources has a text for every key the code
// asks for; keys asked for with a count have a form for one and for many.
TEST(Texts, EveryKeyUsedInTheCodeHasATextInEveryLanguage)
{
    const QList<KeyUse> uses = keysUsedInSources();
    ASSERT_FALSE(uses.isEmpty()) << "no qtTrId/qsTrId calls found under " << ORVANE_SOURCE_DIR;
    QSet<QString> seen;
    for (const QString& language : texts::languages()) {
        QTranslator table;
        ASSERT_TRUE(table.load(QStringLiteral("orvane_") + language, QString::fromLatin1(texts::kResourceFolder)))
            << qPrintable(language);
        for (const KeyUse& use : uses) {
            const QByteArray key = use.key.toUtf8();
            const QString where = QStringLiteral("%1 in %2 (%3)").arg(use.key, use.where, language);
            EXPECT_FALSE(table.translate(nullptr, key.constData()).isEmpty()) << qPrintable(where);
            if (use.counted) {
                const QString one = table.translate(nullptr, key.constData(), nullptr, 1);
                const QString many = table.translate(nullptr, key.constData(), nullptr, 2);
                EXPECT_TRUE(one.contains(QLatin1String("%n")) && many.contains(QLatin1String("%n")))
                    << "counted key without %n forms: " << qPrintable(where);
            }
            seen.insert(use.key);
        }
    }
    EXPECT_GT(seen.size(), 1);
}

// Each table has every English text, finished, with the same placeholders,
// plural where English is plural, and nothing English lacks.
TEST(Texts, TablesMatchTheEnglishOne)
{
    const std::map<QString, Entry> english = readTable(QStringLiteral("en"));
    ASSERT_GT(english.size(), 100u);
    for (const QString& language : kTranslated) {
        const std::map<QString, Entry> table = readTable(language);
        for (const auto& [id, source] : english) {
            const auto found = table.find(id);
            if (found == table.end()) {
                ADD_FAILURE() << qPrintable(language) << " lacks " << qPrintable(id);
                continue;
            }
            const Entry& entry = found->second;
            const QString where = language + QLatin1Char(' ') + id;
            EXPECT_FALSE(entry.unfinished) << qPrintable(where);
            EXPECT_EQ(entry.numerus, source.numerus) << qPrintable(where);
            EXPECT_EQ(entry.source, source.source) << qPrintable(where);
            // Chinese, Japanese and Korean have one plural form.
            ASSERT_EQ(entry.forms.size(), 1) << qPrintable(where);
            EXPECT_FALSE(entry.forms.first().trimmed().isEmpty()) << qPrintable(where);
            EXPECT_EQ(placeholders(entry.forms.first()), placeholders(source.source)) << qPrintable(where);
        }
        for (const auto& [id, entry] : table)
            EXPECT_TRUE(english.count(id)) << qPrintable(language) << " has " << qPrintable(id) << " English lacks";
    }
}

// The language comes from LANGUAGE's first entry with a table, then from
// the locale that decides messages; Chinese by region or script.
TEST(Texts, LanguageFollowsTheEnvironment)
{
    struct Case {
        std::map<std::string, QString> env;
        QString language;
    };
    const QList<Case> cases = {
        {{}, QStringLiteral("en")},
        {{{"LANG", QStringLiteral("C.UTF-8")}}, QStringLiteral("en")},
        {{{"LANG", QStringLiteral("ja_JP.UTF-8")}}, QStringLiteral("ja")},
        {{{"LANG", QStringLiteral("ko_KR.UTF-8")}}, QStringLiteral("ko")},
        {{{"LANG", QStringLiteral("zh_CN.UTF-8")}}, QStringLiteral("zh_Hans")},
        {{{"LANG", QStringLiteral("zh_SG")}}, QStringLiteral("zh_Hans")},
        {{{"LANG", QStringLiteral("zh_TW.UTF-8")}}, QStringLiteral("zh_Hant")},
        {{{"LANG", QStringLiteral("zh_HK.UTF-8")}}, QStringLiteral("zh_Hant")},
        {{{"LANGUAGE", QStringLiteral("zh-Hant")}}, QStringLiteral("zh_Hant")},
        {{{"LANGUAGE", QStringLiteral("zh")}}, QStringLiteral("zh_Hans")},
        {{{"LANG", QStringLiteral("de_DE.UTF-8")}}, QStringLiteral("en")},
        // LANGUAGE first, and an entry without a table gives way to the next.
        {{{"LANGUAGE", QStringLiteral("ja")}, {"LANG", QStringLiteral("ko_KR.UTF-8")}}, QStringLiteral("ja")},
        {{{"LANGUAGE", QStringLiteral("fr:ko:en")}, {"LANG", QStringLiteral("ja_JP.UTF-8")}}, QStringLiteral("ko")},
        {{{"LANGUAGE", QStringLiteral("fr:de")}, {"LANG", QStringLiteral("ja_JP.UTF-8")}}, QStringLiteral("ja")},
        {{{"LANGUAGE", QStringLiteral("en_GB:ja")}, {"LANG", QStringLiteral("ja_JP.UTF-8")}}, QStringLiteral("en")},
        // LC_ALL over LC_MESSAGES over LANG, even for a language without a table.
        {{{"LC_ALL", QStringLiteral("ko_KR.UTF-8")}, {"LC_MESSAGES", QStringLiteral("ja_JP.UTF-8")}},
         QStringLiteral("ko")},
        {{{"LC_MESSAGES", QStringLiteral("zh_TW.UTF-8")}, {"LANG", QStringLiteral("ja_JP.UTF-8")}},
         QStringLiteral("zh_Hant")},
        {{{"LC_ALL", QStringLiteral("fr_FR.UTF-8")}, {"LANG", QStringLiteral("ja_JP.UTF-8")}}, QStringLiteral("en")},
        {{{"LANG", QStringLiteral("ja_JP.eucJP@mod")}}, QStringLiteral("ja")},
    };
    for (const Case& c : cases) {
        const QString language = texts::languageFromEnvironment([&c](const char* name) {
            const auto found = c.env.find(name);
            return found == c.env.end() ? QString() : found->second;
        });
        QStringList described;
        for (const auto& [name, value] : c.env)
            described.append(QString::fromStdString(name) + QLatin1Char('=') + value);
        EXPECT_EQ(language, c.language) << qPrintable(described.join(QLatin1Char(' ')));
    }
}

// Installing a language answers in it, and an unknown one falls back to
// English; every language but English names its own CJK font.
TEST(Texts, InstallsTheChosenLanguage)
{
    EXPECT_FALSE(texts::install(QStringLiteral("ja")).isEmpty());
    EXPECT_EQ(texts::current(), QStringLiteral("ja"));
    EXPECT_EQ(qtTrId("onboarding.title"), QStringLiteral("Orvane へようこそ"));
    EXPECT_EQ(qtTrId("settings.add_selected", 3), QStringLiteral("選択したアプリを追加（3）"));
    texts::install(QStringLiteral("zh_Hant"));
    EXPECT_EQ(qtTrId("menu.quit"), QStringLiteral("結束"));
    texts::install(QStringLiteral("xx"));
    EXPECT_EQ(texts::current(), QStringLiteral("en"));
    EXPECT_EQ(qtTrId("menu.quit"), QStringLiteral("Quit"));
    QSet<QString> fonts;
    for (const QString& language : texts::languages())
        fonts.insert(texts::fontFamily(language));
    EXPECT_EQ(fonts.size(), texts::languages().size());
    EXPECT_TRUE(texts::fontFamily(QStringLiteral("en")).isEmpty());
}

// After install() the application's own qtTrId() lookups return user texts,
// and counted formats pick the singular or plural form.
TEST(Texts, InstalledTableAnswersLookups)
{
    EXPECT_FALSE(texts::install(QStringLiteral("en")).isEmpty());
    EXPECT_NE(qtTrId("menu.enable"), QStringLiteral("menu.enable"));
    EXPECT_EQ(qtTrId("Orvane"), QStringLiteral("Orvane"));
    const QString one = qtTrId("menu.managed_apps", 1);
    const QString three = qtTrId("menu.managed_apps", 3);
    EXPECT_TRUE(one.startsWith(QLatin1String("1 "))) << qPrintable(one);
    EXPECT_TRUE(three.startsWith(QLatin1String("3 "))) << qPrintable(three);
    EXPECT_NE(one.mid(1), three.mid(1));
    // A key the table lacks shows as itself rather than as nothing.
    EXPECT_EQ(qtTrId("menu.no_such_key"), QStringLiteral("menu.no_such_key"));
}
