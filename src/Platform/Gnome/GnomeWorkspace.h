#pragma once

#include "Platform/Gnome/ShellReports.h"
#include "Platform/Wayland/WaylandWorkspace.h"
#include "Platform/WindowList.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTimer>

namespace orvane::gnome {

using wayland::LogSink;

// The workspace of a GNOME session, Wayland or X11. Nothing outside the
// Shell learns which window has focus there, so Orvane's own Shell
// extension tells it: GetFocus once, then a FocusChanged signal on every
// change, from the Shell's own connection only. When the extension is
// missing or off, nothing is followed and limits() says so; it is taken up
// as soon as the Shell reports it turned on, or the Shell itself comes back
// (a restart on X11). Main thread only.
class GnomeWorkspace final : public QObject, public wayland::WaylandWorkspace {
    Q_OBJECT
public:
    // Nothing, with the reason in `error`, when no GNOME Shell is on `bus`.
    static std::unique_ptr<GnomeWorkspace> connect(QDBusConnection bus, LogSink log, QString* error);
    ~GnomeWorkspace() override;

    // The extension form this Shell loads.
    QString extensionUUID() const { return m_uuid; }
    bool extensionAnswers() const { return m_extensionAnswers; }
    std::int32_t keyFocusProcessID() const { return m_focusedPID; }

    bool canObserveFrontApplication() override { return m_extensionAnswers; }
    bool activate(const RunningApp& app) override;
    void activateSelf() override {}
    DesktopLimits limits() override;
    ExtensionSetup enableDesktopExtension(QString* detail) override;

    // Called whenever the extension starts or stops answering.
    void setExtensionHandler(std::function<void(bool answers)> handler) { m_onExtension = std::move(handler); }

protected:
    QList<wayland::WaylandWindow> openWindows() override;

private Q_SLOTS:
    void onFocusChanged(const QDBusMessage& message);
    void onExtensionStateChanged(const QString& uuid, const QVariantMap& state);

private:
    GnomeWorkspace(QDBusConnection bus, LogSink log);
    void refresh();
    void readVersion();
    void shellAppeared();
    void shellGone();
    void report(const QVariant& value);
    void setAnswers(bool answers);
    // Logs once what to do, then treats the extension as off.
    void extensionMissing(const QString& why);
    QDBusMessage shellCall(const QString& path, const QString& interface, const QString& method,
                           const QVariantList& args = {}, int timeoutMs = 0);

    QDBusConnection m_bus;
    LogSink m_log;
    QString m_shellVersion;
    QString m_uuid;
    bool m_extensionAnswers = false;
    bool m_saidMissing = false;
    std::int32_t m_focusedPID = 0;
    std::optional<wayland::WaylandWindow> m_focused;
    std::function<void(bool)> m_onExtension;
    QTimer m_retry;
    int m_retriesLeft = 0;
};

// GNOME's overview search is no window: the launcher overlay is not seen,
// and the list stays unanswered.
class GnomeWindowList final : public WindowList {
public:
    std::optional<QList<WindowInfo>> onScreenWindows() override { return std::nullopt; }
};

} // namespace orvane::gnome
