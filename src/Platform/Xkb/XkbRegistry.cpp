#include "Platform/Xkb/XkbRegistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <mutex>

namespace orvane::xkb {

namespace {

// Three-letter codes (both forms) to two-letter codes, from the iso-codes
// data the desktop already ships.
const QHash<QString, QString>& iso639Table()
{
    static QHash<QString, QString> table;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString path = qEnvironmentVariable("ORVANE_ISO_CODES_DIR", QStringLiteral("/usr/share/iso-codes/json"))
            + QStringLiteral("/iso_639-2.json");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("639-2")).toArray();
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            const QString two = entry.value(QStringLiteral("alpha_2")).toString();
            if (two.isEmpty())
                continue;
            for (const char* field : {"alpha_3", "bibliographic"}) {
                const QString three = entry.value(QLatin1String(field)).toString();
                if (!three.isEmpty())
                    table.insert(three, two);
            }
        }
    });
    return table;
}

bool isLanguageCode(const QString& code)
{
    if (code.size() < 2 || code.size() > 3)
        return false;
    for (const QChar c : code) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    }
    return true;
}

// One <configItem>: its name, description and languages.
struct ConfigItem {
    QString name;
    QString description;
    QStringList languages;
    bool hasLanguageList = false;
};

ConfigItem readConfigItem(QXmlStreamReader& xml)
{
    ConfigItem item;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name")) {
            item.name = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("description")) {
            item.description = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("languageList")) {
            item.hasLanguageList = true;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("iso639Id")) {
                    const QString tag = languageTagFromIso639(xml.readElementText().trimmed());
                    if (!tag.isEmpty() && !item.languages.contains(tag))
                        item.languages.append(tag);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return item;
}

} // namespace

QString languageTagFromIso639(const QString& code)
{
    const QString lower = code.trimmed().toLower();
    if (!isLanguageCode(lower))
        return {};
    if (lower.size() == 2)
        return lower;
    return iso639Table().value(lower, lower);
}

QString XkbRegistry::key(const QString& layout, const QString& variant)
{
    return variant.isEmpty() ? layout : layout + QLatin1Char('(') + variant + QLatin1Char(')');
}

QString XkbRegistry::pathForRules(const QString& rules)
{
    const QString root = qEnvironmentVariable("XKB_CONFIG_ROOT", QStringLiteral("/usr/share/X11/xkb"));
    // Only a plain rules name picks a file; anything else reads the default.
    bool plain = !rules.isEmpty() && rules.size() <= 64;
    for (const QChar c : rules) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) || c.unicode() > 127)
            plain = false;
    }
    const QString name = plain ? rules : QStringLiteral("evdev");
    const QString candidate = root + QStringLiteral("/rules/") + name + QStringLiteral(".xml");
    if (QFile::exists(candidate))
        return candidate;
    return root + QStringLiteral("/rules/evdev.xml");
}

XkbRegistry XkbRegistry::load(const QString& path, QString* error)
{
    XkbRegistry registry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return registry;
    }
    QXmlStreamReader xml(&file);
    // layoutList > layout > (configItem, variantList > variant > configItem)
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("layout"))
            continue;
        ConfigItem layout;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("configItem")) {
                layout = readConfigItem(xml);
                if (!layout.name.isEmpty())
                    registry.m_entries.insert(layout.name, {layout.description, layout.languages});
            } else if (xml.name() == QLatin1String("variantList")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("variant")) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    while (xml.readNextStartElement()) {
                        if (xml.name() != QLatin1String("configItem")) {
                            xml.skipCurrentElement();
                            continue;
                        }
                        const ConfigItem variant = readConfigItem(xml);
                        if (variant.name.isEmpty() || layout.name.isEmpty())
                            continue;
                        registry.m_entries.insert(key(layout.name, variant.name),
                                                  {variant.description,
                                                   variant.hasLanguageList ? variant.languages : layout.languages});
                    }
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("%1 is malformed (line %2: %3)")
                         .arg(path)
                         .arg(xml.lineNumber())
                         .arg(xml.errorString());
        registry.m_entries.clear();
    }
    return registry;
}

std::optional<LayoutDescription> XkbRegistry::find(const QString& layout, const QString& variant) const
{
    const auto it = m_entries.constFind(key(layout, variant));
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<std::pair<QString, QString>> XkbRegistry::findByDescription(const QString& description) const
{
    std::optional<QString> best;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it->description == description && (!best || it.key() < *best))
            best = it.key();
    }
    if (!best)
        return std::nullopt;
    const qsizetype open = best->indexOf(QLatin1Char('('));
    if (open < 0)
        return std::pair<QString, QString>(*best, QString());
    return std::pair<QString, QString>(best->left(open), best->mid(open + 1, best->size() - open - 2));
}

} // namespace orvane::xkb
