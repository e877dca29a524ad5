/*
 * Checks what KWin sends over D-Bus and turns it into the program's own types. Window reports
 * arrive as six texts: isEmptyReport tells the "no window" form apart, and parseWindowReport
 * builds a KWinWindow or returns nothing. parseLayoutsList does the same for the rows of the
 * keyboard service, with the registry's help to find variants. The functions keep no state between
 * calls.
 */
#include "Platform/Kde/KWinReports.h"

#include "Platform/InputFramework/DBusCalls.h"

namespace orvane::kde {

namespace {

// KWin's ids are UUIDs in braces; names and captions are short. Anything
// longer is no report of KWin's.
constexpr qsizetype kMaxIDLength = 64;
constexpr qsizetype kMaxTextLength = 4096;

std::int32_t parsePID(const QString& text)
{
    // Ten digits are the length of 2147483647, the largest value accepted, so the conversion
    // cannot overflow. "4242" gives 4242; "-1", "12a" and "2147483648" give 0, the value for an
    // unknown process.
    if (text.isEmpty() || text.size() > 10)
        return 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    const qint64 value = text.toLongLong();
    return value > 0 && value <= 0x7fffffff ? static_cast<std::int32_t>(value) : 0;
}

} // namespace

std::optional<KWinWindow> parseWindowReport(const QStringList& fields)
{
    if (fields.size() != 6 || fields[0].isEmpty() || fields[0].size() > kMaxIDLength)
        return std::nullopt;
    for (const QString& field : fields) {
        if (field.size() > kMaxTextLength)
            return std::nullopt;
    }
    KWinWindow out;
    out.id = fields[0];
    const QString& desktopFile = fields[1];
    const QString& resourceClass = fields[2];
    const QString& resourceName = fields[3];
    // The desktop file name wins when a class is given too. With neither, no identity is set here,
    // yet the window is still returned with its process and caption.
    if (!desktopFile.isEmpty())
        out.window.appID = desktopFile;
    else if (!resourceClass.isEmpty() || !resourceName.isEmpty())
        out.window.x11Class = x11::WmClass{resourceName, resourceClass};
    out.window.pid = parsePID(fields[4]);
    out.window.title = fields[5];
    return out;
}

bool isEmptyReport(const QStringList& fields)
{
    if (fields.size() != 6)
        return false;
    for (const QString& field : fields) {
        if (!field.isEmpty())
            return false;
    }
    return true;
}

std::optional<QList<wayland::LayoutCode>> parseLayoutsList(const QVariant& reply, const xkb::XkbRegistry& registry)
{
    if (!reply.isValid())
        return std::nullopt;
    QList<wayland::LayoutCode> out;
    // KWin allows a few dozen layouts at most.
    for (const QVariantList& row : framework::structRows(reply, 64)) {
        // One short row fails the whole list: leaving it out would shift the index of the rows
        // after it.
        if (row.size() < 3)
            return std::nullopt;
        const QString shortName = row[0].toString().trimmed();
        const QString longName = row[2].toString();
        wayland::LayoutCode code{shortName, QString()};
        if (const std::optional<std::pair<QString, QString>> named = registry.findByDescription(longName)) {
            if (named->first == shortName)
                code.variant = named->second;
        }
        out.append(code);
    }
    return out;
}

} // namespace orvane::kde
