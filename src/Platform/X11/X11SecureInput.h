#pragma once

#include "Platform/SystemServices.h"
#include "Platform/X11/X11Connection.h"

namespace orvane::x11 {

// Secure keyboard input on X11: another client holds an active keyboard grab
// (password prompts and screen lockers grab the keyboard), or the focused
// window is a known password prompt. Main thread, on the workspace's
// connection.
class X11SecureInput final : public SecureEventInput {
public:
    explicit X11SecureInput(const X11Connection& x) : m_x(x) {}
    bool isEnabled() override;

private:
    const X11Connection& m_x;
};

} // namespace orvane::x11
