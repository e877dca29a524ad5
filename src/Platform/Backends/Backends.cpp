#include "Platform/Backends/Backends.h"

#include "Platform/Backends/DesktopSystemInfo.h"
#include "Platform/Backends/DesktopTextServices.h"
#include "Platform/Backends/HeadlessClipboard.h"
#include "Platform/MainLoop.h"
#include "Platform/Sim/SimPlatform.h"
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
    std::unique_ptr<xdg::XdgLoginItem> loginItem;
    std::unique_ptr<xdg::XdgSettingsLinks> settingsLinks;
    std::unique_ptr<HeadlessClipboard> clipboard;
    std::unique_ptr<TextInputSources> input;
    // Serves the activation library's entry points while these backends run.
    std::unique_ptr<DesktopTextServices> textServices;
    // Input backends that watch a connection of their own report its loss here.
    std::function<void(std::function<void()>)> setInputLostHandler;

    std::function<void()> onLost;
    bool lost = false;
};

namespace {

// What --input auto tries, in order: the first backend that connects wins.
// The input-method frameworks (IBus, Fcitx5) go before XKB once they exist,
// because where one runs it owns the keyboard layouts too.
const char* const kAutoInputOrder[] = {"xkb"};

} // namespace

// Connects the named input backend for the display. IBus and Fcitx5 join
// here: connect to the daemon, or say in `why` that it does not answer.
bool Backends::connectInput(const QString& name, const QByteArray& display, const LogSink& log, Parts& parts,
                            QString* why)
{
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
    *why = QStringLiteral("the %1 input backend is not built yet; use --input xkb").arg(name);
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
    parts->loginItem = std::make_unique<xdg::XdgLoginItem>(QCoreApplication::applicationFilePath());
    parts->settingsLinks = std::make_unique<xdg::XdgSettingsLinks>(*parts->applications);
    parts->clipboard = std::make_unique<HeadlessClipboard>();
    parts->clock = std::make_unique<SystemClock>();
    parts->scheduler = std::make_unique<MainLoopScheduler>();

    QString input = choice.input;
    if (input == QLatin1String("auto")) {
        QStringList tried;
        for (const char* candidate : kAutoInputOrder) {
            if (connectInput(QLatin1String(candidate), display, log, *parts, &why)) {
                input = QLatin1String(candidate);
                break;
            }
            tried.append(QStringLiteral("%1: %2").arg(QLatin1String(candidate), why));
        }
        if (!parts->input)
            return fail(QStringLiteral("no input backend answers (%1)").arg(tried.join(QStringLiteral("; "))));
    } else if (!connectInput(input, display, log, *parts, &why)) {
        return fail(why);
    }

    parts->textServices = std::make_unique<DesktopTextServices>(*parts->input, *parts->workspace);
    privateservices::install(*parts->textServices);

    const QString wm = parts->workspace->windowManagerName();
    std::unique_ptr<Backends> backends(new Backends(std::move(parts)));
    backends->m_description = QStringLiteral("x11 (%1 on %2) + %3").arg(wm, QString::fromLocal8Bit(display), input);
    return backends;
}

Platform Backends::platform()
{
    Parts& p = *m_parts;
    if (p.sim)
        return p.sim->platform();
    return Platform{*p.clock,   *p.scheduler, *p.input,         *p.workspace, *p.secureInput,   *p.system,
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
