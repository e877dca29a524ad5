/*
 * Keeps one ColorScheme current from one of three sources and calls the handler when it changes.
 * The constructor sends a portal request without waiting; its answer, or a change signal, leads to
 * usePortal(), while an error or a missing session bus leads to fallBack(), which follows
 * kdeglobals on KDE and GSettings elsewhere. Each of these paths ends in set(), where the scheme
 * and its source are stored. Once the portal has given a value, m_portalAnswered keeps fallBack()
 * from starting another source.
 */
#include "Platform/Xdg/XdgAppearance.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QStandardPaths>

#include <gio/gio.h>

namespace orvane::xdg {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

// The value inside however many variants the portal wrapped it in: ReadOne
// answers v, the older Read answers v inside v.
QVariant unwrap(QVariant value)
{
    // At most four layers are removed, so the loop ends whatever was sent. A value that is not a
    // variant comes back unchanged.
    for (int depth = 0; depth < 4 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

bool onKde()
{
    // The variable is a colon-separated list, so "ubuntu:GNOME" is compared entry by entry; unset,
    // it matches nothing.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QLatin1String("KDE"),
                                                                                        Qt::CaseInsensitive);
}

} // namespace

// GNOME's key, read through GIO so that a change arrives as a signal.
struct XdgAppearance::Gnome {
    GSettings* settings = nullptr;
    gulong handler = 0;
    ~Gnome()
    {
        // The handler holds a plain pointer to the XdgAppearance, so it is disconnected before the
        // reference is given up: the object could outlive this one if something else holds it.
        if (settings) {
            g_signal_handler_disconnect(settings, handler);
            g_object_unref(settings);
        }
    }
    QString value() const
    {
        // GIO returns a newly allocated string, freed below once QString has its copy.
        gchar* raw = g_settings_get_string(settings, "color-scheme");
        const QString text = QString::fromUtf8(raw);
        g_free(raw);
        return text;
    }
};

XdgAppearance::XdgAppearance()
{
    qRegisterMetaType<QDBusVariant>();
    askPortal();
}

// Defined here because the unique_ptr members need the complete types of Gnome and
// QFileSystemWatcher to delete them.
XdgAppearance::~XdgAppearance() = default;

ColorScheme XdgAppearance::fromPortalValue(uint value)
{
    switch (value) {
    case 1: return ColorScheme::Dark;
    case 2: return ColorScheme::Light;
    default: return ColorScheme::Unknown;
    }
}

// Parts after the third are ignored. "49,54,59" has the lightness (59 + 49) / 2 / 255, about 0.21,
// and is Dark; "239,240,241" gives about 0.94 and is Light. A missing key arrives as an empty
// string, which splits into one part and gives Unknown.
ColorScheme XdgAppearance::fromKdeColor(const QString& rgb)
{
    const QStringList parts = rgb.split(QLatin1Char(','));
    if (parts.size() < 3)
        return ColorScheme::Unknown;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        channels[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || channels[i] < 0 || channels[i] > 255)
            return ColorScheme::Unknown;
    }
    return QColor(channels[0], channels[1], channels[2]).lightnessF() < 0.5 ? ColorScheme::Dark : ColorScheme::Light;
}

ColorScheme XdgAppearance::fromGnomeValue(const QString& value)
{
    if (value == QLatin1String("prefer-dark"))
        return ColorScheme::Dark;
    if (value == QLatin1String("prefer-light"))
        return ColorScheme::Light;
    return ColorScheme::Unknown;
}

void XdgAppearance::askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus the fallback runs inside the constructor, before a handler can be set, so its
    // first result is seen only through colorScheme().
    if (!bus.isConnected()) {
        fallBack();
        return;
    }
    // Subscribed before asking, so that a change between the answer and the
    // subscription is not lost.
    bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    // Asked without waiting: the portal may be started by this very call,
    // and the windows must not wait for it. Version 1 of the interface
    // (Debian 12) has no ReadOne, only Read.
    readPortal(QStringLiteral("ReadOne"), [this](const QDBusMessage& reply) {
        // A reply that is no error has another type here and goes straight to takePortalAnswer(),
        // as do other errors, which end in fallBack().
        if (QDBusError(reply).type() == QDBusError::UnknownMethod)
            readPortal(QStringLiteral("Read"), [this](const QDBusMessage& older) { takePortalAnswer(older); });
        else
            takePortalAnswer(reply);
    });
}

