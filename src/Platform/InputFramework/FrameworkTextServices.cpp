/*
 * Answers text-services requests in-process: a port object hands each message to handle(), which
 * decodes the property list, finds the source with the requested id in the enabled list and
 * selects it. The outcome goes back either as a property-list reply carrying a status code or as a
 * transport error without a reply. Ports and services hold plain references, so the sources must
 * outlive the services and the services their ports.
 */
#include "Platform/InputFramework/FrameworkTextServices.h"

#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/PropertyList.h"

namespace orvane::framework {

namespace {

// Requests are a few hundred bytes; the port does not parse more than this.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

class FrameworkPort final : public MessagePort {
public:
    explicit FrameworkPort(FrameworkTextServices& services) : m_services(services) {}
    std::int32_t sendRequest(std::int32_t messageID, QByteArrayView data, double, double,
                             std::optional<QByteArray>& reply) override
    {
        return m_services.handle(messageID, data, reply);
    }

private:
    FrameworkTextServices& m_services;
};

std::optional<QString> requestedSourceID(std::int32_t messageID, QByteArrayView data)
{
    // The size is checked before decoding, so a message of more than 65536 bytes does not reach
    // the parser.
    if (messageID != kTSMActivateMessageID || static_cast<std::size_t>(data.size()) > kMaxRequestBytes)
        return std::nullopt;
    const PlistPtr request = decodePropertyList(data.data(), static_cast<std::size_t>(data.size()));
    if (!request || plist_get_node_type(request.get()) != PLIST_DICT)
        return std::nullopt;
    return flattenedInputSourceID(plist_dict_get_item(request.get(), kTSMSelectedSourceKey));
}

QByteArray replyCarrying(std::int32_t code)
{
    const PlistPtr dict(plist_new_dict());
    // A signed code travels as a signed integer.
    plist_dict_set_item(dict.get(), kTSMReplyErrorKey,
                        newPropertyListInteger(code));
    // An encoding failure gives an empty reply, not a missing one.
    return encodePropertyList(dict.get(), PropertyListFormat::XML).value_or(QByteArray());
}

SourceRef sourceWithID(TextInputSources& sources, const QString& id)
{
    // An unreadable list and an unknown id both give null, which handle() reports as a parameter
    // error.
    if (const std::optional<QList<SourceRef>> all = sources.enabledSources()) {
        for (const SourceRef& s : *all) {
            if (stringProperty(s, SourceProperty::ID) == id)
                return s;
        }
    }
    return nullptr;
}

} // namespace

FrameworkTextServices::FrameworkTextServices(TextInputSources& sources, KeyFocusLookup keyFocus)
    : m_sources(sources)
    , m_keyFocus(std::move(keyFocus))
{
}

std::optional<pid_t> FrameworkTextServices::keyFocusProcess()
{
    return m_keyFocus ? m_keyFocus() : std::nullopt;
}

std::unique_ptr<MessagePort> FrameworkTextServices::perProcessRemotePort(const char* name, pid_t pid)
{
    if (qstrcmp(name, kTSMPortName) != 0 || pid <= 0)
        return nullptr;
    // The pid is not passed on, so ports made for different processes act alike.
    return std::make_unique<FrameworkPort>(*this);
}

plist_t FrameworkTextServices::createFlattenedSource(const InputSourceHandle& source)
{
    return createFlattenedInputSource(source);
}

std::int32_t FrameworkTextServices::handle(std::int32_t messageID, QByteArrayView data,
                                           std::optional<QByteArray>& reply)
{
    // Cleared first, so that the transport failures below return without a stale reply.
    reply.reset();
    const std::optional<QString> id = requestedSourceID(messageID, data);
    const SourceRef source = id ? sourceWithID(m_sources, *id) : nullptr;
    if (!source) {
        reply = replyCarrying(kParameterError);
        return kMessagePortSuccess;
    }
    const std::int32_t status = m_sources.select(source);
    // A daemon that is away or silent is a transport failure, not an answer.
    if (status == kStatusUnreachable)
        return kMessagePortTransportError;
    if (status == kStatusTimedOut)
        return kMessagePortReceiveTimeout;
    // Covers success and refusal alike: 0 or a status such as -77609 travels inside the reply,
    // while the transport itself reports success.
    reply = replyCarrying(status);
    return kMessagePortSuccess;
}

} // namespace orvane::framework
