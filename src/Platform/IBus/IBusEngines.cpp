/*
 * Turns the engine descriptions that the IBus daemon sends over D-Bus into plain records, and
 * those into the framework's source descriptions. The list parser hands each array element to the
 * single parser, which reads a structure's fields into a list and picks them by position. Values
 * of another form are dropped without a log entry, so the caller logs if it needs to.
 */
#include "Platform/IBus/IBusEngines.h"

#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/Languages.h"

#include <QDBusArgument>

namespace orvane::ibus {

namespace {

// Field positions inside the serialized description.
enum Field { TypeName = 0, Name = 2, Longname = 3, Language = 5, Layout = 9, LayoutVariant = 14 };

// A missing field or one of another type reads as empty, so a description that ends before the
// layout variant still parses.
QString text(const QVariantList& fields, int index)
{
    if (index >= fields.size() || fields[index].typeId() != QMetaType::QString)
        return {};
    return fields[index].toString();
}

} // namespace

std::optional<EngineDesc> parseEngineDesc(const QVariant& value)
{
    const QVariant inner = framework::unwrapVariants(value);
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(inner);
    if (arg.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    QVariantList fields;
    arg.beginStructure();
    // Bounded: later versions add fields, but not hundreds.
    while (!arg.atEnd() && fields.size() < 64)
        fields.append(arg.asVariant());
    arg.endStructure();
    if (text(fields, TypeName) != QLatin1String("IBusEngineDesc"))
        return std::nullopt;
    EngineDesc desc;
    desc.name = text(fields, Name);
    // The name is the one required text, because the source id is built from it; the others may
    // stay empty.
    if (desc.name.isEmpty())
        return std::nullopt;
    desc.longname = text(fields, Longname);
    desc.language = text(fields, Language);
    desc.layout = text(fields, Layout);
    desc.layoutVariant = text(fields, LayoutVariant);
    return desc;
}

QList<EngineDesc> parseEngineDescList(const QVariant& value)
{
    QList<EngineDesc> out;
    const QVariant inner = framework::unwrapVariants(value);
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return out;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(inner);
    if (arg.currentType() != QDBusArgument::ArrayType)
        return out;
    arg.beginArray();
    // asVariant() moves past the element whether or not it parses, so a malformed one cannot stall
    // the loop.
    while (!arg.atEnd()) {
        if (auto desc = parseEngineDesc(arg.asVariant()))
            out.append(*desc);
    }
    arg.endArray();
    return out;
}

framework::SourceDescription describe(const EngineDesc& engine)
{
    framework::SourceDescription d;
    d.id = kSourcePrefix + engine.name;
    d.name = engine.longname;
    d.languages = framework::languageTags(engine.language);
    // "xkb:us::eng" becomes the id "ibus:xkb:us::eng" and a layout, "anthy" becomes "ibus:anthy"
    // and an input method. Only for layouts is the layout text consulted below.
    d.isInputMethod = !engine.name.startsWith(QLatin1String("xkb:"));
    d.asciiCapable = !d.isInputMethod && framework::layoutTypesLatinLetters(engine.layout, engine.layoutVariant);
    return d;
}

} // namespace orvane::ibus
