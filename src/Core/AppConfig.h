#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvane {

// The whole persistent state, as one document. Field order is the order of
// the file's meaning, not of its (sorted) keys.
struct AppConfig {
    static constexpr std::int64_t currentSchemaVersion = 2;

    bool enabled = true;
    QMap<QString, QString> sources;       // role -> source id
    QMap<QString, QString> rules;         // bundle id -> target value
    bool onboardingDone = false;
    bool learningEnabled = true;
    std::int64_t presetVersion = 0;
    QMap<QString, QString> presetApplied; // bundle id -> role the presets set
    std::int64_t schemaVersion = currentSchemaVersion;
    QString globalDefault;                // target value, "" = none
    QStringList excluded;                 // insertion order, no duplicates
    QMap<QString, bool> lastMode;         // bundle id -> remember-last
    QMap<QString, QString> lastSources;   // bundle id -> last source id

    bool operator==(const AppConfig&) const = default;

    // The file form. Reading is tolerant of missing keys and nulls (they take
    // the "missing" defaults below, which differ from a fresh store's for
    // onboardingDone and schemaVersion) and of unknown keys (ignored), but a
    // present key of the wrong type makes the whole document unreadable:
    // nothing is returned and `error` says why.
    static std::optional<AppConfig> decode(const QByteArray& bytes, QString* error = nullptr);
    // All twelve keys, pretty-printed, every object's keys sorted, UTF-8.
    QByteArray encode() const;
};

namespace roles {
inline const QString english = QStringLiteral("english");
inline const QString native = QStringLiteral("native");
inline const QString legacyChinese = QStringLiteral("chinese");
} // namespace roles

} // namespace orvane
