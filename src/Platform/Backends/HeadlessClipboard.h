#pragma once

#include "Platform/Clipboard.h"

namespace orvane {

// Without a GUI application nothing can own an X selection, so text handed
// to the clipboard in switching-only mode has nowhere to go. The windowed
// application brings a clipboard of its own.
class HeadlessClipboard final : public Clipboard {
public:
    void setText(const QString&) override {}
};

} // namespace orvane
