#pragma once

#include "Platform/Backends/Backends.h"

#include <QString>
#include <QStringList>

namespace orvane {

// What `orvane ARGS...` asks for.
struct CommandLine {
    enum class Mode { Tray, Headless, Scenario, Help, Version, Error };
    Mode mode = Mode::Tray;
    BackendChoice backends;
    QString scenario;
    // The whole command line as given, for the start-up flags.
    QStringList arguments;
    // Help: the text to print; Error: the complaint.
    QString text;

    // Every argument, the program's name first.
    static CommandLine parse(const QStringList& arguments);
};

} // namespace orvane
