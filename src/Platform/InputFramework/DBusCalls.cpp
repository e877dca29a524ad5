#include "Platform/InputFramework/DBusCalls.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusVariant>

namespace orvane::framework {

QDBusMessage callBlocking(const QDBusConnection& bus, QDBusMessage message, int timeoutMs)
{
    message.setAutoStartService(false);
    if (!bus.isConnected())
        return message.createErrorReply(QDBusError::Disconnected, QStringLiteral("not connected"));
    return bus.call(message, QDBus::Block, timeoutMs);
}

std::int32_t statusOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return 0;
    switch (QDBusError(reply).type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return kStatusTimedOut;
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::AccessDenied:
        return kStatusUnreachable;
    default:
        return kStatusRejected;
    }
}

QVariant unwrapVariants(QVariant value)
{
    // Bounded: a hostile peer could nest variants deeply.
    for (int depth = 0; depth < 8; ++depth) {
        if (value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = qvariant_cast<QDBusVariant>(value).variant();
            continue;
        }
        if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument arg = qvariant_cast<QDBusArgument>(value);
            if (arg.currentType() == QDBusArgument::VariantType) {
                QDBusVariant inner;
                arg >> inner;
                value = inner.variant();
                continue;
            }
        }
        return value;
    }
    return {};
}

QList<QVariantList> structRows(const QVariant& value, qsizetype maxRows)
{
    QList<QVariantList> rows;
    const QVariant inner = unwrapVariants(value);
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return rows;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(inner);
    if (arg.currentType() != QDBusArgument::ArrayType)
        return rows;
    arg.beginArray();
    while (!arg.atEnd() && rows.size() < maxRows) {
        if (arg.currentType() != QDBusArgument::StructureType)
            break;
        QVariantList row;
        arg.beginStructure();
        while (!arg.atEnd() && row.size() < 64)
            row.append(arg.asVariant());
        arg.endStructure();
        rows.append(std::move(row));
    }
    arg.endArray();
    return rows;
}

QVariant firstArgument(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return unwrapVariants(reply.arguments().first());
}

bool nameHasOwner(const QDBusConnection& bus, const QString& name)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("NameHasOwner"));
    ask << name;
    const QVariant answer = firstArgument(callBlocking(bus, ask, kQueryTimeoutMs));
    return answer.typeId() == QMetaType::Bool && answer.toBool();
}

} // namespace orvane::framework
