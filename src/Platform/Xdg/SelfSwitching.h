#pragma once

#include "Platform/Workspace.h"

#include <functional>
#include <optional>

namespace orvane::xdg {

// Where to look for desktops and frameworks that switch by themselves, and
// which of them matter in this session (a kxkbrc left behind by Plasma does
// not matter on GNOME).
struct SelfSwitchingProbe {
    QString configHome; // $XDG_CONFIG_HOME
    QString procRoot = QStringLiteral("/proc");
    bool kde = false;
    bool gnome = false;
    bool fcitx5 = false;
    bool ibus = false;
    // A boolean GSettings key; nothing when its schema or key is not
    // installed.
    std::function<std::optional<bool>(const char* schema, const char* key)> readBool;
};

// What switches by itself, in the order of SelfSwitching. Unreadable files
// count as their defaults.
QList<SelfSwitching> findSelfSwitching(const SelfSwitchingProbe& probe);

// GSettings as the desktop reads it.
std::optional<bool> gsettingsBool(const char* schema, const char* key);

// Whether a process of this user runs a program of that name.
bool programRuns(const QString& procRoot, const QString& name);

} // namespace orvane::xdg
