/*
 * Turns a compositor's indexed layouts into input sources and selects among them. Reading the list
 * fills m_ids with the source ids by index; select() turns an id back into an index through it, so
 * enabledSources() has to be asked before the lookup. Whichever layout is found selected, on
 * reading or after a switch, goes to observeCurrent().
 */
#include "Platform/Wayland/CompositorLayouts.h"

#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/Languages.h"
#include "Platform/Xkb/XkbKeymap.h"

namespace orvane::wayland {

QList<framework::SourceDescription> describeLayouts(const QList<LayoutCode>& layouts, const xkb::XkbRegistry& registry)
{
    xkb::RulesNames names;
    names.rules = QStringLiteral("evdev");
    QList<bool> ascii;
    // The lists run in parallel, so an empty variant is appended too: "us" and "de(nodeadkeys)"
    // give variants "" and "nodeadkeys". Skipping the empty one would shift "nodeadkeys" onto
    // "us".
    for (const LayoutCode& code : layouts) {
        names.layouts.append(code.layout);
        names.variants.append(code.variant);
        ascii.append(framework::layoutTypesLatinLetters(code.layout, code.variant));
    }
    QList<framework::SourceDescription> out;
    for (const xkb::GroupSource& group : xkb::describeGroups(names, static_cast<int>(layouts.size()), ascii, registry)) {
        framework::SourceDescription description;
        description.id = group.id;
        description.name = group.name;
        description.languages = group.languages;
        description.asciiCapable = group.asciiCapable;
        out.append(description);
    }
    return out;
}

CompositorLayouts::CompositorLayouts(QString label, framework::LogFunction log, QObject* parent)
    : FrameworkBackend(std::move(label), std::move(log), parent)
{
}

std::optional<QList<SourceRef>> CompositorLayouts::readSources()
{
    const std::optional<QList<LayoutCode>> layouts = readLayouts();
    if (!layouts) {
        setReachable(false);
        return std::nullopt;
    }
    setReachable(true);
    QList<SourceRef> out;
    // Cleared only once the compositor has answered, then filled in step with `out`, so that one
    // index names the same layout in both.
    m_ids.clear();
    for (const framework::SourceDescription& description : describeLayouts(*layouts, registry())) {
        m_ids.append(description.id);
        out.append(framework::makeSource(description));
    }
    return out;
}

const xkb::XkbRegistry& CompositorLayouts::registry()
{
    if (!m_registry) {
        QString error;
        m_registry = xkb::XkbRegistry::load(xkb::XkbRegistry::pathForRules(QStringLiteral("evdev")), &error);
        if (!error.isEmpty())
            log(QStringLiteral("%1: %2; layouts keep their codes as names").arg(label(), error));
    }
    return *m_registry;
}

SourceRef CompositorLayouts::currentSource()
{
    const std::optional<QList<SourceRef>> sources = enabledSources();
    const std::optional<int> index = readCurrent();
    // The list and the index are read separately and may disagree: with two layouts, an index of 2
    // gives null and nothing is observed.
    if (!sources || !index || *index < 0 || *index >= sources->size())
        return nullptr;
    const SourceRef current = sources->at(*index);
    observeCurrent(stringProperty(current, SourceProperty::ID).value_or(QString()));
    return current;
}

std::int32_t CompositorLayouts::select(const SourceRef& source)
{
    if (!source || source->typeID() != inputSourceTypeID())
        return framework::kStatusBadSource;
    const std::optional<QString> id = stringProperty(source, SourceProperty::ID);
    if (!enabledSources())
        return framework::kStatusUnreachable;
    // By id in the list of now: a handle from before a keymap change never
    // selects the layout that took its index.
    const qsizetype index = id ? m_ids.indexOf(*id) : -1;
    if (index < 0)
        return framework::kStatusBadSource;
    if (!switchTo(static_cast<int>(index)))
        return framework::kStatusUnreachable;
    // A switch that could be asked for may still not have happened, so the index is read back.
    // Asking for 1 and reading 0 returns kNotApplied, and layout 0, the one in force, is what gets
    // observed.
    const std::optional<int> now = readCurrent();
    if (!now)
        return framework::kStatusUnreachable;
    if (*now >= 0 && *now < m_ids.size())
        observeCurrent(m_ids[*now]);
    return *now == index ? 0 : kNotApplied;
}

// The returned source is dropped; the call is made for the observation inside currentSource(),
// which does not happen when the list or the index cannot be read.
void CompositorLayouts::noticeCurrentChange()
{
    currentSource();
}

} // namespace orvane::wayland
