#pragma once

#include "Platform/NonCopyable.h"

#include <QString>

namespace orvane {

// The desktop's clipboard, for plain text.
class Clipboard : NonCopyable {
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard held with `text`.
    virtual void setText(const QString& text) = 0;
};

} // namespace orvane
