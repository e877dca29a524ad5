#pragma once

#include "Platform/NonCopyable.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// The properties a keyboard input source may report. A value of another type
// than the one expected counts as absent to every reader.
enum class SourceProperty {
    ID,             // QString: stable id that rules store, e.g. "xkb:us"
    LocalizedName,  // QString
    Type,           // QString: keyboard sources begin with "TISTypeKeyboard"
    Category,       // QString: compared with kKeyboardCategory
    IsSelectCapable,// bool
    IsEnabled,      // bool
    IsASCIICapable, // bool
    Languages,      // QStringList of BCP-47 tags
};

inline constexpr const char* kKeyboardSourceTypePrefix = "TISTypeKeyboard";
inline constexpr const char* kKeyboardLayoutType = "TISTypeKeyboardLayout";
inline constexpr const char* kKeyboardInputModeType = "TISTypeKeyboardInputMode";
inline constexpr const char* kKeyboardCategory = "TISCategoryKeyboardInputSource";

// One input source as the backend knows it. Handles are reference counted
// (SourceRef) and stay valid for as long as someone holds them, even after the
// source was disabled or the backend reloaded its list.
class InputSourceHandle : NonCopyable {
public:
    virtual ~InputSourceHandle() = default;
    // The raw value, or an invalid QVariant when the source has none.
    virtual QVariant property(SourceProperty key) const = 0;
    // The kind of object this handle is; a valid source reports the value of
    // TextInputSources::inputSourceTypeID().
    virtual std::uintptr_t typeID() const = 0;
};

using SourceRef = std::shared_ptr<const InputSourceHandle>;

// Typed readers: nothing when the property is absent or of another type.
std::optional<QString> stringProperty(const SourceRef& source, SourceProperty key);
std::optional<bool> boolProperty(const SourceRef& source, SourceProperty key);
// The list, or nothing when absent or when any element is not text.
std::optional<QStringList> stringListProperty(const SourceRef& source, SourceProperty key);

// The text-input-source services: list, describe, read and select sources.
class TextInputSources : NonCopyable {
public:
    using ChangeHandler = std::function<void()>;
    virtual ~TextInputSources() = default;

    // The enabled sources in the backend's order; nothing when the service
    // cannot answer.
    virtual std::optional<QList<SourceRef>> enabledSources() = 0;
    // The selected keyboard source, or null.
    virtual SourceRef currentSource() = 0;
    // The current ASCII-capable keyboard source (the one typing falls back to
    // for Latin input), or null.
    virtual SourceRef currentASCIICapableSource() = 0;
    // The ASCII-capable keyboard sources, or nothing.
    virtual std::optional<QList<SourceRef>> asciiCapableSources() = 0;
    // Makes `source` the selected one through the public path; 0 on success.
    virtual std::int32_t select(const SourceRef& source) = 0;
    // The type id every valid source handle reports.
    virtual std::uintptr_t inputSourceTypeID() const = 0;
    // Called on the main thread after every change of the selected source,
    // whoever made it. Registrations last for the life of the service.
    virtual void addSelectedSourceChangedHandler(ChangeHandler handler) = 0;
    // Called on the main thread after the set of enabled sources changed (the
    // user edited the layouts or input methods), so that lists built from them
    // can be rebuilt. Backends whose list cannot change ignore registrations.
    virtual void addSourcesChangedHandler(ChangeHandler handler) { (void)handler; }
    // Whether the input framework behind this service answers (an input
    // method daemon may be down). A service that cannot list its sources is
    // taken as unreachable unless it knows better.
    virtual bool isReachable() { return enabledSources().has_value(); }
};

} // namespace orvane
