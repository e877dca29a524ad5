#pragma once

#include "Platform/InputFramework/FrameworkSource.h"
#include "Platform/Wayland/WaylandApps.h"
#include "Platform/Xkb/XkbRegistry.h"

#include <QVariant>

#include <optional>

namespace orvane::gnome {

// Where Orvane's Shell extension answers: on the Shell's own connection.
inline const QString kShellService = QStringLiteral("org.gnome.Shell");
inline const QString kExtensionPath = QStringLiteral("/org/orvane/Shell");
inline const QString kExtensionInterface = QStringLiteral("org.orvane.Shell1");

// The extension's two forms, one for the Shell's script extensions (GNOME
// 42-44) and one for its module extensions (45 and later).
inline const QString kLegacyExtensionUUID = QStringLiteral("orvane-gnome42@orvane.org");
inline const QString kModuleExtensionUUID = QStringLiteral("orvane@orvane.org");
// The form that the Shell of this version ("43.9", "46.2", "47.alpha")
// loads; the module form when the version cannot be read.
QString extensionUUIDFor(const QString& shellVersion);

// The focused window as the extension reports it, "(ssssusb)": the Shell's
// app id, the GTK application id, WM class and instance, pid, title, X11.
// What it means for us: the app_id the Shell matched (its desktop entry
// id), else the GTK application id, else for native windows the WM class
// (Mutter gives the app_id there); X11 windows also carry their WM_CLASS.
struct FocusReport {
    // Nothing is focused (the overview, the desktop).
    bool nothing = false;
    wayland::WaylandWindow window;
};
// Nothing for a reply of another form or with texts too long to be real.
std::optional<FocusReport> parseFocusReport(const QVariant& value);

// One of the Shell's input sources: ("xkb", "de+nodeadkeys") or ("ibus",
// "anthy"), with the Shell's name for it.
struct ShellSource {
    QString type;
    QString id;
    QString displayName;

    bool operator==(const ShellSource&) const = default;
};
// "a(sss)"; nothing when the reply has another form. Rows of another type
// than xkb or ibus are kept (activation works on them) but described as
// input methods.
std::optional<QList<ShellSource>> parseSources(const QVariant& value);
// "(ss)"; an empty type when nothing is current.
std::optional<ShellSource> parseCurrentSource(const QVariant& value);

// Our id for a Shell source: "xkb:de(nodeadkeys)", "ibus:anthy", the ids
// other desktops give the same layout or engine, so that rules hold across
// them. Empty for a source with no id.
QString sourceID(const ShellSource& source);
// The Shell source an id of ours stands for; nothing for another kind.
std::optional<ShellSource> shellSourceFor(const QString& id);

// Layouts named by xkeyboard-config; engines by the Shell's name, input
// methods unless they are IBus's own keyboard layouts.
framework::SourceDescription describe(const ShellSource& source, const xkb::XkbRegistry& registry);

} // namespace orvane::gnome
