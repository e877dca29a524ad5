#include "Platform/Xkb/XkbKeymap.h"

#include <libintl.h>

namespace orvane::xkb {

namespace {

// Layout and variant codes are short ASCII words; anything else in the
// property is not trusted as part of a source id.
bool isPlainCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 64)
        return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString localized(const QString& description)
{
    if (description.isEmpty())
        return description;
    const QByteArray utf8 = description.toUtf8();
    return QString::fromUtf8(dgettext("xkeyboard-config", utf8.constData()));
}

} // namespace

std::optional<RulesNames> parseRulesNames(const QByteArray& value)
{
    if (value.isEmpty())
        return std::nullopt;
    QList<QByteArray> fields = value.split('\0');
    // A trailing NUL leaves an empty last piece; the property has five fields.
    while (fields.size() > 5 && fields.last().isEmpty())
        fields.removeLast();
    if (fields.size() < 3 || fields.size() > 5)
        return std::nullopt;
    while (fields.size() < 5)
        fields.append(QByteArray());
    RulesNames names;
    names.rules = QString::fromLatin1(fields[0]);
    names.model = QString::fromLatin1(fields[1]);
    names.layouts = QString::fromLatin1(fields[2]).split(QLatin1Char(','));
    names.variants = QString::fromLatin1(fields[3]).split(QLatin1Char(','));
    names.options = QString::fromLatin1(fields[4]);
    while (names.variants.size() < names.layouts.size())
        names.variants.append(QString());
    return names;
}

bool coversLatinLetters(const QList<std::uint32_t>& keysyms)
{
    std::uint32_t seen = 0;
    for (const std::uint32_t sym : keysyms) {
        if (sym >= 'a' && sym <= 'z')
            seen |= 1u << (sym - 'a');
    }
    return seen == (1u << 26) - 1;
}

QList<GroupSource> describeGroups(const std::optional<RulesNames>& names, int groupCount,
                                  const QList<bool>& asciiByGroup, const XkbRegistry& registry)
{
    QList<GroupSource> out;
    for (int group = 0; group < groupCount; ++group) {
        GroupSource source;
        source.group = group;
        source.asciiCapable = group < asciiByGroup.size() && asciiByGroup[group];
        QString layout;
        QString variant;
        if (names && group < names->layouts.size()) {
            layout = names->layouts[group].trimmed();
            variant = names->variants.value(group).trimmed();
        }
        if (!isPlainCode(layout)) {
            source.id = QStringLiteral("xkb:group%1").arg(group + 1);
            source.name = QStringLiteral("Group %1").arg(group + 1);
        } else {
            if (!variant.isEmpty() && !isPlainCode(variant))
                variant.clear();
            source.id = variant.isEmpty() ? QStringLiteral("xkb:%1").arg(layout)
                                          : QStringLiteral("xkb:%1(%2)").arg(layout, variant);
            std::optional<LayoutDescription> description = registry.find(layout, variant);
            if (!description && !variant.isEmpty())
                description = registry.find(layout, QString());
            if (description) {
                source.name = localized(description->description);
                source.languages = description->languages;
            }
            if (source.name.isEmpty())
                source.name = source.id.mid(4);
        }
        out.append(source);
    }
    return out;
}

} // namespace orvane::xkb
