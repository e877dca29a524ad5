// GIO first: its headers use names that Qt's keywords would rewrite.
#include <gio/gio.h>

#include "Platform/IBus/IBusSettings.h"

namespace orvane::ibus {

namespace {
const char* const kSchema = "org.freedesktop.ibus.general";
const char* const kKey = "preload-engines";
} // namespace

// GLib's handler holds this struct's address, so it lives on the heap and must not move or go away
// while the handler is connected.
struct EngineSettings::Private {
    GSettings* settings = nullptr;
    gulong handlerID = 0;
    std::function<void()> changed;
};

EngineSettings::EngineSettings(std::function<void()> changed)
    : d(std::make_unique<Private>())
{
    d->changed = std::move(changed);
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // g_settings_new() aborts the process on a missing schema or key.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    // From here on a null settings pointer marks the object as inactive: preloadEngines() returns
    // an empty list and `changed` is not called.
    if (!schema)
        return;
    const bool hasKey = g_settings_schema_has_key(schema, kKey);
    g_settings_schema_unref(schema);
    if (!hasKey)
        return;
    d->settings = g_settings_new(kSchema);
    d->handlerID = g_signal_connect(d->settings, "changed::preload-engines",
                                    G_CALLBACK(+[](GSettings*, gchar*, gpointer data) {
                                        // The handler is a plain C function, so the lambda
                                        // captures nothing and gets its state through the data
                                        // pointer.
                                        auto* p = static_cast<Private*>(data);
                                        if (p->changed)
                                            p->changed();
                                    }),
                                    d.get());
    // Change notices only come for keys that were read once.
    GVariant* value = g_settings_get_value(d->settings, kKey);
    // The value was read only for that effect; the caller owns the reference and must release it.
    g_variant_unref(value);
}

EngineSettings::~EngineSettings()
{
    if (d->settings) {
        // Disconnected before the release: if GLib still held the object elsewhere, a late notice
        // would reach a freed Private.
        g_signal_handler_disconnect(d->settings, d->handlerID);
        g_object_unref(d->settings);
    }
}

QStringList EngineSettings::preloadEngines() const
{
    QStringList out;
    if (!d->settings)
        return out;
    gchar** names = g_settings_get_strv(d->settings, kKey);
    for (gchar** p = names; p && *p; ++p)
        out.append(QString::fromUtf8(*p));
    // Frees the array and its strings, which are copied into QStrings by then.
    g_strfreev(names);
    return out;
}

} // namespace orvane::ibus