void XdgAppearance::readPortal(const QString& method, std::function<void(const QDBusMessage&)> then)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings, method);
    call << kAppearanceGroup << kColorSchemeKey;
    // After 5000 ms without an answer the call finishes with an error, which leads to the
    // fallback. As a child of this object the watcher is destroyed with it, so `then` cannot run
    // on a deleted XdgAppearance.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [then = std::move(then)](QDBusPendingCallWatcher* done) {
        // Not deleted at once, because the watcher is still emitting the signal being handled.
        done->deleteLater();
        then(done->reply());
    });
}

void XdgAppearance::takePortalAnswer(const QDBusMessage& reply)
{
    // A value that is no number converts to 0 and gives Unknown, which still counts as the
    // portal's answer and starts no fallback.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        usePortal(fromPortalValue(unwrap(reply.arguments().first()).toUInt()));
    else
        fallBack();
}

void XdgAppearance::usePortal(ColorScheme scheme)
{
    // A change signal can arrive after fallBack() has set up a watcher. Dropping both here leaves
    // the portal as the one source that calls set().
    m_portalAnswered = true;
    m_kdeWatcher.reset();
    m_gnome.reset();
    set(scheme, QStringLiteral("portal"));
}

void XdgAppearance::onPortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != kAppearanceGroup || key != kColorSchemeKey)
        return;
    usePortal(fromPortalValue(unwrap(value.variant()).toUInt()));
}

void XdgAppearance::fallBack()
{
    // A change signal may have delivered a value before the request failed; that value stays.
    if (m_portalAnswered)
        return;
    if (onKde()) {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        m_kdeglobals = config + QStringLiteral("/kdeglobals");
        // The folder is watched too: KDE replaces the file rather than
        // writing into it, which ends a watch on the file alone.
        m_kdeWatcher = std::make_unique<QFileSystemWatcher>();
        m_kdeWatcher->addPath(config);
        if (QFile::exists(m_kdeglobals))
            m_kdeWatcher->addPath(m_kdeglobals);
        connect(m_kdeWatcher.get(), &QFileSystemWatcher::directoryChanged, this, [this] { readKde(); });
        connect(m_kdeWatcher.get(), &QFileSystemWatcher::fileChanged, this, [this] { readKde(); });
        readKde();
        return;
    }
    // g_settings_new() aborts the program when the schema is not installed, and so does reading a
    // key the schema lacks, so both are checked first.
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    GSettingsSchema* schema
        = schemas ? g_settings_schema_source_lookup(schemas, "org.gnome.desktop.interface", TRUE) : nullptr;
    const bool hasKey = schema && g_settings_schema_has_key(schema, "color-scheme");
    if (schema)
        g_settings_schema_unref(schema);
    if (!hasKey) {
        set(ColorScheme::Unknown, QStringLiteral("none"));
        return;
    }
    m_gnome = std::make_unique<Gnome>();
    m_gnome->settings = g_settings_new("org.gnome.desktop.interface");
    // Connected before the first read below: GSettings promises the signal only for a key that has
    // been read while a handler was connected.
    m_gnome->handler = g_signal_connect(
        m_gnome->settings, "changed::color-scheme",
        G_CALLBACK(+[](GSettings*, gchar*, gpointer self) {
            auto* appearance = static_cast<XdgAppearance*>(self);
            appearance->set(fromGnomeValue(appearance->m_gnome->value()), QStringLiteral("gsettings"));
        }),
        this);
    set(fromGnomeValue(m_gnome->value()), QStringLiteral("gsettings"));
}

void XdgAppearance::readKde()
{
    // A replaced file has dropped out of the watch list, and one created later was never in it, so
    // the path is added again before reading.
    if (QFile::exists(m_kdeglobals) && !m_kdeWatcher->files().contains(m_kdeglobals))
        m_kdeWatcher->addPath(m_kdeglobals);
    // QSettings splits an unquoted "49,54,59" at its commas, so the list is joined again for
    // fromKdeColor().
    QSettings globals(m_kdeglobals, QSettings::IniFormat);
    set(fromKdeColor(globals.value(QStringLiteral("Colors:Window/BackgroundNormal")).toStringList().join(
            QLatin1Char(','))),
        QStringLiteral("kdeglobals"));
}

void XdgAppearance::set(ColorScheme scheme, const QString& source)
{
    // The source is updated even when the scheme stays the same; the handler is called only for a
    // new scheme, after it is stored, so it can read colorScheme().
    m_source = source;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    if (m_handler)
        m_handler();
}

} // namespace orvane::xdg
