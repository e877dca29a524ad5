#pragma once

#include "Platform/NonCopyable.h"

#include <QStringList>

namespace orvane {

// Ways into the desktop's own settings. A link is opaque to callers: they
// try the links in the order given until one opens.
class SettingsLinks : NonCopyable {
public:
    virtual ~SettingsLinks() = default;
    // The keyboard (input source) settings, best first.
    virtual QStringList keyboardSettingsLinks() = 0;
    // False when this link cannot be opened here.
    virtual bool open(const QString& link) = 0;
};

} // namespace orvane
