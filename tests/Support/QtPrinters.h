/*
 * Writes strings, string lists and date-times as text through PrintTo overloads, which GoogleTest
 * picks by argument type.
 */
#pragma once

// Readable failure messages for Qt values; included into every test.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Argument-dependent lookup needs the overloads in Qt's namespace, should Qt be built with one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    // Items a and b give ["a", "b"]; an empty list gives [].
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << ']';
}
inline void PrintTo(const QDateTime& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}
QT_END_NAMESPACE
