// Any sequence of foreign-toplevel events, as a compositor could send them
// in any order: the front is always a known window whose committed state is
// activated.
#include "Platform/Wlr/ForeignToplevelTracker.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using orvane::wlr::ForeignToplevelTracker;
    ForeignToplevelTracker tracker;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        // A handful of windows, so that events meet the same ones.
        const ForeignToplevelTracker::Handle handle = data[i + 1] % 8;
        switch (data[i] % 7) {
        case 0: tracker.created(handle); break;
        case 1: tracker.appID(handle, QString::number(data[i] >> 3)); break;
        case 2: tracker.title(handle, QString(data[i] >> 3, QLatin1Char('t'))); break;
        case 3: tracker.state(handle, true); break;
        case 4: tracker.state(handle, false); break;
        case 5: tracker.done(handle); break;
        case 6: tracker.closed(handle); break;
        }
        if (const std::optional<ForeignToplevelTracker::Handle> front = tracker.front()) {
            const std::optional<ForeignToplevelTracker::Window> window = tracker.window(*front);
            if (!window || !window->activated)
                std::abort();
        }
    }
    (void)ForeignToplevelTracker::activatedIn(data, size);
    return 0;
}
