#pragma once

#include "Platform/Kde/KWinReports.h"
#include "Platform/Wayland/WaylandWorkspace.h"
#include "Platform/WindowList.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QTemporaryFile>
#include <QTimer>

#include <mutex>

namespace orvane::kde {

using wayland::LogSink;

inline constexpr const char* kScriptPath = "/org/orvane/KWinScript";
inline constexpr const char* kScriptInterface = "org.orvane.KWinScript";
// The name the script is loaded under in KWin.
inline constexpr const char* kScriptName = "orvane";

// The workspace of a KDE Plasma Wayland session. KWin tells no outside
// client which window is in front, so Orvane loads a small KWin script of
// its own at start (Plasma 5 and 6), which calls back on Orvane's unique bus
// name whenever a window comes to the front, appears or goes; the script is
// unloaded when Orvane ends. Only KWin's own connection is heard.
//
// Each change of focus reaches us as two reports: first no window, then
// the new one. The empty report is held back for a moment and dropped when
// a window follows, so it never reads as "nothing in front" between two
// windows. Main thread only.
class KdeWorkspace final : public QObject, public wayland::WaylandWorkspace {
    Q_OBJECT
public:
    // Loads the script into the KWin on `bus`. Nothing, with the reason in
    // `error`, when KWin does not answer or refuses the script.
    static std::unique_ptr<KdeWorkspace> connect(QDBusConnection bus, LogSink log, QString* error);
    // Without KWin: reports come only through the methods below (tests).
    // A lone empty report means nothing is in front after `settleMs`.
    explicit KdeWorkspace(LogSink log, int settleMs = kSettleMs);
    ~KdeWorkspace() override;

    static constexpr int kSettleMs = 150;

    // The script's reports, as its calls carry them.
    void windowActivated(const QStringList& fields);
    void windowAdded(const QStringList& fields);
    void windowRemoved(const QString& id);

    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }
    // The process of the window in front, as the script last reported it.
    std::int32_t keyFocusProcessID() const { return m_focusedPID; }
    // Windows the script reported open: (process, is it in the list), for
    // the window list, which reads it off the main thread.
    QList<WindowInfo> windowInfos() const;
    std::shared_ptr<std::atomic<std::uint64_t>> changeCounter() const { return m_changes; }

    bool canObserveFrontApplication() override { return !m_lost; }
    bool activate(const RunningApp& app) override;
    void activateSelf() override {}
    DesktopLimits limits() override;

protected:
    QList<wayland::WaylandWindow> openWindows() override;

private:
    bool load(QString* error);
    void unload();
    void settleNothing();
    void lost();
    QList<KWinWindow> windows() const;

    LogSink m_log;
    int m_settleMs;
    std::function<void()> m_onLost;
    bool m_lost = false;
    std::optional<QDBusConnection> m_bus;
    QString m_kwinOwner;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<QTemporaryFile> m_scriptFile;
    bool m_loaded = false;
    QTimer m_nothingTimer;
    std::int32_t m_focusedPID = 0;
    QHash<QString, KWinWindow> m_windows; // by KWin's id
    mutable std::mutex m_windowsMutex;    // m_windows is read by the window list's thread
    std::shared_ptr<std::atomic<std::uint64_t>> m_changes = std::make_shared<std::atomic<std::uint64_t>>(0);
};

// The windows the script reported open, with their processes (KRunner's
// window among them while it shows). Safe from any thread.
class KdeWindowList final : public WindowList {
public:
    explicit KdeWindowList(const KdeWorkspace& workspace) : m_workspace(workspace) {}
    std::optional<QList<WindowInfo>> onScreenWindows() override { return m_workspace.windowInfos(); }
    ChangeCount changeCount() override { return m_workspace.changeCounter(); }

private:
    const KdeWorkspace& m_workspace;
};

} // namespace orvane::kde
