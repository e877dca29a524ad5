#pragma once

#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/PresetStore.h"
#include "Core/RuleStore.h"
#include "Platform/Platform.h"
#include "Switching/LearningPolicy.h"
#include "Switching/SwitchCoordinator.h"
#include "Switching/SwitchHistory.h"
#include "UI/MenuPopoverModel.h"
#include "UI/SettingsModel.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// What the status item shows: decided here, drawn by whoever owns the icon.
struct StatusAppearance {
    // A symbol name; the icon falls back to kFallbackSymbol when the desktop
    // cannot draw it, and to no image when it cannot draw that either.
    QString symbolName;
    QString accessibilityDescription;
    std::optional<QString> tooltip;
    double opacity = 1.0;

    static inline const QString kFallbackSymbol = QStringLiteral("keyboard");
    bool operator==(const StatusAppearance&) const = default;
};

// The status item's logic: its appearance, the snapshot its menu shows, and
// the menu's rule and on/off actions. The application delegate owns it and
// supplies the parts it draws with (icon, popover window, settings window).
class MenuController : NonCopyable {
public:
    static constexpr double kReapplyDelay = 0.1;
    static constexpr double kRecentFailureSeconds = 600;
    static constexpr double kReopenGuardSeconds = 0.25;
    static constexpr double kDisabledOpacity = 0.45;

    struct Parts {
        RuleStore& store;
        InputSourceCatalog& catalog;
        SwitchCoordinator& coordinator;
        LearningPolicy& learningPolicy;
        SwitchHistory& switchHistory;
        Logger& logger;
        Platform platform;
        const AppPresets& presets;
        // The settings model, created on first use by the delegate.
        std::function<SettingsModel&()> settingsModel;
        // The bundle id of the last activation the delegate recorded.
        std::function<std::optional<QString>()> lastActivationBundle;
    };

    explicit MenuController(Parts parts);
    ~MenuController();

    // What the delegate's shell does for the menu; each may stay unset.
    std::function<void()> refresh;        // redraw the status item from statusAppearance()
    std::function<bool()> isPopoverShown;
    std::function<void()> presentPopover; // show the popover view for popoverModel()
    std::function<void()> closePopover;
    std::function<void()> showSettings;
    std::function<void()> quit;
    // Whether the desktop can draw a symbol; every symbol by default.
    std::function<bool(const QString& symbol)> canMakeSymbol;

    StatusAppearance statusAppearance() const;
    // The newest switch attempt when it failed at most ten minutes ago.
    std::optional<SwitchRecord> recentFailure() const;

    MenuPopoverSnapshot makePopoverSnapshot() const;
    void applyMenuRule(const QString& bundleID, const QString& value);
    void setMenuEnabled(bool on);
    QString menuRuleName(const std::optional<QString>& raw) const;
    std::optional<QString> resolvedRoleName(const QString& role) const;

    // The status item's click: closes an open popover, else opens it unless
    // it closed less than a quarter of a second ago.
    void togglePopover();
    void showPopover();
    // The popover reports every close here.
    void popoverDidClose();
    // Made on the first opening and kept.
    MenuPopoverModel* popoverModel() const { return m_popoverModel.get(); }

private:
    void callHook(const std::function<void()>& hook) const;

    Parts m_parts;
    std::unique_ptr<MenuPopoverModel> m_popoverModel;
    bool m_callbacksSet = false;
    QDateTime m_popoverClosedAt = distantPast();
    // Delayed work holds this weakly and does nothing once it is gone.
    std::shared_ptr<MenuController*> m_self;
};

} // namespace orvane
