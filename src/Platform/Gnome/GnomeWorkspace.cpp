// GIO first: its headers use names that Qt's keywords would rewrite.
#include <gio/gio.h>

#include "Platform/Gnome/GnomeWorkspace.h"

#include "Platform/InputFramework/DBusCalls.h"

#include <QDBusArgument>
#include <QDBusServiceWatcher>

namespace orvane::gnome {

namespace {

const QString kShellPath = QStringLiteral("/org/gnome/Shell");
const QString kExtensionsInterface = QStringLiteral("org.gnome.Shell.Extensions");
// Enabling starts the extension inside the Shell before it answers.
constexpr int kEnableTimeoutMs = 3000;
// The Shell answers from its JavaScript, which a busy start-up or a
// loaded machine keeps waiting for a while; none of these calls is on the
// path of a switch.
constexpr int kShellTimeoutMs = 2000;
constexpr int kRetryIntervalMs = 500;
constexpr int kRetries = 40;

QVariantMap asMap(const QVariant& value)
{
    const QVariant inner = framework::unwrapVariants(value);
    if (inner.userType() == qMetaTypeId<QDBusArgument>()) {
        QVariantMap out;
        qvariant_cast<QDBusArgument>(inner) >> out;
        return out;
    }
    return inner.toMap();
}

// Adds `uuid` to the extensions the Shell turns on when it starts; false
// when GNOME's schema is not installed.
bool enableAtNextStart(const QString& uuid)
{
    const char* const schemaID = "org.gnome.shell";
    const char* const key = "enabled-extensions";
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // g_settings_new() aborts the process on a missing schema or key.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, schemaID, TRUE) : nullptr;
    if (!schema)
        return false;
    const bool hasKey = g_settings_schema_has_key(schema, key);
    g_settings_schema_unref(schema);
    if (!hasKey)
        return false;
    GSettings* settings = g_settings_new(schemaID);
    gchar** names = g_settings_get_strv(settings, key);
    const QByteArray name = uuid.toUtf8();
    bool listed = false;
    GPtrArray* updated = g_ptr_array_new();
    for (gchar** p = names; p && *p; ++p) {
        listed = listed || name == *p;
        g_ptr_array_add(updated, *p);
    }
    bool ok = true;
    if (!listed) {
        g_ptr_array_add(updated, const_cast<char*>(name.constData()));
        g_ptr_array_add(updated, nullptr);
        ok = g_settings_set_strv(settings, key, reinterpret_cast<const gchar* const*>(updated->pdata));
        g_settings_sync();
    }
    g_ptr_array_free(updated, TRUE);
    g_strfreev(names);
    g_object_unref(settings);
    return ok;
}

} // namespace

std::unique_ptr<GnomeWorkspace> GnomeWorkspace::connect(QDBusConnection bus, LogSink log, QString* error)
{
    if (!bus.isConnected() || !framework::nameHasOwner(bus, kShellService)) {
        if (error)
            *error = QStringLiteral("org.gnome.Shell has no owner on the session bus: this is no GNOME session");
        return nullptr;
    }
    std::unique_ptr<GnomeWorkspace> workspace(new GnomeWorkspace(bus, std::move(log)));
    GnomeWorkspace* raw = workspace.get();
    raw->readVersion();
    // Signals are heard from the Shell's connection only: Qt matches them
    // against the current owner of its name.
    bus.connect(kShellService, kExtensionPath, kExtensionInterface, QStringLiteral("FocusChanged"), raw,
                SLOT(onFocusChanged(QDBusMessage)));
    // From any sender: it only makes us ask the Shell again. Matched by the
    // Shell's name, it could be missed while a restarted Shell's owner is
    // still being looked up, and that is when the extensions start.
    bus.connect(QString(), kShellPath, kExtensionsInterface, QStringLiteral("ExtensionStateChanged"), raw,
                SLOT(onExtensionStateChanged(QString, QVariantMap)));
    auto* watcher = new QDBusServiceWatcher(kShellService, bus,
                                            QDBusServiceWatcher::WatchForRegistration
                                                | QDBusServiceWatcher::WatchForUnregistration,
                                            raw);
    QObject::connect(watcher, &QDBusServiceWatcher::serviceRegistered, raw, [raw] { raw->shellAppeared(); });
    raw->m_retry.setInterval(kRetryIntervalMs);
    QObject::connect(&raw->m_retry, &QTimer::timeout, raw, [raw] {
        raw->refresh();
        if (raw->m_extensionAnswers || --raw->m_retriesLeft <= 0)
            raw->m_retry.stop();
    });
    QObject::connect(watcher, &QDBusServiceWatcher::serviceUnregistered, raw, [raw] { raw->shellGone(); });
    raw->log(QStringLiteral("GNOME Shell %1, extension %2")
                 .arg(raw->m_shellVersion.isEmpty() ? QStringLiteral("?") : raw->m_shellVersion, raw->m_uuid));
    raw->refresh();
    return workspace;
}

GnomeWorkspace::GnomeWorkspace(QDBusConnection bus, LogSink log)
    : WaylandWorkspace(QStringLiteral("gnome"), log)
    , m_bus(std::move(bus))
    , m_log(std::move(log))
{
}

GnomeWorkspace::~GnomeWorkspace() = default;

QDBusMessage GnomeWorkspace::shellCall(const QString& path, const QString& interface, const QString& method,
                                       const QVariantList& args, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kShellService, path, interface, method);
    message.setArguments(args);
    return framework::callBlocking(m_bus, message, timeoutMs > 0 ? timeoutMs : kShellTimeoutMs);
}

