#pragma once

#include "Platform/Appearance.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QDBusMessage;
class QDBusVariant;
class QFileSystemWatcher;

namespace orvane::xdg {

// The desktop's light or dark preference, in the order desktops publish it:
// the settings portal's org.freedesktop.appearance color-scheme (GNOME, KDE
// and others with xdg-desktop-portal), else KDE's window colour in
// kdeglobals, else GNOME's org.gnome.desktop.interface color-scheme key. Each
// is followed while Orvane runs. Main thread only.
class XdgAppearance final : public QObject, public Appearance {
    Q_OBJECT
public:
    XdgAppearance();
    ~XdgAppearance() override;

    ColorScheme colorScheme() const override { return m_scheme; }
    void setChangeHandler(ChangeHandler handler) override { m_handler = std::move(handler); }
    // Where the answer came from, for the log: "portal", "kdeglobals",
    // "gsettings" or "none".
    QString source() const { return m_source; }

    // The portal's value: 1 dark, 2 light, anything else no preference.
    static ColorScheme fromPortalValue(uint value);
    // A "r,g,b" colour of kdeglobals: dark when its lightness is below half.
    static ColorScheme fromKdeColor(const QString& rgb);
    // GNOME's key: "prefer-dark", "prefer-light" or "default".
    static ColorScheme fromGnomeValue(const QString& value);

private Q_SLOTS:
    void onPortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void askPortal();
    void readPortal(const QString& method, std::function<void(const QDBusMessage&)> then);
    void takePortalAnswer(const QDBusMessage& reply);
    void usePortal(ColorScheme scheme);
    void fallBack();
    void readKde();
    void set(ColorScheme scheme, const QString& source);

    struct Gnome;
    ColorScheme m_scheme = ColorScheme::Unknown;
    QString m_source = QStringLiteral("none");
    bool m_portalAnswered = false;
    ChangeHandler m_handler;
    QString m_kdeglobals;
    std::unique_ptr<QFileSystemWatcher> m_kdeWatcher;
    std::unique_ptr<Gnome> m_gnome;
};

} // namespace orvane::xdg
