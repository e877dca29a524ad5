/*
 * Replays window events against a ForeignToplevelTracker and checks which window it takes to be in
 * front. Changes to a window are collected and become visible when done arrives for it, whereas
 * closed needs no done. The table test builds events as small functions so that it can play them
 * in batches, because the answer after a batch matters and not the states passed through on the
 * way.
 */
#include "Platform/Wlr/ForeignToplevelTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace orvane::wlr;

namespace {

using Handle = ForeignToplevelTracker::Handle;
using Event = std::function<void(ForeignToplevelTracker&)>;

// Announces a window with its app id and completes it with done, so the tracker knows it fully but
// not yet as active. The values are captured by copy, since the event runs later.
Event created(Handle h, const char* appID)
{
    return [=](ForeignToplevelTracker& t) {
        t.created(h);
        t.appID(h, QString::fromLatin1(appID));
        t.done(h);
    };
}
Event activated(Handle h, bool on)
{
    return [=](ForeignToplevelTracker& t) {
        t.state(h, on);
        t.done(h);
    };
}
Event closed(Handle h)
{
    return [=](ForeignToplevelTracker& t) { t.closed(h); };
}

} // namespace

// Each batch is what the compositor sent before Orvane looked; the front is
// asked after each batch only.
TEST(ForeignToplevelTracker, TheFrontAfterEachBatchWhateverTheOrderWithin)
{
    struct Case {
        const char* what;
        std::vector<std::vector<Event>> batches;
        std::vector<std::optional<Handle>> fronts; // after each batch
    };
    // The same switch can arrive in either order, so for a moment two windows or none are active.
    // With two active, the one activated last is in front; with none left, the front is empty and
    // does not fall back to an earlier window.
    const Case cases[] = {
        {"native to native: the new one active before the old one inactive",
         {{created(1, "a"), created(2, "b"), activated(1, true)}, {activated(2, true), activated(1, false)}},
         {1, 2}},
        {"to or from XWayland: the old one inactive first",
         {{created(1, "a"), created(2, "x"), activated(1, true)}, {activated(1, false), activated(2, true)},
          {activated(2, false), activated(1, true)}},
         {1, 2, 1}},
        {"two active at once: the one activated last",
         {{created(1, "a"), created(2, "b"), activated(2, true)}, {activated(1, true)}}, {2, 1}},
        {"the active window closes, another takes over",
         {{created(1, "a"), created(2, "b"), activated(1, true)}, {closed(1), activated(2, true)}}, {1, 2}},
        {"the active window closes and nothing follows (an empty workspace)",
         {{created(1, "a"), activated(1, true)}, {closed(1)}}, {1, std::nullopt}},
        {"focus moves to an empty workspace: every window inactive",
         {{created(1, "a"), activated(1, true)}, {activated(1, false)}}, {1, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the handles 1 and 2, so each needs a tracker without history.
        ForeignToplevelTracker tracker;
        // The loop indexes both lists with the same counter, so a row with lists of different
        // length must stop here.
        ASSERT_EQ(c.batches.size(), c.fronts.size());
        for (std::size_t i = 0; i < c.batches.size(); ++i) {
            for (const Event& event : c.batches[i])
                event(tracker);
            EXPECT_EQ(tracker.front(), c.fronts[i]) << "after batch " << i;
        }
    }
}

TEST(ForeignToplevelTracker, StateTakesEffectAtDoneOnly)
{
    ForeignToplevelTracker tracker;
    tracker.created(1);
    tracker.appID(1, QStringLiteral("a"));
    tracker.state(1, true);
    EXPECT_EQ(tracker.front(), std::nullopt) << "no done yet";
    // The window exists from created on, but its app id stays empty until done.
    EXPECT_EQ(tracker.window(1)->appID, QString());
    tracker.done(1);
    EXPECT_EQ(tracker.front(), 1u);
    EXPECT_EQ(tracker.window(1)->appID, QStringLiteral("a"));
    // A new app_id waits for its done as well.
    tracker.appID(1, QStringLiteral("renamed"));
    EXPECT_EQ(tracker.window(1)->appID, QStringLiteral("a"));
    // Events for windows never announced, or gone, invent nothing.
    tracker.state(9, true);
    tracker.done(9);
    tracker.closed(1);
    tracker.done(1);
    // Window 1 was in front until closed removed it, and the late done does not bring it back.
    EXPECT_EQ(tracker.front(), std::nullopt);
    EXPECT_FALSE(tracker.window(9).has_value());
}

TEST(ForeignToplevelTracker, TheStateArrayIsReadValueByValue)
{
    // Packs the states as the protocol sends them, four bytes each in the machine's own byte
    // order.
    const auto array = [](std::initializer_list<std::uint32_t> values) {
        return QByteArray(reinterpret_cast<const char*>(std::data(values)), int(values.size() * 4));
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool activated;
    };
    // The value 2 means activated and may stand anywhere in the array. In the last case a 0 is
    // followed by two of the four bytes of a 2; that rest is ignored and not read past its end.
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"activated alone", array({2}), true},
        {"maximized and activated", array({0, 2}), true},
        {"minimized and fullscreen", array({1, 3}), false},
        {"a cut-off value is not read", array({0}) + QByteArray("\x02\x00", 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ForeignToplevelTracker::activatedIn(c.bytes.constData(), std::size_t(c.bytes.size())), c.activated);
    }
    // A null pointer gives false even when the length claims eight bytes.
    EXPECT_FALSE(ForeignToplevelTracker::activatedIn(nullptr, 8));
}
