#pragma once

#include "Core/SourceInfo.h"
#include "Platform/NonCopyable.h"
#include "Platform/SystemServices.h"

#include <QHash>
#include <QList>

#include <optional>

namespace orvane {

// The enabled keyboard sources, sorted for display, with lookups by id and the
// detection of the user's native and English sources. Main thread only; it
// changes only when reload() is called.
class InputSourceCatalog : NonCopyable {
public:
    InputSourceCatalog(TextInputSources& service, SystemInfo& system);

    void reload();
    const QList<SourceInfo>& sources() const { return m_sources; }
    std::optional<SourceInfo> find(const QString& id) const;
    // find(id) without the copy, for lookups on every activation.
    bool contains(const QString& id) const { return m_index.contains(id); }
    // The selected source, also when the catalog does not list it.
    std::optional<SourceInfo> current() const;
    std::optional<SourceInfo> detectNative() const;
    std::optional<SourceInfo> detectEnglish() const;

    TextInputSources& service() const { return m_service; }
    SystemInfo& system() const { return m_system; }

    static inline const QString kEnglishLayoutID = QStringLiteral("com.apple.keylayout.ABC");

private:
    TextInputSources& m_service;
    SystemInfo& m_system;
    QList<SourceInfo> m_sources;
    QHash<QString, qsizetype> m_index; // id -> position in m_sources
};

// The natural order of names a file browser uses: case-insensitive, digit runs
// by value. Negative, zero or positive like strcmp.
int naturalCompare(const QString& a, const QString& b);

} // namespace orvane
