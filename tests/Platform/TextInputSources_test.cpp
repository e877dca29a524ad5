/*
 * Checks the simulated platform that stands in for a real desktop, and the typed readers for
 * source properties. Sources are added to a SimPlatform and reached through SourceRef handles,
 * which the readers and select take. State such as the front application can change at once while
 * the notices about it wait in a queue, so the tests call runDue or advance before they count
 * them.
 */
#include "Platform/Sim/SimPlatform.h"

#include "Support/SimSources.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sim;

// A property of the wrong type reads as absent, a list with one non-text
// element is no list of strings.
TEST(SourceProperties, TypedReadersRejectWrongTypes)
{
    SimPlatform sim;
    SimSource s = test::layout(QStringLiteral("a"), QStringLiteral("A"));
    // Each override replaces the value the test layout comes with, here a text by a number.
    s.overrides.insert(SourceProperty::LocalizedName, QVariant(3));
    s.overrides.insert(SourceProperty::IsSelectCapable, QVariant(QStringLiteral("true")));
    s.overrides.insert(SourceProperty::Languages, QVariantList{QStringLiteral("en"), 4});
    s.overrides.insert(SourceProperty::Category, QVariant());
    sim.addSource(s);
    const SourceRef ref = sim.enabledSources()->first();

    EXPECT_EQ(stringProperty(ref, SourceProperty::ID), QStringLiteral("a"));
    EXPECT_FALSE(stringProperty(ref, SourceProperty::LocalizedName));
    // This asks whether there is a value at all: the text "true" is not converted, it gives no
    // answer, which is different from false.
    EXPECT_FALSE(boolProperty(ref, SourceProperty::IsSelectCapable));
    EXPECT_FALSE(stringListProperty(ref, SourceProperty::Languages));
    EXPECT_FALSE(stringProperty(ref, SourceProperty::Category));
    // A property without an override still reads normally, so the failures above come from the
    // wrong types.
    EXPECT_EQ(boolProperty(ref, SourceProperty::IsASCIICapable), true);
    // A null handle has no properties and reads as absent.
    EXPECT_FALSE(stringProperty(nullptr, SourceProperty::ID));
}

TEST(SimPlatform, SelectionBehavioursAreTakenInOrder)
{
    SimPlatform sim;
    sim.addSource(test::layout(QStringLiteral("a"), QStringLiteral("A")));
    sim.addSource(test::layout(QStringLiteral("b"), QStringLiteral("B")));
    sim.addSource(test::layout(QStringLiteral("c"), QStringLiteral("C")));
    sim.setCurrentSource(QStringLiteral("a"));
    int notices = 0;
    sim.addSelectedSourceChangedHandler([&] { ++notices; });
    // Finds the handle for an id, or gives a null one if no enabled source has it.
    const auto handle = [&](const QString& id) {
        // The list is copied into a local first, because looping directly over the dereferenced
        // temporary would leave the loop reading a destroyed list.
        const QList<SourceRef> all = *sim.enabledSources();
        for (const SourceRef& ref : all)
            if (stringProperty(ref, SourceProperty::ID) == id)
                return ref;
        return SourceRef();
    };

    // Each select uses up one entry, in the order pushed. The first returns -5 and changes
    // nothing, the second takes effect after 0.5 seconds, and the third ends on "c" whatever was
    // asked for.
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, -5, 0, {}});
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Late, 0, 0.5, {}});
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::SelectsOther, 0, 0, QStringLiteral("c")});

    EXPECT_EQ(sim.select(handle(QStringLiteral("b"))), -5);
    EXPECT_EQ(sim.currentSourceID(), QStringLiteral("a"));

    // The return value 0 does not prove a change: the current source is still "a" until the delay
    // has passed.
    EXPECT_EQ(sim.select(handle(QStringLiteral("b"))), 0);
    EXPECT_EQ(sim.currentSourceID(), QStringLiteral("a"));
    sim.advance(0.5);
    EXPECT_EQ(sim.currentSourceID(), QStringLiteral("b"));
    EXPECT_EQ(notices, 1);

    EXPECT_EQ(sim.select(handle(QStringLiteral("b"))), 0);
    EXPECT_EQ(sim.currentSourceID(), QStringLiteral("c"));

    EXPECT_EQ(sim.select(handle(QStringLiteral("a"))), 0) << "an empty queue takes effect at once";
    EXPECT_EQ(sim.currentSourceID(), QStringLiteral("a"));
    sim.runDue();
    // One notice for each real change, to "b", "c" and "a". The refused selection sent none.
    EXPECT_EQ(notices, 3);
    // The log holds the ids that were asked for, not where the selection ended, so the call that
    // landed on "c" is listed as "b".
    EXPECT_EQ(sim.selectionLog(), (QStringList{QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("b"),
                                               QStringLiteral("a")}));
}

TEST(SimPlatform, HandlesOutliveTheirSourceAndActivationNoticesArriveLater)
{
    SimPlatform sim;
    sim.addSource(test::layout(QStringLiteral("a"), QStringLiteral("A")));
    // The handle keeps the source's properties readable by itself, even after the platform has
    // dropped its sources.
    const SourceRef held = sim.enabledSources()->first();
    sim.clearSources();
    EXPECT_EQ(stringProperty(held, SourceProperty::ID), QStringLiteral("a"));

    sim.addRunningApp({QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 42, {}, {}});
    std::vector<std::optional<QString>> seen;
    sim.addActivationHandler([&](const ActivationNotice& n) { seen.push_back(n.app ? n.app->bundleID : std::nullopt); });
    // The front application changes at once, but the handler is not called from inside this
    // function; its notice waits for runDue.
    sim.bringToFront(42);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(sim.frontmostApplication()->pid, 42);
    sim.runDue();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], QStringLiteral("org.example.Editor"));
}
