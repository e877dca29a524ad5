#pragma once

#include <plist/plist.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvane {

// Owns one property-list node tree.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistDeleter>;

// The codes the text services use for the two encodings.
enum class PropertyListFormat { XML = 100, Binary = 200 };

// The encoded tree, or nothing when the encoder produced none.
std::optional<QByteArray> encodePropertyList(plist_t root, PropertyListFormat format);

// Decodes a property list in either encoding; null when the bytes are not
// one. Callers bound `size` to what they are prepared to parse.
PlistPtr decodePropertyList(const void* data, std::size_t size);

// A new integer node holding `value`, negative numbers included, that
// encodes as the same signed number with every libplist.
plist_t newPropertyListInteger(std::int64_t value);

// The signed value of an integer node; nothing for another kind of node or
// for an unsigned number above the signed 64-bit range (which shares its
// bits with a negative one).
std::optional<std::int64_t> propertyListInteger(plist_t node);

} // namespace orvane
