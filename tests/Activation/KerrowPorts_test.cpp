// Selections through the simulated desktop's text-services ports.
#include "KerrowFixture.h"

#include <cstring>
#include <functional>
#include <vector>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

// Expected in a result field when the last attempt stopped before that value could be read.
constexpr std::int32_t NR = kKerrowNotRead;

// Where `code` ends up depends on the kind: a Reject's code comes back as the server error, a
// TransportFailure's as the transport status.
PortBehaviour reply(PortBehaviour::Reply kind, std::int32_t code = 0)
{
    PortBehaviour b;
    b.reply = kind;
    b.code = code;
    return b;
}

// With no pid, no process has the focus afterwards. The request itself is still accepted; it is
// the focus check after it that fails.
PortBehaviour focusMovesTo(std::optional<std::int32_t> pid)
{
    PortBehaviour b;
    b.moveFocus = true;
    b.focusTo = pid;
    return b;
}

// Virtual seconds, measured against the 1500 ms receive time-out: 1.0 still succeeds, 2.0 does
// not.
PortBehaviour delayed(double seconds)
{
    PortBehaviour b;
    b.delay = seconds;
    return b;
}

// Each request uses up one queued behaviour, and with an empty queue it is accepted. To fail a
// whole selection, `times` must be at least its number of attempts.
void repeat(SimPlatform& sim, const PortBehaviour& b, int times)
{
    for (int i = 0; i < times; ++i)
        sim.pushPortBehaviour(b);
}

using KerrowPorts = KerrowTest;

} // namespace

