/*
 * Works out which application an X11 window belongs to. readWindowFacts() collects and checks the
 * window's properties, and resolveApplication() turns these facts into a RunningApp with the help
 * of the desktop entries. A malformed property is logged and then treated as absent, so that
 * another source can still name the application. The remaining functions tell launchers and
 * password prompts by their class, compare applications, and keep a caller's table of launcher
 * processes to those still alive.
 */
#include "Platform/X11/WindowIdentity.h"

#include "Platform/SystemServices.h"

#include <cerrno>
#include <csignal>

namespace orvane::x11 {

namespace {

QString hexWindow(xcb_window_t window)
{
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// Reads a UTF8_STRING property as an application id; reports faults.
std::optional<QString> readApplicationID(const std::optional<X11Connection::Property>& property,
                                         xcb_atom_t utf8, const char* what, xcb_window_t window,
                                         const LogSink& log)
{
    if (!property)
        return std::nullopt;
    auto complain = [&](const char* fault) {
        if (log)
            log(QStringLiteral("x11: window %1 has %2 %3; ignored").arg(hexWindow(window), QLatin1String(what),
                                                                         QLatin1String(fault)));
        return std::nullopt;
    };
    // Both types are accepted, but the bytes are decoded as UTF-8 either way.
    if (property->type != utf8 && property->type != XCB_ATOM_STRING)
        return complain("of the wrong type");
    if (property->format != 8)
        return complain("of the wrong format");
    if (property->truncated)
        return complain("that is too long");
    QByteArray bytes = property->value;
    // A terminating NUL may be counted in the property's length, and would otherwise become part
    // of the id.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    const std::optional<QString> text = decodeUtf8(bytes);
    if (!text)
        return complain("that is not valid UTF-8");
    std::optional<QString> id = applicationIDFrom(*text);
    if (!id)
        return complain("that is not an application id");
    return id;
}

const QStringList kDefaultLaunchers = {
    QStringLiteral("krunner"), QStringLiteral("rofi"),   QStringLiteral("ulauncher"),
    QStringLiteral("albert"),  QStringLiteral("dmenu"),  QStringLiteral("synapse"),
    QStringLiteral("kupfer"),  QStringLiteral("xfce4-appfinder"),
};

} // namespace

WindowFacts readWindowFacts(const X11Connection& x, xcb_window_t window, const LogSink& log)
{
    const X11Connection::Atoms& a = x.atoms();
    WindowFacts facts;
    facts.window = window;
    // All requests go out before the first reply is awaited, so that a window costs about one
    // round trip to the server, not seven.
    const auto gtk = x.request(window, a.gtkApplicationID, kMaxPropertyBytes);
    const auto kde = x.request(window, a.kdeDesktopFile, kMaxPropertyBytes);
    const auto cls = x.request(window, XCB_ATOM_WM_CLASS, kMaxPropertyBytes);
    const auto pid = x.request(window, a.netWmPid, 4);
    const auto type = x.request(window, a.netWmWindowType, 64);
    const auto state = x.request(window, a.netWmState, 256);
    // Has to be the last request: the server handles them in order, so a window that still has a
    // geometry here was there for the property reads above. The replies are all taken before the
    // early return, even when the window is gone.
    const auto geometry = xcb_get_geometry(x.raw(), window);

    const auto gtkValue = x.take(gtk);
    const auto kdeValue = x.take(kde);
    const auto classValue = x.take(cls);
    const auto pidValue = x.take(pid);
    const auto typeValue = x.take(type);
    const auto stateValue = x.take(state);
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* alive = xcb_get_geometry_reply(x.raw(), geometry, &error);
    facts.exists = alive != nullptr;
    std::free(alive);
    std::free(error);
    if (!facts.exists)
        return facts;

    facts.gtkApplicationID = readApplicationID(gtkValue, a.utf8String, "a _GTK_APPLICATION_ID", window, log);
    facts.kdeDesktopFile = readApplicationID(kdeValue, a.utf8String, "a _KDE_NET_WM_DESKTOP_FILE", window, log);
    if (classValue) {
        // Stays null when the class is usable. The last test also stores the parsed class, so it
        // has to come after the others.
        const char* fault = nullptr;
        if (classValue->type != XCB_ATOM_STRING && classValue->type != a.utf8String)
            fault = "of the wrong type";
        else if (classValue->format != 8)
            fault = "of the wrong format";
        else if (classValue->truncated)
            fault = "that is too long";
        else if (!(facts.wmClass = parseWmClass(classValue->value)))
            fault = "without a name";
        if (fault && log)
            log(QStringLiteral("x11: window %1 has a WM_CLASS %2; ignored").arg(hexWindow(window), QLatin1String(fault)));
    }
    if (pidValue) {
        const std::optional<std::uint32_t> value = X11Connection::card32(pidValue, XCB_ATOM_CARDINAL);
        // Zero names no process, and a value above 2147483647 would turn negative in the cast:
        // 4294967295 would become -1. Either leaves pid at 0, which sends the question to
        // clientPID() below.
        if (value && *value > 0 && *value <= 0x7fffffff)
            facts.pid = static_cast<std::int32_t>(*value);
        else if (log)
            log(QStringLiteral("x11: window %1 has an unusable _NET_WM_PID; asking the server").arg(hexWindow(window)));
    }
    if (facts.pid == 0)
        facts.pid = x.clientPID(window);
    const QList<std::uint32_t> types = X11Connection::card32List(typeValue, XCB_ATOM_ATOM);
    // The types come in the client's order of preference, so only the first counts: dock followed
    // by normal is not normal. A window without a type passes as normal.
    facts.normal = types.isEmpty() || types.first() == a.netWmWindowTypeNormal;
    facts.skipTaskbar = X11Connection::card32List(stateValue, XCB_ATOM_ATOM).contains(a.netWmStateSkipTaskbar);
    return facts;
}

RunningApp resolveApplication(const WindowFacts& facts, DesktopEntries& entries)
{
    RunningApp app;
    app.pid = facts.pid;
    app.activationPolicy = facts.normal && !facts.skipTaskbar ? ActivationPolicy::Regular : ActivationPolicy::Accessory;
    std::optional<DesktopEntry> entry;
    // The toolkits' properties name the id directly and go first. WM_CLASS is the fallback: the id
    // of a matching entry, else the class name, else the instance name, where these can serve as
    // an id.
    if (facts.gtkApplicationID) {
        app.bundleID = facts.gtkApplicationID;
    } else if (facts.kdeDesktopFile) {
        app.bundleID = facts.kdeDesktopFile;
    } else if (facts.wmClass) {
        entry = entries.byWMClass(facts.wmClass->instance, facts.wmClass->className);
        if (entry)
            app.bundleID = entry->id;
        else if (std::optional<QString> id = applicationIDFrom(facts.wmClass->className))
            app.bundleID = id;
        else
            app.bundleID = applicationIDFrom(facts.wmClass->instance);
    }
    // An id that did not come from an entry gets its lookup here, for the name and icon. If that
    // finds nothing, the name falls back to WM_CLASS, and stays absent without one.
    if (app.bundleID && !entry)
        entry = entries.byID(*app.bundleID);
    if (entry) {
        if (!entry->name.isEmpty())
            app.localizedName = entry->name;
        app.iconName = entry->iconName;
    }
    if (!app.localizedName && facts.wmClass)
        app.localizedName = facts.wmClass->className.isEmpty() ? facts.wmClass->instance : facts.wmClass->className;
    return app;
}

QStringList launcherClasses()
{
    // A variable that is set but empty gives an empty list, so no class counts as a launcher; only
    // an unset one gives the defaults. "rofi, ,dmenu" gives rofi and dmenu.
    if (!qEnvironmentVariableIsSet("ORVANE_LAUNCHERS"))
        return kDefaultLaunchers;
    QStringList out;
    for (const QString& name : qEnvironmentVariable("ORVANE_LAUNCHERS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}

bool matchesClass(const std::optional<WmClass>& wmClass, const QStringList& names)
{
    if (!wmClass)
        return false;
    for (const QString& name : names) {
        // Whole names only, unlike isPasswordPrompt(): "rofi" matches "Rofi" but not "rofi-menu".
        if (wmClass->className.compare(name, Qt::CaseInsensitive) == 0
            || wmClass->instance.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isPasswordPrompt(const std::optional<WmClass>& wmClass)
{
    if (!wmClass)
        return false;
    // pinentry-gtk-2, pinentry-qt, gcr-prompter, polkit-*-authentication-agent-1,
    // lxpolkit, ssh-askpass, ksshaskpass, ...
    static const QStringList kFragments = {QStringLiteral("pinentry"), QStringLiteral("gcr-prompter"),
                                           QStringLiteral("polkit"), QStringLiteral("askpass")};
    for (const QString& name : {wmClass->className, wmClass->instance}) {
        for (const QString& fragment : kFragments) {
            if (name.contains(fragment, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

bool sameApplication(const RunningApp& a, const RunningApp& b)
{
    // Name, icon and policy are left out, so a change in those alone does not make a different
    // application.
    return a.pid == b.pid && a.bundleID == b.bundleID;
}

QList<RunningApp> runningLaunchers(QHash<std::int32_t, QString>& launcherPIDs)
{
    QList<RunningApp> out;
    // Prunes the caller's own table while listing it. Keys of 0 or less are dropped unasked,
    // because kill() would take them for process groups. EPERM means that the process exists but
    // may not be signalled, so it stays.
    for (auto it = launcherPIDs.begin(); it != launcherPIDs.end();) {
        // Signal 0 only asks whether the process is there.
        if (it.key() <= 0 || (::kill(it.key(), 0) != 0 && errno != EPERM)) {
            it = launcherPIDs.erase(it);
            continue;
        }
        RunningApp app;
        app.bundleID = QString::fromLatin1(kLauncherOverlayBundleID);
        app.localizedName = it.value();
        app.pid = it.key();
        app.activationPolicy = ActivationPolicy::Accessory;
        out.append(app);
        ++it;
    }
    return out;
}

} // namespace orvane::x11
