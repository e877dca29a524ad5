// Fcitx5 end to end: a private session bus, a real fcitx5, applications'
// input contexts made as their input-method modules make them, and the real
// backend under the application's delegate.

#include "Platform/Fcitx5/Fcitx5InputSources.h"
#include "Platform/InputFramework/DBusCalls.h"
#include "Support/FrameworkEndToEnd.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Rules, the catalog and the log use these prefixed ids, while the daemon's profile and its
// controller calls take the bare name, such as "hangul".
const QString US = QStringLiteral("fcitx5:keyboard-us");
const QString PINYIN = QStringLiteral("fcitx5:pinyin");
const QString HANGUL = QStringLiteral("fcitx5:hangul");
const QString FCITX = QStringLiteral("org.fcitx.Fcitx5");

// Fixture that prepares the bus, the profile and the rules but neither starts the daemon nor makes
// the backend. Each test does both itself, in the order it wants to examine.
struct Fcitx5EndToEnd : FrameworkEndToEnd {
    void SetUp() override
    {
        ASSERT_TRUE(startBus(QStringLiteral("fcitx5")));
        // Written before any test starts the daemon; the order here is also the order in which the
        // listing test expects the sources.
        Fcitx5Daemon::writeProfile(home.path(), {QStringLiteral("keyboard-us"), QStringLiteral("pinyin"),
                                                 QStringLiteral("hangul")});
        daemon = std::make_unique<Fcitx5Daemon>(home.path(), bus.address());
        config.rules[QStringLiteral("org.gnome.Terminal")] = US;
        config.rules[QStringLiteral("org.example.Chat")] = PINYIN;
        config.rules[QStringLiteral("org.example.Jot")] = HANGUL;
    }

    // The base class goes first because its delegate was built on the backend, and the bus goes
    // last because the clients and the daemon were given its address.
    void TearDown() override
    {
        FrameworkEndToEnd::TearDown();
        backend.reset();
        clients.clear();
        daemon.reset();
        bus.stop();
    }

    // Kept out of SetUp() so that a test can build the backend while no daemon is running. Tests
    // that need a filled catalog from the start call daemon->start() first.
    void build()
    {
        backend = std::make_unique<fcitx5::Fcitx5InputSources>(logToDelegate());
        buildDelegate(*backend);
    }

    // Each application has its own input context, focused when it comes to
    // the front, as its toolkit would do.
    Fcitx5Client& client(std::int32_t pid)
    {
        // A reference into the map, so filling the slot stores the client for later calls with the
        // same pid.
        auto& slot = clients[pid];
        if (!slot) {
            slot = std::make_unique<Fcitx5Client>(bus.address(), QStringLiteral("app%1").arg(pid));
            // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
            // returns a value.
            EXPECT_TRUE(slot->createAndFocus());
        }
        return *slot;
    }

    // Focus has to move before the activation, because the switch acts on whichever input context
    // has the focus at that moment.
    bool focusAndLand(std::int32_t pid, const QString& target, int timeoutMs = 5000)
    {
        if (!client(pid).focusIn())
            return false;
        return activateAndLand(pid, target, timeoutMs);
    }

    QDBusMessage controller(const QString& method, const QVariantList& args = {})
    {
        return callOn(QDBusConnection::sessionBus(), FCITX, QStringLiteral("/controller"),
                      QStringLiteral("org.fcitx.Fcitx.Controller1"), method, args);
    }

    std::unique_ptr<Fcitx5Daemon> daemon;
    std::unique_ptr<fcitx5::Fcitx5InputSources> backend;
    std::map<std::int32_t, std::unique_ptr<Fcitx5Client>> clients;
};

} // namespace

TEST_F(Fcitx5EndToEnd, ListsTheInputMethodsOfTheCurrentGroup)
{
    ASSERT_TRUE(daemon->start());
    build();
    expectSources(backend->enabledSources(),
                  {{US, QStringLiteral("Keyboard - English (US)"), {QStringLiteral("en")}, true, kKeyboardLayoutType},
                   {PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}, false, kKeyboardInputModeType},
                   {HANGUL, QStringLiteral("Hangul"), {QStringLiteral("ko")}, false, kKeyboardInputModeType}});
    // With no input context in focus there is no current input method.
    EXPECT_EQ(backend->currentSource(), nullptr);
}

