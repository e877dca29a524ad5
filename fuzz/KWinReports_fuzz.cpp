// The KWin script's reports as any client of the session bus could send
// them (Orvane hears only KWin's, but reads them all the same way): six
// texts, NUL-separated here. A report is a window, the empty report, or
// refused; a window's process id is never negative.
#include "Platform/Kde/KWinReports.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList fields
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split(QChar(0));
    const std::optional<orvane::kde::KWinWindow> window = orvane::kde::parseWindowReport(fields);
    const bool empty = orvane::kde::isEmptyReport(fields);
    if (window && (empty || window->window.pid < 0 || window->id.isEmpty()))
        std::abort();
    return 0;
}
