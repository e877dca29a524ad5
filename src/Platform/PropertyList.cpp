#include "Platform/PropertyList.h"

#include <cstdint>
#include <limits>

// libplist 2.3 changed its interface and how it keeps integers (Debian 12
// has 2.2, Debian 13 2.6): the build tells which one this is
// (ORVANE_PLIST_SIGNED_INTEGERS for 2.3 and later).

namespace orvane {

namespace {
void freeEncoded(char* bytes, PropertyListFormat format)
{
#ifdef ORVANE_PLIST_SIGNED_INTEGERS
    (void)format;
    plist_mem_free(bytes);
#else
    if (format == PropertyListFormat::XML)
        plist_to_xml_free(bytes);
    else
        plist_to_bin_free(bytes);
#endif
}
} // namespace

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
    freeEncoded(bytes, format);
    return out;
}

PlistPtr decodePropertyList(const void* data, std::size_t size)
{
    if (!data || size == 0 || size > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    plist_t root = nullptr;
#ifdef ORVANE_PLIST_SIGNED_INTEGERS
    plist_from_memory(static_cast<const char*>(data), static_cast<std::uint32_t>(size), &root, nullptr);
#else
    plist_from_memory(static_cast<const char*>(data), static_cast<std::uint32_t>(size), &root);
#endif
    return PlistPtr(root);
}

plist_t newPropertyListInteger(std::int64_t value)
{
#ifdef ORVANE_PLIST_SIGNED_INTEGERS
    return plist_new_int(value);
#else
    // 2.2 keeps every integer as 64 bits and writes them as signed.
    return plist_new_uint(static_cast<std::uint64_t>(value));
#endif
}

std::optional<std::int64_t> propertyListInteger(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return std::nullopt;
#ifdef ORVANE_PLIST_SIGNED_INTEGERS
    if (plist_int_val_is_negative(node)) {
        std::int64_t value = 0;
        plist_get_int_val(node, &value);
        return value;
    }
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return static_cast<std::int64_t>(raw);
#else
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        // The same 64 bits stand for a negative number or for an unsigned
        // one above the signed range; 2.2 stores only the latter wide, so a
        // node made from the bits compares equal only for the former.
        const PlistPtr narrow(plist_new_uint(raw));
        if (!plist_compare_node_value(node, narrow.get()))
            return std::nullopt;
    }
    return static_cast<std::int64_t>(raw);
#endif
}

} // namespace orvane