TEST_F(KerrowPorts, StatusAndStageOfEveryWayThroughThePort)
{
    struct Case {
        const char* what;
        std::function<void(SimPlatform&)> setUp;
        std::uint32_t maxAttempts;
        Expected expected;
        QList<pid_t> requests; // the processes whose ports were asked
        // Attempts are 50 ms apart, so three that fail at once take 100 ms: there is no wait after
        // the last.
        qint64 elapsedMs;      // virtual time the selection blocked for
        QString currentAfter;
    };
    // The selection is accepted but does not take effect. With 0 as the second value the run ends
    // at the read-back after one attempt; with 7, as in the row for the port's own failure, the
    // request is retried.
    const SelectionBehaviour never{SelectionBehaviour::Effect::Never, 0, 0, {}};
    // Two groups of rows are easy to misread. Late replies cost 3 * 1500 + 2 * 50 = 4600 ms and
    // report a transport failure, yet Pinyin ends up selected because the port acted on the
    // request. When focus is lost for good, three attempts are counted but one request is sent,
    // and the transport and server fields are unread because the last attempt stopped at the focus
    // lookup.
    const Case cases[] = {
        {"accepted at once", [](SimPlatform&) {}, 3,
         {0, kKerrowStageDone, 1, 0, 0, CHAT_PID, CHAT_PID, false, true}, {CHAT_PID}, 0, PINYIN},
        {"accepted, binary reply",
         [](SimPlatform& s) {
             // Only the form of the reply changes; the expected result is the same as in the row
             // above.
             PortBehaviour b;
             b.binary = true;
             s.pushPortBehaviour(b);
         },
         3, {0, kKerrowStageDone, 1, 0, 0, CHAT_PID, CHAT_PID, false, true}, {CHAT_PID}, 0, PINYIN},
        {"rejected once, accepted on the retry",
         [](SimPlatform& s) { s.pushPortBehaviour(reply(PortBehaviour::Reply::Reject, -25)); }, 3,
         {0, kKerrowStageDone, 2, 0, 0, CHAT_PID, CHAT_PID, false, true}, {CHAT_PID, CHAT_PID}, 50, PINYIN},
        {"rejected on every attempt",
         [](SimPlatform& s) { repeat(s, reply(PortBehaviour::Reply::Reject, -25), 3); }, 3,
         {kKerrowActivationRejected, kKerrowStageReplyRead, 3, 0, -25, CHAT_PID, CHAT_PID},
         {CHAT_PID, CHAT_PID, CHAT_PID}, 100, US},
        {"the port's own selection fails once",
         [](SimPlatform& s) { s.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 7, 0, {}}); }, 3,
         {0, kKerrowStageDone, 2, 0, 0, CHAT_PID, CHAT_PID, false, true}, {CHAT_PID, CHAT_PID}, 50, PINYIN},
        {"accepted but never reported selected", [&](SimPlatform& s) { s.pushSelectionBehaviour(never); }, 3,
         {kKerrowNotReportedSelected, kKerrowStageReadBack, 1, 0, 0, CHAT_PID, CHAT_PID}, {CHAT_PID}, 0, US},
        {"the focused process has no port", [](SimPlatform& s) { s.setPortPresent(CHAT_PID, false); }, 3,
         {kKerrowNoTextServicesPort, kKerrowStagePort, 3, NR, NR, CHAT_PID, CHAT_PID}, {}, 100, US},
        {"focus on a process that is not running", [](SimPlatform& s) { s.setKeyFocus(999); }, 3,
         {kKerrowNoTextServicesPort, kKerrowStagePort, 3, NR, NR, 999, 999}, {}, 100, US},
        {"transport fails",
         [](SimPlatform& s) { repeat(s, reply(PortBehaviour::Reply::TransportFailure, -4), 3); }, 3,
         {kKerrowTransportFailed, kKerrowStageSend, 3, -4, NR, CHAT_PID, CHAT_PID},
         {CHAT_PID, CHAT_PID, CHAT_PID}, 100, US},
        {"the reply comes after the receive time-out", [](SimPlatform& s) { repeat(s, delayed(2.0), 3); }, 3,
         {kKerrowTransportFailed, kKerrowStageSend, 3, kMessagePortReceiveTimeout, NR, CHAT_PID, CHAT_PID},
         {CHAT_PID, CHAT_PID, CHAT_PID}, 3 * 1500 + 100, PINYIN},
        {"a slow reply within the time-out", [](SimPlatform& s) { s.pushPortBehaviour(delayed(1.0)); }, 3,
         {0, kKerrowStageDone, 1, 0, 0, CHAT_PID, CHAT_PID, false, true}, {CHAT_PID}, 1000, PINYIN},
        {"malformed replies", [](SimPlatform& s) { repeat(s, reply(PortBehaviour::Reply::Malformed), 3); }, 3,
         {kKerrowInvalidReply, kKerrowStageReply, 3, 0, NR, CHAT_PID, CHAT_PID}, {CHAT_PID, CHAT_PID, CHAT_PID},
         100, US},
        {"answers without a body", [](SimPlatform& s) { repeat(s, reply(PortBehaviour::Reply::None), 3); }, 3,
         {kKerrowInvalidReply, kKerrowStageReply, 3, 0, NR, CHAT_PID, CHAT_PID}, {CHAT_PID, CHAT_PID, CHAT_PID},
         100, US},
        {"focus moves to Notes during the send; the retry goes to Notes",
         [](SimPlatform& s) { s.pushPortBehaviour(focusMovesTo(NOTES_PID)); }, 3,
         {0, kKerrowStageDone, 2, 0, 0, NOTES_PID, NOTES_PID, false, true}, {CHAT_PID, NOTES_PID}, 50, PINYIN},
        {"focus moves during every send, although every send was accepted",
         [](SimPlatform& s) {
             // Focus goes from Chat to Notes, back to Chat, and to Notes again. The third send
             // therefore goes to Chat and finds Notes focused afterwards, which is the pair of
             // pids the result reports.
             s.pushPortBehaviour(focusMovesTo(NOTES_PID));
             s.pushPortBehaviour(focusMovesTo(CHAT_PID));
             s.pushPortBehaviour(focusMovesTo(NOTES_PID));
         },
         3, {kKerrowKeyFocusChanged, kKerrowStageFocusRecheck, 3, 0, 0, CHAT_PID, NOTES_PID},
         {CHAT_PID, NOTES_PID, CHAT_PID}, 100, PINYIN},
        {"focus is lost during the only send", [](SimPlatform& s) { s.pushPortBehaviour(focusMovesTo(std::nullopt)); },
         1, {kKerrowKeyFocusUnresolved, kKerrowStageFocusRecheck, 1, 0, 0, CHAT_PID, 0}, {CHAT_PID}, 0, PINYIN},
        {"focus is lost during the first send and stays lost",
         [](SimPlatform& s) { s.pushPortBehaviour(focusMovesTo(std::nullopt)); }, 3,
         {kKerrowKeyFocusUnresolved, kKerrowStageKeyFocus, 3, NR, NR, 0, 0}, {CHAT_PID}, 100, PINYIN},
        {"no process has keyboard focus", [](SimPlatform& s) { s.setKeyFocus(std::nullopt); }, 3,
         {kKerrowKeyFocusUnresolved, kKerrowStageKeyFocus, 3, NR, NR, 0, 0}, {}, 100, US},
    };
    for (const Case& c : cases) {
        // A new desktop for each row, so that the behaviour queue, the request list and the clock
        // start empty.
        Desktop d;
        c.setUp(d.sim);
        const KerrowSelectionOptions options = Desktop::attempts(c.maxAttempts);
        const KerrowSelectionResult result = KerrowSelectInputSourceWithOptions(d.source(PINYIN), &options);
        EXPECT_EQ(result, c.expected.record()) << c.what;
        EXPECT_EQ(d.requestedPIDs(), c.requests) << c.what;
        EXPECT_EQ(d.elapsedMs(), c.elapsedMs) << c.what;
        // Checked apart from the status because the two can disagree: several rows fail and still
        // leave Pinyin selected.
        EXPECT_EQ(d.sim.currentSourceID(), c.currentAfter) << c.what;
    }
}

