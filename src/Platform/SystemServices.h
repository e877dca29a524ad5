#pragma once

#include "Platform/NonCopyable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// True while some application holds secure keyboard input (a password prompt
// has focus); no switch and no learning happens then.
class SecureEventInput : NonCopyable {
public:
    virtual ~SecureEventInput() = default;
    virtual bool isEnabled() = 0;
};

// The running operating system as the diagnostics report and the
// compatibility check name it.
struct OperatingSystem {
    // What the report writes before ": " ("OS" on Linux).
    QString label;
    // The name and version as the system formats it, for example
    // "Debian GNU/Linux 12 (bookworm)".
    QString version;
    // The major version, where a newest validated version exists to compare
    // it with; nothing where that question does not arise (Linux releases).
    std::optional<int> majorVersion;

    bool operator==(const OperatingSystem&) const = default;
};

// Facts about the user's session and this installation.
class SystemInfo : NonCopyable {
public:
    virtual ~SystemInfo() = default;
    // The user's preferred languages as BCP-47 tags, most preferred first.
    virtual QStringList preferredLanguages() = 0;
    // This application's own bundle id, when it has one.
    virtual std::optional<QString> ownBundleID() = 0;
    virtual OperatingSystem operatingSystem() = 0;
    // Applications whose source changes are never learned as rules although
    // they come to the front like any other: the desktop's file managers and
    // lock screens. Bundle ids, in no particular order.
    virtual QStringList neverLearnedApplications() = 0;
};

inline constexpr const char* kOwnBundleID = "org.orvane.Orvane";

// The launcher overlay (KRunner, rofi and the like) is one application to the
// rest of the program, whichever launcher the desktop runs, under this id.
inline constexpr const char* kLauncherOverlayBundleID = "org.orvane.LauncherOverlay";
// The id earlier versions stored the launcher overlay's settings under; a
// configuration that still has them is carried over on load.
inline constexpr const char* kFormerLauncherOverlayBundleID = "com.apple.Spotlight";

} // namespace orvane
