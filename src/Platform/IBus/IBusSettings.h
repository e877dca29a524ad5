#pragma once

#include <QStringList>

#include <functional>
#include <memory>

namespace orvane::ibus {

// The engines the user enabled in IBus's preferences (the "preload-engines"
// setting of org.freedesktop.ibus.general). The daemon itself only lists the
// engines that registered at run time, so this is where the list lives.
class EngineSettings {
public:
    // `changed` runs on the main loop whenever the setting changes.
    explicit EngineSettings(std::function<void()> changed);
    ~EngineSettings();
    EngineSettings(const EngineSettings&) = delete;
    EngineSettings& operator=(const EngineSettings&) = delete;

    // Empty when the schema is not installed or nothing is set.
    QStringList preloadEngines() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orvane::ibus