TEST_F(KerrowPorts, RequestsCarryTheFlattenedSource)
{
    Desktop d;
    EXPECT_EQ(KerrowSelectInputSource(d.source(PINYIN)), 0);
    ASSERT_EQ(d.sim.portRequests().size(), 1);
    EXPECT_EQ(d.sim.portRequests()[0], (PortRequest{CHAT_PID, kTSMActivateMessageID, PINYIN}));

    // A source without an id has no flattened form: nothing is sent.
    SimSource anonymous = layout(QStringLiteral("anon"), QStringLiteral("Anonymous"));
    // An invalid QVariant as the override makes the property read as missing.
    anonymous.overrides.insert(SourceProperty::ID, QVariant());
    d.sim.addSource(anonymous);
    const KerrowSelectionOptions options = Desktop::attempts(2);
    // Flattening comes after the focus lookup, so Chat's pid is filled in while the transport and
    // server fields are not. The failure is retried like the others, which gives two attempts.
    EXPECT_EQ(KerrowSelectInputSourceWithOptions(d.source(QStringLiteral("anon")), &options),
              (Expected{kKerrowRequestEncodingFailed, kKerrowStageFlatten, 2, NR, NR, CHAT_PID, CHAT_PID}.record()));
    // Still the one request from the first half of the test.
    EXPECT_EQ(d.sim.portRequests().size(), 1);
}

namespace {

// A handle of some other kind of object.
class ForeignHandle final : public InputSourceHandle {
public:
    QVariant property(SourceProperty) const override { return {}; }
    std::uintptr_t typeID() const override { return 1; }
};

} // namespace

TEST_F(KerrowPorts, SourcesThatCannotBeSelectedAreRefusedBeforeAnySend)
{
    // `change` spoils one property of a layout that could otherwise be selected, so the expected
    // status can come from that property alone.
    struct Case {
        const char* what;
        std::function<void(SimSource&)> change;
        OSStatus status;
    };
    // A property that is missing or of the wrong type counts as a "no": the string "yes" does not
    // make a source select-capable, and the integer 1 does not make it enabled. Trouble with the
    // category or the capability gives "not selectable", trouble with the enabled flag gives
    // "disabled".
    const Case cases[] = {
        {"another category", [](SimSource& s) { s.category = QStringLiteral("TISCategoryPaletteInputSource"); },
         kKerrowSourceNotSelectable},
        {"no category", [](SimSource& s) { s.overrides.insert(SourceProperty::Category, QVariant()); },
         kKerrowSourceNotSelectable},
        {"not select-capable", [](SimSource& s) { s.selectCapable = false; }, kKerrowSourceNotSelectable},
        {"select-capable of the wrong type",
         [](SimSource& s) { s.overrides.insert(SourceProperty::IsSelectCapable, QStringLiteral("yes")); },
         kKerrowSourceNotSelectable},
        {"disabled", [](SimSource& s) { s.enabled = false; }, kKerrowSourceDisabled},
        {"enabled missing", [](SimSource& s) { s.overrides.insert(SourceProperty::IsEnabled, QVariant()); },
         kKerrowSourceDisabled},
        {"enabled of the wrong type", [](SimSource& s) { s.overrides.insert(SourceProperty::IsEnabled, 1); },
         kKerrowSourceDisabled},
    };
    for (const Case& c : cases) {
        Desktop d;
        SimSource spec = layout(QStringLiteral("xkb:odd"), QStringLiteral("Odd"));
        c.change(spec);
        // The source is added after the change, so the desktop holds the altered version.
        d.sim.addSource(spec);
        const TISInputSourceRef odd = d.source(QStringLiteral("xkb:odd"));
        EXPECT_EQ(KerrowValidateInputSource(odd), c.status) << c.what;
        // Zero attempts at the validation stage: the refusal comes before the focus is even looked
        // up.
        EXPECT_EQ(KerrowSelectInputSourceWithOptions(odd, nullptr), (Expected{c.status, kKerrowStageValidation, 0}.record()))
            << c.what;
        EXPECT_TRUE(d.sim.portRequests().isEmpty()) << c.what;
    }

    Desktop d;
    // Not null, but no input source either, so it must be refused in the same way as the null
    // pointer below.
    const ForeignHandle foreign;
    EXPECT_EQ(KerrowSelectInputSourceWithOptions(KerrowSourceRef(&foreign), nullptr),
              (Expected{kKerrowSourceNotSelectable, kKerrowStageValidation, 0}.record()));
    EXPECT_EQ(KerrowSelectInputSourceWithOptions(nullptr, nullptr),
              (Expected{kKerrowSourceNotSelectable, kKerrowStageValidation, 0}.record()));
    EXPECT_EQ(KerrowSelectInputSource(nullptr), kKerrowSourceNotSelectable);
    EXPECT_TRUE(d.sim.portRequests().isEmpty());
}

