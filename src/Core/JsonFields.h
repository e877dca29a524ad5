#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvane::json {

// The object at the top of a JSON document; nothing (and `error` set) when
// the bytes are not JSON or the top level is no object. Of a key given twice
// the last value counts, as JavaScript has it.
std::optional<QJsonObject> parseObject(const QByteArray& bytes, QString* error);

// Reads typed members of one object for a decoder that rejects a document
// as a whole: a member that is missing or null reads as nothing; one of the
// wrong type records an error, after which the caller gives up. Text must be
// valid Unicode (a lone surrogate escape is refused) so that whatever is read
// can be written back unchanged.
class ObjectReader {
public:
    explicit ObjectReader(QJsonObject object) : m_object(std::move(object)) {}

    std::optional<bool> boolean(QLatin1String key);
    // A whole number in the signed 64-bit range. Numbers written as integers
    // are exact over that range. Any other literal (a fraction, an exponent,
    // or an integer outside the range) is first rounded by Qt to the nearest
    // double, and counts when that double is whole and in range: "2.0" and
    // "1e3" are 2 and 1000, but so are "2.0000000000000001" (2) and
    // "-9223372036854775809" (the smallest 64-bit number).
    std::optional<std::int64_t> integer(QLatin1String key);
    std::optional<QString> text(QLatin1String key);
    std::optional<QStringList> textList(QLatin1String key);
    std::optional<QMap<QString, QString>> textMap(QLatin1String key);
    std::optional<QMap<QString, bool>> boolMap(QLatin1String key);
    std::optional<QMap<QString, QStringList>> textListMap(QLatin1String key);

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    // The member converted by `convert`, which gives nothing for a value of
    // the wrong type; `expected` names the type in the error.
    template <typename T, typename Convert>
    std::optional<T> read(QLatin1String key, const char* expected, Convert convert);

    QJsonObject m_object;
    QString m_error;
};

} // namespace orvane::json
