#include "Platform/PropertyList.h"

#include <cstdint>
#include <limits>

namespace orvane {

std::optional<QByteArray> encodePropertyList(plist_t root, PropertyListFormat format)
{
    if (!root)
        return std::nullopt;
    // The encoders only write into an empty slot.
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (format == PropertyListFormat::XML)
        plist_to_xml(root, &bytes, &length);
    else
        plist_to_bin(root, &bytes, &length);
    if (!bytes)
        return std::nullopt;
    QByteArray out(bytes, static_cast<qsizetype>(length));
    if (format == PropertyListFormat::XML)
        plist_to_xml_free(bytes);
    else
        plist_to_bin_free(bytes);
    return out;
}

PlistPtr decodePropertyList(const void* data, std::size_t size)
{
    if (!data || size == 0 || size > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    plist_t root = nullptr;
    plist_from_memory(static_cast<const char*>(data), static_cast<std::uint32_t>(size), &root);
    return PlistPtr(root);
}

} // namespace orvane
