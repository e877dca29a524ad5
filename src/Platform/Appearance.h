#pragma once

#include "Platform/NonCopyable.h"

#include <functional>

namespace orvane {

// Whether the desktop asks applications for light or dark colours.
enum class ColorScheme { Unknown, Light, Dark };

// The desktop's colour scheme preference, followed live.
class Appearance : NonCopyable {
public:
    using ChangeHandler = std::function<void()>;
    virtual ~Appearance() = default;
    // Unknown until the desktop has answered, or where it expresses no
    // preference; callers treat it as light.
    virtual ColorScheme colorScheme() const = 0;
    // Called on the main thread whenever colorScheme() may have changed.
    // One handler; a later call replaces it.
    virtual void setChangeHandler(ChangeHandler handler) = 0;
};

// An appearance that changes only when told to: the simulated desktop's, and
// the views' tests'.
class FixedAppearance final : public Appearance {
public:
    explicit FixedAppearance(ColorScheme scheme = ColorScheme::Light) : m_scheme(scheme) {}
    ColorScheme colorScheme() const override { return m_scheme; }
    void setChangeHandler(ChangeHandler handler) override { m_handler = std::move(handler); }
    void set(ColorScheme scheme)
    {
        m_scheme = scheme;
        if (m_handler)
            m_handler();
    }

private:
    ColorScheme m_scheme;
    ChangeHandler m_handler;
};

} // namespace orvane