TEST_F(Fcitx5EndToEnd, RulesSwitchInTheFocusedInputContextAsApplicationsComeToTheFront)
{
    ASSERT_TRUE(daemon->start());
    build();
    // No two neighbouring rounds share a target, so each one needs a real switch.
    const struct {
        std::int32_t pid;
        QString target;
    } rounds[] = {{kTerminal, US}, {kChat, PINYIN}, {kTerminal, US}, {kJot, HANGUL},
                  {kChat, PINYIN}, {kJot, HANGUL}, {kTerminal, US}};
    // Switches to `target` verified by the read-back at the first try.
    const auto firstTry = [&](const QString& target) {
        // For US a line must contain "-> fcitx5:keyboard-us status=" and end with
        // "readback=fcitx5:keyboard-us ok=true". The status value is left open, since a call that
        // timed out may still have switched.
        return std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) {
            return l.startsWith(QLatin1String("switch ")) && l.contains(QStringLiteral("-> %1 status=").arg(target))
                && l.endsWith(QStringLiteral("readback=%1 ok=true").arg(target));
        });
    };
    for (const auto& round : rounds) {
        const qsizetype before = firstTry(round.target);
        ASSERT_TRUE(focusAndLand(round.pid, round.target));
        // Counted against the earlier total because targets repeat: US comes up three times in the
        // rounds.
        EXPECT_EQ(firstTry(round.target), before + 1) << log();
    }
    // The first use of an input method loads it, which may outlast the call's
    // time-out; loaded once, each switch is accepted at once.
    ASSERT_TRUE(focusAndLand(kChat, PINYIN));
    ASSERT_TRUE(focusAndLand(kTerminal, US));
    // A single arg() fills both %1 places. Here the status must be 0 as well, which the rounds
    // above did not ask for.
    EXPECT_TRUE(lastSwitch().endsWith(QStringLiteral("-> %1 status=0 readback=%1 ok=true").arg(US))) << log();
}

TEST_F(Fcitx5EndToEnd, ManualChangeIsNoticedByThePoll)
{
    ASSERT_TRUE(daemon->start());
    build();
    ASSERT_TRUE(focusAndLand(kTerminal, US));
    // Lets more than one poll pass with US in place, so that the count below is taken from a
    // settled state.
    spin(fcitx5::Fcitx5InputSources::kPollIntervalMs + 200);
    const qsizetype before = count(QStringLiteral("sourceChanged -> fcitx5:hangul"));
    // The user switches with fcitx5's own hotkey: the daemon changes the
    // focused context's input method and tells nobody.
    ASSERT_EQ(controller(QStringLiteral("SetCurrentIM"), {QStringLiteral("hangul")}).type(),
              QDBusMessage::ReplyMessage);
    // Started after the daemon has replied, so only the time until the notice is measured.
    QElapsedTimer noticed;
    noticed.start();
    // Waits longer than the limit checked below, so a notice that is merely late still gets its
    // time compared.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("sourceChanged -> fcitx5:hangul")) > before; },
                          3 * fcitx5::Fcitx5InputSources::kPollIntervalMs))
        << log();
    EXPECT_LE(noticed.elapsed(), 2 * fcitx5::Fcitx5InputSources::kPollIntervalMs);
    // Two more polls see the same input method; the count must stay at one more, as an unchanged
    // source is not to be reported again.
    spin(2 * fcitx5::Fcitx5InputSources::kPollIntervalMs);
    EXPECT_EQ(count(QStringLiteral("sourceChanged -> fcitx5:hangul")), before + 1);
}

TEST_F(Fcitx5EndToEnd, ChangingTheGroupReloadsTheCatalog)
{
    ASSERT_TRUE(daemon->start());
    build();
    const QString ru = QStringLiteral("fcitx5:keyboard-ru");
    // Without this the later find() could succeed with no reload at all.
    ASSERT_FALSE(delegate->catalog().find(ru));
    // QtDBus can marshal a custom type inside a QVariant only once it is registered, and that goes
    // for the pair and for the list of pairs.
    qDBusRegisterMetaType<StringPair>();
    qDBusRegisterMetaType<QList<StringPair>>();
    // This list replaces the group's: it adds keyboard-ru and leaves out hangul, so the checks
    // below see one source come and another go.
    const QList<StringPair> items{{QStringLiteral("keyboard-us"), {}}, {QStringLiteral("keyboard-ru"), {}},
                                  {QStringLiteral("pinyin"), {}}};
    ASSERT_EQ(controller(QStringLiteral("SetInputMethodGroupInfo"),
                         {QStringLiteral("Default"), QStringLiteral("us"), QVariant::fromValue(items)})
                  .type(),
              QDBusMessage::ReplyMessage);
    // Noticed by the signal where the daemon sends it, else by the group check.
    const bool reloaded = waitUntil([&] { return delegate->catalog().find(ru).has_value(); },
                                    2 * fcitx5::Fcitx5InputSources::kGroupCheckIntervalMs);
    // Fatal, because the lines below dereference the result of find().
    ASSERT_TRUE(reloaded) << log();
    EXPECT_FALSE(delegate->catalog().find(ru)->isASCIICapable);
    EXPECT_EQ(delegate->catalog().find(ru)->languages, QStringList{QStringLiteral("ru")});
    EXPECT_FALSE(delegate->catalog().find(HANGUL));
}

