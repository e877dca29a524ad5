/*
 * Checks what the Shell extension sends and turns it into plain structs, then maps sources to the
 * program's ids and back. Each parser unwraps the value, compares the D-Bus signature before it
 * reads a field, and returns nullopt on a mismatch. sourceID() and shellSourceFor() are a pair: a
 * change to the id format in one needs the same change in the other.
 */
#include "Platform/Gnome/ShellReports.h"

#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/Languages.h"
#include "Platform/Wayland/CompositorLayouts.h"

#include <QDBusArgument>

namespace orvane::gnome {

namespace {

// Ids, classes and titles are short; anything longer is no report of the
// Shell's.
constexpr qsizetype kMaxTextLength = 4096;
constexpr qsizetype kMaxSources = 256;

// The indexes are not checked against the list, so callers must compare its size first, as the ||
// chains below do.
bool allTexts(const QVariantList& fields, std::initializer_list<int> indexes)
{
    for (const int i : indexes) {
        if (fields[i].typeId() != QMetaType::QString || fields[i].toString().size() > kMaxTextLength)
            return false;
    }
    return true;
}

// The 8 is the length of ".desktop": "org.example.App.desktop" becomes "org.example.App".
QString withoutDesktopSuffix(const QString& id)
{
    return id.endsWith(QLatin1String(".desktop")) ? id.chopped(8) : id;
}

} // namespace

// Only the part before the first dot counts: "44.2" gives 44 and the legacy form, "45.1" the
// module form. An empty or unreadable version also gets the module form, because toInt() fails.
QString extensionUUIDFor(const QString& shellVersion)
{
    bool ok = false;
    const int major = shellVersion.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok && major < 45 ? kLegacyExtensionUUID : kModuleExtensionUUID;
}

std::optional<FocusReport> parseFocusReport(const QVariant& value)
{
    QVariantList fields;
    const QVariant inner = framework::unwrapVariants(value);
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(inner);
    // Four texts, an unsigned pid, the title and the X11 flag, in that order; the indexes below
    // depend on it.
    if (arg.currentType() != QDBusArgument::StructureType || arg.currentSignature() != QLatin1String("(ssssusb)"))
        return std::nullopt;
    arg.beginStructure();
    while (!arg.atEnd() && fields.size() < 7)
        fields.append(arg.asVariant());
    arg.endStructure();
    if (fields.size() != 7 || !allTexts(fields, {0, 1, 2, 3, 5}))
        return std::nullopt;
    const QString shellApp = fields[0].toString();
    const QString gtkApp = fields[1].toString();
    const QString wmClass = fields[2].toString();
    const QString instance = fields[3].toString();
    const uint pid = fields[4].toUInt();
    const bool x11 = fields[6].toBool();
    FocusReport report;
    // The title and the X11 flag don't count here: a report with only those set still means that
    // nothing has focus.
    if (shellApp.isEmpty() && gtkApp.isEmpty() && wmClass.isEmpty() && instance.isEmpty() && pid == 0) {
        report.nothing = true;
        return report;
    }
    // "window:<n>" is the Shell's name for a window it matched to no
    // application: no id of the application's own.
    if (!shellApp.isEmpty() && !shellApp.startsWith(QLatin1String("window:")))
        report.window.appID = withoutDesktopSuffix(shellApp);
    else if (!gtkApp.isEmpty())
        report.window.appID = gtkApp;
    else if (!x11)
        report.window.appID = wmClass;
    // For an X11 window the class never becomes the appID, which may therefore stay empty; it is
    // kept here instead. WmClass takes the instance first, the reverse of the report's order.
    if (x11 && (!wmClass.isEmpty() || !instance.isEmpty()))
        report.window.x11Class = x11::WmClass{instance, wmClass};
    // The pid arrives unsigned, and a value above the signed 32-bit maximum would turn negative in
    // the cast. Such a value becomes 0, the same as a report without a pid.
    report.window.pid = pid > 0 && pid <= 0x7fffffff ? static_cast<std::int32_t>(pid) : 0;
    report.window.title = fields[5].toString();
    return report;
}

std::optional<QList<ShellSource>> parseSources(const QVariant& value)
{
    const QVariant inner = framework::unwrapVariants(value);
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(inner);
    if (arg.currentSignature() != QLatin1String("a(sss)"))
        return std::nullopt;
    QList<ShellSource> out;
    for (const QVariantList& row : framework::structRows(value, kMaxSources)) {
        // One bad row is dropped without losing the others. Type and id must be present, but an
        // empty display name is accepted, since describe() can take a layout's name from the
        // registry.
        if (row.size() != 3 || !allTexts(row, {0, 1, 2}) || row[0].toString().isEmpty() || row[1].toString().isEmpty())
            continue;
        out.append({row[0].toString(), row[1].toString(), row[2].toString()});
    }
    return out;
}

// Empty texts are accepted, unlike in parseSources(): callers read an empty type as no current
// source. The signature carries no display name, so that field stays empty.
std::optional<ShellSource> parseCurrentSource(const QVariant& value)
{
    const QVariant inner = framework::unwrapVariants(value);
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(inner);
    if (arg.currentSignature() != QLatin1String("(ss)"))
        return std::nullopt;
    QVariantList fields;
    arg.beginStructure();
    while (!arg.atEnd() && fields.size() < 2)
        fields.append(arg.asVariant());
    arg.endStructure();
    if (fields.size() != 2 || !allTexts(fields, {0, 1}))
        return std::nullopt;
    return ShellSource{fields[0].toString(), fields[1].toString(), QString()};
}

// "xkb" with "de+nodeadkeys" gives "xkb:de(nodeadkeys)", and with "us" gives "xkb:us". Other types
// keep their id unchanged after the first colon.
QString sourceID(const ShellSource& source)
{
    if (source.id.isEmpty())
        return {};
    if (source.type == QLatin1String("xkb")) {
        // GNOME writes a variant after a "+": "de+nodeadkeys".
        const QString layout = source.id.section(QLatin1Char('+'), 0, 0);
        const QString variant = source.id.section(QLatin1Char('+'), 1);
        return variant.isEmpty() ? QStringLiteral("xkb:%1").arg(layout) : QStringLiteral("xkb:%1(%2)").arg(layout, variant);
    }
    return source.type + QLatin1Char(':') + source.id;
}

std::optional<ShellSource> shellSourceFor(const QString& id)
{
    // Only the first colon separates, because engine ids may hold more: "ibus:xkb:us::eng" splits
    // into "ibus" and "xkb:us::eng". An empty type or an empty id is refused.
    const qsizetype colon = id.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == id.size() - 1)
        return std::nullopt;
    ShellSource out{id.left(colon), id.mid(colon + 1), QString()};
    if (out.type == QLatin1String("xkb")) {
        const qsizetype open = out.id.indexOf(QLatin1Char('('));
        // For "de(nodeadkeys)" the bracket is at 2: "de", a plus, then "nodeadkeys)" without its
        // last character give "de+nodeadkeys". A bracket at 0 would leave no layout, so such an id
        // is passed on as it is.
        if (open > 0 && out.id.endsWith(QLatin1Char(')')))
            out.id = out.id.left(open) + QLatin1Char('+') + out.id.mid(open + 1).chopped(1);
        return out;
    }
    if (out.type == QLatin1String("ibus"))
        return out;
    return std::nullopt;
}

