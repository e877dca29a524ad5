#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace orvane::ibus {

// Reads one environment variable; nothing when unset.
using Environment = std::function<std::optional<QString>(const char* name)>;
Environment processEnvironment();

// The file in which ibus-daemon publishes its bus address:
// IBUS_ADDRESS_FILE, else <config>/ibus/bus/<machine-id>-<host>-<display>.
QString addressFilePath(const Environment& env, const QString& machineID);

// The address of IBus's bus: IBUS_ADDRESS, else the address file, provided
// the daemon it names still runs. Nothing when there is none.
std::optional<QString> busAddress(const Environment& env);

struct AddressFile {
    QString address;
    long long daemonPid = 0; // 0 when the file names none
};
// Parses the file's text; nothing when it holds no address.
std::optional<AddressFile> parseAddressFile(const QByteArray& text);

} // namespace orvane::ibus
