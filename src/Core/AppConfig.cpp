/*
 * Converts the persistent state between its struct and its JSON text. Decoding parses the bytes to
 * an object, pulls each field through one ObjectReader and accepts or rejects the result as a
 * whole at the end. Encoding fills a JSON object from the same set of keys, so a field added to
 * one direction has to be added to the other.
 */
#include "Core/AppConfig.h"

#include "Core/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane {

namespace {

namespace key {
const QLatin1String enabled("enabled");
const QLatin1String sources("sources");
const QLatin1String rules("rules");
const QLatin1String onboardingDone("onboardingDone");
const QLatin1String learningEnabled("learningEnabled");
const QLatin1String presetVersion("presetVersion");
const QLatin1String presetApplied("presetApplied");
const QLatin1String schemaVersion("schemaVersion");
const QLatin1String globalDefault("globalDefault");
const QLatin1String excluded("excluded");
const QLatin1String lastMode("lastMode");
const QLatin1String lastSources("lastSources");
} // namespace key

// Serves both the text maps and the bool map: T only has to convert to a QJsonValue. An empty map
// gives an empty object, not a missing key.
template <typename T>
QJsonObject objectOf(const QMap<QString, T>& map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

std::optional<AppConfig> AppConfig::decode(const QByteArray& bytes, QString* error)
{
    const std::optional<QJsonObject> object = json::parseObject(bytes, error);
    if (!object)
        return std::nullopt;
    json::ObjectReader read(*object);
    AppConfig config;
    // An older document lacks what later versions added; these are the
    // values that describe such a document.
    config.enabled = read.boolean(key::enabled).value_or(true);
    config.sources = read.textMap(key::sources).value_or(QMap<QString, QString>());
    config.rules = read.textMap(key::rules).value_or(QMap<QString, QString>());
    // True here against false in a fresh AppConfig, so encode() has to write the key even when it
    // is false: left out, it would read back as true.
    config.onboardingDone = read.boolean(key::onboardingDone).value_or(true);
    config.learningEnabled = read.boolean(key::learningEnabled).value_or(true);
    config.presetVersion = read.integer(key::presetVersion).value_or(0);
    config.presetApplied = read.textMap(key::presetApplied).value_or(QMap<QString, QString>());
    // A document without the key counts as version 1, which keeps it distinct from one written at
    // currentSchemaVersion, 2.
    config.schemaVersion = read.integer(key::schemaVersion).value_or(1);
    config.globalDefault = read.text(key::globalDefault).value_or(QString());
    config.excluded = read.textList(key::excluded).value_or(QStringList());
    config.lastMode = read.boolMap(key::lastMode).value_or(QMap<QString, bool>());
    config.lastSources = read.textMap(key::lastSources).value_or(QMap<QString, QString>());
    // One check after the last field is enough, because the reader stops converting at its first
    // error. With {"enabled": 1, "rules": 5} the error names "enabled", the later reads give
    // nothing, and the half-defaulted config is dropped here.
    if (!read.ok()) {
        if (error)
            *error = read.error();
        return std::nullopt;
    }
    return config;
}

QByteArray AppConfig::encode() const
{
    // QJsonObject keeps its keys in ascending order, which is the order the
    // file shows them in.
    QJsonObject object;
    object.insert(key::enabled, enabled);
    object.insert(key::sources, objectOf(sources));
    object.insert(key::rules, objectOf(rules));
    object.insert(key::onboardingDone, onboardingDone);
    object.insert(key::learningEnabled, learningEnabled);
    // QJsonValue takes a qint64; where std::int64_t is a different type of the same width, such as
    // long, the call would be ambiguous without the cast.
    object.insert(key::presetVersion, static_cast<qint64>(presetVersion));
    object.insert(key::presetApplied, objectOf(presetApplied));
    object.insert(key::schemaVersion, static_cast<qint64>(schemaVersion));
    object.insert(key::globalDefault, globalDefault);
    object.insert(key::excluded, QJsonArray::fromStringList(excluded));
    object.insert(key::lastMode, objectOf(lastMode));
    object.insert(key::lastSources, objectOf(lastSources));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace orvane
