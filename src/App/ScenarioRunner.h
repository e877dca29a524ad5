#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace orvane {

// Plays a scenario file on the simulated platform: set-up lines build the
// machine and the configuration, event lines play what the user and the
// system do on the virtual clock. The grammar is in docs/scenarios.md.
class ScenarioRunner {
public:
    struct Result {
        bool ok = false;
        QString error;     // "FILE:LINE: message" when !ok
        QStringList lines; // every log line, stamped with virtual time
    };

    // Runs `text` (named `fileName` in errors). Log lines are also echoed to
    // `echo` when it is not null. The log file goes to a temporary folder.
    static Result run(const QString& text, const QString& fileName, std::FILE* echo = nullptr);
    static Result runFile(const QString& path, std::FILE* echo = nullptr);
};

} // namespace orvane
