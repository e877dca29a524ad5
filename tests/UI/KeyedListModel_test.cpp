/*
 * Checks that a keyed list model turns one list into another through the expected number of row
 * signals, and that its roles and lookups read the row's own properties. Two helpers translate
 * between a short text and a list of rows, so each table case states its lists as strings. Every
 * case fills a fresh model before the signal spies are attached, so the counts cover the second
 * update alone.
 */
#include "UI/KeyedListModel.h"
#include "UI/MenuPopoverModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

QList<MenuPopoverSource> rows(const QString& spec)
{
    // "a b c" -> sources a, b, c; "b=x" names source b "x".
    QList<MenuPopoverSource> out;
    // Skipping empty parts makes "" an empty list; otherwise it would give one row with an empty
    // id.
    for (const QString& word : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(QLatin1Char('='));
        // A word without "=" has one part, so the name falls back to the id: "b" gives id b and
        // name b.
        out.append({parts[0], parts.value(1, parts[0])});
    }
    return out;
}

// The inverse of rows(): it leaves the name out when it equals the id, so "a b=x c" comes back
// unchanged and can be compared as text.
QString shown(const KeyedListModel& model)
{
    QStringList out;
    for (int i = 0; i < model.count(); ++i) {
        const auto row = model.get(i).value<MenuPopoverSource>();
        out.append(row.id == row.name ? row.id : row.id + QLatin1Char('=') + row.name);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

// Every change arrives as removals, moves, insertions and single-row
// changes, never as a reset, so a list view keeps its scroll position and
// the row under the pointer; and the rows end up exactly as given.
TEST(KeyedListModel, UpdatesRowByRowWithoutResets)
{
    // The counts are signals, not rows: going from "a b c d" to "a d" drops two neighbouring rows
    // in one removal.
    const struct {
        const char* from;
        const char* to;
        int inserts, removes, moves, changes;
    } cases[] = {
        {"", "a b c", 1, 0, 0, 0},
        {"a b c", "a b c", 0, 0, 0, 0},
        {"a b c", "a b=x c", 0, 0, 0, 1},
        {"a b c", "a c", 0, 1, 0, 0},
        {"a b c d", "a d", 0, 1, 0, 0},
        {"a b c", "a x b c", 1, 0, 0, 0},
        {"a b c", "c a b", 0, 0, 1, 0},
        {"a b c", "c=z b a", 0, 0, 2, 1},
        {"a b c", "", 0, 1, 0, 0},
        {"a b", "a a b", 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(QLatin1String(c.from), QLatin1String(c.to)).toStdString());
        KeyedListModel model(MenuPopoverSource::staticMetaObject, "id");
        model.update(rows(QString::fromLatin1(c.from)));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.update(rows(QString::fromLatin1(c.to)));
        EXPECT_EQ(shown(model), QString::fromLatin1(c.to));
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(inserts.count(), c.inserts);
        EXPECT_EQ(removes.count(), c.removes);
        EXPECT_EQ(moves.count(), c.moves);
        EXPECT_EQ(changes.count(), c.changes);
    }
}

TEST(KeyedListModel, RolesAreThePropertiesOfTheRow)
{
    KeyedListModel model(MenuPopoverSource::staticMetaObject, "id");
    model.update(rows(QStringLiteral("xkb:us=English")));
    const QHash<int, QByteArray> roles = model.roleNames();
    // Role numbers are looked up by name, so the test does not depend on how they are assigned.
    const int name = roles.key("name");
    EXPECT_EQ(model.data(model.index(0), name).toString(), QStringLiteral("English"));
    EXPECT_EQ(model.data(model.index(0), roles.key("id")).toString(), QStringLiteral("xkb:us"));
    EXPECT_EQ(model.indexOf(QStringLiteral("xkb:us")), 0);
    EXPECT_EQ(model.indexOf(QStringLiteral("xkb:de")), -1);
    EXPECT_FALSE(model.get(1).isValid());
}
