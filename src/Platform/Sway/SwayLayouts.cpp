/*
 * Lists, reads and switches sway's keyboard layouts over two connections, since one that is
 * subscribed cannot also make requests. An input event is used only as a sign that something
 * changed; the layouts themselves are read with a new GetInputs request on m_commands. m_names and
 * m_codes hold the last translated list and change together in readLayouts.
 */
#include "Platform/Sway/SwayLayouts.h"

namespace orvane::sway {

std::unique_ptr<SwayLayouts> SwayLayouts::connect(const QString& socket, framework::LogFunction log, QString* error)
{
    std::unique_ptr<SwayConnection> commands = SwayConnection::open(socket, error);
    std::unique_ptr<SwayConnection> events = commands ? SwayConnection::open(socket, error) : nullptr;
    if (!events)
        return nullptr;
    std::unique_ptr<SwayLayouts> layouts(new SwayLayouts(std::move(commands), std::move(events), std::move(log)));
    // The callbacks can hold this bare pointer because the object owns m_events, which holds them,
    // and moving the unique_ptr on return does not change the object's address.
    SwayLayouts* self = layouts.get();
    const bool subscribed = layouts->m_events->subscribe(
        {QStringLiteral("input")},
        [self](const Message& message) {
            if (message.type != InputEvent)
                return;
            const QString change = inputChange(message.payload);
            // A keyboard that comes or goes, or a new keymap, may change
            // the list; any of them may change the selected layout.
            if (change != QLatin1String("xkb_layout"))
                self->sourcesChanged();
            self->noticeCurrentChange();
        },
        [self] {
            // sway is gone: the run ends (the workspace says so in the log).
            if (self->m_onLost)
                self->m_onLost();
        });
    if (!subscribed) {
        if (error)
            *error = QStringLiteral("sway refused the subscription to input events on %1").arg(socket);
        return nullptr;
    }
    layouts->setReachable(true);
    return layouts;
}

SwayLayouts::SwayLayouts(std::unique_ptr<SwayConnection> commands, std::unique_ptr<SwayConnection> events,
                         framework::LogFunction log)
    : CompositorLayouts(QStringLiteral("sway"), std::move(log))
    , m_commands(std::move(commands))
    , m_events(std::move(events))
{
}

SwayLayouts::~SwayLayouts() = default;

std::optional<KeyboardLayouts> SwayLayouts::inputs()
{
    const std::optional<QByteArray> reply = m_commands->request(GetInputs);
    return reply ? parseInputs(*reply) : std::nullopt;
}

std::optional<QList<wayland::LayoutCode>> SwayLayouts::readLayouts()
{
    const std::optional<KeyboardLayouts> keyboards = inputs();
    if (!keyboards)
        return std::nullopt;
    // sway names layouts only by description; map each back to its codes
    // once per list.
    if (keyboards->names != m_names || m_codes.size() != m_names.size()) {
        // Both members are replaced together, so an index means the same layout in each.
        m_names = keyboards->names;
        m_codes = layoutCodes(m_names, registry());
    }
    return m_codes;
}

std::optional<int> SwayLayouts::readCurrent()
{
    const std::optional<KeyboardLayouts> keyboards = inputs();
    if (!keyboards)
        return std::nullopt;
    // The index belongs to the list just read. If that differs from the cached names, the base
    // class is told, but m_names stays as it is until readLayouts runs.
    if (keyboards->names != m_names)
        sourcesChanged();
    return keyboards->active;
}

// The index is a position in sway's own list, which readLayouts keeps in order. A timeout, a
// broken connection or a refusal all give false.
bool SwayLayouts::switchTo(int index)
{
    const std::optional<QByteArray> reply = m_commands->request(
        RunCommand, QByteArray("input type:keyboard xkb_switch_layout ") + QByteArray::number(index));
    return reply && commandSucceeded(*reply);
}

} // namespace orvane::sway
