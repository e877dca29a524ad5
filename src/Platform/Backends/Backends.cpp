#include "Platform/Backends/Backends.h"

#include "Platform/Backends/DesktopSystemInfo.h"
#include "Platform/Backends/DesktopTextServices.h"
#include "Platform/Backends/DesktopWorkspace.h"
#include "Platform/Backends/PlatformChoice.h"
#include "Platform/Fcitx5/Fcitx5InputSources.h"
#include "Platform/IBus/IBusInputSources.h"
#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/FrameworkTextServices.h"
#include "Platform/Gnome/GnomeInputSources.h"
#include "Platform/Gnome/GnomeWorkspace.h"
#include "Platform/Kde/KdeLayouts.h"
#include "Platform/Kde/KdeWorkspace.h"
#include "Platform/MainLoop.h"
#include "Platform/Sim/SimPlatform.h"
#include "Platform/Sway/SwayLayouts.h"
#include "Platform/Sway/SwayWorkspace.h"
#include "Platform/Wayland/WaylandWorkspace.h"
#include "Platform/Wlr/WlrWorkspace.h"
#include "Platform/X11/X11Clipboard.h"
#include "Platform/X11/X11SecureInput.h"
#include "Platform/X11/X11WindowList.h"
#include "Platform/X11/X11Workspace.h"
#include "Platform/Xdg/XdgApplications.h"
#include "Platform/Xdg/XdgLoginItem.h"
#include "Platform/Xdg/SelfSwitching.h"
#include "Platform/Xdg/XdgSettingsLinks.h"
#include "Platform/Xkb/XkbSources.h"

#include <QCoreApplication>
#include <QDir>

namespace orvane {

struct Backends::Parts {
    // Simulated platform: every service in one object.
    std::unique_ptr<sim::SimPlatform> sim;

    // Desktop: production time, the window manager's side of one desktop
    // and an input backend.
    std::unique_ptr<SystemClock> clock;
    std::unique_ptr<MainLoopScheduler> scheduler;
    // X11
    std::unique_ptr<x11::X11Workspace> workspace;
    std::unique_ptr<x11::X11SecureInput> x11SecureInput;
    std::unique_ptr<x11::X11WindowList> x11Windows;
    // sway
    std::unique_ptr<sway::SwayWorkspace> sway;
    std::unique_ptr<sway::SwayWindowList> swayWindows;
    // KDE Plasma on Wayland
    std::unique_ptr<kde::KdeWorkspace> kde;
    std::unique_ptr<kde::KdeWindowList> kdeWindows;
    // GNOME, either session: the Shell's side through Orvane's extension,
    // and the Shell's input sources until an input backend takes them.
    std::unique_ptr<gnome::GnomeWorkspace> gnome;
    std::unique_ptr<gnome::GnomeWindowList> gnomeWindows;
    std::unique_ptr<gnome::GnomeInputSources> gnomeSources;
    // other wlroots compositors
    std::unique_ptr<wlr::WlrWorkspace> wlr;
    // Secure input on any of the Wayland desktops: a password prompt in front.
    std::unique_ptr<wayland::FocusedPromptSecureInput> promptSecureInput;
    std::unique_ptr<wlr::WlrWindowList> wlrWindows;
    // The compositor's own keyboard layouts, where it has them: the input
    // sources with --input xkb, else held at the first layout while an input
    // method framework types (the framework's keyboard layouts type through
    // the compositor's).
    wayland::CompositorLayouts* compositorLayouts = nullptr;
    std::unique_ptr<wayland::CompositorLayouts> heldLayouts;
    // The services of the chosen desktop, as platform() hands them out.
    Workspace* windowManager = nullptr;
    SecureEventInput* secureInput = nullptr;
    WindowList* windows = nullptr;
    std::function<std::int32_t()> keyFocus;
    std::function<void(std::function<void()>)> setDesktopLostHandler;
    QString connectionName;
    DesktopLimits limits;

