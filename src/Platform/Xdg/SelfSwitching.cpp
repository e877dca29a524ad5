// GIO first: its headers use names that Qt's keywords would rewrite.
#include <gio/gio.h>

#include "Platform/Xdg/SelfSwitching.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace orvane::xdg {

namespace {

// Small INI files; a larger one is no configuration of theirs.
constexpr qint64 kMaxConfigBytes = 1 << 20;

// The value of `key` in `[group]` of an INI file, as KDE and Fcitx5 write
// them; nothing when the file, group or key is missing.
std::optional<QString> iniValue(const QString& path, const QString& group, const QString& key)
{
    QFile file(path);
    if (file.size() > kMaxConfigBytes || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == header;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

QList<SelfSwitching> findSelfSwitching(const SelfSwitchingProbe& probe)
{
    QList<SelfSwitching> out;
    auto readBool = [&](const char* schema, const char* key) {
        return probe.readBool ? probe.readBool(schema, key) : std::nullopt;
    };
    if (probe.kde) {
        // Global is KDE's default; Desktop, WinClass and Window each keep a
        // layout of their own and bring it back.
        const std::optional<QString> mode
            = iniValue(probe.configHome + QStringLiteral("/kxkbrc"), QStringLiteral("Layout"), QStringLiteral("SwitchMode"));
        if (mode && !mode->isEmpty() && mode->compare(QLatin1String("Global"), Qt::CaseInsensitive) != 0)
            out.append(SelfSwitching::KdePerWindowLayouts);
    }
    if (probe.gnome && readBool("org.gnome.desktop.input-sources", "per-window") == true)
        out.append(SelfSwitching::GnomePerWindowSources);
    if (probe.fcitx5) {
        // Fcitx5's default is No: every window has a state of its own.
        const std::optional<QString> share = iniValue(probe.configHome + QStringLiteral("/fcitx5/config"),
                                                      QStringLiteral("Behavior"), QStringLiteral("ShareInputState"));
        if (!share || share->compare(QLatin1String("All"), Qt::CaseInsensitive) != 0)
            out.append(SelfSwitching::Fcitx5StateNotShared);
    }
    if (probe.ibus && readBool("org.freedesktop.ibus.general", "use-global-engine") == false)
        out.append(SelfSwitching::IBusEngineNotGlobal);
    if (programRuns(probe.procRoot, QStringLiteral("kbdd")))
        out.append(SelfSwitching::PerWindowSwitcherRunning);
    return out;
}

std::optional<bool> gsettingsBool(const char* schema, const char* key)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // g_settings_new() aborts the process on a missing schema or key.
    GSettingsSchema* found = source ? g_settings_schema_source_lookup(source, schema, TRUE) : nullptr;
    if (!found)
        return std::nullopt;
    const bool hasKey = g_settings_schema_has_key(found, key);
    g_settings_schema_unref(found);
    if (!hasKey)
        return std::nullopt;
    GSettings* settings = g_settings_new(schema);
    GVariant* value = g_settings_get_value(settings, key);
    std::optional<bool> out;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
        out = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_object_unref(settings);
    return out;
}

bool programRuns(const QString& procRoot, const QString& name)
{
    const uid_t self = ::getuid();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString dir = procRoot + QLatin1Char('/') + entry;
        // Another user's switcher works on that user's windows.
        if (QFileInfo(dir).ownerId() != self)
            continue;
        QFile comm(dir + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.read(64)).trimmed() == name)
            return true;
    }
    return false;
}

} // namespace orvane::xdg
