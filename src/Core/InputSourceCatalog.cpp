/*
 * Keeps a sorted snapshot of the enabled keyboard sources and answers lookups from it. The
 * constructor and reload() query the service, filter and sort the result, and then build an index
 * of ids to list positions. The lookups and both detections read that snapshot, while current()
 * asks the service for the selected source each time and uses the snapshot to fill in its details.
 * The collator behind the sort is also offered as free functions for ordering other names.
 */
#include "Core/InputSourceCatalog.h"
#include "Core/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace orvane {

namespace {

// Built on a thread's first call and reused after that, so the system locale is read once per
// thread.
QCollator& naturalCollator()
{
    // QCollator is not safe to share between threads; the installed-apps scan
    // sorts off the main thread.
    thread_local QCollator collator = [] {
        // The C locale compares code points and knows no numeric mode; a
        // session without a locale still gets the order people expect.
        const QLocale system = QLocale::system();
        QCollator c(system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system);
        // Digit runs compare by value: "Layout 2" sorts before "Layout 10".
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

int naturalCompare(const QString& a, const QString& b)
{
    // Zero means equal in this order, not identical: names that differ only in case can compare as
    // equal.
    return naturalCollator().compare(a, b);
}

QCollatorSortKey naturalSortKey(const QString& name)
{
    // Sort keys compare in the same order as naturalCompare() and save collating both strings
    // again at each comparison, which pays off when one name is compared many times.
    return naturalCollator().sortKey(name);
}

InputSourceCatalog::InputSourceCatalog(TextInputSources& service, SystemInfo& system)
    : m_service(service)
    , m_system(system)
{
    reload();
}

// Builds the new list and index in locals and moves them in at the end. When the service gives no
// list, the catalog becomes empty rather than keeping its former content.
void InputSourceCatalog::reload()
{
    QList<SourceInfo> collected;
    if (const std::optional<QList<SourceRef>> list = m_service.enabledSources()) {
        for (const SourceRef& handle : *list) {
            const std::optional<QString> id = stringProperty(handle, SourceProperty::ID);
            if (!id)
                continue;
            const QString type = stringProperty(handle, SourceProperty::Type).value_or(QString());
            if (!type.startsWith(QLatin1String(kKeyboardSourceTypePrefix)))
                continue;
            // Comparing the optional with true also drops a source whose property cannot be read.
            if (boolProperty(handle, SourceProperty::IsSelectCapable) != true)
                continue;
            SourceInfo info;
            info.id = *id;
            info.name = stringProperty(handle, SourceProperty::LocalizedName).value_or(*id);
            info.languages = stringListProperty(handle, SourceProperty::Languages).value_or(QStringList());
            info.isASCIICapable = boolProperty(handle, SourceProperty::IsASCIICapable) == true;
            info.ref = handle;
            collected.append(std::move(info));
        }
    }
    // Stable, so sources with equal names keep the order the service gave them.
    std::stable_sort(collected.begin(), collected.end(), [](const SourceInfo& a, const SourceInfo& b) {
        return naturalCompare(a.name, b.name) < 0;
    });
    // Positions are taken after sorting, so m_index fits only this exact order of m_sources; the
    // two must be replaced together.
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < collected.size(); ++i) {
        if (!index.contains(collected[i].id)) // the first in sorted order wins
            index.insert(collected[i].id, i);
    }
    m_sources = std::move(collected);
    m_index = std::move(index);
}

std::optional<SourceInfo> InputSourceCatalog::find(const QString& id) const
{
    const auto it = m_index.constFind(id);
    if (it == m_index.constEnd())
        return std::nullopt;
    return m_sources.at(*it);
}

std::optional<SourceInfo> InputSourceCatalog::current() const
{
    const SourceRef handle = m_service.currentSource();
    if (!handle)
        return std::nullopt;
    // A source without an id still yields an entry, under the id "?", so that a selected source is
    // reported whenever the service returns a handle.
    const QString id = stringProperty(handle, SourceProperty::ID).value_or(QStringLiteral("?"));
    if (auto known = find(id))
        return known;
    SourceInfo info;
    info.id = id;
    info.name = stringProperty(handle, SourceProperty::LocalizedName).value_or(id);
    info.isASCIICapable = false;
    info.ref = handle;
    return info;
}

// Tries the first preferred language from its full tag down to its primary part. "zh-Hans-CN"
// gives the candidates "zh-Hans-CN", "zh-Hans" and "zh"; a source tagged "zh-Hans" fails the
// first, as the tag must start with the candidate, and matches the second.
std::optional<SourceInfo> InputSourceCatalog::detectNative() const
{
    const QStringList preferred = m_system.preferredLanguages();
    const QString lang = preferred.isEmpty() ? QStringLiteral("en") : preferred.first();
    const QStringList parts = lang.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QString primary = parts.isEmpty() ? lang : parts.first();

    if (primary != QLatin1String("en")) {
        const QString firstTwo = parts.size() >= 2 ? parts[0] + QLatin1Char('-') + parts[1] : lang;
        // The candidate is the outer loop, so a closer match on a later source beats a looser one
        // on an earlier source.
        for (const QString& candidate : {lang, firstTwo, primary}) {
            if (candidate.isEmpty())
                continue;
            for (const SourceInfo& source : m_sources) {
                for (const QString& tag : source.languages) {
                    if (tag.startsWith(candidate))
                        return source;
                }
            }
        }
    }
    // Reached when the first language is English or no tag matched: the first source in display
    // order that is not ASCII capable is taken as the native one.
    for (const SourceInfo& source : m_sources) {
        if (!source.isASCIICapable)
            return source;
    }
    return detectEnglish();
}

// The ABC layout is preferred wherever it sorts. Otherwise the language list must hold exactly
// "en"; a source listing only "en-GB" does not count. Nothing is returned when neither is found.
std::optional<SourceInfo> InputSourceCatalog::detectEnglish() const
{
    if (auto abc = find(kEnglishLayoutID))
        return abc;
    for (const SourceInfo& source : m_sources) {
        if (source.isASCIICapable && source.languages.contains(QStringLiteral("en")))
            return source;
    }
    return std::nullopt;
}

} // namespace orvane
