#pragma once

#include "Platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

namespace sim {
class SimPlatform;
}
namespace x11 {
class X11Workspace;
}
namespace sway {
class SwayWorkspace;
}

// Which backends to run on: "--platform auto|x11|sway|wlroots|kde|sim",
// "--input auto|xkb|ibus|fcitx5". On sway and KDE, xkb means the
// compositor's own keyboard layouts.
struct BackendChoice {
    QString platform = QStringLiteral("auto");
    QString input = QStringLiteral("auto");
    QByteArray display; // empty: $DISPLAY
};

// The backends picked once at start, owning every platform service the rest
// of the program receives through platform().
class Backends : NonCopyable {
public:
    using LogSink = std::function<void(const QString&)>;

    // The accepted values of --platform and --input, for the command line
    // and its help.
    static QStringList platformNames();
    static QStringList inputNames();

    // Picks and connects the backends. Nothing, with a sentence for the user
    // in `error`, when the choice cannot run here. `log` receives the
    // backends' own findings (faulty window properties and the like).
    static std::unique_ptr<Backends> create(const BackendChoice& choice, LogSink log, QString* error);
    ~Backends();

    Platform platform();
    // For the start log: the backends and what chose the input backend,
    // "x11 (Openbox on :1) + ibus (auto: org.fcitx.Fcitx5 has no owner on
    // the session bus, and the IBus bus answers)".
    QString description() const { return m_description; }
    // Called once, on the main thread, when the display connection breaks.
    void setConnectionLostHandler(std::function<void()> handler);
    // What that connection is, for the line that ends the run: "X server",
    // "sway", "Wayland compositor", "KWin".
    QString connectionName() const;

    // The concrete backends, for tools that measure them; null when not in use.
    sim::SimPlatform* simPlatform() const;
    x11::X11Workspace* x11Workspace() const;
    sway::SwayWorkspace* swayWorkspace() const;
    // When the desktop's newest front-window change was read (steady clock),
    // for latency measurements; the epoch on the simulated platform.
    std::chrono::steady_clock::time_point lastActivationEventAt() const;

private:
    struct Parts;
    static bool connectInput(const QString& name, const QByteArray& display, const LogSink& log, Parts& parts,
                             QString* why);
    static bool connectDesktop(const QString& platform, const QByteArray& display, const LogSink& log, Parts& parts,
                               QString* what, QString* why);
    explicit Backends(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m_parts;
    QString m_description;
};

} // namespace orvane
