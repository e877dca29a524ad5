// IBus end to end: a private session bus, a real ibus-daemon, the real
// backend under the application's delegate, catalog, rule store and
// coordinator; the simulated workspace says which application is in front.

#include "Platform/IBus/IBusInputSources.h"
#include "Platform/InputFramework/DBusCalls.h"
#include "Support/FrameworkEndToEnd.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString US = QStringLiteral("ibus:xkb:us::eng");
const QString PINYIN = QStringLiteral("ibus:libpinyin");
const QString ANTHY = QStringLiteral("ibus:anthy");
const QString HANGUL = QStringLiteral("ibus:hangul");
const QString TERM = QStringLiteral("org.gnome.Terminal");
const QString CHAT = QStringLiteral("org.example.Chat");
const QString JOT = QStringLiteral("org.example.Jot");

struct IBusEndToEnd : FrameworkEndToEnd {
    void SetUp() override
    {
        ASSERT_TRUE(startBus(QStringLiteral("ibus-daemon")));
        // This process looks IBus up the way it would in the user's session.
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "IBUS_ADDRESS", "IBUS_ADDRESS_FILE"})
            qunsetenv(name);
        IBusDaemon::enableEngines(home.path(), {QStringLiteral("xkb:us::eng"), QStringLiteral("libpinyin"),
                                                QStringLiteral("anthy"), QStringLiteral("hangul")});
        daemon = std::make_unique<IBusDaemon>(home.path(), bus.address());
        config.rules[TERM] = US;
        config.rules[CHAT] = PINYIN;
        config.rules[JOT] = ANTHY;
    }

    void TearDown() override
    {
        FrameworkEndToEnd::TearDown();
        backend.reset();
        daemon.reset();
        bus.stop();
    }

    void build()
    {
        backend = std::make_unique<ibus::IBusInputSources>(logToDelegate());
        buildDelegate(*backend);
    }

    std::unique_ptr<IBusDaemon> daemon;
    std::unique_ptr<ibus::IBusInputSources> backend;
};

} // namespace

TEST_F(IBusEndToEnd, ListsTheEnabledEnginesAsKeyboardSources)
{
    ASSERT_TRUE(daemon->start());
    build();
    expectSources(backend->enabledSources(),
                  {{US, QStringLiteral("English (US)"), {QStringLiteral("en")}, true, kKeyboardLayoutType},
                   {PINYIN, QStringLiteral("Intelligent Pinyin"), {QStringLiteral("zh-Hans")}, false,
                    kKeyboardInputModeType},
                   {ANTHY, QStringLiteral("Anthy"), {QStringLiteral("ja")}, false, kKeyboardInputModeType},
                   {HANGUL, QStringLiteral("Hangul"), {QStringLiteral("ko")}, false, kKeyboardInputModeType}});
    EXPECT_EQ(backend->enabledSources()->first()->typeID(), backend->inputSourceTypeID());
    const std::optional<QList<SourceRef>> ascii = backend->asciiCapableSources();
    ASSERT_TRUE(ascii);
    ASSERT_EQ(ascii->size(), 1);
    EXPECT_EQ(stringProperty(ascii->first(), SourceProperty::ID), US);
    // The catalog finds the English and the native source among them.
    delegate->catalog().reload();
    EXPECT_EQ(delegate->catalog().detectEnglish()->id, US);
}

TEST_F(IBusEndToEnd, RulesSwitchBetweenLayoutAndInputMethodAsApplicationsComeToTheFront)
{
    ASSERT_TRUE(daemon->start());
    build();
    const struct {
        std::int32_t pid;
        QString target;
    } rounds[] = {{kTerminal, US}, {kChat, PINYIN}, {kTerminal, US}, {kJot, ANTHY}, {kChat, PINYIN}, {kTerminal, US}, {kJot, ANTHY}};
    for (const auto& round : rounds)
        EXPECT_TRUE(activateAndLand(round.pid, round.target)) << round.target.toStdString() << "\n"
                                                              << log();
    // After the engines ran once, each switch lands at the first try.
    ASSERT_TRUE(activateAndLand(kChat, PINYIN));
    EXPECT_TRUE(lastSwitch().endsWith(QStringLiteral("-> ibus:libpinyin status=0 readback=ibus:libpinyin ok=true")))
        << log();
    ASSERT_TRUE(activateAndLand(kTerminal, US));
    EXPECT_TRUE(lastSwitch().endsWith(QStringLiteral("status=0 readback=ibus:xkb:us::eng ok=true"))) << log();
}

TEST_F(IBusEndToEnd, ManualChangeIsNoticedOnceWhoeverMadeIt)
{
    ASSERT_TRUE(daemon->start());
    build();
    ASSERT_TRUE(activateAndLand(kTerminal, US));
    spin(100);
    const qsizetype before = count(QStringLiteral("sourceChanged -> ibus:hangul"));
    // The user picks Hangul from the panel: another client of IBus's bus.
    const QString user = QStringLiteral("orvane-test-user");
    {
        QDBusConnection userBus = QDBusConnection::connectToBus(*daemon->currentAddress(), user);
        ASSERT_EQ(callOn(userBus, QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"),
                         QStringLiteral("org.freedesktop.IBus"), QStringLiteral("SetGlobalEngine"), {QStringLiteral("hangul")})
                      .type(),
                  QDBusMessage::ReplyMessage);
    }
    QDBusConnection::disconnectFromBus(user);
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("sourceChanged -> ibus:hangul")) > before; }, 3000))
        << log();
    spin(200);
    EXPECT_EQ(count(QStringLiteral("sourceChanged -> ibus:hangul")), before + 1);
}

