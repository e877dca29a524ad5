#pragma once

#include "Core/InputSourceCatalog.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvane {

// The shipped presets: well-known applications and the role each gets, per
// language group, plus the experimental (tier B) applications and the roles
// older presets wrote into rules. A plain value.
struct PresetStore {
    std::int64_t version = 0;
    QStringList english;               // bundle ids that get "english" in every group
    QMap<QString, QStringList> native; // language group -> bundle ids that get "native"
    QSet<QString> tierB;
    QMap<QString, QString> legacyRoles; // bundle id -> role value older presets stored

    bool operator==(const PresetStore&) const = default;

    static PresetStore empty() { return PresetStore(); }
    // Every key is optional (missing or null: 0 or empty); a present key of
    // the wrong type makes the whole document unreadable.
    static std::optional<PresetStore> decode(const QByteArray& data, QString* error = nullptr);
    static std::optional<PresetStore> fromFile(const QString& path, QString* error = nullptr);
    // The first candidate file that reads and decodes, else the empty presets.
    static PresetStore firstReadable(const QStringList& paths);
    // This installation's presets: the compiled-in resource, else the
    // development copy "Resources/presets.json" below the working directory,
    // else empty. Read once per process; safe from any thread.
    static const PresetStore& bundled();

    static inline const QString resourcePath = QStringLiteral(":/presets.json");
    static inline const QString developmentPath = QStringLiteral("Resources/presets.json");
};

namespace groups {
inline const QString ja = QStringLiteral("ja");
inline const QString ko = QStringLiteral("ko");
inline const QString zhHans = QStringLiteral("zh-Hans");
inline const QString zhHant = QStringLiteral("zh-Hant");
inline const QString en = QStringLiteral("en");
} // namespace groups

// The queries over one set of presets. The delegate owns the one instance
// and hands it to whoever needs it; it never changes after construction.
class AppPresets {
public:
    explicit AppPresets(PresetStore store = PresetStore());

    const PresetStore& store() const { return m_store; }
    std::int64_t version() const { return m_store.version; }
    const QStringList& english() const { return m_store.english; }
    const QSet<QString>& tierB() const { return m_store.tierB; }
    QStringList native(const QString& group) const { return m_store.native.value(group); }
    // Every id in english, in any native list and in tierB.
    const QSet<QString>& allBundleIDs() const { return m_allBundleIDs; }

    // bundle id -> "english" or "native" for one language group; native wins.
    QMap<QString, QString> roles(const QString& group) const;
    // The same over the native lists of every group.
    QMap<QString, QString> roles() const;
    std::optional<QString> role(const QString& bundleID) const;
    std::optional<QString> role(const QString& bundleID, const QString& group) const;

    // The user's language group ("ja", "ko", "zh-Hans", "zh-Hant" or "en")
    // from the native source (the configured one when the catalog has it,
    // else the detected one) and the preferred languages.
    static QString languageGroup(const InputSourceCatalog& catalog, const std::optional<QString>& nativeID);
    static QString languageGroup(const QStringList& preferredLanguages, const QStringList& nativeLanguages,
                                 const QString& nativeID, bool nativeIsASCIICapable);
    static QString chineseGroup(const QStringList& preferredLanguages, const QString& nativeID);
    // The first "-"-separated piece of a language tag, lower-cased.
    static QString baseTag(const QString& tag);

private:
    QMap<QString, QString> rolesWith(const QStringList& nativeIDs) const;

    PresetStore m_store;
    QSet<QString> m_allBundleIDs;
};

// The experimental applications: the presets' tier-B set plus every id with
// a known prefix.
class TierBList {
public:
    explicit TierBList(const AppPresets& presets) : m_presets(presets) {}

    const QSet<QString>& bundleIDs() const { return m_presets.tierB(); }
    bool contains(const QString& bundleID) const;

    static const QStringList& prefixes();

private:
    const AppPresets& m_presets;
};

} // namespace orvane