TEST_F(KerrowPorts, SameIDNeedsTwoReadableEqualIDs)
{
    Desktop d;
    SimSource anonymous = layout(QStringLiteral("anon"), QStringLiteral("Anonymous"));
    anonymous.overrides.insert(SourceProperty::ID, QVariant());
    d.sim.addSource(anonymous);
    EXPECT_TRUE(KerrowSourcesHaveSameID(d.source(US), d.source(US)));
    EXPECT_FALSE(KerrowSourcesHaveSameID(d.source(US), d.source(DE)));
    EXPECT_FALSE(KerrowSourcesHaveSameID(d.source(US), nullptr));
    EXPECT_FALSE(KerrowSourcesHaveSameID(nullptr, nullptr));
    // A missing id matches nothing, not even the same source's own missing id.
    EXPECT_FALSE(KerrowSourcesHaveSameID(d.source(QStringLiteral("anon")), d.source(QStringLiteral("anon"))));
}

namespace {

// An options record of exactly `size` bytes, so that a read past it is caught
// by the address sanitizer.
std::vector<unsigned char> optionsBytes(std::uint32_t structSize, std::size_t size, std::uint32_t maxAttempts,
                                        unsigned char cycleByte)
{
    // The non-zero fill shows up if a byte that was not set is taken for a value, such as those
    // after the flag.
    std::vector<unsigned char> bytes(size, 0xAB);
    const auto put = [&](std::size_t offset, std::uint32_t value) {
        // A field is written when it fits whole. At 24 bytes the six numbers fit and the flag at
        // offset 24 does not; at 25 the flag fits too.
        if (offset + sizeof value <= size)
            std::memcpy(bytes.data() + offset, &value, sizeof value);
    };
    put(offsetof(KerrowSelectionOptions, structSize), structSize);
    put(offsetof(KerrowSelectionOptions, maxAttempts), maxAttempts);
    // Unlike the default of 50, so the elapsed times below show that the caller's value was used.
    put(offsetof(KerrowSelectionOptions, retryDelayMs), 10);
    put(offsetof(KerrowSelectionOptions, settleDelayMs), 20);
    put(offsetof(KerrowSelectionOptions, sendTimeoutMs), 500);
    put(offsetof(KerrowSelectionOptions, receiveTimeoutMs), 1500);
    if (size > offsetof(KerrowSelectionOptions, useCycleSource))
        bytes[offsetof(KerrowSelectionOptions, useCycleSource)] = cycleByte;
    return bytes;
}

} // namespace

