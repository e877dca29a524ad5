#pragma once

#include "Core/InstalledApps.h"
#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/PresetStore.h"
#include "Core/RuleStore.h"
#include "Platform/Platform.h"
#include "Switching/SwitchCoordinator.h"
#include "UI/OnboardingModel.h"
#include "UI/SettingsModel.h"

#include <functional>
#include <memory>

namespace orvane {

// The delegate's side of the first run: the onboarding model it shows, the
// test switch in a sample application, and what finishing brings up to date.
class OnboardingController : NonCopyable {
public:
    static constexpr double kSettleDelay = 0.8; // after the sample application came to the front
    static constexpr double kCheckDelay = 0.2;  // after the coordinator switched for it

    using Completion = std::function<void(bool ok)>;

    struct Parts {
        RuleStore& store;
        InputSourceCatalog& catalog;
        SwitchCoordinator& coordinator;
        Logger& logger;
        Platform platform;
        const AppPresets& presets;
        AppNames& names;
        std::function<SettingsModel&()> settingsModel;
    };

    explicit OnboardingController(Parts parts);
    ~OnboardingController();

    // What the delegate's shell does; each may stay unset.
    std::function<void()> closeWindow;
    std::function<void()> refresh;
    std::function<void()> runCompatibilityCheck;

    // A fresh model for a new onboarding window, its test switch wired here.
    std::unique_ptr<OnboardingModel> makeModel();

    // Brings the sample application to the front, lets the coordinator
    // switch for it and checks the result. `completion` is called exactly
    // once, on the main thread, on every path.
    void performOnboardingTest(const QString& bundleID, Completion completion);
    void runOnboardingTestSwitch(const QString& bundleID, const QString& appName, Completion completion);

    // The window's finish button, after the model stored the result.
    void onFinish();

private:
    Parts m_parts;
    // Delayed steps hold this weakly; once it is gone they report failure.
    std::shared_ptr<OnboardingController*> m_self;
};

} // namespace orvane
