/*
 * Serves input-source activation requests inside this process. perProcessRemotePort hands out a
 * port whose sendRequest goes straight to the static activate, which selects the source and writes
 * the reply. The service and its ports share one TextInputSources by reference, so that object
 * must outlive them all.
 */
#include "Platform/Backends/DesktopTextServices.h"

#include <cstring>

namespace orvane {

namespace {

class BackendPort final : public MessagePort {
public:
    explicit BackendPort(TextInputSources& sources) : m_sources(sources) {}

    std::int32_t sendRequest(std::int32_t messageID, QByteArrayView data, double, double,
                             std::optional<QByteArray>& reply) override
    {
        return DesktopTextServices::activate(m_sources, messageID, data, reply);
    }

private:
    TextInputSources& m_sources;
};

} // namespace

DesktopTextServices::DesktopTextServices(TextInputSources& sources, KeyFocusLookup keyFocus)
    : m_sources(sources)
    , m_keyFocus(std::move(keyFocus))
{
}

std::optional<pid_t> DesktopTextServices::keyFocusProcess()
{
    // An unset lookup counts as pid 0, which ends as nullopt like any other non-positive pid.
    const std::int32_t pid = m_keyFocus ? m_keyFocus() : 0;
    if (pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::unique_ptr<MessagePort> DesktopTextServices::perProcessRemotePort(const char* name, pid_t pid)
{
    // The pid is only checked to be positive and is not handed on, so ports for different
    // processes behave alike.
    if (!name || std::strcmp(name, kTSMPortName) != 0 || pid <= 0)
        return nullptr;
    return std::make_unique<BackendPort>(m_sources);
}

plist_t DesktopTextServices::createFlattenedSource(const InputSourceHandle& source)
{
    return createFlattenedInputSource(source);
}

std::int32_t DesktopTextServices::activate(TextInputSources& sources, std::int32_t messageID, QByteArrayView data,
                                           std::optional<QByteArray>& reply)
{
    // A request the port cannot read, or for a source that is not enabled,
    // is answered (and so reported) as a parameter error.
    std::int32_t code = kParameterError;
    const QString id = activationRequestSourceID(messageID, data);
    if (!id.isEmpty()) {
        if (const std::optional<QList<SourceRef>> enabled = sources.enabledSources()) {
            for (const SourceRef& source : *enabled) {
                if (stringProperty(source, SourceProperty::ID) == id) {
                    code = sources.select(source);
                    break;
                }
            }
        }
    }
    // The selection's status travels in the reply, while the return value covers delivery alone:
    // an id that is not enabled yields kMessagePortSuccess with kParameterError inside the reply.
    reply = activationReply(code);
    return kMessagePortSuccess;
}

} // namespace orvane
