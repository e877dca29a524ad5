// Any bytes either decode or are refused; decoded presets answer every query
// with roles that are "english" or "native" only.
#include "Core/AppConfig.h"
#include "Core/PresetStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<orvane::PresetStore> store = orvane::PresetStore::decode(bytes);
    if (!store)
        return 0;
    const orvane::AppPresets presets(*store);
    const orvane::TierBList tierB(presets);
    QStringList groups = store->native.keys();
    groups.append(QStringLiteral("en"));
    for (const QString& group : groups) {
        const QMap<QString, QString> roles = presets.roles(group);
        for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
            if (*it != orvane::roles::english && *it != orvane::roles::native)
                std::abort();
            if (!presets.allBundleIDs().contains(it.key()))
                std::abort();
        }
        if (!roles.isEmpty() && presets.role(roles.firstKey(), group) != roles.first())
            std::abort();
        // Group names and ids from the document make fine language tags too.
        presets.languageGroup({group}, store->english, group, false);
    }
    for (const QString& id : presets.allBundleIDs())
        static_cast<void>(tierB.contains(id));
    return 0;
}
