// `orvane --headless` itself on a private X desktop (Xvfb, openbox) with a
// real fcitx5 on a private session bus: --input auto picks Fcitx5 and says
// why, and the input method of the focused input context follows the window
// brought to the front, each application's context made and focused as its
// toolkit would.

#include "Support/DesktopEndToEnd.h"

#include <map>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kUS = QStringLiteral("keyboard-us");
const QString kPinyin = QStringLiteral("pinyin");
const QString kFcitx = QStringLiteral("org.fcitx.Fcitx5");

struct Fcitx5Desktop : DesktopEndToEnd {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            setUpDesktop("fcitx5", QStringLiteral("fcitx5:") + kUS, QStringLiteral("fcitx5:") + kPinyin));
        Fcitx5Daemon::writeProfile(home.path(), {kUS, kPinyin});
        daemon = std::make_unique<Fcitx5Daemon>(home.path(), bus.address());
    }

    void TearDown() override
    {
        tearDownDesktop();
        contexts.clear();
        daemon.reset();
        bus.stop();
    }

    QString currentInputMethod() override
    {
        const QDBusMessage reply = callOn(QDBusConnection::sessionBus(), kFcitx, QStringLiteral("/controller"),
                                          QStringLiteral("org.fcitx.Fcitx.Controller1"),
                                          QStringLiteral("CurrentInputMethod"));
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? reply.arguments().first().toString()
            : QString();
    }

    // Fcitx5 keeps an input method per input context: the user last chose
    // the other one in this window, so only Orvane's switch makes it right.
    void willComeToFront(xcb_window_t window) override
    {
        auto& context = contexts[window];
        if (!context) {
            context = std::make_unique<Fcitx5Client>(bus.address(), QStringLiteral("app%1").arg(window));
            EXPECT_TRUE(context->createAndFocus());
        } else {
            EXPECT_TRUE(context->focusIn());
        }
        const QString wrong = window == editor ? kUS : kPinyin;
        callOn(QDBusConnection::sessionBus(), kFcitx, QStringLiteral("/controller"),
               QStringLiteral("org.fcitx.Fcitx.Controller1"), QStringLiteral("SetCurrentIM"), {wrong});
        EXPECT_TRUE(waitUntil([&] { return currentInputMethod() == wrong; }, 3000));
    }

    std::unique_ptr<Fcitx5Daemon> daemon;
    std::map<xcb_window_t, std::unique_ptr<Fcitx5Client>> contexts;
};

} // namespace

TEST_F(Fcitx5Desktop, AutoPicksFcitx5AndTheFocusedContextFollowsTheFrontWindow)
{
    ASSERT_TRUE(daemon->start());
    willComeToFront(terminal); // the terminal in front has its context focused
    ASSERT_TRUE(startOrvane(QStringLiteral("auto")));
    ASSERT_TRUE(orvane.waitFor(QStringLiteral("started build="))) << output();
    EXPECT_TRUE(orvane.output().contains(
        backendsLine(QStringLiteral("fcitx5 (auto: org.fcitx.Fcitx5 has an owner on the session bus)"))))
        << output();

    alternate(3, kUS, kPinyin);
    EXPECT_GE(orvane.count(QStringLiteral("-> fcitx5:pinyin status=0 readback=fcitx5:pinyin ok=true")), 1) << output();
    EXPECT_GE(orvane.count(QStringLiteral("-> fcitx5:keyboard-us status=0 readback=fcitx5:keyboard-us ok=true")), 1)
        << output();
    EXPECT_EQ(orvane.stop(), 0) << output();
}
