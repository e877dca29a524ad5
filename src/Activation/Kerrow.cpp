/*
 * Selects an input source by messaging the text-services port of the process that holds keyboard
 * focus, then reads the selection back from the public services. KerrowSelectInternal drives the
 * path: merge options, validate the source, load the private services, activate a cycle source if
 * wanted, then activate the target. Each activation runs a loop of attempts, and an attempt looks
 * up focus, exchanges one message and looks focus up again. The private function pointers and the
 * scripted state are file-wide globals, and the pointers stay null until KerrowLoadPrivateAPIOnce
 * has run.
 */
#include "Activation/Kerrow.h"
#include "Activation/KerrowInternal.h"

#include "Platform/PrivateServices.h"
#include "Platform/PropertyList.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <mutex>

using namespace orvane;

// Six 4-byte fields take 24 bytes, the bool one more, and 3 bytes of padding round it up to 28.
// Callers share this layout across the C boundary, so moving a field breaks them.
static_assert(sizeof(KerrowSelectionOptions) == 28, "the options record is 28 bytes");
static_assert(offsetof(KerrowSelectionOptions, useCycleSource) == 24, "the flag is the 25th byte");
// Eight 4-byte fields make 32 bytes, the two bools 34, and padding to a multiple of 4 gives 36.
static_assert(sizeof(KerrowSelectionResult) == 36, "the result record is 36 bytes");
static_assert(sizeof(KerrowRuntimeCapabilities) == 8, "the capabilities record is 8 bytes");

namespace {

// The three private services as found at the first use, in lookup order.
struct PrivateAPI {
    privateservices::KeyFocusProcessFunction getKeyFocusProcess = nullptr;
    privateservices::PerProcessRemotePortFunction createPerProcessRemote = nullptr;
    privateservices::CreateFlattenedSourceFunction createFlattenedInputSource = nullptr;
};

// A lookup that finds nothing leaves its pointer null for the rest of the process, because the
// once flag prevents a second try.
std::once_flag gPrivateAPIOnce;
PrivateAPI gPrivateAPI;

// Scripted mode. Not guarded: tests drive it from one thread.
constexpr std::uint32_t kMaxScriptedPIDs = 32;
struct TestState {
    bool enabled = false;
    bool privateAPIAvailable = false;
    OSStatus activationStatus = 0;
    std::int32_t transportStatus = 0;
    std::int32_t serverError = 0;
    pid_t pidScript[kMaxScriptedPIDs] = {};
    std::uint32_t pidCount = 0;
    // Index of the entry the next lookup returns; it stops at the last entry instead of running
    // past it.
    std::uint32_t pidCursor = 0;
    // Counts scripted exchanges, failed ones included, so an attempt that found no focus process
    // adds nothing.
    std::uint32_t activationCount = 0;
};
TestState gTestState;

constexpr std::uint32_t kOptionsSize = sizeof(KerrowSelectionOptions);
// 24 + 1 = 25: a record that ends right after the flag, without its padding, is still accepted.
constexpr std::uint32_t kMinimumOptionsSize = offsetof(KerrowSelectionOptions, useCycleSource) + 1;

const InputSourceHandle* handleOf(TISInputSourceRef source)
{
    return KerrowSourceHandle(source);
}

// A SourceRef that borrows the caller's handle without owning it, so that
// the typed property readers can be used on it.
SourceRef borrowed(TISInputSourceRef source)
{
    // Aliasing an empty SourceRef gives a pointer with no owner, so destroying it frees nothing.
    // The caller's handle must outlive it.
    return SourceRef(SourceRef(), handleOf(source));
}

// Asked anew on each call, and null while no host is installed, so callers check before use.
TextInputSources* publicServices()
{
    TextServicesHost* host = privateservices::installedHost();
    return host ? &host->publicSources() : nullptr;
}

SourceRef copyCurrentSource()
{
    TextInputSources* services = publicServices();
    return services ? services->currentSource() : nullptr;
}

KerrowSelectionResult initialResult(OSStatus status, std::uint32_t stage)
{
    // Zero suits the process ids, the attempt count and both flags. The two codes get
    // kKerrowNotRead instead, because 0 is a real outcome for them.
    KerrowSelectionResult result;
    std::memset(&result, 0, sizeof result);
    result.structSize = sizeof(KerrowSelectionResult);
    result.status = status;
    result.stage = stage;
    result.transportStatus = kKerrowNotRead;
    result.serverError = kKerrowNotRead;
    return result;
}

// Merges the caller's record over the defaults, reading at most the bytes the
// caller declared and never more than this version knows.
bool mergeOptions(const KerrowSelectionOptions* given, KerrowSelectionOptions& merged)
{
    merged = KerrowDefaultSelectionOptions();
    if (!given)
        return true;
    // Only the leading size is read at first, since the record may be shorter than the struct.
    // Even a record that gets rejected must have these 4 bytes readable.
    std::uint32_t declared = 0;
    std::memcpy(&declared, given, sizeof declared);
    if (declared < kMinimumOptionsSize)
        return false;
    unsigned char bytes[kOptionsSize];
    std::memcpy(bytes, &merged, kOptionsSize);
    // A declared size of 25 replaces bytes 0 to 24 of the defaults; a declared 40 is cut to 28,
    // which keeps the copy inside the buffer.
    std::memcpy(bytes, given, std::min(declared, kOptionsSize));
    const auto field = [&bytes](std::size_t offset) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    };
    // The buffer now starts with the caller's declared size, so the full size is set here rather
    // than taken from it.
    merged.structSize = kOptionsSize;
    merged.maxAttempts = field(offsetof(KerrowSelectionOptions, maxAttempts));
    merged.retryDelayMs = field(offsetof(KerrowSelectionOptions, retryDelayMs));
    merged.settleDelayMs = field(offsetof(KerrowSelectionOptions, settleDelayMs));
    merged.sendTimeoutMs = field(offsetof(KerrowSelectionOptions, sendTimeoutMs));
    merged.receiveTimeoutMs = field(offsetof(KerrowSelectionOptions, receiveTimeoutMs));
    // Any non-zero byte is true; the raw byte is never read as a bool.
    merged.useCycleSource = bytes[offsetof(KerrowSelectionOptions, useCycleSource)] != 0;
    // With 0 attempts the activation loop would never run and its initial internal error would be
    // the result, so 0 is refused as an option.
    return merged.maxAttempts != 0;
}

