/*
 * Holds a table from names to function pointers and the one host those functions forward to, and
 * converts the property lists that carry an activation request and its reply. A caller gets an
 * entry point from lookup, casts it to its real signature and calls it; the entry point checks its
 * arguments, fetches the host at that moment and passes the work on. The table and the host
 * pointer are shared by the whole process, and one mutex guards both.
 */
#include "Platform/PrivateServices.h"

#include "Platform/PropertyList.h"

#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>

namespace orvane {

namespace {

// Keys of the flattened form.
constexpr const char* kFlattenedIDKey = "InputSourceID";
constexpr const char* kFlattenedTypeKey = "InputSourceType";

std::mutex gTableMutex;
// The transparent comparator std::less<> lets lookup search with a string_view, without building a
// std::string.
std::map<std::string, privateservices::EntryPoint, std::less<>> gTable;
TextServicesHost* gHost = nullptr;

// The entry points themselves have internal linkage: nobody can link against
// them, they are only reachable through the table.

std::int32_t keyFocusProcessEntry(ProcessSerialNumber* psn, std::uint8_t* reserved)
{
    (void)reserved;
    if (!psn)
        return kParameterError;
    // The host is fetched anew on each call, and the mutex is free again by the time the host
    // runs, so a host may itself call lookup or install without deadlock.
    TextServicesHost* host = privateservices::installedHost();
    const std::optional<pid_t> pid = host ? host->keyFocusProcess() : std::nullopt;
    if (!pid || *pid <= 0)
        return kProcessNotFound;
    // Process 4321 becomes {0, 4321}, which GetProcessPID turns back into 4321.
    psn->highLongOfPSN = 0;
    psn->lowLongOfPSN = static_cast<std::uint32_t>(*pid);
    return 0;
}

MessagePort* perProcessRemotePortEntry(const void* allocator, const char* name, pid_t pid)
{
    (void)allocator;
    TextServicesHost* host = privateservices::installedHost();
    if (!host || !name)
        return nullptr;
    return host->perProcessRemotePort(name, pid).release();
}

bool createFlattenedSourceEntry(const InputSourceHandle* source, plist_t* flattened)
{
    if (!source || !flattened)
        return false;
    *flattened = nullptr;
    TextServicesHost* host = privateservices::installedHost();
    if (!host)
        return false;
    *flattened = host->createFlattenedSource(*source);
    return *flattened != nullptr;
}

// The casts erase the signatures so that one table can hold them all; calling an entry point
// without casting it back to its own type is undefined behaviour.
privateservices::EntryPoint entryPointNamed(const char* name)
{
    using namespace privateservices;
    if (std::strcmp(name, kKeyFocusProcess) == 0)
        return reinterpret_cast<EntryPoint>(&keyFocusProcessEntry);
    if (std::strcmp(name, kPerProcessRemotePort) == 0)
        return reinterpret_cast<EntryPoint>(&perProcessRemotePortEntry);
    if (std::strcmp(name, kCreateFlattenedSource) == 0)
        return reinterpret_cast<EntryPoint>(&createFlattenedSourceEntry);
    return nullptr;
}

} // namespace

std::int32_t GetProcessPID(const ProcessSerialNumber* psn, pid_t* pid)
{
    if (!psn || !pid)
        return kParameterError;
    // The range check comes before the cast, so a low half too large for pid_t is refused rather
    // than turned into a negative id.
    if (psn->highLongOfPSN != 0 || psn->lowLongOfPSN > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return kProcessNotFound;
    *pid = static_cast<pid_t>(psn->lowLongOfPSN);
    return 0;
}

// The flattened form of a source is a dictionary:
//   "InputSourceID"   string  the source's id (always present)
//   "InputSourceType" string  its type, when the source reports one
// A port's owner needs no more to find the source in its own list.
plist_t createFlattenedInputSource(const InputSourceHandle& source)
{
    const QVariant id = source.property(SourceProperty::ID);
    if (id.typeId() != QMetaType::QString)
        return nullptr;
    plist_t dict = plist_new_dict();
    // The dictionary takes over the new node, so it is not freed here.
    plist_dict_set_item(dict, kFlattenedIDKey, plist_new_string(id.toString().toUtf8().constData()));
    const QVariant type = source.property(SourceProperty::Type);
    if (type.typeId() == QMetaType::QString)
        plist_dict_set_item(dict, kFlattenedTypeKey, plist_new_string(type.toString().toUtf8().constData()));
    return dict;
}

QString activationRequestSourceID(std::int32_t messageID, QByteArrayView data)
{
    // The size limit is inclusive and is tested before any parsing: 65536 bytes go on to the
    // decoder, 65537 give an empty id.
    if (messageID != kTSMActivateMessageID || static_cast<std::size_t>(data.size()) > kMaxActivationRequestBytes)
        return {};
    const PlistPtr request = decodePropertyList(data.data(), static_cast<std::size_t>(data.size()));
    if (!request || plist_get_node_type(request.get()) != PLIST_DICT)
        return {};
    return flattenedInputSourceID(plist_dict_get_item(request.get(), kTSMSelectedSourceKey)).value_or(QString());
}

QByteArray activationReply(std::int32_t code, bool binary)
{
    const PlistPtr dict(plist_new_dict());
    // Negative codes travel as signed integers.
    plist_dict_set_item(dict.get(), kTSMReplyErrorKey,
                        newPropertyListInteger(code));
    return encodePropertyList(dict.get(), binary ? PropertyListFormat::Binary : PropertyListFormat::XML)
        .value_or(QByteArray());
}

std::optional<QString> flattenedInputSourceID(plist_t flattened)
{
    if (!flattened || plist_get_node_type(flattened) != PLIST_DICT)
        return std::nullopt;
    plist_t id = plist_dict_get_item(flattened, kFlattenedIDKey);
    if (!id || plist_get_node_type(id) != PLIST_STRING)
        return std::nullopt;
    char* text = nullptr;
    // libplist allocates a copy of the string, which has to be freed once QString has converted
    // it.
    plist_get_string_val(id, &text);
    if (!text)
        return std::nullopt;
    QString out = QString::fromUtf8(text);
    std::free(text);
    return out;
}

namespace privateservices {

EntryPoint lookup(const char* name)
{
    if (!name)
        return nullptr;
    std::lock_guard lock(gTableMutex);
    const auto it = gTable.find(std::string_view(name));
    return it == gTable.end() ? nullptr : it->second;
}

void install(TextServicesHost& host, std::initializer_list<const char*> names)
{
    std::lock_guard lock(gTableMutex);
    gHost = &host;
    for (const char* name : names) {
        // Null and unknown names are skipped, and installing a name again stores the same pointer.
        if (EntryPoint entry = name ? entryPointNamed(name) : nullptr)
            gTable[name] = entry;
    }
}

void uninstall(TextServicesHost& host)
{
    std::lock_guard lock(gTableMutex);
    // After install(A) and then install(B), uninstall(A) leaves B in place. The table keeps its
    // names, and their entry points report failure while there is no host.
    if (gHost == &host)
        gHost = nullptr;
}

TextServicesHost* installedHost()
{
    std::lock_guard lock(gTableMutex);
    return gHost;
}

} // namespace privateservices

} // namespace orvane