TEST_F(KerrowPorts, OptionsAreMergedOverTheDefaults)
{
    struct Case {
        const char* what;
        // The size the record claims, which can differ from `bytes`, the size really allocated.
        std::uint32_t structSize;
        std::size_t bytes;
        std::uint32_t maxAttempts;
        unsigned char cycleByte;
        OSStatus status;
        std::uint32_t requests; // all rejected, so one per attempt
        qint64 elapsedMs;
    };
    // With 10 ms between attempts, three attempts take 20 ms and two take 10. The row that claims
    // 200 bytes owns 28, so trusting the claim would read past the end. In the last row the single
    // request goes to the cycle source, and its rejection ends the run.
    const Case cases[] = {
        {"24 bytes are too few", 24, 24, 3, 0, kKerrowInvalidOptions, 0, 0},
        {"no attempts", 28, 28, 0, 0, kKerrowInvalidOptions, 0, 0},
        {"25 bytes: nothing past the flag is read", 25, 25, 3, 0, kKerrowActivationRejected, 3, 20},
        {"27 bytes", 27, 27, 2, 0, kKerrowActivationRejected, 2, 10},
        {"a larger record is read to 28 bytes only", 200, 28, 2, 0, kKerrowActivationRejected, 2, 10},
        {"any non-zero flag byte asks for a cycle source", 28, 28, 1, 2, kKerrowActivationRejected, 1, 0},
    };
    for (const Case& c : cases) {
        Desktop d;
        // More rejections than any row has attempts, so no run ends early with a success.
        for (int i = 0; i < 10; ++i)
            d.sim.pushPortBehaviour(reply(PortBehaviour::Reply::Reject, -1));
        const std::vector<unsigned char> bytes = optionsBytes(c.structSize, c.bytes, c.maxAttempts, c.cycleByte);
        // The bytes may be shorter than the struct, so the record must not be copied or read whole
        // through this pointer.
        const auto* options = reinterpret_cast<const KerrowSelectionOptions*>(bytes.data());
        const KerrowSelectionResult result = KerrowSelectInputSourceWithOptions(d.source(PINYIN), options);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.usedCycleSource, c.cycleByte != 0) << c.what;
        EXPECT_EQ(d.sim.portRequests().size(), c.requests) << c.what;
        EXPECT_EQ(d.elapsedMs(), c.elapsedMs) << c.what;
        if (c.status == kKerrowInvalidOptions) {
            EXPECT_EQ(result, (Expected{c.status, kKerrowStageValidation, 0}.record())) << c.what;
        }
    }

    // No options: six attempts 50 ms apart.
    Desktop d;
    repeat(d.sim, reply(PortBehaviour::Reply::Reject, -1), 10);
    EXPECT_EQ(KerrowSelectInputSourceWithOptions(d.source(PINYIN), nullptr).attempts, 6u);
    EXPECT_EQ(d.sim.portRequests().size(), 6);
    // Six attempts have five gaps: 5 * 50 = 250.
    EXPECT_EQ(d.elapsedMs(), 250);

    const KerrowSelectionOptions defaults = KerrowDefaultSelectionOptions();
    EXPECT_EQ(defaults.structSize, 28u);
    EXPECT_EQ(defaults.maxAttempts, 6u);
    EXPECT_EQ(defaults.retryDelayMs, 50u);
    EXPECT_EQ(defaults.settleDelayMs, 100u);
    EXPECT_EQ(defaults.sendTimeoutMs, 500u);
    EXPECT_EQ(defaults.receiveTimeoutMs, 1500u);
    EXPECT_FALSE(defaults.useCycleSource);
}

TEST_F(KerrowPorts, CycleSourceIsActivatedFirst)
{
    struct Case {
        const char* what;
        std::function<void(SimPlatform&)> setUp;
        QString target;
        std::uint32_t maxAttempts;
        Expected expected;
        QStringList requested; // source ids, in order
        qint64 elapsedMs;
    };
    // One attempt covers both requests: the cycle source is activated, 100 ms of settling pass,
    // then the target is activated. That is why a first-time success counts one attempt but two
    // ids. A rejected cycle source ends the attempt before the settling, so that row takes no
    // time.
    const Case cases[] = {
        {"the current ASCII-capable source", [](SimPlatform&) {}, PINYIN, 3,
         {0, kKerrowStageDone, 1, 0, 0, CHAT_PID, CHAT_PID, true, true}, {US, PINYIN}, 100},
        {"the target is the current one: the first other in the list", [](SimPlatform&) {}, US, 3,
         {0, kKerrowStageDone, 1, 0, 0, CHAT_PID, CHAT_PID, true, true}, {DE, US}, 100},
        {"a current source that cannot be selected is passed over",
         [](SimPlatform& s) {
             // French is made current but not select-capable, so the choice falls to US, the first
             // usable source in the list.
             SimSource fr = layout(QStringLiteral("xkb:fr"), QStringLiteral("French"), {QStringLiteral("fr")});
             fr.selectCapable = false;
             s.addSource(fr);
             s.setCurrentSource(QStringLiteral("xkb:fr"));
         },
         PINYIN, 3, {0, kKerrowStageDone, 1, 0, 0, CHAT_PID, CHAT_PID, true, true}, {US, PINYIN}, 100},
        {"the only ASCII-capable source is the target", [](SimPlatform& s) { s.removeSource(DE); }, US, 3,
         {kKerrowNoCycleSource, kKerrowStageChooseCycle, 0}, {}, 0},
        {"the cycle source is rejected",
         [](SimPlatform& s) { s.pushPortBehaviour(reply(PortBehaviour::Reply::Reject, -25)); }, PINYIN, 1,
         {kKerrowActivationRejected, kKerrowStageActivateCycle, 1, 0, -25, CHAT_PID, CHAT_PID, true, false}, {US},
         0},
    };
    for (const Case& c : cases) {
        Desktop d;
        c.setUp(d.sim);
        const KerrowSelectionOptions options = Desktop::attempts(c.maxAttempts, true);
        EXPECT_EQ(KerrowSelectInputSourceWithOptions(d.source(c.target), &options), c.expected.record()) << c.what;
        EXPECT_EQ(d.requestedIDs(), c.requested) << c.what;
        EXPECT_EQ(d.elapsedMs(), c.elapsedMs) << c.what;
    }
}