bool allPrivateServicesFound()
{
    return gPrivateAPI.getKeyFocusProcess && gPrivateAPI.createPerProcessRemote
        && gPrivateAPI.createFlattenedInputSource;
}

bool activationAvailable()
{
    // Outside scripted mode this is false until KerrowLoadPrivateAPIOnce has run, even where the
    // services exist.
    return gTestState.enabled ? gTestState.privateAPIAvailable : allPrivateServicesFound();
}

// The key-focus process: its id, or 0 when none was found.
pid_t findKeyFocusProcess()
{
    // An attempt that finds a process looks up focus twice, so it uses two script entries. With
    // {10, 20} the first attempt sees 10 then 20 and counts as a focus change; the second sees 20
    // and 20, as the last entry repeats.
    if (gTestState.enabled) {
        if (!gTestState.privateAPIAvailable || gTestState.pidCount == 0)
            return 0;
        const pid_t entry = gTestState.pidScript[gTestState.pidCursor];
        if (gTestState.pidCursor + 1 < gTestState.pidCount)
            ++gTestState.pidCursor;
        return entry > 0 ? entry : 0;
    }
    if (!gPrivateAPI.getKeyFocusProcess)
        return 0;
    ProcessSerialNumber psn;
    std::uint8_t reserved = 0;
    if (gPrivateAPI.getKeyFocusProcess(&psn, &reserved) != 0)
        return 0;
    // The service names the process by serial number, which has to be turned into a process id. A
    // failure at either step, or an id of 0 or less, reads as no focus.
    pid_t pid = 0;
    if (GetProcessPID(&psn, &pid) != 0 || pid <= 0)
        return 0;
    return pid;
}

// What one exchange with a port produced.
struct Exchange {
    OSStatus status = kKerrowInternalError;
    std::uint32_t stage = kKerrowStagePrivateAPI;
    std::int32_t transportStatus = kKerrowNotRead;
    std::int32_t serverError = kKerrowNotRead;