framework::SourceDescription describe(const ShellSource& source, const xkb::XkbRegistry& registry)
{
    if (source.type == QLatin1String("xkb")) {
        const QString layout = source.id.section(QLatin1Char('+'), 0, 0);
        const QString variant = source.id.section(QLatin1Char('+'), 1);
        const QList<framework::SourceDescription> described
            = wayland::describeLayouts({wayland::LayoutCode{layout, variant}}, registry);
        if (!described.isEmpty()) {
            framework::SourceDescription d = described.first();
            // Without a readable name from the registry, the Shell's display name is used, which
            // is empty for a source from parseCurrentSource().
            if (d.name.isEmpty() || d.name == d.id)
                d.name = source.displayName;
            return d;
        }
    }
    framework::SourceDescription d;
    d.id = sourceID(source);
    d.name = source.displayName;
    // An IBus engine whose id starts with "xkb:" is a plain layout, not an input method. For
    // "xkb:us::eng" the section after the first colon is "us", and that layout decides whether it
    // is ASCII-capable.
    d.isInputMethod = !source.id.startsWith(QLatin1String("xkb:"));
    d.asciiCapable = !d.isInputMethod && framework::layoutTypesLatinLetters(source.id.section(QLatin1Char(':'), 1, 1),
                                                                             QString());
    return d;
}

} // namespace orvane::gnome
