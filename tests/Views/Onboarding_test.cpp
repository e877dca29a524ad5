#include "Views/ViewsFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

const QString WECHAT = QStringLiteral("wechat");

struct Onboarding : ViewsTest {
    Onboarding()
    {
        // Two proposals from the shipped presets: the terminal in English,
        // WeChat in the native source of a Chinese user.
        sim.addInstalledApp(TERMINAL, QStringLiteral("Terminal"), QStringLiteral("/apps/org.gnome.Terminal.desktop"));
        sim.addInstalledApp(WECHAT, QStringLiteral("WeChat"), QStringLiteral("/apps/wechat.desktop"));
        config.onboardingDone = false;
        config.rules.clear();
    }
    QQuickWindow* window() const
    {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->objectName() == QLatin1String("onboarding"))
                return qobject_cast<QQuickWindow*>(w);
        }
        return nullptr;
    }
    QQuickWindow* startShown()
    {
        start();
        QQuickWindow* shown = window();
        if (shown) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        }
        return shown;
    }
    static QString text(QQuickWindow* w, const char* name)
    {
        QQuickItem* item = find(w, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // What a person picking an entry of a pop-up list does to it.
    static void choose(QQuickWindow* w, const QString& picker, const QString& entryText)
    {
        QQuickItem* combo = find(w, picker);
        ASSERT_NE(combo, nullptr) << qPrintable(picker);
        int index = -1;
        QMetaObject::invokeMethod(combo, "find", Q_RETURN_ARG(int, index), Q_ARG(QString, entryText));
        ASSERT_GE(index, 0) << qPrintable(entryText);
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
        settle();
    }
};

} // namespace

// The first start shows the window, 560 by 700 and fixed, with the sources
// found and the proposals; Start stores them and finishes.
TEST_F(Onboarding, FirstStartShowsTheProposalsAndStartStoresThem)
{
    QQuickWindow* w = startShown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(560, 700));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->title(), qtTrId("onboarding.title"));
    EXPECT_EQ(text(w, "nativeRowName"), QStringLiteral("Pinyin"));
    EXPECT_EQ(text(w, "englishRowName"), QStringLiteral("English (US)"));
    EXPECT_EQ(text(w, "rulesCount"), qtTrId("onboarding.rules_count", 2));
    EXPECT_EQ(text(w, "tryHint"), qtTrId("onboarding.try_hint").arg(QStringLiteral("Terminal")));
    EXPECT_FALSE(find(w, QStringLiteral("setupIssue"))->isVisible());
    EXPECT_FALSE(delegate->hasBanner()) << "no compatibility check before onboarding ends";

    click(find(w, QStringLiteral("finishButton")));
    const AppConfig& c = delegate->store().config();
    EXPECT_TRUE(c.onboardingDone);
    EXPECT_EQ(c.rules.value(TERMINAL), roles::english);
    EXPECT_EQ(c.rules.value(WECHAT), roles::native);
    EXPECT_TRUE(lines.contains(QStringLiteral("onboarding finished")));
    EXPECT_FALSE(w->isVisible());
    // Destroyed on a later turn, not under its own button's handler.
    sim.runDue();
    settle();
    EXPECT_EQ(window(), nullptr);
}

// A proposal turned off is not stored; with a global default the
// application is excluded instead, so the default leaves it alone.
TEST_F(Onboarding, AProposalTurnedOffIsLeftOut)
{
    for (const bool withDefault : {false, true}) {
        SCOPED_TRACE(withDefault ? "with a global default" : "without a global default");
        config.globalDefault = withDefault ? roles::english : QString();
        QQuickWindow* w = startShown();
        ASSERT_NE(w, nullptr);
        click(find(w, QStringLiteral("editButton")));
        ASSERT_TRUE(find(w, QStringLiteral("nativeRowPicker"))->isVisible());
        // The pickers open on what the rows showed.
        EXPECT_EQ(find(w, QStringLiteral("nativeRowPicker"))->property("displayText").toString(), QStringLiteral("Pinyin"));
        EXPECT_EQ(find(w, QStringLiteral("englishRowPicker"))->property("displayText").toString(),
                  QStringLiteral("English (US)"));
        EXPECT_FALSE(find(w, QStringLiteral("proposal_wechat"))->property("displayText").toString().isEmpty());
        choose(w, QStringLiteral("proposal_wechat"), qtTrId("menu.disable_rule"));
        EXPECT_EQ(text(w, "rulesCount"), qtTrId("onboarding.rules_count", 1));
        click(find(w, QStringLiteral("editButton")));
        click(find(w, QStringLiteral("finishButton")));
        const AppConfig& c = delegate->store().config();
        EXPECT_FALSE(c.rules.contains(WECHAT));
        EXPECT_EQ(c.excluded.contains(WECHAT), withDefault);
        EXPECT_EQ(c.rules.value(TERMINAL), roles::english);
        delegate.reset();
        settle();
    }
}

// Too few sources: the set-up box instead of the proposals, its button opens
// the desktop's keyboard settings, and Later only marks onboarding done.
TEST_F(Onboarding, TooFewSourcesOffersTheKeyboardSettingsAndLater)
{
    sim.removeSource(PINYIN);
    QQuickWindow* w = startShown();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(find(w, QStringLiteral("setupIssue"))->isVisible());
    EXPECT_FALSE(find(w, QStringLiteral("recommendedCard"))->isVisible());
    EXPECT_FALSE(find(w, QStringLiteral("tryButton"))->isVisible());
    EXPECT_EQ(text(w, "finishButton"), qtTrId("onboarding.later"));

    click(find(w, QStringLiteral("openKeyboardSettings")));
    EXPECT_EQ(sim.openedSettingsLinks(), QStringList{QStringLiteral("keyboard-settings")});

    click(find(w, QStringLiteral("finishButton")));
    EXPECT_TRUE(delegate->store().config().onboardingDone);
    EXPECT_TRUE(delegate->store().config().rules.isEmpty());
}

// Try It: running, then the outcome; the button waits while a test runs.
TEST_F(Onboarding, TheTestSwitchShowsWhatHappened)
{
    sim.addRunningApp({TERMINAL, QStringLiteral("Terminal"), 103, {}, {}});
    const struct {
        const char* what;
        bool takesEffect;
        QString shown;
    } cases[] = {
        {"the source changes", true, qtTrId("onboarding.try_success").arg(QStringLiteral("Terminal"))},
        {"the source stays", false, qtTrId("onboarding.try_failure")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickWindow* w = startShown();
        ASSERT_NE(w, nullptr);
        sim.setCurrentSource(PINYIN);
        if (!c.takesEffect) {
            for (int i = 0; i < 20; ++i)
                sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
        }
        click(find(w, QStringLiteral("tryButton")));
        EXPECT_TRUE(find(w, QStringLiteral("tryRunning"))->isVisible());
        EXPECT_FALSE(find(w, QStringLiteral("tryButton"))->isEnabled());
        at(sim.clock().elapsed() + 1.5);
        settle();
        EXPECT_FALSE(find(w, QStringLiteral("tryRunning"))->isVisible());
        EXPECT_EQ(text(w, "tryResult"), c.shown);
        EXPECT_TRUE(find(w, QStringLiteral("tryButton"))->isEnabled());
        delegate.reset();
        settle();
    }
}
