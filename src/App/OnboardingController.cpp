/*
 * Tests a switch in a sample application as a chain of scheduled steps: bring the application to
 * the front or open it, let it settle, have the coordinator switch, wait again, then compare the
 * current source with the expected one. The same completion travels along the chain. Pending steps
 * and the model's hook hold the controller weakly and report failure once it is gone, so they may
 * outlive it. Finishing closes the window first and then brings the rest of the application up to
 * date.
 */
#include "App/OnboardingController.h"

#include <atomic>

namespace orvane {

namespace {

// Every copy shares one flag: whichever path reports first is the only one
// heard, even if a platform calls an open completion twice.
OnboardingController::Completion once(OnboardingController::Completion completion)
{
    // The flag is shared through a pointer because std::function copies its lambda: a plain bool
    // would be copied too, and each copy could then report once. It is atomic so that reports from
    // two threads still have one winner.
    auto called = std::make_shared<std::atomic_bool>(false);
    return [called, completion = std::move(completion)](bool ok) {
        // exchange returns the old value: the first call gets false and reports, a second gets
        // true and does nothing.
        if (!called->exchange(true) && completion)
            completion(ok);
    };
}

} // namespace

OnboardingController::OnboardingController(Parts parts)
    : m_parts(std::move(parts))
    , m_self(std::make_shared<OnboardingController*>(this))
{
}

// m_self is the last member and so the first destroyed: weak holders find it gone before m_parts
// goes.
OnboardingController::~OnboardingController() = default;

std::unique_ptr<OnboardingModel> OnboardingController::makeModel()
{
    auto model = std::make_unique<OnboardingModel>(
        OnboardingModel::Parts{m_parts.store, m_parts.catalog, m_parts.platform, m_parts.presets, m_parts.names});
    std::weak_ptr<OnboardingController*> weak = m_self;
    // The model can be used after the controller is gone; it then gets a failure and is not left
    // waiting for an answer.
    model->testSwitch = [weak](const QString& bundleID, Completion completion) {
        if (const auto self = weak.lock())
            (*self)->performOnboardingTest(bundleID, std::move(completion));
        else if (completion)
            completion(false);
    };
    return model;
}

void OnboardingController::performOnboardingTest(const QString& bundleID, Completion completion)
{
    completion = once(std::move(completion));
    const QString appName = m_parts.names.displayName(bundleID);
    // Read here for the log only. The check at the end reads the target again, so a rule changed
    // meanwhile counts with its new value.
    const std::optional<QString> expected = m_parts.store.effectiveTargetID(bundleID);
    m_parts.logger.log(QStringLiteral("onboarding test start [") + bundleID + QStringLiteral("] expected=")
                       + expected.value_or(QStringLiteral("nil")));

    std::weak_ptr<OnboardingController*> weak = m_self;
    // Captured by reference beside the weak pointer, because a step may need it when the
    // controller is gone; the scheduler has to outlive the pending steps.
    Scheduler& scheduler = m_parts.platform.scheduler;
    const auto afterActivation = [weak, &scheduler, bundleID, appName, completion] {
        if (!weak.lock()) {
            completion(false);
            return;
        }
        scheduler.postDelayed(kSettleDelay, [weak, bundleID, appName, completion] {
            if (const auto self = weak.lock())
                (*self)->runOnboardingTestSwitch(bundleID, appName, completion);
            else
                completion(false);
        });
    };

    Workspace& workspace = m_parts.platform.workspace;
    const QList<RunningApp> running = workspace.runningApplications(bundleID);
    // With several running instances the first is brought forward. Nothing has to be opened, so
    // the settling time starts at once.
    if (!running.isEmpty()) {
        workspace.activate(running.first());
        afterActivation();
        return;
    }
    const std::optional<QString> location = workspace.applicationLocation(bundleID);
    // Neither running nor found: the completion is called before this method returns, so callers
    // must be ready for an immediate answer.
    if (!location) {
        m_parts.logger.log(QStringLiteral("onboarding test app not found [") + bundleID + u']');
        completion(false);
        return;
    }
    workspace.openApplication(*location, [weak, &scheduler, bundleID, afterActivation](std::optional<QString> error) {
        // The open may report from any thread; everything else happens on
        // the main thread. An open error does not end the test.
        scheduler.post([weak, bundleID, afterActivation, error] {
            // The error is only logged; whether the test passed is left to the comparison of
            // sources.
            if (error) {
                if (const auto self = weak.lock())
                    (*self)->m_parts.logger.log(QStringLiteral("onboarding test open failed [") + bundleID
                                                + QStringLiteral("]: ") + *error);
            }
            afterActivation();
        });
    });
}

void OnboardingController::runOnboardingTestSwitch(const QString& bundleID, const QString& appName,
                                                   Completion completion)
{
    // Wrapped again because this method is public and may be called without performOnboardingTest;
    // a completion wrapped twice still reports once.
    completion = once(std::move(completion));
    // Switch now, even if the workspace's own activation notice has not
    // arrived or was skipped.
    m_parts.coordinator.handleActivation(bundleID, appName, m_parts.platform.system.ownBundleID());
    std::weak_ptr<OnboardingController*> weak = m_self;
    m_parts.platform.scheduler.postDelayed(kCheckDelay, [weak, bundleID, completion] {
        // The lock keeps only the small pointer cell alive, not the controller, so the controller
        // must be destroyed on the thread that runs these steps.
        const auto self = weak.lock();
        if (!self) {
            completion(false);
            return;
        }
        OnboardingController& controller = **self;
        const std::optional<QString> expected = controller.m_parts.store.effectiveTargetID(bundleID);
        const std::optional<SourceInfo> current = controller.m_parts.catalog.current();
        // Nothing expected is a failure too: the test proves a switch.
        const bool ok = expected && current && current->id == *expected;
        const QString outcome = ok ? QStringLiteral("ok") : QStringLiteral("failed");
        controller.m_parts.logger.log(QStringLiteral("onboarding test ") + outcome + QStringLiteral(" [") + bundleID
                                      + QStringLiteral("] current=") + (current ? current->id : QStringLiteral("?"))
                                      + QStringLiteral(" expected=") + expected.value_or(QStringLiteral("nil")));
        // Orvane asks for the front again before it reports, on success and on failure alike, as
        // the sample application was brought forward for the test.
        controller.m_parts.platform.workspace.activateSelf();
        completion(ok);
    });
}

void OnboardingController::onFinish()
{
    if (closeWindow)
        closeWindow();
    // The catalog comes first, so that the settings, the status item and the compatibility check,
    // which does not reload it, work from the new sources.
    m_parts.catalog.reload();
    if (m_parts.settingsModel)
        m_parts.settingsModel().reload();
    if (refresh)
        refresh();
    m_parts.logger.log(QStringLiteral("onboarding finished"));
    if (runCompatibilityCheck)
        runCompatibilityCheck();
}

} // namespace orvane
