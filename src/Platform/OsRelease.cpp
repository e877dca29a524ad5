#include "Platform/OsRelease.h"

#include <QFile>
#include <QHash>

namespace orvane {

namespace {

// Far more than any real os-release file; a larger one is read only this far.
constexpr qint64 kMaxBytes = 64 * 1024;

// One value as a shell would read it: unquoted, 'single' (taken literally) or
// "double" (backslash escapes the next character). An unterminated quote
// keeps what was read.
QString unquote(const QString& raw)
{
    QString out;
    QChar quote;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (quote.isNull()) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
                out += raw[++i];
            } else if (c.isSpace() || c == QLatin1Char('#')) {
                break; // an unquoted value ends at a blank; the rest is not ours
            } else {
                out += c;
            }
        } else if (c == quote) {
            quote = QChar();
        } else if (quote == QLatin1Char('"') && c == QLatin1Char('\\') && i + 1 < raw.size()) {
            out += raw[++i];
        } else {
            out += c;
        }
    }
    return out;
}

QString printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            out += c;
    }
    return out.trimmed();
}

} // namespace

QString osReleaseDescription(const QByteArray& text)
{
    QHash<QString, QString> values;
    const QList<QByteArray> lines = text.left(kMaxBytes).split('\n');
    for (const QByteArray& bytes : lines) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        values.insert(line.left(eq), printable(unquote(line.mid(eq + 1))));
    }
    const QString pretty = values.value(QStringLiteral("PRETTY_NAME"));
    if (!pretty.isEmpty())
        return pretty;
    const QString name = values.value(QStringLiteral("NAME"), QStringLiteral("Linux"));
    QString version = values.value(QStringLiteral("VERSION"));
    if (version.isEmpty())
        version = values.value(QStringLiteral("VERSION_ID"));
    const QString base = name.isEmpty() ? QStringLiteral("Linux") : name;
    return version.isEmpty() ? base : base + QLatin1Char(' ') + version;
}

OperatingSystem linuxOperatingSystem(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return OperatingSystem{QStringLiteral("OS"), osReleaseDescription(file.read(kMaxBytes)), std::nullopt};
    }
    return OperatingSystem{QStringLiteral("OS"), QStringLiteral("Linux"), std::nullopt};
}

} // namespace orvane
