#pragma once

#include "Platform/SystemServices.h"

namespace orvane {

// The session on a Linux desktop: languages from LANGUAGE and the message
// locale as BCP-47 tags, the distribution from os-release, and the file
// managers and lock screens whose source changes are never learned.
class DesktopSystemInfo final : public SystemInfo {
public:
    QStringList preferredLanguages() override;
    std::optional<QString> ownBundleID() override { return QString::fromLatin1(kOwnBundleID); }
    OperatingSystem operatingSystem() override;
    QStringList neverLearnedApplications() override;
};

} // namespace orvane
