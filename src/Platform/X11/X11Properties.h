#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane::x11 {

// Window properties come from any client on the display: every reader here
// treats them as untrusted bytes and gives nothing rather than guess.

// Longest property value read, in bytes. Anything longer is not a name or an
// id but a fault or an attack, and is ignored whole.
inline constexpr int kMaxPropertyBytes = 4096;

// Strict UTF-8 (UTF8_STRING properties); nothing on any invalid sequence.
std::optional<QString> decodeUtf8(const QByteArray& bytes);

// WM_CLASS: instance and class name, two NUL-terminated strings. ICCCM says
// Latin-1 but many clients write UTF-8; valid UTF-8 is read as such.
struct WmClass {
    QString instance;
    QString className;
};
std::optional<WmClass> parseWmClass(const QByteArray& bytes);

// An application id from _GTK_APPLICATION_ID or _KDE_NET_WM_DESKTOP_FILE:
// the desktop-entry id without ".desktop" (a path keeps only its file name).
// Nothing when the text cannot be an id (empty, too long, control
// characters, spaces).
std::optional<QString> applicationIDFrom(const QString& text);

// A name to show (WM_CLASS class name and the like): trimmed, control
// characters dropped; nothing when that leaves nothing.
std::optional<QString> displayNameFrom(const QString& text);

} // namespace orvane::x11
