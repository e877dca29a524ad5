#pragma once

#include "Platform/NonCopyable.h"
#include "Platform/TextInputSources.h"

#include <plist/plist.h>

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

namespace orvane {

// The text-services conversation with another process. Every application's
// text-services component listens on a port of this name; an activation
// request is message 7 whose body is an XML property list
// {kTSMSelectedSourceKey: flattened source}, and the reply is a property list
// {kTSMReplyErrorKey: number}, 0 meaning the source was activated.
inline constexpr const char* kTSMPortName = "com.apple.tsm.portname";
inline constexpr std::int32_t kTSMActivateMessageID = 7;
inline constexpr const char* kTSMSelectedSourceKey = "tsmInputSourceSelectedInpSrcKey";
inline constexpr const char* kTSMReplyErrorKey = "tsmInputModeReplyToServerErrorKey";

// Results of MessagePort::sendRequest.
inline constexpr std::int32_t kMessagePortSuccess = 0;
inline constexpr std::int32_t kMessagePortSendTimeout = -1;
inline constexpr std::int32_t kMessagePortReceiveTimeout = -2;
inline constexpr std::int32_t kMessagePortIsInvalid = -3;
inline constexpr std::int32_t kMessagePortTransportError = -4;
inline constexpr std::int32_t kMessagePortBecameInvalidError = -5;

inline constexpr std::int32_t kParameterError = -50;
inline constexpr std::int32_t kProcessNotFound = -600;

// A message port of another process.
class MessagePort : NonCopyable {
public:
    virtual ~MessagePort() = default;
    // Sends one request and waits for its reply. Returns kMessagePortSuccess
    // when the peer answered (`reply` then holds the body, or nothing when the
    // answer had none), else the transport's failure code.
    virtual std::int32_t sendRequest(std::int32_t messageID, QByteArrayView data, double sendTimeout,
                                     double receiveTimeout, std::optional<QByteArray>& reply) = 0;
};

// A process as the key-focus lookup names it. Linux has no serial numbers
// beside process ids, so the id travels in the low half.
struct ProcessSerialNumber {
    std::uint32_t highLongOfPSN = 0;
    std::uint32_t lowLongOfPSN = 0;
};

// The process id behind `psn`: 0 and the id, kProcessNotFound for a serial
// number no lookup produced, kParameterError for null arguments.
std::int32_t GetProcessPID(const ProcessSerialNumber* psn, pid_t* pid);

// The flattened form of a source, as it travels in an activation request.
// Null when the source has no id. The caller owns the result.
plist_t createFlattenedInputSource(const InputSourceHandle& source);
// The source id a flattened form carries.
std::optional<QString> flattenedInputSourceID(plist_t flattened);

// Requests are a few hundred bytes; a port does not parse more than this.
inline constexpr std::size_t kMaxActivationRequestBytes = 64 * 1024;
// The source id an activation request asks for: empty for another message,
// an oversized body, or one that is not such a request.
QString activationRequestSourceID(std::int32_t messageID, QByteArrayView data);
// The reply body that carries `code` (binary or XML property list).
QByteArray activationReply(std::int32_t code, bool binary = false);

// What a desktop backend does behind the private text-services entry points,
// and the public source services that go with them.
class TextServicesHost : NonCopyable {
public:
    virtual ~TextServicesHost() = default;
    virtual TextInputSources& publicSources() = 0;
    // The process that has keyboard focus, or nothing.
    virtual std::optional<pid_t> keyFocusProcess() = 0;
    // The port called `name` of process `pid`, or null when it has none.
    virtual std::unique_ptr<MessagePort> perProcessRemotePort(const char* name, pid_t pid) = 0;
    // The flattened form of `source` (owned by the caller), or null.
    virtual plist_t createFlattenedSource(const InputSourceHandle& source) = 0;
    // A desktop that runs on virtual time waits by moving its clock and
    // returns true; a real one returns false and the caller sleeps.
    virtual bool sleep(std::uint32_t milliseconds)
    {
        (void)milliseconds;
        return false;
    }
};

// The process's table of private text-services entry points. They are found
// by name, the way a program finds symbols in the images it has loaded, so
// that code using them keeps working (and can say so) when a desktop does not
// offer one. A backend fills the table once at start.
namespace privateservices {

inline constexpr const char* kKeyFocusProcess = "CPSGetKeyFocusProcess";
inline constexpr const char* kPerProcessRemotePort = "CFMessagePortCreatePerProcessRemote";
inline constexpr const char* kCreateFlattenedSource = "_CreateFlattenedInputSource";

// Called with a zeroed serial number and a zeroed byte; 0 and the serial
// number of the key-focus process filled in on success.
using KeyFocusProcessFunction = std::int32_t (*)(ProcessSerialNumber* psn, std::uint8_t* reserved);
// A port owned by the caller (delete it), or null.
using PerProcessRemotePortFunction = MessagePort* (*)(const void* allocator, const char* name, pid_t pid);
// True with an owned flattened form in `*flattened`, or false.
using CreateFlattenedSourceFunction = bool (*)(const InputSourceHandle* source, plist_t* flattened);

using EntryPoint = void (*)();

// The entry point registered under `name`, or null. Cast it to its type.
EntryPoint lookup(const char* name);

// Makes `host` the desktop behind the entry points and registers the entry
// points `names` (all three by default). A name once registered stays; with
// no host installed its entry point fails as a dead desktop would.
void install(TextServicesHost& host,
             std::initializer_list<const char*> names = {kKeyFocusProcess, kPerProcessRemotePort,
                                                         kCreateFlattenedSource});
// Removes `host` if it is the installed one.
void uninstall(TextServicesHost& host);
// The installed host, or null.
TextServicesHost* installedHost();

} // namespace privateservices

} // namespace orvane
