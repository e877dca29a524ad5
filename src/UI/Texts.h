#pragma once

#include <QString>

namespace orvane::texts {

// Where the compiled tables live inside the program's resources.
inline constexpr const char* kResourceFolder = ":/i18n";

// Installs the table that best fits the user's locale, falling back to the
// English one, into the running QCoreApplication, so that every qtTrId()
// (qsTrId() in the views) from then on returns a user text instead of its
// key. Returns the file it loaded, or an empty text when no table could be
// loaded (keys then show as they are).
QString install();

} // namespace orvane::texts
