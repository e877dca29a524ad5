#pragma once

#include "Platform/EventPump.h"
#include "Platform/TextInputSources.h"
#include "Platform/Xkb/XkbKeymap.h"

#include <QByteArray>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace orvane::xkb {

// The groups of the X server's XKB keymap as input sources. Selecting one
// locks its group; the selected source is the keymap's effective group.
// Main thread only: it reads its own X connection from the Qt main loop.
class XkbSources final : public TextInputSources {
public:
    using LogSink = std::function<void(const QString&)>;

    // Connects to `display` (empty: $DISPLAY). Nothing, with the reason in
    // `error`, when the display or its XKB extension cannot be used.
    static std::unique_ptr<XkbSources> connect(const QByteArray& display, LogSink log, QString* error);
    ~XkbSources() override;

    // Called once, on the main thread, when the X connection breaks.
    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }

    std::optional<QList<SourceRef>> enabledSources() override;
    SourceRef currentSource() override;
    SourceRef currentASCIICapableSource() override;
    std::optional<QList<SourceRef>> asciiCapableSources() override;
    std::int32_t select(const SourceRef& source) override;
    std::uintptr_t inputSourceTypeID() const override;
    void addSelectedSourceChangedHandler(ChangeHandler handler) override;
    void addSourcesChangedHandler(ChangeHandler handler) override;

    // The effective group now, or -1 when the server does not answer.
    int currentGroup();
    const QList<GroupSource>& groups() const { return m_groups; }

    // Status of a selection whose lock the server did not apply.
    static constexpr std::int32_t kLockNotApplied = -1;
    // Status of a selection of a handle this service did not make.
    static constexpr std::int32_t kInvalidSource = -50;

private:
    class Handle;
    XkbSources(xcb_connection_t* connection, LogSink log);
    void readKeymap();
    void scheduleKeymapReload();
    bool drain(EventPump::Drain how);
    void notify(const std::vector<ChangeHandler>& handlers);
    SourceRef handleFor(int group) const;

    xcb_connection_t* m_connection;
    LogSink m_log;
    std::function<void()> m_onLost;
    std::unique_ptr<EventPump> m_pump;
    std::uint8_t m_xkbEventBase = 0;
    std::uint32_t m_root = 0;
    std::uint32_t m_rulesAtom = 0;
    QHash<QString, XkbRegistry> m_registries; // by rules file path
    QList<GroupSource> m_groups;
    std::vector<std::shared_ptr<Handle>> m_handles; // by group
    int m_lastGroup = -1;
    bool m_reloadPending = false;
    std::vector<ChangeHandler> m_selectedHandlers;
    std::vector<ChangeHandler> m_sourcesHandlers;
    std::shared_ptr<XkbSources*> m_self;
};

} // namespace orvane::xkb
