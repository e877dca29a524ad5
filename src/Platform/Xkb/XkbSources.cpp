#include "Platform/Xkb/XkbSources.h"

#include "Platform/XcbEvents.h"

#include <QTimer>

#include <xcb/xcb.h>
// The XKB protocol header names a field after a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <cstring>

namespace orvane::xkb {

namespace {

const char kTypeTag = 0;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T* reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const auto reply = own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

class XkbSources::Handle final : public InputSourceHandle {
public:
    explicit Handle(GroupSource source) : m_source(std::move(source)) {}

    QVariant property(SourceProperty key) const override
    {
        switch (key) {
        case SourceProperty::ID: return m_source.id;
        case SourceProperty::LocalizedName: return m_source.name;
        case SourceProperty::Type: return QString::fromLatin1(kKeyboardLayoutType);
        case SourceProperty::Category: return QString::fromLatin1(kKeyboardCategory);
        case SourceProperty::IsSelectCapable: return true;
        case SourceProperty::IsEnabled: return true;
        case SourceProperty::IsASCIICapable: return m_source.asciiCapable;
        case SourceProperty::Languages: return m_source.languages;
        }
        return {};
    }

    std::uintptr_t typeID() const override { return reinterpret_cast<std::uintptr_t>(&kTypeTag); }

    const GroupSource& source() const { return m_source; }

private:
    GroupSource m_source;
};

std::unique_ptr<XkbSources> XkbSources::connect(const QByteArray& display, LogSink log, QString* error)
{
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        if (error)
            *error = QStringLiteral("cannot connect to the X display");
        return nullptr;
    }
    const auto use = own(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!use || !use->supported || !ext || !ext->present) {
        xcb_disconnect(c);
        if (error)
            *error = QStringLiteral("the X server has no usable XKB extension");
        return nullptr;
    }
    std::unique_ptr<XkbSources> sources(new XkbSources(c, std::move(log)));
    sources->m_xkbEventBase = ext->first_event;
    return sources;
}

XkbSources::XkbSources(xcb_connection_t* connection, LogSink log)
    : m_connection(connection)
    , m_log(std::move(log))
    , m_self(std::make_shared<XkbSources*>(this))
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    m_root = xcb_setup_roots_iterator(setup).data->root;
    m_rulesAtom = internAtom(m_connection, "_XKB_RULES_NAMES");

    // Group changes only (not every modifier press), and every keymap change.
    xcb_xkb_select_events_details_t details{};
    details.affectState = XCB_XKB_STATE_PART_GROUP_STATE;
    details.stateDetails = XCB_XKB_STATE_PART_GROUP_STATE;
    const std::uint16_t which = XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY
        | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events_aux(m_connection, XCB_XKB_ID_USE_CORE_KBD, which, 0,
                              XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY,
                              XCB_XKB_MAP_PART_KEY_SYMS, XCB_XKB_MAP_PART_KEY_SYMS, &details);
    // setxkbmap rewrites the rules names together with the keymap.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);

    readKeymap();
    m_lastGroup = currentGroup();
    m_pump = std::make_unique<EventPump>(xcb_get_file_descriptor(m_connection), [this](EventPump::Drain how) { return drain(how); });
}

XkbSources::~XkbSources()
{
    m_pump.reset();
    xcb_disconnect(m_connection);
}

void XkbSources::readKeymap()
{
    std::optional<RulesNames> names;
    const auto prop = own(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_rulesAtom, XCB_ATOM_STRING, 0, 1024), nullptr));
    if (prop && prop->type == XCB_ATOM_STRING && prop->format == 8 && prop->bytes_after == 0) {
        const int length = xcb_get_property_value_length(prop.get());
        names = parseRulesNames(QByteArray(static_cast<const char*>(xcb_get_property_value(prop.get())), length));
    }
    if (!names && m_log)
        m_log(QStringLiteral("xkb: the root window has no readable _XKB_RULES_NAMES; layouts are named by group"));

    // Each group's level-one keysyms, to tell which groups type Latin letters.
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const std::uint8_t minKey = setup->min_keycode;
    const std::uint8_t maxKey = setup->max_keycode;
    int groupCount = 0;
    QList<QList<std::uint32_t>> symsByGroup(4);
    const auto map = own(xcb_xkb_get_map_reply(
        m_connection,
        xcb_xkb_get_map(m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, 0, minKey,
                        static_cast<std::uint8_t>(maxKey - minKey + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        nullptr));
    if (map && (map->present & XCB_XKB_MAP_PART_KEY_SYMS)) {
        xcb_xkb_get_map_map_t parts{};
        xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(map.get()), map->nTypes, map->nKeySyms, map->nKeyActions,
                                   map->totalActions, map->totalKeyBehaviors, map->virtualMods,
                                   map->totalKeyExplicit, map->totalModMapKeys, map->totalVModMapKeys, map->present,
                                   &parts);
        xcb_xkb_key_sym_map_iterator_t it = xcb_xkb_get_map_map_syms_rtrn_iterator(map.get(), &parts);
        for (; it.rem > 0; xcb_xkb_key_sym_map_next(&it)) {
            const xcb_xkb_key_sym_map_t* key = it.data;
            const int groups = key->groupInfo & 0x0f;
            const int width = key->width;
            const int count = xcb_xkb_key_sym_map_syms_length(key);
            const xcb_keysym_t* syms = xcb_xkb_key_sym_map_syms(key);
            groupCount = std::max(groupCount, std::min(groups, 4));
            for (int g = 0; g < std::min(groups, 4); ++g) {
                const int index = g * width;
                if (width > 0 && index < count)
                    symsByGroup[g].append(syms[index]);
            }
        }
    } else if (m_log) {
        m_log(QStringLiteral("xkb: the server did not describe its keymap"));
    }
    if (groupCount == 0)
        groupCount = 1;
    QList<bool> ascii;
    for (int g = 0; g < groupCount; ++g)
        ascii.append(coversLatinLetters(symsByGroup[g]));

    const QString path = XkbRegistry::pathForRules(names ? names->rules : QString());
    if (!m_registries.contains(path)) {
        QString error;
        m_registries.insert(path, XkbRegistry::load(path, &error));
        if (!error.isEmpty() && m_log)
            m_log(QStringLiteral("xkb: %1; layouts keep their codes as names").arg(error));
    }
    m_groups = describeGroups(names, groupCount, ascii, m_registries.value(path));
    m_handles.clear();
    for (const GroupSource& group : std::as_const(m_groups))
        m_handles.push_back(std::make_shared<Handle>(group));
}

