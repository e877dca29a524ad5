#pragma once

#include "Platform/SystemServices.h"

namespace orvane::SecureInput {

// True while a password prompt or another secure field holds keyboard input.
inline bool isEnabled(SecureEventInput& service)
{
    return service.isEnabled();
}

} // namespace orvane::SecureInput
