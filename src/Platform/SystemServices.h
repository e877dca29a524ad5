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

// Facts about the user's session and this installation.
class SystemInfo : NonCopyable {
public:
    virtual ~SystemInfo() = default;
    // The user's preferred languages as BCP-47 tags, most preferred first.
    virtual QStringList preferredLanguages() = 0;
    // This application's own bundle id, when it has one.
    virtual std::optional<QString> ownBundleID() = 0;
};

inline constexpr const char* kOwnBundleID = "org.orvane.Orvane";

} // namespace orvane
