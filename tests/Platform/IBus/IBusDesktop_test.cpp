// `orvane --headless` itself on a private X desktop (Xvfb, openbox) with a
// real ibus-daemon on a private session bus: the input backend it picks at
// start and the reason in its log, and IBus's global engine following the
// window brought to the front, through the activation library's port.

#include "Platform/IBus/IBusEngines.h"
#include "Platform/InputFramework/DBusCalls.h"
#include "Support/DesktopEndToEnd.h"

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kUS = QStringLiteral("xkb:us::eng");
const QString kAnthy = QStringLiteral("anthy");

struct IBusDesktop : DesktopEndToEnd {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(setUpDesktop("ibus-daemon", QStringLiteral("ibus:") + kUS, QStringLiteral("ibus:") + kAnthy));
        IBusDaemon::enableEngines(home.path(), {kUS, kAnthy});
        daemon = std::make_unique<IBusDaemon>(home.path(), bus.address(), desktop->display());
    }

    void TearDown() override
    {
        tearDownDesktop();
        daemon.reset();
        bus.stop();
    }

    // Asks IBus itself, on a connection of the test's own.
    QDBusMessage callIBus(const QString& interface, const QString& method, const QVariantList& args)
    {
        const std::optional<QString> address = daemon->currentAddress();
        if (!address)
            return {};
        const QString name = QStringLiteral("orvane-test-observer");
        QDBusMessage reply;
        {
            const QDBusConnection ibusBus = QDBusConnection::connectToBus(*address, name);
            reply = callOn(ibusBus, QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"),
                           interface, method, args);
        }
        QDBusConnection::disconnectFromBus(name);
        return reply;
    }

    QString currentInputMethod() override
    {
        const QDBusMessage reply = callIBus(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                            {QStringLiteral("org.freedesktop.IBus"), QStringLiteral("GlobalEngine")});
        const std::optional<ibus::EngineDesc> engine = ibus::parseEngineDesc(framework::firstArgument(reply));
        return engine ? engine->name : QString();
    }

    // The engine a user's session selects when IBus starts.
    bool selectAsTheUser(const QString& engine)
    {
        return callIBus(QStringLiteral("org.freedesktop.IBus"), QStringLiteral("SetGlobalEngine"), {engine}).type()
            == QDBusMessage::ReplyMessage;
    }

    std::unique_ptr<IBusDaemon> daemon;
};

} // namespace

TEST_F(IBusDesktop, AutoPicksIBusAndTheGlobalEngineFollowsTheFrontWindow)
{
    ASSERT_TRUE(daemon->start());
    ASSERT_TRUE(selectAsTheUser(kUS));
    ASSERT_TRUE(startOrvane(QStringLiteral("auto")));
    ASSERT_TRUE(orvane.waitFor(QStringLiteral("started build="))) << output();
    EXPECT_TRUE(orvane.output().contains(backendsLine(
        QStringLiteral("ibus (auto: org.fcitx.Fcitx5 has no owner on the session bus, and the IBus bus answers)"))))
        << output();
    // Both engines are there: nothing for the compatibility check to report.
    EXPECT_EQ(orvane.count(QStringLiteral("banner ")), 0) << output();

    alternate(3, kUS, kAnthy);
    // The switches went through the port and were read back from IBus.
    EXPECT_GE(orvane.count(QStringLiteral("-> ibus:anthy status=0 readback=ibus:anthy ok=true")), 1) << output();
    EXPECT_GE(orvane.count(QStringLiteral("-> ibus:xkb:us::eng status=0 readback=ibus:xkb:us::eng ok=true")), 1)
        << output();
    EXPECT_EQ(orvane.stop(), 0) << output();
}

TEST_F(IBusDesktop, AskedForIBusItRunsWithoutTheDaemonAndSwitchesOnceItComes)
{
    ASSERT_TRUE(startOrvane(QStringLiteral("ibus")));
    ASSERT_TRUE(orvane.waitFor(QStringLiteral("started build="))) << output();
    EXPECT_TRUE(orvane.output().contains(
        backendsLine(QStringLiteral("ibus (--input ibus; its daemon does not answer yet, switching starts when it does)"))))
        << output();
    EXPECT_TRUE(orvane.waitFor(QStringLiteral("Input framework not reachable"))) << output();

    ASSERT_TRUE(daemon->start());
    ASSERT_TRUE(selectAsTheUser(kUS));
    // Orvane took the daemon up: the catalog is read again before this notice.
    ASSERT_TRUE(orvane.waitFor(QStringLiteral("sourceChanged -> ibus:xkb:us::eng"))) << output();
    alternate(2, kUS, kAnthy);

    // The daemon's comings and goings reach Orvane's log, and switching
    // resumes by itself.
    daemon->stop();
    ASSERT_TRUE(orvane.waitFor(QStringLiteral("ibus: daemon went away"))) << output();
    ASSERT_TRUE(daemon->start());
    ASSERT_TRUE(orvane.waitFor(QStringLiteral("ibus: daemon is back"))) << output();
    const QString manual = QStringLiteral("sourceChanged -> ibus:anthy");
    const qsizetype before = orvane.count(manual);
    ASSERT_TRUE(selectAsTheUser(kAnthy));
    ASSERT_TRUE(orvane.waitFor(manual, 30000, before + 1)) << output();
    alternate(1, kUS, kAnthy);
    EXPECT_EQ(orvane.stop(), 0) << output();
}

TEST_F(IBusDesktop, AutoKeepsToTheXkbLayoutsWhenNoFrameworkAnswers)
{
    ASSERT_TRUE(startOrvane(QStringLiteral("auto")));
    ASSERT_TRUE(orvane.waitFor(QStringLiteral("started build="))) << output();
    EXPECT_TRUE(orvane.output().contains(backendsLine(
        QStringLiteral("xkb (auto: org.fcitx.Fcitx5 has no owner on the session bus, and no IBus bus answers)"))))
        << output();
    EXPECT_EQ(orvane.count(QStringLiteral("Input framework not reachable")), 0) << output();
    EXPECT_EQ(orvane.stop(), 0) << output();
}
