// Any bytes either decode or are refused; whatever decodes is written and
// read back to the same configuration, and writing is stable.
#include "Core/AppConfig.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<orvane::AppConfig> config = orvane::AppConfig::decode(bytes);
    if (!config)
        return 0;
    const QByteArray written = config->encode();
    const std::optional<orvane::AppConfig> again = orvane::AppConfig::decode(written);
    if (!again || !(*again == *config))
        std::abort();
    if (again->encode() != written)
        std::abort();
    return 0;
}
