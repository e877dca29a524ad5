/*
 * Reads the preset document and answers which role an application gets for a user's language
 * group. bundled() tries its candidate files through firstReadable(), fromFile() and decode(), and
 * an AppPresets built from the resulting store serves the role queries. languageGroup() picks the
 * group name that native() and roles() take as their key. TierBList adds prefix matching to the
 * tier B set and reads it through a reference, so the AppPresets must outlive it.
 */
#include "Core/PresetStore.h"

#include "Core/AppConfig.h"
#include "Core/JsonFields.h"

#include <QDir>
#include <QFile>

namespace orvane {

std::optional<PresetStore> PresetStore::decode(const QByteArray& data, QString* error)
{
    const std::optional<QJsonObject> object = json::parseObject(data, error);
    if (!object)
        return std::nullopt;
    json::ObjectReader read(*object);
    PresetStore store;
    store.version = read.integer(QLatin1String("version")).value_or(0);
    store.english = read.textList(QLatin1String("english")).value_or(QStringList());
    store.native = read.textListMap(QLatin1String("native")).value_or(QMap<QString, QStringList>());
    const QStringList tierB = read.textList(QLatin1String("tierB")).value_or(QStringList());
    store.tierB = QSet<QString>(tierB.cbegin(), tierB.cend());
    store.legacyRoles = read.textMap(QLatin1String("legacyRoles")).value_or(QMap<QString, QString>());
    // Checked once after all the reads: value_or() has already replaced a field of the wrong type
    // with its default, so without this test a damaged document would pass as a sparse one.
    if (!read.ok()) {
        if (error)
            *error = read.error();
        return std::nullopt;
    }
    return store;
}

std::optional<PresetStore> PresetStore::fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return decode(file.readAll(), error);
}

PresetStore PresetStore::firstReadable(const QStringList& paths)
{
    // No error text is requested, so a candidate that fails to open or decode is passed over
    // silently.
    for (const QString& path : paths) {
        if (std::optional<PresetStore> store = fromFile(path))
            return std::move(*store);
    }
    return empty();
}

const PresetStore& PresetStore::bundled()
{
    // The working directory matters only on the first call, which fixes the result for the life of
    // the process.
    static const PresetStore store
        = firstReadable({resourcePath, QDir::current().filePath(developmentPath)});
    return store;
}

AppPresets::AppPresets(PresetStore store)
    : m_store(std::move(store))
{
    // Reads m_store, since the parameter has already been moved from.
    for (const QString& id : m_store.english)
        m_allBundleIDs.insert(id);
    for (const QStringList& ids : m_store.native) {
        for (const QString& id : ids)
            m_allBundleIDs.insert(id);
    }
    m_allBundleIDs.unite(m_store.tierB);
}

QMap<QString, QString> AppPresets::rolesWith(const QStringList& nativeIDs) const
{
    QMap<QString, QString> out;
    for (const QString& id : m_store.english)
        out.insert(id, roles::english);
    // Inserted second because insert() overwrites: an id in both lists ends up as native.
    for (const QString& id : nativeIDs)
        out.insert(id, roles::native);
    return out;
}

QMap<QString, QString> AppPresets::roles(const QString& group) const
{
    return rolesWith(native(group));
}

QMap<QString, QString> AppPresets::roles() const
{
    QStringList all;
    for (const QStringList& ids : m_store.native)
        all += ids;
    return rolesWith(all);
}

std::optional<QString> AppPresets::role(const QString& bundleID) const
{
    // Builds the whole map for one lookup, so callers with many ids do better to call roles()
    // once.
    const QMap<QString, QString> all = roles();
    const auto it = all.constFind(bundleID);
    return it == all.constEnd() ? std::nullopt : std::optional(*it);
}

std::optional<QString> AppPresets::role(const QString& bundleID, const QString& group) const
{
    const QMap<QString, QString> forGroup = roles(group);
    const auto it = forGroup.constFind(bundleID);
    return it == forGroup.constEnd() ? std::nullopt : std::optional(*it);
}

QString AppPresets::baseTag(const QString& tag)
{
    // "zh-Hant-TW" gives "zh"; an empty tag, or one of only hyphens, gives an empty string.
    const QStringList parts = tag.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first().toLower();
}

QString AppPresets::languageGroup(const InputSourceCatalog& catalog, const std::optional<QString>& nativeID)
{
    std::optional<SourceInfo> source;
    if (nativeID)
        source = catalog.find(*nativeID);
    if (!source)
        source = catalog.detectNative();
    const QStringList preferred = catalog.system().preferredLanguages();
    // Passing true for ASCII capable skips the source's languages, so the preferred languages
    // alone decide.
    if (!source)
        return languageGroup(preferred, {}, QString(), true);
    return languageGroup(preferred, source->languages, source->id, source->isASCIICapable);
}

QString AppPresets::languageGroup(const QStringList& preferredLanguages, const QStringList& nativeLanguages,
                                  const QString& nativeID, bool nativeIsASCIICapable)
{
    // A source that cannot type ASCII decides by its own languages, ja before ko before zh; with
    // none of these, the preferred languages decide.
    if (!nativeIsASCIICapable) {
        QStringList bases;
        for (const QString& tag : nativeLanguages)
            bases.append(baseTag(tag));
        if (bases.contains(QLatin1String("ja")))
            return groups::ja;
        if (bases.contains(QLatin1String("ko")))
            return groups::ko;
        if (bases.contains(QLatin1String("zh")))
            return chineseGroup(preferredLanguages, nativeID);
    }
    // Only the first preference counts here: "en-US" followed by "ja-JP" gives en.
    const QString first = baseTag(preferredLanguages.isEmpty() ? QStringLiteral("en") : preferredLanguages.first());
    if (first == QLatin1String("zh"))
        return chineseGroup(preferredLanguages, nativeID);
    if (first == QLatin1String("ja"))
        return groups::ja;
    if (first == QLatin1String("ko"))
        return groups::ko;
    return groups::en;
}

QString AppPresets::chineseGroup(const QStringList& preferredLanguages, const QString& nativeID)
{
    // All preferences are searched, not just the first: with a Chinese source, "en-US" and "zh-TW"
    // join to "en-us zh-tw", which matches "-tw" and gives zh-Hant. The source id is consulted
    // only when no tag matches.
    const QString preferred = preferredLanguages.join(QLatin1Char(' ')).toLower();
    for (const char* marker : {"hant", "-tw", "-hk", "-mo"}) {
        if (preferred.contains(QLatin1String(marker)))
            return groups::zhHant;
    }
    const QString id = nativeID.toLower();
    for (const char* marker : {"tcim", "zhuyin", "cangjie", "traditional"}) {
        if (id.contains(QLatin1String(marker)))
            return groups::zhHant;
    }
    return groups::zhHans;
}

const QStringList& TierBList::prefixes()
{
    // The final dot keeps the match to whole name parts: "com.electron.demo" matches,
    // "com.electronics" does not.
    static const QStringList list{QStringLiteral("com.electron.")};
    return list;
}

bool TierBList::contains(const QString& bundleID) const
{
    if (bundleIDs().contains(bundleID))
        return true;
    for (const QString& prefix : prefixes()) {
        if (bundleID.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace orvane
