#pragma once

#include "Platform/Clipboard.h"
#include "Platform/Clock.h"
#include "Platform/InstalledApplications.h"
#include "Platform/LoginItem.h"
#include "Platform/Scheduler.h"
#include "Platform/SettingsLinks.h"
#include "Platform/SystemServices.h"
#include "Platform/TextInputSources.h"
#include "Platform/WindowList.h"
#include "Platform/Workspace.h"

namespace orvane {

// The services the rest of the program sees. A backend factory fills it once
// at start; everything above the platform receives this and nothing else.
struct Platform {
    Clock& clock;
    Scheduler& scheduler;
    TextInputSources& sources;
    Workspace& workspace;
    SecureEventInput& secureInput;
    SystemInfo& system;
    WindowList& windows;
    LoginItem& loginItem;
    SettingsLinks& settingsLinks;
    Clipboard& clipboard;
    InstalledApplications& applications;
};

} // namespace orvane