TEST_F(KerrowPorts, RepairReactivatesTheCurrentSourceThroughACycleSource)
{
    Desktop d;
    // The cycle flag is off in these options; repair goes through a cycle source all the same.
    const KerrowSelectionOptions options = Desktop::attempts(2);
    EXPECT_EQ(KerrowRepairCurrentInputSourceWithOptions(&options),
              (Expected{0, kKerrowStageDone, 1, 0, 0, CHAT_PID, CHAT_PID, true, true}.record()));
    // US is current and so is the target, which leaves German to be activated first. The selection
    // ends where it began.
    EXPECT_EQ(d.requestedIDs(), (QStringList{DE, US}));
    EXPECT_EQ(d.sim.currentSourceID(), US);

    Desktop none;
    // Without a current source there is nothing to reactivate, so repair stops at validation.
    none.sim.setNoCurrentSource();
    EXPECT_EQ(KerrowRepairCurrentInputSourceWithOptions(nullptr),
              (Expected{kKerrowSourceNotSelectable, kKerrowStageValidation, 0}.record()));
    EXPECT_TRUE(none.sim.portRequests().isEmpty());
}

TEST_F(KerrowPorts, KeyFocusProcessAndCapabilities)
{
    Desktop d;
    EXPECT_EQ(KerrowGetKeyFocusProcessID(nullptr), kKerrowInvalidParameter);
    // Starts at a value that a successful lookup must overwrite.
    pid_t pid = -1;
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), 0);
    EXPECT_EQ(pid, CHAT_PID);
    d.sim.setKeyFocus(NOTES_PID);
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), 0);
    EXPECT_EQ(pid, NOTES_PID);
    d.sim.setKeyFocus(std::nullopt);
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), kKerrowKeyFocusUnresolved);
    // The pid still held Notes from the lookup before, so this shows that a failed lookup clears
    // it.
    EXPECT_EQ(pid, 0);

    // Asked while no process has the focus: the capabilities tell which services exist, not
    // whether a lookup would succeed now.
    const KerrowRuntimeCapabilities caps = KerrowGetRuntimeCapabilities();
    EXPECT_EQ(caps.structSize, 8u);
    EXPECT_TRUE(caps.available);
    EXPECT_TRUE(caps.hasKeyFocusLookup);
    EXPECT_TRUE(caps.hasPerProcessPort);
    EXPECT_TRUE(caps.hasSourceFlattening);
}

TEST_F(KerrowPorts, WithNoDesktopInstalledNothingIsSelectable)
{
    // Declared outside the block so that the handle outlives its desktop. The pointer passed below
    // is therefore not null, and the refusal has to come from the desktop being gone.
    SourceRef kept;
    {
        Desktop d;
        kept = d.sim.sourceWithID(US);
    }
    // The entry points stay registered but answer as a desktop that is gone.
    EXPECT_EQ(KerrowSelectInputSource(KerrowSourceRef(kept.get())), kKerrowSourceNotSelectable);
    pid_t pid = -1;
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&pid), kKerrowKeyFocusUnresolved);
    EXPECT_EQ(pid, 0);
}
