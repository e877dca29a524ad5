#pragma once

#include "Platform/TextInputSources.h"

#include <QHash>

namespace orvane::framework {

// What a framework tells about one of its engines or input methods.
struct SourceDescription {
    QString id;        // with the backend's prefix, e.g. "ibus:anthy"
    QString name;      // empty: the catalog falls back to the id
    QStringList languages;
    bool isInputMethod = false;
    bool asciiCapable = false;
};

// The handle both framework backends hand out: an immutable snapshot of a
// description. Snapshots stay valid after the daemon went away or the list
// was reloaded; selecting one re-checks its id against the daemon.
class FrameworkSource final : public InputSourceHandle {
public:
    explicit FrameworkSource(const SourceDescription& description);
    QVariant property(SourceProperty key) const override;
    std::uintptr_t typeID() const override { return typeTag(); }
    const QString& id() const { return m_id; }

    // The type id every framework handle reports.
    static std::uintptr_t typeTag();

private:
    QString m_id;
    QHash<SourceProperty, QVariant> m_properties;
};

SourceRef makeSource(const SourceDescription& description);

// The framework-local name inside a handle of ours whose id starts with
// `prefix` ("ibus:", "fcitx5:"); nothing for any other handle.
std::optional<QString> localName(const SourceRef& source, const QString& prefix);

} // namespace orvane::framework
