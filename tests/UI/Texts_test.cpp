#include "UI/Texts.h"

#include "Support/QtApplication.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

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
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            uses.append({match.captured(1), !match.captured(2).isEmpty(), path});
        }
    }
    return uses;
}

} // namespace

// The table in the program's resources has a text for every key the code
// asks for; keys asked for with a count have a form for one and for many.
TEST(Texts, EveryKeyUsedInTheCodeHasAText)
{
    QTranslator table;
    ASSERT_TRUE(table.load(QStringLiteral("orvane_en"), QString::fromLatin1(texts::kResourceFolder)));
    const QList<KeyUse> uses = keysUsedInSources();
    ASSERT_FALSE(uses.isEmpty()) << "no qtTrId/qsTrId calls found under " << ORVANE_SOURCE_DIR;
    QSet<QString> seen;
    for (const KeyUse& use : uses) {
        const QByteArray key = use.key.toUtf8();
        const QString where = QStringLiteral("%1 in %2").arg(use.key, use.where);
        EXPECT_FALSE(table.translate(nullptr, key.constData()).isEmpty()) << qPrintable(where);
        if (use.counted) {
            const QString one = table.translate(nullptr, key.constData(), nullptr, 1);
            const QString many = table.translate(nullptr, key.constData(), nullptr, 2);
            EXPECT_TRUE(one.contains(QLatin1String("%n")) && many.contains(QLatin1String("%n")))
                << "counted key without %n forms: " << qPrintable(where);
        }
        seen.insert(use.key);
    }
    EXPECT_GT(seen.size(), 1);
}

// After install() the application's own qtTrId() lookups return user texts,
// and counted formats pick the singular or plural form.
TEST(Texts, InstalledTableAnswersLookups)
{
    EXPECT_FALSE(texts::install().isEmpty());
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
