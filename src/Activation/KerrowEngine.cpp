/*
 * Runs a Kerrow selection with its own options laid over the library's defaults.
 */
#include "Activation/KerrowEngine.h"

#include "Activation/KerrowInternal.h"

namespace orvane {

KerrowSelectionOptions KerrowEngine::options()
{
    KerrowSelectionOptions options = KerrowDefaultSelectionOptions();
    // Eight attempts allow at most seven 50 ms pauses, 350 ms.
    options.maxAttempts = 8;
    options.useCycleSource = false;
    return options;
}

std::int32_t KerrowEngine::select(const SourceRef& ref)
{
    const KerrowSelectionOptions selection = options();
    return KerrowSelectInputSourceWithOptions(KerrowSourceRef(ref.get()), &selection).status;
}

} // namespace orvane