    // Sets only status and stage, so a transport or server code recorded earlier survives into the
    // returned Exchange.
    Exchange& finish(OSStatus result, std::uint32_t atStage)
    {
        status = result;
        stage = atStage;
        return *this;
    }
};

// Steps 3-7 of an attempt: flatten, encode, open the port, send, read the
// reply. Everything made here is released on return.
Exchange exchangeWithPort(const InputSourceHandle* source, pid_t pid, const KerrowSelectionOptions& options)
{
    Exchange out;
    plist_t flattened = nullptr;
    // A call that reports success but yields no node is treated as a failure too, so the
    // dictionary below never receives null.
    if (!gPrivateAPI.createFlattenedInputSource(source, &flattened) || !flattened)
        return out.finish(kKerrowRequestEncodingFailed, kKerrowStageFlatten);

    // Until the dictionary takes the flattened node, this function must free it by hand, hence the
    // plist_free on the failure path.
    PlistPtr request(plist_new_dict());
    if (!request) {
        plist_free(flattened);
        return out.finish(kKerrowRequestEncodingFailed, kKerrowStageEncodeRequest);
    }
    // From here the dictionary owns the node, and both go when request is destroyed. Freeing
    // flattened after this line would free it twice.
    plist_dict_set_item(request.get(), kTSMSelectedSourceKey, flattened);
    const std::optional<QByteArray> body = encodePropertyList(request.get(), PropertyListFormat::XML);
    if (!body)
        return out.finish(kKerrowRequestEncodingFailed, kKerrowStageEncodeRequest);

    const std::unique_ptr<MessagePort> port(gPrivateAPI.createPerProcessRemote(nullptr, kTSMPortName, pid));
    if (!port)
        return out.finish(kKerrowNoTextServicesPort, kKerrowStagePort);

    std::optional<QByteArray> reply;
    // Dividing by 1000.0 turns milliseconds into fractional seconds: 500 becomes 0.5, where an
    // integer division would give 0.
    const std::int32_t sent = port->sendRequest(kTSMActivateMessageID, *body, options.sendTimeoutMs / 1000.0,
                                                options.receiveTimeoutMs / 1000.0, reply);
    // Stored before the check so that a failed send still reports its own code.
    out.transportStatus = sent;
    if (sent != kMessagePortSuccess)
        return out.finish(kKerrowTransportFailed, kKerrowStageSend);

    std::int32_t serverError = 0;
    // A send can succeed without a body, so the reply is tested before it is dereferenced. A
    // missing and an unreadable reply end alike as kKerrowInvalidReply.
    if (!reply || !KerrowReadServerError(reply->constData(), static_cast<std::size_t>(reply->size()), &serverError))
        return out.finish(kKerrowInvalidReply, kKerrowStageReply);
    out.serverError = serverError;
    return out.finish(serverError == 0 ? kKerrowSuccess : kKerrowActivationRejected, kKerrowStageReplyRead);
}

Exchange scriptedExchange()
{
    ++gTestState.activationCount;
    Exchange out;
    out.status = gTestState.activationStatus;
    out.transportStatus = gTestState.transportStatus;
    out.serverError = gTestState.serverError;
    // The stage follows from the scripted status, matching what exchangeWithPort reports for these
    // cases. Success and a rejection both fall to the default, since in both a reply was read.
    switch (out.status) {
    case kKerrowTransportFailed: out.stage = kKerrowStageSend; break;
    case kKerrowInvalidReply: out.stage = kKerrowStageReply; break;
    case kKerrowNoTextServicesPort: out.stage = kKerrowStagePort; break;
    default: out.stage = kKerrowStageReplyRead; break;
    }
    return out;
}

// The cycle source for `target`: the current ASCII-capable source, else the
// first acceptable one of the ASCII-capable list. Null when there is none.
SourceRef chooseCycleSource(TISInputSourceRef target)
{
    TextInputSources* services = publicServices();
    if (!services)
        return nullptr;
    // The null test comes first because the other two use the handle. The target is ruled out by
    // ID, not by address, since two handles can stand for one source.
    const auto acceptable = [target](const SourceRef& candidate) {
        return candidate && !KerrowSourcesHaveSameID(KerrowSourceRef(candidate.get()), target)
            && KerrowValidateInputSource(KerrowSourceRef(candidate.get())) == kKerrowSuccess;
    };
    SourceRef current = services->currentASCIICapableSource();
    if (acceptable(current))
        return current;
    const std::optional<QList<SourceRef>> list = services->asciiCapableSources();
    if (!list)
        return nullptr;
    // The list's order decides between several acceptable sources. The returned SourceRef is a
    // copy, so it does not depend on the local list.
    const auto it = std::find_if(list->cbegin(), list->cend(), acceptable);
    return it == list->cend() ? nullptr : *it;
}

} // namespace

