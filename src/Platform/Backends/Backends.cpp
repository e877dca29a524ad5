#include "Platform/Backends/Backends.h"

#include "Platform/Backends/DesktopSystemInfo.h"
#include "Platform/Backends/DesktopTextServices.h"
#include "Platform/Backends/DesktopWorkspace.h"
#include "Platform/Fcitx5/Fcitx5InputSources.h"
#include "Platform/IBus/IBusInputSources.h"
#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/FrameworkTextServices.h"
#include "Platform/MainLoop.h"
#include "Platform/Sim/SimPlatform.h"
#include "Platform/X11/X11Clipboard.h"
#include "Platform/X11/X11SecureInput.h"
#include "Platform/X11/X11WindowList.h"
#include "Platform/X11/X11Workspace.h"
#include "Platform/Xdg/XdgApplications.h"
#include "Platform/Xdg/XdgLoginItem.h"
#include "Platform/Xdg/XdgSettingsLinks.h"
#include "Platform/Xkb/XkbSources.h"

#include <QCoreApplication>

namespace orvane {

struct Backends::Parts {
    // Simulated platform: every service in one object.
    std::unique_ptr<sim::SimPlatform> sim;

    // Desktop: production time, the X11 services and an input backend.
    std::unique_ptr<SystemClock> clock;
    std::unique_ptr<MainLoopScheduler> scheduler;
    std::unique_ptr<x11::X11Workspace> workspace;
    std::unique_ptr<x11::X11SecureInput> secureInput;
    std::unique_ptr<x11::X11WindowList> windows;
    std::unique_ptr<DesktopSystemInfo> system;
    std::unique_ptr<xdg::XdgApplications> applications;
    // What the rest of Orvane receives as the workspace.
    std::unique_ptr<DesktopWorkspace> desktop;
    std::unique_ptr<xdg::XdgLoginItem> loginItem;
    std::unique_ptr<xdg::XdgSettingsLinks> settingsLinks;
    std::unique_ptr<x11::X11Clipboard> clipboard;
    std::unique_ptr<TextInputSources> input;
    // IBus and Fcitx5 answer the focused application's port through their
    // daemon; null for XKB.
    framework::FrameworkBackend* framework = nullptr;
    // Serves the activation library's entry points while these backends run.
    std::unique_ptr<TextServicesHost> textServices;
    // Input backends that watch a connection of their own report its loss here.
    std::function<void(std::function<void()>)> setInputLostHandler;

