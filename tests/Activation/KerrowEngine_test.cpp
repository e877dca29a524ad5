// The coordinator switching through KerrowEngine on the simulated desktop.
#include "Activation/KerrowEngine.h"
#include "KerrowFixture.h"
#include "Switching/SwitchCoordinator.h"

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

const QString CHAT = QStringLiteral("org.example.Chat");

// Runs a SwitchCoordinator with a real KerrowEngine against the simulated desktop, collecting each
// switch record and log line. The desktop is declared first because the catalog and the logger are
// built from its simulator, and members are made in declaration order and destroyed in reverse.
struct KerrowCoordinator : KerrowTest {
    KerrowCoordinator()
    {
        catalog.reload();
        // The rule goes in before the store is made from the config. On this desktop it makes
        // Pinyin the target for Chat.
        config.rules[CHAT] = roles::native;
        store = std::make_unique<RuleStore>(catalog, logger, config);
        coordinator = std::make_unique<SwitchCoordinator>(catalog, *store, std::make_unique<KerrowEngine>(), logger,
                                                          d.sim.platform());
        coordinator->onSwitch = [this](const SwitchRecord& r) { records.append(r); };
        logger.setObserver([this](const QString& line) { lines.append(line); });
    }

    // Retries run inside this call on the virtual clock, so the tests can check the log as soon as
    // it returns.
    void activateChat() { coordinator->handleActivation(CHAT, QStringLiteral("Chat"), QString::fromLatin1(kOwnBundleID)); }

    static PortBehaviour rejection()
    {
        PortBehaviour b;
        b.reply = PortBehaviour::Reply::Reject;
        b.code = -25;
        return b;
    }

    static PortBehaviour focusMovesTo(pid_t pid)
    {
        PortBehaviour b;
        b.moveFocus = true;
        b.focusTo = pid;
        return b;
    }

    Desktop d;
    InputSourceCatalog catalog{d.sim, d.sim};
    Logger logger{d.sim.clock(), QStringLiteral("/dev/null"), nullptr};
    AppConfig config;
    std::unique_ptr<RuleStore> store;
    std::unique_ptr<SwitchCoordinator> coordinator;
    QStringList lines; // stamped with virtual time
    QList<SwitchRecord> records;
};

} // namespace

TEST_F(KerrowCoordinator, EngineMakesEightAttemptsWithoutACycleSource)
{
    const KerrowSelectionOptions options = KerrowEngine::options();
    EXPECT_EQ(options.structSize, 28u);
    EXPECT_EQ(options.maxAttempts, 8u);
    EXPECT_FALSE(options.useCycleSource);
    EXPECT_EQ(options.retryDelayMs, 50u);

    // One rejection for each attempt. The queue is then empty, so the later repair is accepted.
    for (int i = 0; i < 8; ++i)
        d.sim.pushPortBehaviour(rejection());
    activateChat();
    EXPECT_EQ(d.requestedIDs(), QStringList(8, PINYIN)) << "the target only, eight times";
    // Eight attempts have seven 50 ms gaps between them, hence the stamp of 350 ms.
    EXPECT_EQ(lines, QStringList{QStringLiteral("[00:00:00.350] switch Chat [org.example.Chat] xkb:us -> "
                                                "ibus:libpinyin status=-77609 readback=xkb:us ok=false")});
    // The repair is logged 300 ms after the failed switch: 350 + 300 = 650.
    d.sim.advance(0.3);
    EXPECT_EQ(lines.last(),
              QStringLiteral("[00:00:00.650] repair [org.example.Chat] status=0 readback=ibus:libpinyin ok=true"));
}

TEST_F(KerrowCoordinator, RejectedFirstActivationIsRetriedAndSucceeds)
{
    d.sim.pushPortBehaviour(rejection());
    activateChat();
    // One rejection costs one 50 ms delay before the second request succeeds.
    EXPECT_EQ(lines, QStringList{QStringLiteral("[00:00:00.050] switch Chat [org.example.Chat] xkb:us -> "
                                                "ibus:libpinyin status=0 readback=ibus:libpinyin ok=true")});
    EXPECT_EQ(d.requestedPIDs(), (QList<pid_t>{CHAT_PID, CHAT_PID}));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].status, 0);
    EXPECT_TRUE(records[0].ok);
    EXPECT_EQ(records[0].date, d.sim.clock().now().addMSecs(-50)) << "dated when the attempt started";
    // Well past the 300 ms after which a failed switch is repaired, so a repair would have shown
    // up by now.
    d.sim.advance(1);
    EXPECT_EQ(records.size(), 1) << "no repair after a success";
}

TEST_F(KerrowCoordinator, FocusMovingDuringTheSendIsRetriedInTheNewProcess)
{
    d.sim.pushPortBehaviour(focusMovesTo(NOTES_PID));
    activateChat();
    // Focus is looked up again for each attempt, so the retry follows it to Notes.
    EXPECT_EQ(d.requestedPIDs(), (QList<pid_t>{CHAT_PID, NOTES_PID}));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].status, 0);
    EXPECT_TRUE(records[0].ok);

    // Focus moving on every send ends with -77610; the read-back still
    // decides, and the source did change.
    lines.clear();
    records.clear();
    // The first half left Pinyin selected and the focus on Notes; both must go back, or the second
    // switch would start from the wrong state.
    d.sim.setCurrentSource(US);
    d.sim.setFrontmost(CHAT_PID);
    // Each send moves the focus away from the process it went to: Chat to Notes, Notes to Chat,
    // and so on. The check after the send therefore fails on all eight attempts.
    for (int i = 0; i < 8; ++i)
        d.sim.pushPortBehaviour(focusMovesTo(i % 2 == 0 ? NOTES_PID : CHAT_PID));
    activateChat();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].status, kKerrowKeyFocusChanged);
    EXPECT_TRUE(records[0].ok);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("status=-77610 readback=ibus:libpinyin ok=true")))
        << qPrintable(lines.last());
}