    std::unique_ptr<DesktopSystemInfo> system;
    std::unique_ptr<xdg::XdgApplications> applications;
    // What the rest of Orvane receives as the workspace.
    std::unique_ptr<DesktopWorkspace> desktop;
    std::unique_ptr<xdg::XdgLoginItem> loginItem;
    std::unique_ptr<xdg::XdgSettingsLinks> settingsLinks;
    std::unique_ptr<Clipboard> clipboard;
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
QString pickAutoInput(const QString& platform, QString* reason)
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
    // sway and KWin hold the layouts themselves, and IBus's layout engines
    // have no effect there: the compositor's layouts come before IBus. The
    // GNOME Shell holds its sources and drives IBus itself: switching IBus
    // behind its back would be undone.
    if (platform == QLatin1String("sway") || platform == QLatin1String("kde")) {
        *reason = QStringLiteral("auto: %1; %2's own layouts").arg(fcitx5, platform);
        return QStringLiteral("xkb");
    }
    if (platform == QLatin1String("gnome")) {
        *reason = QStringLiteral("auto: %1; the GNOME Shell's own sources").arg(fcitx5);
        return QStringLiteral("xkb");
    }
    if (ibus::IBusInputSources::busAnswers()) {
        *reason = QStringLiteral("auto: %1, and the IBus bus answers").arg(fcitx5);
        return QStringLiteral("ibus");
    }
    if (platform == QLatin1String("wlroots")) {
        *reason = QStringLiteral("auto: %1, and no IBus bus answers; the compositor has no layout interface").arg(fcitx5);
        return QStringLiteral("none");
    }
    *reason = QStringLiteral("auto: %1, and no IBus bus answers").arg(fcitx5);
    return QStringLiteral("xkb");
}

// The sources where nothing can switch layouts (a wlroots compositor other
// than sway, with no input method framework running): none to list, none to
// select, so the compatibility check says why nothing switches.
class NoInputSources final : public TextInputSources {
public:
    std::optional<QList<SourceRef>> enabledSources() override { return QList<SourceRef>(); }
    SourceRef currentSource() override { return nullptr; }
    SourceRef currentASCIICapableSource() override { return nullptr; }
    std::optional<QList<SourceRef>> asciiCapableSources() override { return QList<SourceRef>(); }
    std::int32_t select(const SourceRef&) override { return framework::kStatusBadSource; }
    std::uintptr_t inputSourceTypeID() const override { return 0; }
    void addSelectedSourceChangedHandler(ChangeHandler) override {}
};

// A Wayland session without XWayland has no X clipboard to serve, and a
// process without a GUI has no Wayland one: the copy is refused, and the log
// says so rather than pretend.
class UnavailableClipboard final : public Clipboard {
public:
    explicit UnavailableClipboard(Backends::LogSink log) : m_log(std::move(log)) {}
    void setText(const QString&) override
    {
        if (m_log)
            m_log(QStringLiteral("clipboard: DISPLAY is not set, so there is no clipboard to copy to"));
    }

private:
    Backends::LogSink m_log;
};

// What a lost connection of each platform is called in the last log line.
QString connectionNameOf(const QString& platform)
{
    if (platform == QLatin1String("sway"))
        return QStringLiteral("sway");
    if (platform == QLatin1String("kde"))
        return QStringLiteral("KWin");
    if (platform == QLatin1String("gnome"))
        return QStringLiteral("GNOME Shell");
    if (platform == QLatin1String("wlroots"))
        return QStringLiteral("Wayland compositor");
    return QStringLiteral("X server");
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
    if (name == QLatin1String("xkb") && parts.gnomeSources) {
        // The Shell's sources, its IBus engines among them.
        parts.input = std::move(parts.gnomeSources);
        return true;
    }
    if (name == QLatin1String("xkb") && parts.compositorLayouts) {
        // The compositor's layouts are the sources: no longer merely held.
        parts.input = std::move(parts.heldLayouts);
        return true;
    }
    if (name == QLatin1String("none")) {
        parts.input = std::make_unique<NoInputSources>();
        parts.limits.layoutsSwitchable = false;
        parts.limits.notes.append(QStringLiteral("layouts: the compositor offers no interface to switch them"));
        return true;
    }
    if (name == QLatin1String("xkb") && parts.workspace) {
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
    if (name == QLatin1String("xkb")) {
        *why = QStringLiteral("a wlroots compositor offers no interface to switch its layouts; use --input fcitx5 or "
                              "--input ibus");
        return false;
    }
    *why = QStringLiteral("unknown input backend \"%1\"").arg(name);
    return false;
}

QStringList Backends::platformNames()
{
    return {QStringLiteral("auto"),    QStringLiteral("x11"), QStringLiteral("sway"),
            QStringLiteral("wlroots"), QStringLiteral("kde"), QStringLiteral("gnome"), QStringLiteral("sim")};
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

    QString platform = choice.platform;
    QString platformReason;
    if (platform == QLatin1String("auto")) {
        SessionFacts facts;
        facts.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
        facts.sessionType = qgetenv("XDG_SESSION_TYPE");
        facts.display = choice.display.isEmpty() ? qgetenv("DISPLAY") : choice.display;
        facts.swaySocket = sway::SwayConnection::socketPath();
        facts.compositorOffersForeignToplevel = [] { return wlr::compositorOffersForeignToplevel(); };
        facts.kwinOnSessionBus = [] {
            return framework::nameHasOwner(framework::sessionBusIfSetUp(), QStringLiteral("org.kde.KWin"));
        };
        facts.gnomeShellOnSessionBus = [] {
            return framework::nameHasOwner(framework::sessionBusIfSetUp(), gnome::kShellService);
        };
        const PlatformPick pick = pickAutoPlatform(facts);
        if (pick.platform.isEmpty())
            return fail(QStringLiteral("no desktop Orvane can follow: %1 (or run --platform sim)").arg(pick.reason));
        platform = pick.platform;
        platformReason = QStringLiteral("auto: ") + pick.reason;
        if (pick.xwaylandOnly) {
            parts->limits.nativeWindowsFollowed = false;
            parts->limits.notes.append(QStringLiteral("front application: XWayland windows only"));
        }
    }

    const QByteArray display = choice.display.isEmpty() ? qgetenv("DISPLAY") : choice.display;
    QString why;
    QString what;
    if (!connectDesktop(platform, display, log, *parts, &what, &why))
        return fail(why);
    parts->connectionName = connectionNameOf(platform);
    parts->system = std::make_unique<DesktopSystemInfo>();
    parts->applications = std::make_unique<xdg::XdgApplications>();
    parts->loginItem = std::make_unique<xdg::XdgLoginItem>(QCoreApplication::applicationFilePath());
    parts->settingsLinks = std::make_unique<xdg::XdgSettingsLinks>(*parts->applications);
    // Wayland compositors hand the clipboard over to XWayland and back, so
    // an X11 owner serves Wayland applications as well.
    if (!display.isEmpty())
        parts->clipboard = x11::X11Clipboard::connect(display, log, &why);
    else if (platform != QLatin1String("x11"))
        parts->clipboard = std::make_unique<UnavailableClipboard>(log);
    if (!parts->clipboard)
        return fail(why);
    parts->clock = std::make_unique<SystemClock>();
    parts->scheduler = std::make_unique<MainLoopScheduler>();

    QString input = choice.input;
    QString reason = QStringLiteral("--input %1").arg(input);
    if (input == QLatin1String("auto"))
        input = pickAutoInput(platform, &reason);
    if (!connectInput(input, display, log, *parts, &why))
        return fail(why);
    if (parts->framework && !parts->framework->isReachable())
        reason += QStringLiteral("; its daemon does not answer yet, switching starts when it does");
    parts->desktop = std::make_unique<DesktopWorkspace>(*parts->windowManager, *parts->applications, parts->limits);
    {
        xdg::SelfSwitchingProbe probe;
        probe.configHome = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
        const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
        probe.kde = platform == QLatin1String("kde") || desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive);
        probe.gnome = platform == QLatin1String("gnome") || desktop.contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
        probe.fcitx5 = input == QLatin1String("fcitx5");
        probe.ibus = input == QLatin1String("ibus");
        probe.readBool = xdg::gsettingsBool;
        parts->desktop->setSelfSwitchingCheck([probe] { return xdg::findSelfSwitching(probe); });
    }

    if (parts->heldLayouts) {
        // A framework types: its keyboard layouts pass keys through the
        // compositor's current layout, which must stay at the first.
        wayland::CompositorLayouts* held = parts->heldLayouts.get();
        const QString label = platform;
        auto holdFirst = [held, log, label] {
            const std::optional<int> index = held->currentIndex();
            if (!index || *index <= 0)
                return;
            if (log)
                log(QStringLiteral("%1: layout %2 was selected while an input method framework types; back to the "
                                   "first")
                        .arg(label)
                        .arg(*index + 1));
            held->selectIndex(0);
        };
        holdFirst();
        held->addSelectedSourceChangedHandler(holdFirst);
        reason += QStringLiteral("; %1's layout held at its first").arg(platform);
    }

    if (parts->framework)
        parts->textServices = std::make_unique<framework::FrameworkTextServices>(
            *parts->input, [keyFocus = parts->keyFocus]() -> std::optional<pid_t> {
                const std::int32_t pid = keyFocus();
                return pid > 0 ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
            });
    else
        parts->textServices = std::make_unique<DesktopTextServices>(*parts->input, parts->keyFocus);
    privateservices::install(*parts->textServices);

    if (!platformReason.isEmpty())
        what += QStringLiteral(", ") + platformReason;
    std::unique_ptr<Backends> backends(new Backends(std::move(parts)));
    backends->m_description = QStringLiteral("%1 (%2) + %3 (%4)").arg(platform, what, input, reason);
    return backends;
}

// Connects the window manager's side of `platform`: the front application,
// secure input and the window list, and the compositor's layouts where it
// has them. `what` names what it connected to for the start log.
bool Backends::connectDesktop(const QString& platform, const QByteArray& display, const LogSink& log, Parts& parts,
                              QString* what, QString* why)
{
    if (platform == QLatin1String("x11")) {
        if (display.isEmpty()) {
            *why = QStringLiteral("no X display: DISPLAY is not set. Orvane needs an X11 session with an EWMH "
                                  "window manager, sway, another wlroots compositor or KDE Plasma (or --platform sim)");
            return false;
        }
        parts.workspace = x11::X11Workspace::connect(display, log, why);
        if (!parts.workspace)
            return false;
        parts.x11Windows = x11::X11WindowList::connect(display, why);
        if (!parts.x11Windows)
            return false;
        parts.x11SecureInput = std::make_unique<x11::X11SecureInput>(parts.workspace->connection());
        x11::X11Workspace* workspace = parts.workspace.get();
        parts.windowManager = workspace;
        parts.secureInput = parts.x11SecureInput.get();
        parts.windows = parts.x11Windows.get();
        parts.keyFocus = [workspace] { return workspace->keyFocusProcessID(); };
        parts.setDesktopLostHandler = [workspace](std::function<void()> handler) {
            workspace->setConnectionLostHandler(std::move(handler));
        };
        *what = QStringLiteral("%1 on %2").arg(workspace->windowManagerName(), QString::fromLocal8Bit(display));
        return true;
    }
    if (platform == QLatin1String("sway")) {
        const QString socket = sway::SwayConnection::socketPath();
        if (socket.isEmpty()) {
            *why = QStringLiteral("SWAYSOCK is not set: this is no sway session");
            return false;
        }
        parts.sway = sway::SwayWorkspace::connect(socket, log, why);
        if (!parts.sway)
            return false;
        parts.swayWindows = sway::SwayWindowList::connect(socket, *parts.sway, why);
        std::unique_ptr<sway::SwayLayouts> layouts = parts.swayWindows ? sway::SwayLayouts::connect(socket, log, why) : nullptr;
        if (!layouts)
            return false;
        parts.promptSecureInput = std::make_unique<wayland::FocusedPromptSecureInput>(*parts.sway);
        sway::SwayWorkspace* workspace = parts.sway.get();
        sway::SwayLayouts* rawLayouts = layouts.get();
        parts.compositorLayouts = rawLayouts;
        parts.heldLayouts = std::move(layouts);
        parts.windowManager = workspace;
        parts.secureInput = parts.promptSecureInput.get();
        parts.windows = parts.swayWindows.get();
        parts.keyFocus = [workspace] { return workspace->keyFocusProcessID(); };
        parts.setDesktopLostHandler = [workspace, rawLayouts](std::function<void()> handler) {
            workspace->setConnectionLostHandler(handler);
            rawLayouts->setConnectionLostHandler(handler);
        };
        *what = QStringLiteral("%1 on %2").arg(workspace->compositorName(), qEnvironmentVariable("WAYLAND_DISPLAY"));
        return true;
    }
    if (platform == QLatin1String("kde")) {
        const QDBusConnection bus = framework::sessionBusIfSetUp();
        parts.kde = kde::KdeWorkspace::connect(bus, log, why);
        if (!parts.kde)
            return false;
        kde::KdeWorkspace* workspace = parts.kde.get();
        parts.promptSecureInput = std::make_unique<wayland::FocusedPromptSecureInput>(*workspace);
        parts.kdeWindows = std::make_unique<kde::KdeWindowList>(*workspace);
        parts.heldLayouts = std::make_unique<kde::KdeLayouts>(bus, log);
        parts.compositorLayouts = parts.heldLayouts.get();
        parts.windowManager = workspace;
        parts.secureInput = parts.promptSecureInput.get();
        parts.windows = parts.kdeWindows.get();
        parts.keyFocus = [workspace] { return workspace->keyFocusProcessID(); };
        parts.setDesktopLostHandler = [workspace](std::function<void()> handler) {
            workspace->setConnectionLostHandler(std::move(handler));
        };
        *what = QStringLiteral("KWin on %1").arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        return true;
    }
    if (platform == QLatin1String("gnome")) {
        const QDBusConnection bus = framework::sessionBusIfSetUp();
        parts.gnome = gnome::GnomeWorkspace::connect(bus, log, why);
        if (!parts.gnome)
            return false;
        gnome::GnomeWorkspace* workspace = parts.gnome.get();
        parts.promptSecureInput = std::make_unique<wayland::FocusedPromptSecureInput>(*workspace);
        parts.gnomeWindows = std::make_unique<gnome::GnomeWindowList>();
        parts.gnomeSources = std::make_unique<gnome::GnomeInputSources>(bus, log);
        gnome::GnomeInputSources* sources = parts.gnomeSources.get();
        workspace->setExtensionHandler([sources](bool answers) { sources->extensionChanged(answers); });
        parts.windowManager = workspace;
        parts.secureInput = parts.promptSecureInput.get();
        parts.windows = parts.gnomeWindows.get();
        parts.keyFocus = [workspace] { return workspace->keyFocusProcessID(); };
        // The Shell may restart under Orvane (on X11 it does so in place):
        // the workspace takes the new one up, so no loss is reported.
        parts.setDesktopLostHandler = [](std::function<void()>) {};
        *what = QStringLiteral("GNOME Shell (extension %1 %2)")
                    .arg(workspace->extensionUUID(),
                         workspace->extensionAnswers() ? QStringLiteral("answers") : QStringLiteral("is off"));
        return true;
    }
    if (platform == QLatin1String("wlroots")) {
        parts.wlr = wlr::WlrWorkspace::connect(QByteArray(), log, why);
        if (!parts.wlr)
            return false;
        wlr::WlrWorkspace* workspace = parts.wlr.get();
        parts.promptSecureInput = std::make_unique<wayland::FocusedPromptSecureInput>(*workspace);
        parts.wlrWindows = std::make_unique<wlr::WlrWindowList>();
        parts.windowManager = workspace;
        parts.secureInput = parts.promptSecureInput.get();
        parts.windows = parts.wlrWindows.get();
        parts.keyFocus = [workspace] { return workspace->keyFocusToken(); };
        parts.setDesktopLostHandler = [workspace](std::function<void()> handler) {
            workspace->setConnectionLostHandler(std::move(handler));
        };
        *what = QStringLiteral("foreign-toplevel on %1").arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        return true;
    }
    *why = QStringLiteral("the %1 platform is not available in this build").arg(platform);
    return false;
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
    p->setDesktopLostHandler(once);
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

sway::SwayWorkspace* Backends::swayWorkspace() const
{
    return m_parts->sway.get();
}

std::chrono::steady_clock::time_point Backends::lastActivationEventAt() const
{
    const Parts& p = *m_parts;
    if (p.workspace)
        return p.workspace->lastActivationEventAt();
    if (p.sway)
        return p.sway->lastActivationEventAt();
    if (p.kde)
        return p.kde->lastActivationEventAt();
    if (p.gnome)
        return p.gnome->lastActivationEventAt();
    if (p.wlr)
        return p.wlr->lastActivationEventAt();
    return {};
}

QString Backends::connectionName() const
{
    return m_parts->connectionName;
}

} // namespace orvane
