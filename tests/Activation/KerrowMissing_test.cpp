// A desktop that lacks one of the private services. The library looks them up
// once per process, so each case runs in a fresh child process (the test
// binary run again for this one case) that installs its desktop before the
// first lookup.
#include "KerrowFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace orvane;
using namespace orvane::test;

namespace {

int failures = 0;

void check(bool ok, const std::string& what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what.c_str());
        ++failures;
    }
}

// Runs in the child: everything must hold for a zero exit.
[[noreturn]] void selectWithout(const char* missing)
{
    std::initializer_list<const char*> all = {privateservices::kKeyFocusProcess, privateservices::kPerProcessRemotePort,
                                              privateservices::kCreateFlattenedSource};
    std::vector<const char*> offered;
    for (const char* name : all) {
        if (std::string(name) != missing)
            offered.push_back(name);
    }
    Desktop d({offered[0], offered[1]});

    const KerrowSelectionResult result = KerrowSelectInputSourceWithOptions(d.source(PINYIN), nullptr);
    check(result == Expected{kKerrowPrivateAPIUnavailable, kKerrowStagePrivateAPI, 0}.record(), "status -77600 at stage 2");
    check(d.sim.portRequests().isEmpty(), "no request sent");
    check(KerrowSelectInputSource(d.source(PINYIN)) == kKerrowPrivateAPIUnavailable, "simple selection");
    check(KerrowRepairCurrentInputSourceWithOptions(nullptr).status == kKerrowPrivateAPIUnavailable, "repair");

    const KerrowRuntimeCapabilities caps = KerrowGetRuntimeCapabilities();
    const std::string name(missing);
    check(!caps.available, "not available");
    check(caps.hasKeyFocusLookup == (name != privateservices::kKeyFocusProcess), "key-focus flag");
    check(caps.hasPerProcessPort == (name != privateservices::kPerProcessRemotePort), "port flag");
    check(caps.hasSourceFlattening == (name != privateservices::kCreateFlattenedSource), "flattening flag");

    pid_t pid = -1;
    const OSStatus focus = KerrowGetKeyFocusProcessID(&pid);
    if (name == privateservices::kKeyFocusProcess)
        check(focus == kKerrowPrivateAPIUnavailable && pid == 0, "no key-focus lookup");
    else
        check(focus == 0 && pid == CHAT_PID, "the key-focus lookup still works");
    std::exit(failures == 0 ? 0 : 1);
}

} // namespace

TEST(KerrowMissingService, EachMissingServiceMakesActivationUnavailable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* missing : {privateservices::kKeyFocusProcess, privateservices::kPerProcessRemotePort,
                                privateservices::kCreateFlattenedSource}) {
        EXPECT_EXIT(selectWithout(missing), ::testing::ExitedWithCode(0), "") << missing;
    }
}
