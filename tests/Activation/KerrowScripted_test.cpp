// The scripted mode: key-focus lookups and activation outcomes come from a
// script; no port is talked to.
#include "KerrowFixture.h"

#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr std::int32_t NR = kKerrowNotRead;

using KerrowScripted = KerrowTest;

} // namespace

// Runs the same selection of PINYIN under each script and compares the complete record, so a wrong
// stage, attempt count or process ID fails even when the status is right.
TEST_F(KerrowScripted, StatusAndStageOfEveryScriptedOutcome)
{
    struct Case {
        const char* what;
        bool available;
        OSStatus activation;
        std::int32_t transport;
        std::int32_t server;
        std::vector<pid_t> pids;
        QString current; // selected before and after: nothing really selects
        std::uint32_t maxAttempts;
        bool cycle;
        Expected expected;
        std::uint32_t activations;
    };
    // An attempt that gets as far as activating reads the script twice, before and after. With 101
    // to 106 and three attempts the pairs are 101/102, 103/104 and 105/106, so the record ends
    // with 105 and 106. With {101, 102} the second attempt sees 102 twice, because the last entry
    // repeats, and succeeds. Failed lookups use up attempts but activate nothing. Cycling costs
    // two activations per attempt, unless the first is rejected: two attempts then make 2, not 4.
    const Case cases[] = {
        {"accepted and reported selected", true, 0, 0, 0, {101}, PINYIN, 3, false,
         {0, kKerrowStageDone, 1, 0, 0, 101, 101, false, true}, 1},
        {"accepted, another source reported", true, 0, 0, 0, {101}, US, 3, false,
         {kKerrowNotReportedSelected, kKerrowStageReadBack, 1, 0, 0, 101, 101}, 1},
        {"rejected on every attempt", true, kKerrowActivationRejected, 0, -25, {101}, US, 3, false,
         {kKerrowActivationRejected, kKerrowStageReplyRead, 3, 0, -25, 101, 101}, 3},
        {"transport fails", true, kKerrowTransportFailed, -4, NR, {101}, US, 2, false,
         {kKerrowTransportFailed, kKerrowStageSend, 2, -4, NR, 101, 101}, 2},
        {"invalid reply", true, kKerrowInvalidReply, 0, NR, {101}, US, 2, false,
         {kKerrowInvalidReply, kKerrowStageReply, 2, 0, NR, 101, 101}, 2},
        {"no port", true, kKerrowNoTextServicesPort, NR, NR, {101}, US, 2, false,
         {kKerrowNoTextServicesPort, kKerrowStagePort, 2, NR, NR, 101, 101}, 2},
        {"focus moves once, then holds", true, 0, 0, 0, {101, 102}, PINYIN, 3, false,
         {0, kKerrowStageDone, 2, 0, 0, 102, 102, false, true}, 2},
        {"focus moves on every attempt", true, 0, 0, 0, {101, 102, 103, 104, 105, 106}, PINYIN, 3, false,
         {kKerrowKeyFocusChanged, kKerrowStageFocusRecheck, 3, 0, 0, 105, 106}, 3},
        {"focus lost after the send", true, 0, 0, 0, {101, 0}, PINYIN, 1, false,
         {kKerrowKeyFocusUnresolved, kKerrowStageFocusRecheck, 1, 0, 0, 101, 0}, 1},
        {"empty script", true, 0, 0, 0, {}, PINYIN, 3, false, {kKerrowKeyFocusUnresolved, kKerrowStageKeyFocus, 3}, 0},
        {"only non-positive ids", true, 0, 0, 0, {0, -7}, PINYIN, 2, false,
         {kKerrowKeyFocusUnresolved, kKerrowStageKeyFocus, 2}, 0},
        {"private services unavailable", false, 0, 0, 0, {101}, PINYIN, 3, false,
         {kKerrowPrivateAPIUnavailable, kKerrowStagePrivateAPI, 0}, 0},
        {"cycling goes through the target itself", true, 0, 0, 0, {101}, PINYIN, 3, true,
         {0, kKerrowStageDone, 1, 0, 0, 101, 101, true, true}, 2},
        {"cycle activation rejected", true, kKerrowActivationRejected, 0, -25, {101}, PINYIN, 2, true,
         {kKerrowActivationRejected, kKerrowStageActivateCycle, 2, 0, -25, 101, 101, true, false}, 2},
    };
    for (const Case& c : cases) {
        Desktop d;
        // A scripted activation leaves the simulated desktop as it is, so the source set here is
        // also the one read back. It alone decides between success and kKerrowNotReportedSelected.
        d.sim.setCurrentSource(c.current);
        _KerrowKitCTestConfigure(c.available, c.activation, c.transport, c.server, c.pids.data(),
                                 static_cast<std::uint32_t>(c.pids.size()));
        const KerrowSelectionOptions options = Desktop::attempts(c.maxAttempts, c.cycle);
        EXPECT_EQ(KerrowSelectInputSourceWithOptions(d.source(PINYIN), &options), c.expected.record()) << c.what;
        EXPECT_EQ(_KerrowKitCTestActivationCount(), c.activations) << c.what;
        // An empty request log shows that the outcome came from the script and not from a
        // simulated port.
        EXPECT_TRUE(d.sim.portRequests().isEmpty()) << c.what;
        EXPECT_EQ(d.sim.currentSourceID(), c.current) << c.what;
    }
}

