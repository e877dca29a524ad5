#include "App/AppDelegate.h"
#include "Platform/Sim/SimPlatform.h"

#include "Support/SimSources.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

struct Delegate : ::testing::Test {
    Delegate()
    {
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        sim.setCurrentSource(US);
        sim.addRunningApp({QStringLiteral("org.example.Chat"), QStringLiteral("Chat"), 102, {}, {}});
        sim.addRunningApp({QString::fromLatin1(kOwnBundleID), QStringLiteral("Orvane"), 100, {}, {}});
        sim.installTextServices();
        AppDelegate::Options options;
        options.logPath = QStringLiteral("/dev/null");
        options.echo = nullptr;
        options.initialConfig.rules[QStringLiteral("org.example.Chat")] = roles::native;
        delegate = std::make_unique<AppDelegate>(sim.platform(), std::move(options));
        delegate->logger().setObserver([this](const QString& line) { lines.append(line.mid(15)); });
        delegate->start();
    }
    SimPlatform sim;
    std::unique_ptr<AppDelegate> delegate;
    QStringList lines;
};

} // namespace

TEST_F(Delegate, IntakeLogsEveryActivationAndHandsOnAllButItsOwn)
{
    sim.advance(3);
    sim.bringToFront(102);
    sim.runDue();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("activate Chat [org.example.Chat] current=xkb:us"),
                                  QStringLiteral("switch Chat [org.example.Chat] xkb:us -> ibus:libpinyin status=0 "
                                                 "readback=ibus:libpinyin ok=true"),
                                  QStringLiteral("sourceChanged -> ibus:libpinyin")}));
    EXPECT_EQ(delegate->lastActivationBundle(), QStringLiteral("org.example.Chat"));
    const QDateTime at = delegate->lastActivationAt();
    EXPECT_EQ(at, sim.clock().now());

    lines.clear();
    sim.advance(1);
    sim.bringToFront(100);
    sim.runDue();
    EXPECT_EQ(lines, QStringList{QStringLiteral("activate Orvane [org.orvane.Orvane] current=ibus:libpinyin")});
    EXPECT_EQ(delegate->lastActivationBundle(), QStringLiteral("org.example.Chat")) << "its own activation is not noted";
    EXPECT_EQ(delegate->lastActivationAt(), at);
}

TEST_F(Delegate, NoticesWithoutAnApplicationOrBundleAreIgnored)
{
    sim.setFrontmost(102); // the notice for Chat follows Chat coming to the front
    sim.postActivation(ActivationNotice{});
    sim.postActivation(ActivationNotice{RunningApp{std::nullopt, QStringLiteral("Anon"), 7, {}, {}}});
    sim.postActivation(ActivationNotice{RunningApp{QStringLiteral("org.example.Chat"), std::nullopt, 102, {}, {}}});
    sim.runDue();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("activate ? [org.example.Chat] current=xkb:us"),
                                  QStringLiteral("switch org.example.Chat [org.example.Chat] xkb:us -> ibus:libpinyin "
                                                 "status=0 readback=ibus:libpinyin ok=true"),
                                  QStringLiteral("sourceChanged -> ibus:libpinyin")}));
}

TEST_F(Delegate, ManualChangesAreLogged)
{
    sim.userSelects(PINYIN);
    sim.runDue();
    EXPECT_EQ(lines, QStringList{QStringLiteral("sourceChanged -> ibus:libpinyin")});
}
