// Any bytes either yield an error code or are refused. A code that is read
// comes back unchanged from a reply written with it, in either encoding.
#include "Activation/KerrowInternal.h"
#include "Platform/PrivateServices.h"
#include "Platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

namespace {

void expectRoundTrip(std::int32_t code, orvane::PropertyListFormat format)
{
    const orvane::PlistPtr dict(plist_new_dict());
    plist_dict_set_item(dict.get(), orvane::kTSMReplyErrorKey,
                        orvane::newPropertyListInteger(code));
    const std::optional<QByteArray> bytes = orvane::encodePropertyList(dict.get(), format);
    std::int32_t again = 0;
    if (!bytes || !KerrowReadServerError(bytes->constData(), static_cast<std::size_t>(bytes->size()), &again)
        || again != code)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int32_t code = 0;
    if (!KerrowReadServerError(data, size, &code))
        return 0;
    if (size > kKerrowMaxReplyBytes)
        std::abort();
    expectRoundTrip(code, orvane::PropertyListFormat::XML);
    expectRoundTrip(code, orvane::PropertyListFormat::Binary);
    return 0;
}
