#pragma once

#include "Platform/PrivateServices.h"

#include <functional>

namespace orvane {

// The text-services entry points on a desktop whose keyboard layouts Orvane
// selects itself (XKB groups on X11, the compositor's layouts on Wayland).
// The key-focus process is the owner of the focused window; its port is served here, in Orvane, and
// performs the selection through the active input backend (locking an XKB
// group, or asking the input-method framework), replying with that
// backend's status. So the activation library's path, with its focus
// re-check and read-back, is the path every real switch takes.
class DesktopTextServices final : public TextServicesHost {
public:
    // `keyFocus` names the process whose window has keyboard focus now.
    using KeyFocusLookup = std::function<std::int32_t()>;
    DesktopTextServices(TextInputSources& sources, KeyFocusLookup keyFocus);

    TextInputSources& publicSources() override { return m_sources; }
    std::optional<pid_t> keyFocusProcess() override;
    std::unique_ptr<MessagePort> perProcessRemotePort(const char* name, pid_t pid) override;
    plist_t createFlattenedSource(const InputSourceHandle& source) override;

    // What the port of any process answers to one request.
    static std::int32_t activate(TextInputSources& sources, std::int32_t messageID, QByteArrayView data,
                                 std::optional<QByteArray>& reply);

private:
    TextInputSources& m_sources;
    KeyFocusLookup m_keyFocus;
};

} // namespace orvane
