/*
 * Reads a source's property as one exact type: the stored type id is tested before conversion,
 * because QVariant would otherwise turn a bool or a number into text.
 */
#include "Platform/TextInputSources.h"

namespace orvane {

std::optional<QString> stringProperty(const SourceRef& source, SourceProperty key)
{
    if (!source)
        return std::nullopt;
    const QVariant value = source->property(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<bool> boolProperty(const SourceRef& source, SourceProperty key)
{
    if (!source)
        return std::nullopt;
    const QVariant value = source->property(key);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<QStringList> stringListProperty(const SourceRef& source, SourceProperty key)
{
    if (!source)
        return std::nullopt;
    const QVariant value = source->property(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    // A list of plain variants is accepted when its elements are all text; one other element
    // discards the whole list, while an empty list stays an empty list.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList out;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

} // namespace orvane
