#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class AppDelegate;
namespace sim {
class SimPlatform;
}

// The scenario lines that play what a user does in the status menu, the
// settings window and the onboarding window, and the "show" lines that
// print what those surfaces would display. Grammar: docs/scenarios.md.
namespace scenario_ui {

// Whether `command` is one of these lines.
bool handles(const QString& command);
// Set-up of the simulated login item and keyboard settings.
bool handlesSetUp(const QString& command);

// Plays one line. "show" lines append what they print to `output`. Returns
// the error message for a malformed line.
std::optional<QString> play(const QString& command, const QStringList& args, AppDelegate& delegate,
                            sim::SimPlatform& sim, QStringList& output);
std::optional<QString> setUp(const QString& command, const QStringList& args, sim::SimPlatform& sim);

} // namespace scenario_ui

} // namespace orvane