void GnomeWorkspace::readVersion()
{
    QDBusMessage version = QDBusMessage::createMethodCall(
        kShellService, kShellPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    version << kShellService << QStringLiteral("ShellVersion");
    m_shellVersion = framework::firstArgument(framework::callBlocking(m_bus, version, kShellTimeoutMs)).toString();
    m_uuid = extensionUUIDFor(m_shellVersion);
}

void GnomeWorkspace::refresh()
{
    // A Shell too busy to say its version at first decides the form later.
    if (m_shellVersion.isEmpty())
        readVersion();
    const QDBusMessage reply = shellCall(kExtensionPath, kExtensionInterface, QStringLiteral("GetFocus"));
    if (framework::statusOf(reply) != 0) {
        extensionMissing(reply.errorName());
        return;
    }
    setAnswers(true);
    report(framework::firstArgument(reply));
}

void GnomeWorkspace::shellAppeared()
{
    // The Shell owns its name before it starts its extensions, and reports
    // no change of their state for those it starts with: ask for a while.
    refresh();
    if (m_extensionAnswers)
        return;
    m_retriesLeft = kRetries;
    m_retry.start();
}

void GnomeWorkspace::shellGone()
{
    m_retry.stop();
    // The next Shell may be another version (an upgrade, then a restart).
    m_shellVersion.clear();
    log(QStringLiteral("GNOME Shell left the session bus"));
    setAnswers(false);
}

void GnomeWorkspace::setAnswers(bool answers)
{
    if (answers == m_extensionAnswers)
        return;
    m_extensionAnswers = answers;
    if (answers) {
        m_saidMissing = false;
        log(QStringLiteral("Orvane's GNOME Shell extension answers"));
    } else {
        m_focusedPID = 0;
        m_focused.reset();
        clearFront();
    }
    if (m_onExtension)
        m_onExtension(answers);
}

void GnomeWorkspace::onFocusChanged(const QDBusMessage& message)
{
    if (message.arguments().size() != 1)
        return;
    setAnswers(true);
    report(message.arguments().first());
}

void GnomeWorkspace::onExtensionStateChanged(const QString& uuid, const QVariantMap& state)
{
    if (uuid != m_uuid)
        return;
    // The Shell says the new state itself; asking the extension instead can
    // still reach it while it is being turned off.
    constexpr double kEnabled = 1; // the Shell's ExtensionState.ENABLED
    const QVariant now = framework::unwrapVariants(state.value(QStringLiteral("state")));
    if (now.isValid() && now.toDouble() != kEnabled) {
        extensionMissing(QStringLiteral("turned off"));
        return;
    }
    refresh();
}

void GnomeWorkspace::extensionMissing(const QString& why)
{
    if (!m_saidMissing)
        log(QStringLiteral("Orvane's GNOME Shell extension does not answer (%1); turn it on with: gnome-extensions "
                           "enable %2")
                .arg(why, m_uuid));
    m_saidMissing = true;
    setAnswers(false);
}

void GnomeWorkspace::report(const QVariant& value)
{
    const std::optional<FocusReport> focus = parseFocusReport(value);
    if (!focus) {
        log(QStringLiteral("a malformed report from the GNOME Shell extension; ignored"));
        return;
    }
    if (focus->nothing) {
        m_focusedPID = 0;
        m_focused.reset();
        clearFront();
        return;
    }
    m_focusedPID = focus->window.pid;
    m_focused = focus->window;
    noteWindow(focus->window);
    windowFocused(focus->window);
}

QList<wayland::WaylandWindow> GnomeWorkspace::openWindows()
{
    // The extension tells of the focused window only.
    return m_focused ? QList<wayland::WaylandWindow>{*m_focused} : QList<wayland::WaylandWindow>();
}

bool GnomeWorkspace::activate(const RunningApp& app)
{
    (void)app;
    return false;
}

DesktopLimits GnomeWorkspace::limits()
{
    DesktopLimits limits;
    limits.launcherObservable = false;
    limits.desktopExtensionActive = m_extensionAnswers;
    if (!m_extensionAnswers)
        limits.notes.append(QStringLiteral("front application and input sources: Orvane's GNOME Shell extension %1 is "
                                           "not on")
                                .arg(m_uuid));
    limits.notes.append(QStringLiteral("launcher overlay: GNOME's overview search is not seen"));
    limits.notes.append(QStringLiteral("secure input: password prompts in front only"));
    return limits;
}

ExtensionSetup GnomeWorkspace::enableDesktopExtension(QString* detail)
{
    auto say = [detail](ExtensionSetup outcome, const QString& why) {
        if (detail)
            *detail = why;
        return outcome;
    };
    refresh();
    if (m_extensionAnswers)
        return say(ExtensionSetup::NotNeeded, QStringLiteral("the extension %1 is on").arg(m_uuid));
    const QDBusMessage info = shellCall(kShellPath, kExtensionsInterface, QStringLiteral("GetExtensionInfo"), {m_uuid});
    if (framework::statusOf(info) != 0)
        return say(ExtensionSetup::Failed,
                   QStringLiteral("GNOME Shell does not answer about extensions (%1)").arg(info.errorMessage()));
    // The Shell reads the extension folders when it starts: one installed
    // since is unknown to it until the next login.
    if (asMap(framework::firstArgument(info)).isEmpty()) {
        // Listed now, it is on from that login without another step.
        const bool listed = enableAtNextStart(m_uuid);
        return say(ExtensionSetup::NewLoginNeeded,
                   QStringLiteral("GNOME Shell does not know %1 yet: it finds it at the next login%2")
                       .arg(m_uuid, listed ? QStringLiteral(" and turns it on then")
                                           : QStringLiteral(" (org.gnome.shell is not installed to list it)")));
    }
    QDBusMessage userExtensions = QDBusMessage::createMethodCall(
        kShellService, kShellPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    userExtensions << kExtensionsInterface << QStringLiteral("UserExtensionsEnabled");
    const QVariant allowed = framework::firstArgument(framework::callBlocking(m_bus, userExtensions, kShellTimeoutMs));
    if (allowed.isValid() && !allowed.toBool())
        return say(ExtensionSetup::Failed,
                   QStringLiteral("extensions are turned off in GNOME; turn them on in the Extensions application"));
    const QDBusMessage enabled
        = shellCall(kShellPath, kExtensionsInterface, QStringLiteral("EnableExtension"), {m_uuid}, kEnableTimeoutMs);
    refresh();
    if (m_extensionAnswers)
        return say(ExtensionSetup::Enabled, QStringLiteral("the extension %1 is on").arg(m_uuid));
    const QVariantMap state = asMap(framework::firstArgument(
        shellCall(kShellPath, kExtensionsInterface, QStringLiteral("GetExtensionInfo"), {m_uuid})));
    const QString error = state.value(QStringLiteral("error")).toString();
    return say(ExtensionSetup::Failed, QStringLiteral("GNOME Shell did not start %1 (%2)")
                                           .arg(m_uuid, !error.isEmpty()                 ? error
                                                        : framework::statusOf(enabled) != 0 ? enabled.errorMessage()
                                                                                          : QStringLiteral("no error given")));
}

} // namespace orvane::gnome

