/*
 * Parses JSON bytes to an object and converts its members to strict C++ types. Each typed method
 * of the reader hands a converter to the shared read(), which separates absent members from wrong
 * ones and records the first error. The converters nest: lists and maps are built from the scalar
 * ones, and one failing element fails the whole value. A caller reads what it needs and then
 * checks ok(), because an empty result alone does not tell a missing member from a bad one.
 */
#include "Core/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

namespace orvane::json {

namespace {

// No coercion: 1 and "true" are refused, where toBool() alone would quietly give false.
std::optional<bool> boolOf(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> textOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString();
    if (!QStringView(text).isValidUtf16())
        return std::nullopt;
    return text;
}

std::optional<QStringList> textsOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        // A null element fails here, since it is not a string. Null passes as missing only for a
        // member read directly: {"rules": null} is accepted, {"rules": {"a": null}} is not.
        std::optional<QString> text = textOf(element);
        if (!text)
            return std::nullopt;
        out.append(std::move(*text));
    }
    return out;
}

// The members of an object, each converted by `convert`; nothing when the
// value is no object, a key is not valid Unicode or a member does not convert.
template <typename T, typename Convert>
std::optional<QMap<QString, T>> mapOf(const QJsonValue& value, Convert convert)
{
    if (!value.isObject())
        return std::nullopt;
    QMap<QString, T> out;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!QStringView(it.key()).isValidUtf16())
            return std::nullopt;
        // The converter decides how deep the check goes. For {"a": ["x", 1]} with textsOf, the 1
        // fails in textOf, then the list, then the map, and the caller sees one error for the
        // outer key.
        std::optional<T> converted = convert(it.value());
        if (!converted)
            return std::nullopt;
        out.insert(it.key(), std::move(*converted));
    }
    return out;
}

} // namespace

std::optional<QJsonObject> parseObject(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Checked before the shape, so that broken text is reported with its offset. Valid JSON such
    // as [] passes this test and is refused by the next one. A null `error` is allowed in both
    // cases.
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("the top level is not an object");
        return std::nullopt;
    }
    return document.object();
}

// The definition can stay in this source file because the member is private and used only by the
// typed methods below.
template <typename T, typename Convert>
std::optional<T> ObjectReader::read(QLatin1String key, const char* expected, Convert convert)
{
    // After a failure each further read gives nothing, so m_error keeps the first error and is not
    // overwritten by a later one.
    if (!ok())
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    // Returns without setting an error, which lets the caller put its own default in place with
    // value_or().
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    std::optional<T> converted = convert(value);
    // The message is never empty, which matters because ok() tests m_error for emptiness. Both
    // arguments go into one arg() call, so a "%2" inside the key is not substituted in turn.
    if (!converted)
        m_error = QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected));
    return converted;
}

std::optional<bool> ObjectReader::boolean(QLatin1String key)
{
    return read<bool>(key, "a boolean", boolOf);
}

std::optional<std::int64_t> ObjectReader::integer(QLatin1String key)
{
    // isDouble() holds for any JSON number, so the variant's type is what tells the two storage
    // forms apart: 5 is held as LongLong and accepted, 2.5 as a double and refused with an error.
    return read<std::int64_t>(key, "a whole number in the signed 64-bit range",
                              [](const QJsonValue& v) -> std::optional<std::int64_t> {
                                  // Qt keeps whole numbers that fit as 64-bit integers and
                                  // anything else (fractions, 2^63 and up) as doubles.
                                  if (!v.isDouble() || v.toVariant().typeId() != QMetaType::LongLong)
                                      return std::nullopt;
                                  // Only integer-stored values get here, so the 0 that toInteger()
                                  // gives for other values cannot pass for a real one.
                                  return v.toInteger();
                              });
}

std::optional<QString> ObjectReader::text(QLatin1String key)
{
    return read<QString>(key, "text", textOf);
}

std::optional<QStringList> ObjectReader::textList(QLatin1String key)
{
    return read<QStringList>(key, "a list of text", textsOf);
}

std::optional<QMap<QString, QString>> ObjectReader::textMap(QLatin1String key)
{
    // The lambda binds the element converter, because read() calls its converter with the value
    // alone.
    return read<QMap<QString, QString>>(key, "an object of text", [](const QJsonValue& v) { return mapOf<QString>(v, textOf); });
}

std::optional<QMap<QString, bool>> ObjectReader::boolMap(QLatin1String key)
{
    return read<QMap<QString, bool>>(key, "an object of booleans", [](const QJsonValue& v) { return mapOf<bool>(v, boolOf); });
}

std::optional<QMap<QString, QStringList>> ObjectReader::textListMap(QLatin1String key)
{
    // Two levels of nesting: mapOf() walks the keys and textsOf() checks each list. An empty list
    // or an empty object is valid and is kept as such.
    return read<QMap<QString, QStringList>>(key, "an object of lists of text",
                                            [](const QJsonValue& v) { return mapOf<QStringList>(v, textsOf); });
}

} // namespace orvane::json
