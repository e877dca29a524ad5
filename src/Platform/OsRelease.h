#pragma once

#include "Platform/SystemServices.h"

#include <QByteArray>
#include <QStringList>

namespace orvane {

// The Linux distribution as os-release(5) describes it. Reads the first of
// `paths` that can be read; with none readable the name is "Linux", as the
// format prescribes for a missing file.
OperatingSystem linuxOperatingSystem(const QStringList& paths = {QStringLiteral("/etc/os-release"),
                                                                 QStringLiteral("/usr/lib/os-release")});

// Name and version from the text of an os-release file: PRETTY_NAME, else
// NAME with VERSION (or VERSION_ID), else "Linux". Control characters are
// dropped so the answer always fits on one line.
QString osReleaseDescription(const QByteArray& text);

} // namespace orvane
