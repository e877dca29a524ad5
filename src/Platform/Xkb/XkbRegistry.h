#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvane::xkb {

// What xkeyboard-config says about one layout or layout variant.
struct LayoutDescription {
    QString description;  // English, as the registry file has it
    QStringList languages; // BCP-47 tags, in the registry's order
};

// The layouts and variants of an xkeyboard-config registry file (evdev.xml).
// A variant without a language list of its own speaks its layout's languages.
class XkbRegistry {
public:
    // Reads the registry at `path`. A missing or malformed file gives an
    // empty registry and a reason in `error`; lookups then find nothing.
    static XkbRegistry load(const QString& path, QString* error = nullptr);
    // The registry file for the given rules set ("evdev", "base"), honouring
    // XKB_CONFIG_ROOT as xkbcommon does.
    static QString pathForRules(const QString& rules);

    std::optional<LayoutDescription> find(const QString& layout, const QString& variant) const;
    // The layout and variant ("" for none) an English description names, as
    // compositors report layouts by name only. Where several share one
    // description, the one that sorts first by code.
    std::optional<std::pair<QString, QString>> findByDescription(const QString& description) const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    static QString key(const QString& layout, const QString& variant);
    QHash<QString, LayoutDescription> m_entries;
};

// An ISO 639-2 code (terminology or bibliographic form, e.g. "deu", "ger")
// as a BCP-47 language tag: its two-letter code when one exists, otherwise
// the three-letter code itself. Empty for text that is no language code.
QString languageTagFromIso639(const QString& code);

} // namespace orvane::xkb
