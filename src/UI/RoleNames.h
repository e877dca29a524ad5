#pragma once

#include "Core/AppConfig.h"
#include "Core/InputSourceCatalog.h"

#include <QString>

#include <optional>

namespace orvane {

// The name of the source that serves `role`: the configured source when the
// catalog holds it, else the detected one ("english" and "native" only).
std::optional<QString> roleSourceName(const AppConfig& config, const InputSourceCatalog& catalog,
                                      const QString& role);

// How menus and pickers name a role: "English (ABC)", or just "English"
// when no source serves it. "english" takes the English texts, every other
// role the native ones.
QString menuRoleLabel(const QString& role, const std::optional<QString>& sourceName);

// How the rules list's target menu names a role, with "not available" when
// no source serves it.
QString settingsRoleLabel(const QString& role, const std::optional<QString>& sourceName);

// The display name of a stored target value as the status menu shows it.
QString menuRuleName(const AppConfig& config, const InputSourceCatalog& catalog,
                     const std::optional<QString>& raw);

} // namespace orvane
