/*
 * Checks when the compatibility check reports a failed switch, and how banners are replaced,
 * closed and used to reach the diagnostics. Failures are queued on the simulated desktop before an
 * activation, and the recording shell then tells which banners and windows came up.
 */
#include "DelegateFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

using Banner = DelegateTest;

QString failureBanner()
{
    return QStringLiteral("banner: ") + qtTrId("banner.failure_title") + QStringLiteral(" | ")
        + qtTrId("banner.failure_detail");
}

} // namespace

TEST_F(Banner, CheckLooksAtTheNewestSwitchOnly)
{
    started();
    at(1);
    // Two ineffective selections are queued, one for the switch and one for its repair, so the
    // newest record is a failure.
    sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
    sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(102);
    at(2); // the repair failed too
    shell->shown.clear();
    delegate->runCompatibilityCheck();
    EXPECT_EQ(shell->shown, QStringList{failureBanner()});

    // A failed first attempt followed by a successful repair is no failure.
    at(3);
    // Just one this time: the first attempt uses it up, and the repair a moment later succeeds and
    // becomes the newest record.
    sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(103);
    at(4);
    ASSERT_TRUE(delegate->switchHistory().last()->ok);
    shell->shown.clear();
    delegate->runCompatibilityCheck();
    EXPECT_TRUE(shell->shown.isEmpty()) << shell->shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(Banner, ANewBannerReplacesTheOpenOne)
{
    started();
    shell->shown.clear();
    delegate->showBanner(QStringLiteral("One"), QStringLiteral("first"));
    delegate->showBanner(QStringLiteral("Two"), QStringLiteral("second"));
    // The old banner is closed before the new one opens, so two are not on screen together.
    EXPECT_EQ(shell->shown, (QStringList{QStringLiteral("banner: One | first"), QStringLiteral("closed banner: One | first"),
                                         QStringLiteral("banner: Two | second")}));
}

TEST_F(Banner, DiagnosticsButtonCopiesTheReportAndOpensTheSettings)
{
    started();
    delegate->showBanner(QStringLiteral("One"), QStringLiteral("first"));
    ASSERT_TRUE(shell->banner);
    shell->shown.clear();
    lines.clear();
    shell->banner->pressDiagnostics();
    // The delegate gives up the banner at once, while the shell's pointer to it becomes null only
    // after due work has run.
    EXPECT_FALSE(delegate->hasBanner());
    EXPECT_EQ(sim.clipboardText(), delegate->diagnosticsText());
    EXPECT_EQ(lines, QStringList{QStringLiteral("diagnostics copied")});
    EXPECT_EQ(shell->shown, (QStringList{QStringLiteral("closed banner: One | first"), QStringLiteral("settings")}));
    sim.runDue(); // the banner is let go on a later turn
    EXPECT_EQ(shell->banner, nullptr);

    // The settings window is made once and shown again.
    delegate->showSettings();
    EXPECT_EQ(shell->shown.count(QStringLiteral("settings")), 2);
}
