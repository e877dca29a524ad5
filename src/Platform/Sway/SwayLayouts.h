#pragma once

#include "Platform/Sway/SwayConnection.h"
#include "Platform/Wayland/CompositorLayouts.h"

namespace orvane::sway {

// sway's keyboard layouts as input sources: listed and read back from
// `get_inputs` (the first keyboard with layouts), selected for every
// keyboard with `input type:keyboard xkb_switch_layout N`, and followed
// through `input` events. A headless sway has no keyboard until a client
// makes one: the list is empty until then. Main thread only.
class SwayLayouts final : public wayland::CompositorLayouts {
    Q_OBJECT
public:
    static std::unique_ptr<SwayLayouts> connect(const QString& socket, framework::LogFunction log, QString* error);
    ~SwayLayouts() override;

    // Called once, on the main thread, when sway goes away.
    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }

protected:
    std::optional<QList<wayland::LayoutCode>> readLayouts() override;
    std::optional<int> readCurrent() override;
    bool switchTo(int index) override;

private:
    SwayLayouts(std::unique_ptr<SwayConnection> commands, std::unique_ptr<SwayConnection> events,
                framework::LogFunction log);
    std::optional<KeyboardLayouts> inputs();

    std::unique_ptr<SwayConnection> m_commands;
    std::unique_ptr<SwayConnection> m_events;
    std::function<void()> m_onLost;
    QStringList m_names;
    QList<wayland::LayoutCode> m_codes;
};

} // namespace orvane::sway