SourceRef XkbSources::handleFor(int group) const
{
    if (group < 0 || group >= static_cast<int>(m_handles.size()))
        return nullptr;
    return m_handles[static_cast<std::size_t>(group)];
}

std::optional<QList<SourceRef>> XkbSources::enabledSources()
{
    if (xcb_connection_has_error(m_connection))
        return std::nullopt;
    QList<SourceRef> out;
    for (const auto& handle : m_handles)
        out.append(handle);
    return out;
}

int XkbSources::currentGroup()
{
    const auto state = own(xcb_xkb_get_state_reply(m_connection, xcb_xkb_get_state(m_connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return state ? state->group : -1;
}

SourceRef XkbSources::currentSource()
{
    return handleFor(currentGroup());
}

SourceRef XkbSources::currentASCIICapableSource()
{
    SourceRef current = currentSource();
    if (current && boolProperty(current, SourceProperty::IsASCIICapable).value_or(false))
        return current;
    for (const auto& handle : m_handles) {
        if (handle->source().asciiCapable)
            return handle;
    }
    return nullptr;
}

std::optional<QList<SourceRef>> XkbSources::asciiCapableSources()
{
    std::optional<QList<SourceRef>> all = enabledSources();
    if (!all)
        return std::nullopt;
    QList<SourceRef> out;
    for (const auto& handle : m_handles) {
        if (handle->source().asciiCapable)
            out.append(handle);
    }
    return out;
}

std::int32_t XkbSources::select(const SourceRef& source)
{
    if (!source || source->typeID() != inputSourceTypeID())
        return kInvalidSource;
    // Handles outlive keymap changes: a source is selected by its id in the
    // keymap of now, so an old handle never locks a group that moved.
    const std::optional<QString> id = stringProperty(source, SourceProperty::ID);
    int group = -1;
    for (const GroupSource& candidate : std::as_const(m_groups)) {
        if (id && candidate.id == *id) {
            group = candidate.group;
            break;
        }
    }
    if (group < 0)
        return kInvalidSource;
    xcb_xkb_latch_lock_state(m_connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, static_cast<std::uint8_t>(group), 0,
                             0, 0);
    xcb_flush(m_connection);
    return currentGroup() == group ? 0 : kLockNotApplied;
}

std::uintptr_t XkbSources::inputSourceTypeID() const
{
    return reinterpret_cast<std::uintptr_t>(&kTypeTag);
}

void XkbSources::addSelectedSourceChangedHandler(ChangeHandler handler)
{
    m_selectedHandlers.push_back(std::move(handler));
}

void XkbSources::addSourcesChangedHandler(ChangeHandler handler)
{
    m_sourcesHandlers.push_back(std::move(handler));
}

void XkbSources::notify(const std::vector<ChangeHandler>& handlers)
{
    // A handler may register another; iterate over a copy.
    const std::vector<ChangeHandler> copy = handlers;
    for (const ChangeHandler& handler : copy)
        handler();
}

void XkbSources::scheduleKeymapReload()
{
    // A new keymap arrives as several events; read it once they are all in.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    std::weak_ptr<XkbSources*> weak = m_self;
    QTimer::singleShot(0, m_pump.get(), [weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        XkbSources& me = **self;
        me.m_reloadPending = false;
        const SourceRef before = me.handleFor(me.m_lastGroup);
        const QString beforeID = before ? stringProperty(before, SourceProperty::ID).value_or(QString()) : QString();
        me.readKeymap();
        me.notify(me.m_sourcesHandlers);
        me.m_lastGroup = me.currentGroup();
        const SourceRef after = me.handleFor(me.m_lastGroup);
        if (after && stringProperty(after, SourceProperty::ID).value_or(QString()) != beforeID)
            me.notify(me.m_selectedHandlers);
    });
}

bool XkbSources::drain(EventPump::Drain how)
{
    xcb_connection_t* const c = m_connection;
    while (xcb_generic_event_t* event = nextEvent(c, how)) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == m_xkbEventBase) {
            const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
            if (xkbType == XCB_XKB_STATE_NOTIFY) {
                const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
                if (state->group != m_lastGroup) {
                    m_lastGroup = state->group;
                    notify(m_selectedHandlers);
                }
            } else if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) {
                scheduleKeymapReload();
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->atom == m_rulesAtom)
                scheduleKeymapReload();
        }
        std::free(event);
    }
    if (!xcb_connection_has_error(m_connection))
        return true;
    if (m_onLost)
        m_onLost();
    return false;
}

} // namespace orvane::xkb
