#pragma once

#include "Platform/NonCopyable.h"
#include "Platform/TextInputSources.h"

#include <cstdint>

namespace orvane {

// Makes a source the selected one; 0 on success. The coordinator judges
// success by reading the source back, not by this status.
class SwitchEngine : NonCopyable {
public:
    virtual ~SwitchEngine() = default;
    virtual std::int32_t select(const SourceRef& ref) = 0;
};

// The plain engine over the public selection call.
class TISEngine final : public SwitchEngine {
public:
    explicit TISEngine(TextInputSources& service) : m_service(service) {}
    std::int32_t select(const SourceRef& ref) override { return m_service.select(ref); }

private:
    TextInputSources& m_service;
};

} // namespace orvane
