/*
 * Turns raw property bytes into text, WM_CLASS pairs, application ids and names to show. Decoding
 * comes first, then cleaning: ids are refused when they hold a bad character, while names lose it
 * and are kept.
 */
#include "Platform/X11/X11Properties.h"

#include <QStringDecoder>

namespace orvane::x11 {

namespace {

// In UTF-16 units. A longer id is refused, a longer name is cut.
constexpr qsizetype kMaxIDLength = 255;

QString fromWmClassBytes(const QByteArray& bytes)
{
    // Latin-1 accepts any byte, so it has to come second: a lone 0xE9 fails as UTF-8 and becomes
    // "é".
    if (std::optional<QString> utf8 = decodeUtf8(bytes))
        return *utf8;
    return QString::fromLatin1(bytes);
}

} // namespace

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs on assignment to QString, so hasError() means something only afterwards.
    // Stateless makes a sequence cut off at the end an error too.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<WmClass> parseWmClass(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPropertyBytes)
        return std::nullopt;
    const qsizetype split = bytes.indexOf('\0');
    WmClass out;
    if (split < 0) {
        // Only one string: some clients set just the instance.
        out.instance = fromWmClassBytes(bytes);
    } else {
        // "xterm\0XTerm\0" splits at 5; the rest is "XTerm\0", cut at its own NUL to "XTerm".
        out.instance = fromWmClassBytes(bytes.left(split));
        QByteArray rest = bytes.mid(split + 1);
        const qsizetype end = rest.indexOf('\0');
        if (end >= 0)
            rest.truncate(end);
        out.className = fromWmClassBytes(rest);
    }
    out.instance = displayNameFrom(out.instance).value_or(QString());
    out.className = displayNameFrom(out.className).value_or(QString());
    // One usable name is enough; the other may be empty.
    if (out.instance.isEmpty() && out.className.isEmpty())
        return std::nullopt;
    return out;
}

std::optional<QString> applicationIDFrom(const QString& text)
{
    QString id = text.trimmed();
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        id = id.mid(slash + 1);
    // Done after the path is cut: "/a/org.b.C.desktop" gives "org.b.C", and a bare ".desktop" ends
    // up empty and is refused.
    if (id.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        id.chop(8);
    if (id.isEmpty() || id.size() > kMaxIDLength)
        return std::nullopt;
    for (const QChar c : id) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::ReplacementCharacter)
            return std::nullopt;
    }
    return id;
}

std::optional<QString> displayNameFrom(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c != QChar::ReplacementCharacter)
            out.append(c);
    }
    out = out.trimmed();
    if (out.isEmpty())
        return std::nullopt;
    if (out.size() > kMaxIDLength) {
        out.truncate(kMaxIDLength);
        // The cut may split a surrogate pair; its first half is dropped, leaving 254 units.
        if (out.back().isHighSurrogate())
            out.chop(1);
    }
    return out;
}

} // namespace orvane::x11
