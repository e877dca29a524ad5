#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <cstdint>

namespace orvane::framework {

// Upper bounds for one blocking call on the main thread. They stay well below
// what one activation attempt may wait for its reply, so a stuck daemon costs
// an activation a few hundred milliseconds, not the session.
inline constexpr int kQueryTimeoutMs = 300;
inline constexpr int kSelectTimeoutMs = 500;

// Statuses a selection reports besides 0.
inline constexpr std::int32_t kStatusBadSource = -50;      // not a handle of this backend
inline constexpr std::int32_t kStatusUnreachable = -77608; // the daemon is not there or the bus failed
inline constexpr std::int32_t kStatusRejected = -77609;    // the daemon answered with an error
inline constexpr std::int32_t kStatusTimedOut = -77614;    // no answer in time

// A blocking call that waits at most `timeoutMs` and never asks the bus to
// start the service: D-Bus activation would launch a second daemon beside
// one that is just restarting.
QDBusMessage callBlocking(const QDBusConnection& bus, QDBusMessage message, int timeoutMs);

// 0 for a reply, else one of the statuses above.
std::int32_t statusOf(const QDBusMessage& reply);

// The first argument of a reply with every variant layer taken off; invalid
// when the reply is an error or has no arguments.
QVariant firstArgument(const QDBusMessage& reply);
QVariant unwrapVariants(QVariant value);

// An array of structures ("a(ss)", "a(ssssssb)") as rows of plain values;
// nested containers stay QDBusArgument values. A value of another form gives
// no rows; at most `maxRows` rows are read.
QList<QVariantList> structRows(const QVariant& value, qsizetype maxRows = 4096);

// Whether the D-Bus server at `address` accepts a connection and answers the
// first line of the handshake within `timeoutMs`. libdbus waits for that
// answer without any limit, so connecting to a daemon that is stopped or
// hung (the kernel still accepts on its socket) would hold the main thread
// for as long as it hangs; asking first bounds that wait. Unix sockets are
// probed (path and abstract); other transports cannot be, and count as
// answering, so that libdbus may try them.
bool serverAnswers(const QString& address, int timeoutMs);

// Whether this session has a session bus set up (DBUS_SESSION_BUS_ADDRESS, or
// the user bus in XDG_RUNTIME_DIR). Asked for the session bus without one,
// libdbus starts a bus daemon of its own for the X display (autolaunch);
// merely looking for a framework must not leave such a daemon behind.
bool sessionBusSetUp();
// The session bus where one is set up, else a connection that is not
// connected (and never started).
QDBusConnection sessionBusIfSetUp();

// Whether `name` has an owner on `bus`, asked of the bus itself (never of the
// service). False when the bus does not answer.
bool nameHasOwner(const QDBusConnection& bus, const QString& name);

// The unique name owning `name` on the bus; empty when it has none or the
// bus did not answer in time.
QString nameOwner(const QDBusConnection& bus, const QString& name);

} // namespace orvane::framework