    std::function<void()> onLost;
    bool lost = false;
};

namespace {

// What --input auto picks, and the check that decided, for the start log.
// An input-method framework goes first: where one runs it owns the keyboard
// layouts too, and locking an XKB group behind its back would be undone or
// fight it. Fcitx5 before IBus, because a running Fcitx5 may also serve
// IBus's address (its IBus frontend), while the reverse never happens.
QString pickAutoInput(QString* reason)
{
    const QString fcitx5Name = QStringLiteral("org.fcitx.Fcitx5");
    const QDBusConnection session = framework::sessionBusIfSetUp();
    QString fcitx5;
    if (!session.isConnected()) {
        fcitx5 = QStringLiteral("no session bus to look for %1 on").arg(fcitx5Name);
    } else if (fcitx5::Fcitx5InputSources::isRunning(session)) {
        *reason = QStringLiteral("auto: %1 has an owner on the session bus").arg(fcitx5Name);
        return QStringLiteral("fcitx5");
    } else {
        fcitx5 = QStringLiteral("%1 has no owner on the session bus").arg(fcitx5Name);
    }
    if (ibus::IBusInputSources::busAnswers()) {
        *reason = QStringLiteral("auto: %1, and the IBus bus answers").arg(fcitx5);
        return QStringLiteral("ibus");
    }
    *reason = QStringLiteral("auto: %1, and no IBus bus answers").arg(fcitx5);
    return QStringLiteral("xkb");
}

} // namespace

// Connects the named input backend for the display, or says in `why` why it
// cannot. A framework whose daemon is away still connects: the user may
// start it after Orvane (or it may be restarting), the backend takes it up
// when it appears, and until then the compatibility check reports it.
bool Backends::connectInput(const QString& name, const QByteArray& display, const LogSink& log, Parts& parts,
                            QString* why)
{
    if (name == QLatin1String("ibus") || name == QLatin1String("fcitx5")) {
        std::unique_ptr<framework::FrameworkBackend> framework;
        if (name == QLatin1String("ibus"))
            framework = std::make_unique<ibus::IBusInputSources>(log);
        else
            framework = std::make_unique<fcitx5::Fcitx5InputSources>(log);
        parts.framework = framework.get();
        parts.input = std::move(framework);
        return true;
    }
    if (name == QLatin1String("xkb")) {
        std::unique_ptr<xkb::XkbSources> xkb = xkb::XkbSources::connect(display, log, why);
        if (!xkb)
            return false;
        xkb::XkbSources* raw = xkb.get();
        parts.setInputLostHandler = [raw](std::function<void()> handler) {
            raw->setConnectionLostHandler(std::move(handler));
        };
        parts.input = std::move(xkb);
        return true;
    }
    *why = QStringLiteral("unknown input backend \"%1\"").arg(name);
    return false;
}

QStringList Backends::platformNames()
{
    return {QStringLiteral("auto"), QStringLiteral("x11"), QStringLiteral("sim")};
}

QStringList Backends::inputNames()
{
    return {QStringLiteral("auto"), QStringLiteral("xkb"), QStringLiteral("ibus"), QStringLiteral("fcitx5")};
}

Backends::Backends(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}
Backends::~Backends()
{
    if (m_parts->textServices)
        privateservices::uninstall(*m_parts->textServices);
}

std::unique_ptr<Backends> Backends::create(const BackendChoice& choice, LogSink log, QString* error)
{
    auto fail = [error](const QString& why) -> std::unique_ptr<Backends> {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!platformNames().contains(choice.platform))
        return fail(QStringLiteral("unknown platform \"%1\" (expected %2)").arg(choice.platform, platformNames().join(QLatin1Char('|'))));
    if (!inputNames().contains(choice.input))
        return fail(QStringLiteral("unknown input backend \"%1\" (expected %2)").arg(choice.input, inputNames().join(QLatin1Char('|'))));

    auto parts = std::make_unique<Parts>();
    if (choice.platform == QLatin1String("sim")) {
        if (choice.input != QLatin1String("auto"))
            return fail(QStringLiteral("the simulated platform has its own input sources; leave --input at auto"));
        parts->sim = std::make_unique<sim::SimPlatform>();
        std::unique_ptr<Backends> backends(new Backends(std::move(parts)));
        backends->m_description = QStringLiteral("sim");
        return backends;
    }

    // X11 (the only desktop platform so far, so also what auto means).
    const QByteArray display = choice.display.isEmpty() ? qgetenv("DISPLAY") : choice.display;
    if (display.isEmpty())
        return fail(QStringLiteral("no X display: DISPLAY is not set. Orvane needs an X11 session with an EWMH "
                                   "window manager (or --platform sim)"));
    QString why;
    parts->workspace = x11::X11Workspace::connect(display, log, &why);
    if (!parts->workspace)
        return fail(why);
    parts->windows = x11::X11WindowList::connect(display, &why);
    if (!parts->windows)
        return fail(why);
    parts->secureInput = std::make_unique<x11::X11SecureInput>(parts->workspace->connection());
    parts->system = std::make_unique<DesktopSystemInfo>();
    parts->applications = std::make_unique<xdg::XdgApplications>();
    parts->desktop = std::make_unique<DesktopWorkspace>(*parts->workspace, *parts->applications);
    parts->loginItem = std::make_unique<xdg::XdgLoginItem>(QCoreApplication::applicationFilePath());
    parts->settingsLinks = std::make_unique<xdg::XdgSettingsLinks>(*parts->applications);
    parts->clipboard = x11::X11Clipboard::connect(display, log, &why);
    if (!parts->clipboard)
        return fail(why);
    parts->clock = std::make_unique<SystemClock>();
    parts->scheduler = std::make_unique<MainLoopScheduler>();

    QString input = choice.input;
    QString reason = QStringLiteral("--input %1").arg(input);
    if (input == QLatin1String("auto"))
        input = pickAutoInput(&reason);
    if (!connectInput(input, display, log, *parts, &why))
        return fail(why);
    if (parts->framework && !parts->framework->isReachable())
        reason += QStringLiteral("; its daemon does not answer yet, switching starts when it does");

    x11::X11Workspace* workspace = parts->workspace.get();
    if (parts->framework) {
        parts->textServices = std::make_unique<framework::FrameworkTextServices>(
            *parts->input, [workspace]() -> std::optional<pid_t> {
                const std::int32_t pid = workspace->keyFocusProcessID();
                return pid > 0 ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
            });
    } else {
        parts->textServices = std::make_unique<DesktopTextServices>(*parts->input, *workspace);
    }
    privateservices::install(*parts->textServices);

    const QString wm = workspace->windowManagerName();
    std::unique_ptr<Backends> backends(new Backends(std::move(parts)));
    backends->m_description
        = QStringLiteral("x11 (%1 on %2) + %3 (%4)").arg(wm, QString::fromLocal8Bit(display), input, reason);
    return backends;
}

Platform Backends::platform()
{
    Parts& p = *m_parts;
    if (p.sim)
        return p.sim->platform();
    return Platform{*p.clock,   *p.scheduler, *p.input,         *p.desktop,   *p.secureInput,   *p.system,
                    *p.windows, *p.loginItem, *p.settingsLinks, *p.clipboard, *p.applications};
}

void Backends::setConnectionLostHandler(std::function<void()> handler)
{
    Parts* p = m_parts.get();
    p->onLost = std::move(handler);
    if (p->sim)
        return;
    // Every connection to the display breaks together; report it once.
    auto once = [p] {
        if (p->lost)
            return;
        p->lost = true;
        if (p->onLost)
            p->onLost();
    };
    p->workspace->setConnectionLostHandler(once);
    if (p->setInputLostHandler)
        p->setInputLostHandler(once);
}

sim::SimPlatform* Backends::simPlatform() const
{
    return m_parts->sim.get();
}

x11::X11Workspace* Backends::x11Workspace() const
{
    return m_parts->workspace.get();
}

} // namespace orvane