TEST_F(KerrowScripted, ScriptKeepsItsFirst32EntriesAndRepeatsTheLast)
{
    Desktop d;
    std::vector<pid_t> pids;
    // IDs start at 1 because 0 and negative ones count as unresolved focus.
    for (pid_t pid = 1; pid <= 40; ++pid)
        pids.push_back(pid);
    // Of the 40 entries, 33 to 40 are dropped. The 33rd lookup therefore gives 32 again instead of
    // 33.
    _KerrowKitCTestConfigure(true, 0, 0, 0, pids.data(), 40);
    pid_t pid = 0;
    for (pid_t expected = 1; expected <= 32; ++expected) {
        ASSERT_EQ(KerrowGetKeyFocusProcessID(&pid), 0);
        EXPECT_EQ(pid, expected);
    }
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), 0);
    EXPECT_EQ(pid, 32) << "the last entry repeats";

    // The count of 5 must not be trusted without a pointer: the script counts as empty and the
    // lookup fails instead of reading through null.
    _KerrowKitCTestConfigure(true, 0, 0, 0, nullptr, 5);
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), kKerrowKeyFocusUnresolved) << "no pointer, no script";
}

TEST_F(KerrowScripted, CapabilitiesFollowTheScriptAndResetEndsIt)
{
    Desktop d;
    const pid_t script[] = {NOTES_PID};
    // The script does hold a valid process ID, so the failed lookup below is due to the
    // availability flag alone.
    _KerrowKitCTestConfigure(false, 0, 0, 0, script, 1);
    KerrowRuntimeCapabilities caps = KerrowGetRuntimeCapabilities();
    EXPECT_FALSE(caps.available);
    EXPECT_TRUE(caps.hasKeyFocusLookup && caps.hasPerProcessPort && caps.hasSourceFlattening)
        << "the services themselves are there";
    pid_t pid = -1;
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), kKerrowKeyFocusUnresolved);

    _KerrowKitCTestConfigure(true, 0, 0, 0, script, 1);
    EXPECT_TRUE(KerrowGetRuntimeCapabilities().available);
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), 0);
    EXPECT_EQ(pid, NOTES_PID) << "scripted, not the desktop's focus";

    // The scripted activation is accepted, but the desktop does not switch to PINYIN, so the
    // read-back refuses it. The activation is counted all the same.
    EXPECT_EQ(KerrowSelectInputSource(d.source(PINYIN)), kKerrowNotReportedSelected);
    EXPECT_EQ(_KerrowKitCTestActivationCount(), 1u);
    // Reset clears the counter as well as the script. The same call then succeeds through one port
    // request, and the focus lookup gives CHAT_PID, the desktop's own answer, instead of
    // NOTES_PID.
    _KerrowKitCTestReset();
    EXPECT_EQ(_KerrowKitCTestActivationCount(), 0u);
    EXPECT_EQ(KerrowSelectInputSource(d.source(PINYIN)), 0) << "back to the desktop's ports";
    EXPECT_EQ(d.sim.portRequests().size(), 1);
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), 0);
    EXPECT_EQ(pid, CHAT_PID);
}