TEST_F(Fcitx5EndToEnd, AbsentDaemonIsNeverStartedByUsAndIsPickedUpWhenItStarts)
{
    build();
    EXPECT_FALSE(backend->isReachable());
    EXPECT_FALSE(backend->enabledSources());
    EXPECT_EQ(backend->currentSource(), nullptr);
    // Made by hand, as there is no catalog entry to take it from while the daemon is absent.
    const SourceRef pinyin = framework::makeSource({PINYIN, {}, {}, true, false});
    EXPECT_EQ(backend->select(pinyin), framework::kStatusUnreachable);
    // Chat has a rule for Pinyin, so this tries the path through the delegate as well as the
    // direct select() above.
    front(kChat);
    spin(1000);
    // The bus could have started fcitx5 for any call made to its name.
    EXPECT_FALSE(nameOwned(QDBusConnection::sessionBus(), FCITX));

    ASSERT_TRUE(daemon->start());
    ASSERT_TRUE(waitUntil([&] { return backend->isReachable(); }, 5000));
    // The first start in the backend's life must not be logged as a return.
    EXPECT_EQ(count(QStringLiteral("fcitx5: daemon is back")), 0);
    // Being reachable doesn't yet mean that the sources are listed, so the catalog gets its own
    // wait before a rule is tried.
    ASSERT_TRUE(waitUntil([&] { return delegate->catalog().find(PINYIN).has_value(); }, 3000));
    EXPECT_TRUE(focusAndLand(kChat, PINYIN));
}

TEST_F(Fcitx5EndToEnd, AStoppedDaemonHoldsTheMainLoopOnceAndIsAskedAgainWhenItResumes)
{
    ASSERT_TRUE(daemon->start());
    build();
    ASSERT_TRUE(focusAndLand(kTerminal, US));
    const qint64 longest = longestStallWhileStopped(static_cast<pid_t>(daemon->pid()), 3000);
    EXPECT_LE(longest, 600) << log();
    // One time-out is allowed for the whole stop. The refusals counted next show that later calls
    // were turned away unsent instead of each waiting in the main loop.
    EXPECT_EQ(count(QStringLiteral("fcitx5: the daemon did not answer in")), 1) << log();
    EXPECT_GE(count(QStringLiteral("not sent: the daemon is not answering")), 4) << log();

    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("fcitx5: the daemon answers again")) == 1; }, 5000))
        << log();
    EXPECT_TRUE(focusAndLand(kChat, PINYIN));
}

// Each of the twenty rounds runs one step with the daemon down and one after its restart. The
// steps pick opposite applications by parity: for i = 4 Chat is in front while it is down, then
// Terminal must land on US; for i = 5 it is Terminal, then Chat with Pinyin.
TEST_F(Fcitx5EndToEnd, DaemonKilledAndRestartedTwentyTimesDuringActivations)
{
    ASSERT_TRUE(daemon->start());
    build();
    ASSERT_TRUE(focusAndLand(kTerminal, US));
    ASSERT_TRUE(focusAndLand(kChat, PINYIN));
    restartTorture({QStringLiteral("fcitx5"), [&] { daemon->crash(); }, [&] { return daemon->start(); },
                    [&](int i) {
                        // Emptying the map makes client() create and focus a new context when the
                        // application is next used.
                        clients.clear(); // their contexts died with the daemon
                        front(i % 2 ? kTerminal : kChat);
                        // The port of the focused application cannot be reached.
                        EXPECT_TRUE(lastSwitch().contains(QStringLiteral("status=-77608 readback=? ok=false")))
                            << lastSwitch().toStdString();
                        spin(20);
                        // Relies on the catalog still holding US while the daemon is down, since
                        // the result of find() is dereferenced unchecked.
                        EXPECT_EQ(backend->select(delegate->catalog().find(US)->ref),
                                  framework::kStatusUnreachable);
                        EXPECT_FALSE(nameOwned(QDBusConnection::sessionBus(), FCITX));
                    },
                    // Applications make new contexts; switching resumes by itself.
                    [&](int i) { return focusAndLand(i % 2 ? kChat : kTerminal, i % 2 ? PINYIN : US); }},
                   20);
}