TEST_F(IBusEndToEnd, EnablingAnotherEngineReloadsTheCatalog)
{
    ASSERT_TRUE(daemon->start());
    build();
    ASSERT_FALSE(delegate->catalog().find(QStringLiteral("ibus:xkb:ru::rus")));
    IBusDaemon::enableEngines(home.path(), {QStringLiteral("xkb:us::eng"), QStringLiteral("xkb:ru::rus"),
                                            QStringLiteral("libpinyin")});
    ASSERT_TRUE(waitUntil([&] { return delegate->catalog().find(QStringLiteral("ibus:xkb:ru::rus")).has_value(); },
                          5000));
    const std::optional<SourceInfo> ru = delegate->catalog().find(QStringLiteral("ibus:xkb:ru::rus"));
    EXPECT_FALSE(ru->isASCIICapable); // Cyrillic letters
    EXPECT_EQ(ru->languages, QStringList{QStringLiteral("ru")});
    EXPECT_FALSE(delegate->catalog().find(ANTHY));
}

TEST_F(IBusEndToEnd, AbsentDaemonIsReportedAndPickedUpWhenItStarts)
{
    build();
    EXPECT_FALSE(backend->isReachable());
    EXPECT_FALSE(ibus::IBusInputSources::busAnswers());
    EXPECT_FALSE(backend->enabledSources());
    EXPECT_EQ(backend->currentSource(), nullptr);
    const std::optional<SourceInfo> us = delegate->catalog().find(US);
    EXPECT_FALSE(us); // nothing listed while IBus is away
    front(kTerminal); // the rule's source is missing: nothing to select, nothing breaks
    EXPECT_EQ(count(QStringLiteral("activate Terminal [org.gnome.Terminal] current=?")), 1);
    EXPECT_EQ(count(QStringLiteral("switch ")), 0);

    ASSERT_TRUE(daemon->start());
    ASSERT_TRUE(waitUntil([&] { return backend->isReachable(); }, 5000));
    EXPECT_TRUE(ibus::IBusInputSources::busAnswers());
    // The first contact is no return: no "back" line.
    EXPECT_EQ(count(QStringLiteral("ibus: daemon is back")), 0);
    ASSERT_TRUE(waitUntil([&] { return delegate->catalog().find(US).has_value(); }, 3000));
    EXPECT_TRUE(activateAndLand(kChat, PINYIN));
}

TEST_F(IBusEndToEnd, AStoppedDaemonCostsBoundedWaitsAndIsTakenUpWhenItResumes)
{
    // A stopped (or hung) daemon's socket still accepts connections, and
    // libdbus waits for its handshake without any limit.
    ASSERT_TRUE(daemon->start());
    const pid_t pid = static_cast<pid_t>(daemon->pid());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(ibus::IBusInputSources::busAnswers());
    build(); // connects, lists the sources and reads the current one at start
    EXPECT_FALSE(backend->isReachable());
    EXPECT_EQ(backend->select(framework::makeSource({US, {}, {}, false, true})), framework::kStatusUnreachable);
    // Each attempt waits for one query's bound; without it this never returns.
    EXPECT_LT(elapsed.elapsed(), 10000);

    resume.dismiss();
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(waitUntil([&] { return backend->enabledSources().has_value(); }, 5000));
    EXPECT_TRUE(backend->isReachable());
    ASSERT_TRUE(waitUntil([&] { return delegate->catalog().find(PINYIN).has_value(); }, 3000));
    EXPECT_TRUE(activateAndLand(kChat, PINYIN));
}

TEST_F(IBusEndToEnd, AStoppedDaemonHoldsTheMainLoopOnceAndIsAskedAgainWhenItResumes)
{
    ASSERT_TRUE(daemon->start());
    build();
    ASSERT_TRUE(activateAndLand(kTerminal, US));
    const qint64 longest = longestStallWhileStopped(static_cast<pid_t>(daemon->pid()), 3000);
    // One request's time-out at most; after it, requests fail at once.
    EXPECT_LE(longest, 600) << log();
    EXPECT_EQ(count(QStringLiteral("ibus: the daemon did not answer in")), 1) << log();
    EXPECT_GE(count(QStringLiteral("not sent: the daemon is not answering")), 4) << log();
    EXPECT_TRUE(lastSwitch().contains(QStringLiteral("ok=false"))) << log();

    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("ibus: the daemon answers again")) == 1; }, 5000))
        << log();
    EXPECT_TRUE(activateAndLand(kChat, PINYIN));
    EXPECT_TRUE(activateAndLand(kJot, ANTHY));
}

TEST_F(IBusEndToEnd, DaemonKilledAndRestartedTwentyTimesDuringActivations)
{
    ASSERT_TRUE(daemon->start());
    build();
    ASSERT_TRUE(activateAndLand(kTerminal, US));
    ASSERT_TRUE(activateAndLand(kChat, PINYIN));
    restartTorture({QStringLiteral("ibus"), [&] { daemon->crash(); }, [&] { return daemon->start(); },
                    [&](int i) {
                        // Activations while it is away fail softly.
                        front(i % 2 ? kTerminal : kChat);
                        // The port of the focused application cannot be reached.
                        EXPECT_TRUE(lastSwitch().contains(QStringLiteral("status=-77608 readback=? ok=false")))
                            << lastSwitch().toStdString();
                        spin(20);
                        EXPECT_EQ(backend->select(delegate->catalog().find(US)->ref),
                                  framework::kStatusUnreachable);
                    },
                    // Switching resumes by itself: the next activation lands.
                    [&](int i) { return activateAndLand(i % 2 ? kChat : kTerminal, i % 2 ? PINYIN : US); }},
                   20);
}
