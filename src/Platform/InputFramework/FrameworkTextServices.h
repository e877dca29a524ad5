#pragma once

#include "Platform/PrivateServices.h"

#include <functional>

namespace orvane::framework {

// The text-services side of an input framework: the port of the process
// with keyboard focus is answered on its behalf by the framework backend,
// which selects the requested source (IBus SetGlobalEngine, Fcitx5
// SetCurrentIM on the focused input context) and replies with its status.
// The activation library's focus re-check after each request is what makes
// this safe for Fcitx5, whose selection lands in whichever context has focus.
class FrameworkTextServices final : public TextServicesHost {
public:
    using KeyFocusLookup = std::function<std::optional<pid_t>()>;
    FrameworkTextServices(TextInputSources& sources, KeyFocusLookup keyFocus);

    TextInputSources& publicSources() override { return m_sources; }
    std::optional<pid_t> keyFocusProcess() override;
    std::unique_ptr<MessagePort> perProcessRemotePort(const char* name, pid_t pid) override;
    plist_t createFlattenedSource(const InputSourceHandle& source) override;

    // What the port does with one request: kMessagePortSuccess and a reply
    // carrying the selection's status, or the transport's failure when the
    // framework cannot be reached.
    std::int32_t handle(std::int32_t messageID, QByteArrayView data, std::optional<QByteArray>& reply);

private:
    TextInputSources& m_sources;
    KeyFocusLookup m_keyFocus;
};

} // namespace orvane::framework
