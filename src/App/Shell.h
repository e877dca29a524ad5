#pragma once

#include "Platform/NonCopyable.h"

#include <QString>

#include <functional>
#include <memory>

namespace orvane {

class Logger;

// A window or panel the shell put on screen.
class ShellWindow : NonCopyable {
public:
    virtual ~ShellWindow() = default;
    // Shows the window and brings it to the front.
    virtual void show() = 0;
    virtual void close() = 0;
};

// Everything the delegate shows goes through here: the status item (with its
// popover), the settings and onboarding windows and the compatibility
// banner. The desktop shell draws them; the headless one writes what it
// would have shown to the log.
class Shell : NonCopyable {
public:
    virtual ~Shell() = default;
    virtual void setupStatusItem() = 0;
    // True when the desktop could not show the status item (no system
    // tray): a window is then the only way in.
    virtual bool statusItemMissing() const { return false; }
    // Brings the status item up to date with the delegate's state.
    virtual void refresh() = 0;
    // Nothing when the window cannot be shown (no display).
    virtual std::unique_ptr<ShellWindow> makeOnboardingWindow() = 0;
    virtual std::unique_ptr<ShellWindow> makeSettingsWindow() = 0;
    // The banner's diagnostics button closes it and then calls `onDiagnostics`.
    virtual std::unique_ptr<ShellWindow> makeBanner(const QString& title, const QString& detail,
                                                    std::function<void()> onDiagnostics)
        = 0;
};

// No display: no status item, no windows. What would have been shown is
// logged; the banner's title and detail as one line each.
class HeadlessShell final : public Shell {
public:
    explicit HeadlessShell(Logger& logger) : m_logger(logger) {}
    void setupStatusItem() override {}
    void refresh() override {}
    std::unique_ptr<ShellWindow> makeOnboardingWindow() override;
    std::unique_ptr<ShellWindow> makeSettingsWindow() override;
    std::unique_ptr<ShellWindow> makeBanner(const QString& title, const QString& detail,
                                            std::function<void()> onDiagnostics) override;

    // The two lines a banner is logged as.
    static void logBanner(Logger& logger, const QString& title, const QString& detail);

private:
    Logger& m_logger;
};

} // namespace orvane
