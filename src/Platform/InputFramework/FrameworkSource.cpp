/*
 * Turns a backend's source description into an immutable handle that answers property lookups from
 * a hash filled once in the constructor. Handles of this class are recognised by a shared type id,
 * which localName() checks before it casts and strips the backend's prefix.
 */
#include "Platform/InputFramework/FrameworkSource.h"

namespace orvane::framework {

namespace {
// Only its address is used, as the type id; the value 0 is not read.
const char kTypeTag = 0;
}

std::uintptr_t FrameworkSource::typeTag()
{
    return reinterpret_cast<std::uintptr_t>(&kTypeTag);
}

FrameworkSource::FrameworkSource(const SourceDescription& d)
    : m_id(d.id)
{
    m_properties.insert(SourceProperty::ID, d.id);
    // An empty name gets no entry, so property() gives an invalid QVariant for it and not an empty
    // string.
    if (!d.name.isEmpty())
        m_properties.insert(SourceProperty::LocalizedName, d.name);
    m_properties.insert(SourceProperty::Type, QString::fromLatin1(d.isInputMethod ? kKeyboardInputModeType
                                                                                  : kKeyboardLayoutType));
    m_properties.insert(SourceProperty::Category, QString::fromLatin1(kKeyboardCategory));
    m_properties.insert(SourceProperty::IsSelectCapable, true);
    m_properties.insert(SourceProperty::IsEnabled, true);
    m_properties.insert(SourceProperty::IsASCIICapable, d.asciiCapable);
    m_properties.insert(SourceProperty::Languages, d.languages);
}

QVariant FrameworkSource::property(SourceProperty key) const
{
    return m_properties.value(key);
}

SourceRef makeSource(const SourceDescription& description)
{
    return std::make_shared<const FrameworkSource>(description);
}

std::optional<QString> localName(const SourceRef& source, const QString& prefix)
{
    if (!source || source->typeID() != FrameworkSource::typeTag())
        return std::nullopt;
    const QString& id = static_cast<const FrameworkSource&>(*source).id();
    // A bare prefix names nothing: with the prefix ibus: the id ibus:anthy gives anthy, while
    // ibus: alone gives no name.
    if (!id.startsWith(prefix) || id.size() == prefix.size())
        return std::nullopt;
    return id.mid(prefix.size());
}

} // namespace orvane::framework
