#pragma once

#include "Activation/Kerrow.h"
#include "Switching/SwitchEngine.h"

namespace orvane {

// Selects through the text-services port of the process that has keyboard
// focus: up to eight attempts 50 ms apart, never through a cycle source, then
// the read-back. Returns the library's status.
class KerrowEngine final : public SwitchEngine {
public:
    static KerrowSelectionOptions options();
    std::int32_t select(const SourceRef& ref) override;
};

} // namespace orvane
