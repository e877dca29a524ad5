/*
 * Shared ground for the selection tests: a simulated desktop with known sources and processes, a
 * short way to write an expected result, and the comparison and printing that whole result records
 * need. A test builds a Desktop, queues port behaviour on its simulator, runs a selection and
 * compares the result with Expected::record(). It can then read from the same Desktop which
 * requests were sent and how much virtual time passed.
 */
#pragma once

#include "Activation/Kerrow.h"
#include "Activation/KerrowInternal.h"
#include "Platform/Sim/SimPlatform.h"
#include "Support/SimSources.h"

#include <gtest/gtest.h>

#include <ostream>

// Whole records compare field by field, so a table row states every field.
inline bool operator==(const KerrowSelectionResult& a, const KerrowSelectionResult& b)
{
    return a.structSize == b.structSize && a.status == b.status && a.stage == b.stage
        && a.transportStatus == b.transportStatus && a.serverError == b.serverError && a.focusPID == b.focusPID
        && a.focusPIDAfter == b.focusPIDAfter && a.attempts == b.attempts && a.usedCycleSource == b.usedCycleSource
        && a.verified == b.verified;
}

// GoogleTest finds this by its name and argument type and uses it in failure messages, in place of
// a dump of the record's bytes.
inline void PrintTo(const KerrowSelectionResult& r, std::ostream* os)
{
    *os << "{status=" << r.status << " stage=" << r.stage << " transport=" << r.transportStatus
        << " server=" << r.serverError << " focus=" << r.focusPID << "/" << r.focusPIDAfter
        << " attempts=" << r.attempts << " cycle=" << r.usedCycleSource << " verified=" << r.verified
        << " size=" << r.structSize << "}";
}

namespace orvane::test {

inline const QString DE = QStringLiteral("xkb:de");
inline constexpr pid_t CHAT_PID = 102;
inline constexpr pid_t NOTES_PID = 103;

// What a selection should end with; the rest of the record follows from it.
struct Expected {
    OSStatus status;
    std::uint32_t stage;
    std::uint32_t attempts;
    // The defaults describe a selection that stopped before it looked up the focus or sent
    // anything, so a row refused early needs just its status, stage and attempt count.
    std::int32_t transportStatus = kKerrowNotRead;
    std::int32_t serverError = kKerrowNotRead;
    pid_t focusPID = 0;
    pid_t focusPIDAfter = 0;
    bool usedCycleSource = false;
    bool verified = false;

    KerrowSelectionResult record() const
    {
        // The values are matched by position, so their order must stay that of
        // KerrowSelectionResult. 36 is the structSize a result must carry.
        return KerrowSelectionResult{36,        status,       stage,    transportStatus, serverError,
                                     focusPID,  focusPIDAfter, attempts, usedCycleSource, verified};
    }
};

// A simulated desktop with US, German and Pinyin, US selected, and Chat in
// front with the keyboard; its text services are the process's while it lives.
struct Desktop {
    // A test can pass fewer services to get a desktop that lacks one of them.
    explicit Desktop(std::initializer_list<const char*> services = {privateservices::kKeyFocusProcess,
                                                                    privateservices::kPerProcessRemotePort,
                                                                    privateservices::kCreateFlattenedSource})
    {
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        // The order of adding counts: with US as the target, the cycle-source tests expect German
        // as the first other source in the list.
        sim.addSource(layout(DE, QStringLiteral("German"), {QStringLiteral("de")}));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        sim.setCurrentSource(US);
        sim.addRunningApp({QStringLiteral("org.example.Chat"), QStringLiteral("Chat"), CHAT_PID, {}, {}});
        sim.addRunningApp({QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), NOTES_PID, {}, {}});
        // This gives Chat the keyboard focus too, which is where the first request goes unless a
        // test moves it.
        sim.setFrontmost(CHAT_PID);
        sim.installTextServices(services);
    }

    TISInputSourceRef source(const QString& id)
    {
        const SourceRef ref = sim.sourceWithID(id);
        // The caller gets a bare pointer, so the reference is kept here for as long as the desktop
        // lives.
        held.push_back(ref);
        return KerrowSourceRef(ref.get());
    }

    static KerrowSelectionOptions attempts(std::uint32_t count, bool cycle = false)
    {
        // Everything but the two arguments stays at the defaults, including the 50 ms between
        // attempts.
        KerrowSelectionOptions options = KerrowDefaultSelectionOptions();
        options.maxAttempts = count;
        options.useCycleSource = cycle;
        return options;
    }

    // Milliseconds of virtual time since the desktop started.
    qint64 elapsedMs() { return qRound64(sim.clock().elapsed() * 1000); }

    QStringList requestedIDs() const
    {
        QStringList out;
        // Lists requests that were sent, not attempts: an attempt that finds no port adds nothing
        // here.
        for (const sim::PortRequest& request : sim.portRequests())
            out.append(request.sourceID);
        return out;
    }

    QList<pid_t> requestedPIDs() const
    {
        QList<pid_t> out;
        for (const sim::PortRequest& request : sim.portRequests())
            out.append(request.pid);
        return out;
    }

    sim::SimPlatform sim;
    std::vector<SourceRef> held;
};

// Scripted mode is process state: every test leaves it off.
struct KerrowTest : ::testing::Test {
    ~KerrowTest() override { _KerrowKitCTestReset(); }
};

} // namespace orvane::test
