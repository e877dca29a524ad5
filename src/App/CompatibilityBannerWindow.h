#pragma once

#include "App/OSCompatibility.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The compatibility banner's texts. The panel itself is drawn by the shell
// (App/Shell.h); this decides what it says.
class CompatibilityBannerWindow {
public:
    struct Content {
        QString title;
        QString detail;
        bool operator==(const Content&) const = default;
    };

    // The user texts for `issues`: none gives the generic title and no
    // detail; one gives its own title and detail; more give the generic
    // title and one "title: detail" line per issue, in order.
    // `runningMajorVersion` fills the untested-version detail.
    static Content content(const QList<CompatibilityIssue>& issues,
                           std::optional<int> runningMajorVersion = std::nullopt);
};

} // namespace orvane
