/*
 * Turns roles and stored target values into the texts that menus and settings show.
 * roleSourceName() finds the source behind a role, the two label functions put its name into a
 * translated text, and menuRuleName() joins both steps for a stored target.
 */
#include "UI/RoleNames.h"

namespace orvane {

std::optional<QString> roleSourceName(const AppConfig& config, const InputSourceCatalog& catalog,
                                      const QString& role)
{
    std::optional<SourceInfo> source;
    const auto configured = config.sources.constFind(role);
    if (configured != config.sources.constEnd())
        source = catalog.find(*configured);
    // Reached both when nothing is configured and when the catalog does not hold the configured
    // id, so a role whose source was removed falls back to detection. A role other than these two
    // finds nothing.
    if (!source) {
        if (role == roles::english)
            source = catalog.detectEnglish();
        else if (role == roles::native)
            source = catalog.detectNative();
    }
    if (!source)
        return std::nullopt;
    // Detection may answer with a source the list does not hold (the current
    // one); only a listed source has a name to show.
    const std::optional<SourceInfo> listed = catalog.find(source->id);
    if (!listed)
        return std::nullopt;
    return listed->name;
}

QString menuRoleLabel(const QString& role, const std::optional<QString>& sourceName)
{
    if (role == roles::english)
        return sourceName ? qtTrId("menu.role_english").arg(*sourceName) : qtTrId("menu.role_english_plain");
    return sourceName ? qtTrId("menu.role_native").arg(*sourceName) : qtTrId("menu.role_native_plain");
}

QString settingsRoleLabel(const QString& role, const std::optional<QString>& sourceName)
{
    if (role == roles::english)
        return sourceName ? qtTrId("settings.role_english").arg(*sourceName) : qtTrId("settings.role_english_na");
    return sourceName ? qtTrId("settings.role_native").arg(*sourceName) : qtTrId("settings.role_native_na");
}

QString menuRuleName(const AppConfig& config, const InputSourceCatalog& catalog, const std::optional<QString>& raw)
{
    // A missing value and an empty one read the same: no rule.
    if (!raw || raw->isEmpty())
        return qtTrId("menu.none");
    if (*raw == roles::english || *raw == roles::native)
        return menuRoleLabel(*raw, roleSourceName(config, catalog, *raw));
    // Whatever is not a role is looked up as a source id.
    if (const std::optional<SourceInfo> source = catalog.find(*raw))
        return source->name;
    return qtTrId("menu.source_unavailable");
}

} // namespace orvane