extern "C" {

KerrowSelectionOptions KerrowDefaultSelectionOptions(void)
{
    KerrowSelectionOptions options;
    std::memset(&options, 0, sizeof options);
    options.structSize = kOptionsSize;
    // Six attempts leave at most five pauses of 50 ms, 250 ms in total, on top of the exchanges.
    // The two timeouts apply to each attempt separately.
    options.maxAttempts = 6;
    options.retryDelayMs = 50;
    options.settleDelayMs = 100;
    options.sendTimeoutMs = 500;
    options.receiveTimeoutMs = 1500;
    options.useCycleSource = false;
    return options;
}

void KerrowLoadPrivateAPIOnce(void)
{
    // Concurrent first callers wait here until the lookups finish, so after this call returns the
    // pointers can be read without a lock.
    std::call_once(gPrivateAPIOnce, [] {
        // The casts give untyped lookup results their signatures. The compiler cannot check these,
        // so the function types must match the real services.
        gPrivateAPI.getKeyFocusProcess = reinterpret_cast<privateservices::KeyFocusProcessFunction>(
            privateservices::lookup(privateservices::kKeyFocusProcess));
        gPrivateAPI.createPerProcessRemote = reinterpret_cast<privateservices::PerProcessRemotePortFunction>(
            privateservices::lookup(privateservices::kPerProcessRemotePort));
        gPrivateAPI.createFlattenedInputSource = reinterpret_cast<privateservices::CreateFlattenedSourceFunction>(
            privateservices::lookup(privateservices::kCreateFlattenedSource));
    });
}

OSStatus KerrowValidateInputSource(TISInputSourceRef source)
{
    const TextInputSources* services = publicServices();
    // The type is checked before any property is read, so a handle of another kind gets no further
    // than this.
    if (!source || !services || handleOf(source)->typeID() != services->inputSourceTypeID())
        return kKerrowSourceNotSelectable;
    const SourceRef ref = borrowed(source);
    // A missing category is an empty optional, which equals no string, so it is rejected like a
    // wrong one.
    if (stringProperty(ref, SourceProperty::Category) != QString::fromLatin1(kKeyboardCategory))
        return kKerrowSourceNotSelectable;
    // Checked before the enabled flag, so a source that is neither selectable nor enabled reports
    // kKerrowSourceNotSelectable.
    if (boolProperty(ref, SourceProperty::IsSelectCapable) != true)
        return kKerrowSourceNotSelectable;
    if (boolProperty(ref, SourceProperty::IsEnabled) != true)
        return kKerrowSourceDisabled;
    return kKerrowSuccess;
}

// Two sources that both lack an ID do not match: absence is never taken as equality, so a
// selection cannot be verified by it.
bool KerrowSourcesHaveSameID(TISInputSourceRef a, TISInputSourceRef b)
{
    if (!a || !b)
        return false;
    const std::optional<QString> first = stringProperty(borrowed(a), SourceProperty::ID);
    const std::optional<QString> second = stringProperty(borrowed(b), SourceProperty::ID);
    return first && second && *first == *second;
}

int KerrowSleepResuming(uint32_t milliseconds, KerrowNanosleepFunction nanosleepFunction)
{
    struct timespec request;
    // 1500 ms splits into 1 s and 500000000 ns. The remainder is at most 999, which keeps tv_nsec
    // below the one second that nanosleep allows.
    request.tv_sec = static_cast<time_t>(milliseconds / 1000);
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    struct timespec remaining = {0, 0};
    while (nanosleepFunction(&request, &remaining) != 0) {
        if (errno != EINTR)
            return -1;
        // Repeating the original request would start the full wait again after each signal; the
        // remaining time keeps the total near what was asked.
        request = remaining;
    }
    return 0;
}

void KerrowSleepMilliseconds(uint32_t milliseconds)
{
    if (milliseconds == 0)
        return;
    // An installed host may do the waiting itself by returning true; with no host, or on false,
    // the real nanosleep runs.
    TextServicesHost* host = privateservices::installedHost();
    if (host && host->sleep(milliseconds))
        return;
    KerrowSleepResuming(milliseconds, &::nanosleep);
}

bool KerrowReadServerError(const void* data, size_t size, int32_t* serverError)
{
    // The size limit is applied before parsing. On every false return *serverError is left
    // untouched, so callers must look at the result first.
    if (!data || size == 0 || size > kKerrowMaxReplyBytes || !serverError)
        return false;
    const PlistPtr root = decodePropertyList(data, size);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return false;
    // The node belongs to root and is released with it, so it is not freed here.
    plist_t number = plist_dict_get_item(root.get(), kTSMReplyErrorKey);
    if (!number)
        return false;

    std::int64_t value = 0;
    switch (plist_get_node_type(number)) {
    case PLIST_UINT: {
        const std::optional<std::int64_t> integer = propertyListInteger(number);
        if (!integer)
            return false;
        value = *integer;
        break;
    }
    case PLIST_REAL: {
        // 2.0 is accepted and 2.5 is not. The range test must precede the cast, because converting
        // a double that does not fit the integer type is undefined.
        double real = 0;
        plist_get_real_val(number, &real);
        // A real counts when it converts without loss.
        if (!std::isfinite(real) || std::trunc(real) != real
            || real < static_cast<double>(std::numeric_limits<std::int32_t>::min())
            || real > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return false;
        value = static_cast<std::int64_t>(real);
        break;
    }
    default:
        return false;
    }
    // Matters for the integer case, whose 64-bit value may not fit: 2147483648 is one too many and
    // is refused rather than wrapped.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return false;
    *serverError = static_cast<std::int32_t>(value);
    return true;
}

// Overwrites the whole record, then retries on any failure, a rejection included, until an attempt
// succeeds or the last one ends. Needs merged options with at least one attempt, and loaded
// services unless scripted. The caller chooses successStage, so a cycle activation and a target
// activation can be told apart.
void KerrowActivateInKeyFocusProcess(KerrowSelectionResult* record, TISInputSourceRef source,
                                     const KerrowSelectionOptions* options, uint32_t successStage)
{
    *record = initialResult(kKerrowInternalError, kKerrowStagePrivateAPI);
    if (!activationAvailable()) {
        record->status = kKerrowPrivateAPIUnavailable;
        return;
    }
    const std::uint32_t attempts = options->maxAttempts;
    for (std::uint32_t attempt = 1; attempt <= attempts; ++attempt) {
        const bool last = attempt == attempts;
        // The record describes this attempt alone.
        record->transportStatus = kKerrowNotRead;
        record->serverError = kKerrowNotRead;
        record->focusPIDAfter = 0;

        const pid_t focus = findKeyFocusProcess();
        record->focusPID = focus;
        // Without a focus process nothing is sent, which leaves both codes at kKerrowNotRead. The
        // attempt still counts, and the pause gives focus time to settle.
        if (focus == 0) {
            record->status = kKerrowKeyFocusUnresolved;
            if (last) {
                record->attempts = attempt;
                record->stage = kKerrowStageKeyFocus;
                return;
            }
            KerrowSleepMilliseconds(options->retryDelayMs);
            continue;
        }

        const Exchange exchange
            = gTestState.enabled ? scriptedExchange() : exchangeWithPort(handleOf(source), focus, *options);
        record->status = exchange.status;
        record->stage = exchange.stage;
        record->transportStatus = exchange.transportStatus;
        record->serverError = exchange.serverError;

        // Checked after failures as well: a lost or moved focus replaces the status of the
        // exchange, while its transport and server codes stay in the record.
        const pid_t after = findKeyFocusProcess();
        record->focusPIDAfter = after;
        if (after == 0) {
            record->status = kKerrowKeyFocusUnresolved;
            record->stage = kKerrowStageFocusRecheck;
        } else if (after != focus) {
            // Whatever the server said, it said it to a process that no longer
            // has the keyboard.
            record->status = kKerrowKeyFocusChanged;
            record->stage = kKerrowStageFocusRecheck;
        } else if (record->status == kKerrowSuccess) {
            record->attempts = attempt;
            record->stage = successStage;
            return;
        }
        // The last attempt returns before the pause, so a failing call does not wait once more for
        // nothing.
        if (last) {
            record->attempts = attempt;
            return;
        }
        KerrowSleepMilliseconds(options->retryDelayMs);
    }
}

// The caller's options may be null or short; what goes further down is the merged, complete
// record. Every early return leaves the status and stage of the step that stopped it.
void KerrowSelectInternal(KerrowSelectionResult* result, TISInputSourceRef source,
                          const KerrowSelectionOptions* options, bool forceCycle)
{
    *result = initialResult(kKerrowInternalError, kKerrowStageValidation);
    KerrowSelectionOptions merged;
    if (!mergeOptions(options, merged)) {
        result->status = kKerrowInvalidOptions;
        return;
    }
    result->status = KerrowValidateInputSource(source);
    if (result->status != kKerrowSuccess)
        return;

    // Must come before the availability check, which would otherwise see null pointers on the
    // first call.
    KerrowLoadPrivateAPIOnce();
    if (!activationAvailable()) {
        result->status = kKerrowPrivateAPIUnavailable;
        result->stage = kKerrowStagePrivateAPI;
        return;
    }

    // forceCycle wins over the option, so a repair goes through a cycle source even when
    // useCycleSource is false.
    const bool cycle = forceCycle || merged.useCycleSource;
    if (cycle) {
        result->stage = kKerrowStageChooseCycle;
        // Scripted selections cycle through the target itself.
        const SourceRef candidate = gTestState.enabled ? borrowed(source) : chooseCycleSource(source);
        if (!candidate) {
            result->status = kKerrowNoCycleSource;
            return;
        }
        // The activation resets the record, so usedCycleSource can only be set afterwards.
        KerrowActivateInKeyFocusProcess(result, KerrowSourceRef(candidate.get()), &merged, kKerrowStageActivateCycle);
        result->usedCycleSource = true;
        if (result->status != kKerrowSuccess) {
            // Replaces the finer stage, such as kKerrowStageSend, to show that the cycle step
            // failed; the status still tells why.
            result->stage = kKerrowStageActivateCycle;
            return;
        }
        // Lets the cycle source take effect before the next request goes out; skipped when the
        // delay is 0.
        KerrowSleepMilliseconds(merged.settleDelayMs);
    }

    // This wipes what the cycle activation recorded, so attempts and process ids in the final
    // result describe the target alone, and the cycle flag is set again.
    KerrowActivateInKeyFocusProcess(result, source, &merged, kKerrowStageReplyRead);
    result->usedCycleSource = cycle;
    if (result->status != kKerrowSuccess)
        return;

    result->stage = kKerrowStageReadBack;
    // An accepted request is not yet proof of selection. If the current source is null or has
    // another ID, the status becomes kKerrowNotReportedSelected and the stage stays at
    // kKerrowStageReadBack. Scripted mode reads the public services here too.
    const SourceRef selected = copyCurrentSource();
    result->verified = KerrowSourcesHaveSameID(KerrowSourceRef(selected.get()), source);
    result->status = result->verified ? kKerrowSuccess : kKerrowNotReportedSelected;
    if (result->verified)
        result->stage = kKerrowStageDone;
}

KerrowSelectionResult KerrowSelectInputSourceWithOptions(TISInputSourceRef source, const KerrowSelectionOptions* options)
{
    KerrowSelectionResult result;
    KerrowSelectInternal(&result, source, options, false);
    return result;
}

OSStatus KerrowSelectInputSource(TISInputSourceRef source)
{
    return KerrowSelectInputSourceWithOptions(source, nullptr).status;
}

KerrowSelectionResult KerrowRepairCurrentInputSourceWithOptions(const KerrowSelectionOptions* options)
{
    KerrowSelectionResult result = initialResult(kKerrowInternalError, 0);
    // Held until the function returns, because the selection below merely borrows the handle.
    const SourceRef current = copyCurrentSource();
    if (!current) {
        result.status = kKerrowSourceNotSelectable;
        result.stage = kKerrowStageValidation;
        return result;
    }
    KerrowSelectInternal(&result, KerrowSourceRef(current.get()), options, true);
    return result;
}

KerrowRuntimeCapabilities KerrowGetRuntimeCapabilities(void)
{
    KerrowLoadPrivateAPIOnce();
    KerrowRuntimeCapabilities capabilities;
    std::memset(&capabilities, 0, sizeof capabilities);
    capabilities.structSize = sizeof(KerrowRuntimeCapabilities);
    capabilities.hasKeyFocusLookup = gPrivateAPI.getKeyFocusProcess != nullptr;
    capabilities.hasPerProcessPort = gPrivateAPI.createPerProcessRemote != nullptr;
    capabilities.hasSourceFlattening = gPrivateAPI.createFlattenedInputSource != nullptr;
    // Outside scripted mode this is true only if all three flags above are; in scripted mode it
    // follows the configured value.
    capabilities.available = activationAvailable();
    return capabilities;
}

OSStatus KerrowGetKeyFocusProcessID(pid_t* pid)
{
    if (!pid)
        return kKerrowInvalidParameter;
    *pid = 0;
    KerrowLoadPrivateAPIOnce();
    if (!gPrivateAPI.getKeyFocusProcess)
        return kKerrowPrivateAPIUnavailable;
    // A single lookup without retries, so the answer can be out of date as soon as focus moves.
    const pid_t found = findKeyFocusProcess();
    if (found == 0)
        return kKerrowKeyFocusUnresolved;
    *pid = found;
    return kKerrowSuccess;
}

const char* KerrowStatusString(OSStatus status)
{
    // The texts are literals that the caller must not free, and the default covers unknown codes,
    // so null is never returned.
    switch (status) {
    case kKerrowSuccess: return "success";
    case kKerrowInvalidParameter: return "invalid Carbon parameter";
    case kKerrowPrivateAPIUnavailable: return "required private API is unavailable";
    case kKerrowInvalidOptions: return "invalid selection options";
    case kKerrowSourceNotSelectable: return "input source is missing or not selectable";
    case kKerrowSourceDisabled: return "input source is disabled";
    case kKerrowKeyFocusUnresolved: return "could not resolve the key-focus process";
    case kKerrowNoTextServicesPort: return "the focused process has no Text Services Manager port";
    case kKerrowRequestEncodingFailed: return "could not encode the Text Services Manager request";
    case kKerrowInvalidReply: return "the Text Services Manager returned an invalid reply";
    case kKerrowTransportFailed: return "Text Services Manager message transport failed";
    case kKerrowActivationRejected: return "Text Services Manager rejected the activation";
    case kKerrowKeyFocusChanged: return "key focus changed during activation";
    case kKerrowNoCycleSource: return "no distinct ASCII-capable cycle source is available";
    case kKerrowNotReportedSelected: return "TIS does not report the requested source after activation";
    case kKerrowInternalError: return "internal KerrowKit error";
    case kKerrowTimedOut: return "operation timed out";
    default: return "unknown OSStatus";
    }
}

void _KerrowKitCTestConfigure(bool privateAPIAvailable, OSStatus activationStatus, int32_t transportStatus,
                              int32_t serverError, const pid_t* pids, uint32_t pidCount)
{
    // Starting from a fresh state puts the cursor and the activation count back to 0, so nothing
    // carries over from an earlier script.
    gTestState = TestState();
    gTestState.enabled = true;
    gTestState.privateAPIAvailable = privateAPIAvailable;
    gTestState.activationStatus = activationStatus;
    gTestState.transportStatus = transportStatus;
    gTestState.serverError = serverError;
    if (pids) {
        // Of 40 ids the first 32 are kept, and the 32nd then repeats. With null pids the count
        // stays 0 and each lookup finds no process.
        gTestState.pidCount = std::min(pidCount, kMaxScriptedPIDs);
        std::copy_n(pids, gTestState.pidCount, gTestState.pidScript);
    }
}

uint32_t _KerrowKitCTestActivationCount(void)
{
    return gTestState.activationCount;
}

void _KerrowKitCTestReset(void)
{
    // Clears enabled as well, which returns lookups and exchanges to the private services;
    // pointers already loaded are kept.
    gTestState = TestState();
}

} // extern "C"
