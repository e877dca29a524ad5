#pragma once

#include "App/CommandLine.h"
#include "App/Headless.h"

namespace orvane {

// `orvane` in a desktop session: the status icon in the system tray, the
// windows, and switching, until the user quits, the display goes away or a
// signal asks to stop. Makes its own QApplication. Returns the exit status.
int runDesktop(const CommandLine& line, const BuildIdentity& identity);

} // namespace orvane
