#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane::texts {

// Where the compiled tables live inside the program's resources.
inline constexpr const char* kResourceFolder = ":/i18n";

// The interface languages Orvane has a table for, by table name
// ("orvane_<name>.qm"): "en", "zh_Hans", "zh_Hant", "ja", "ko".
QStringList languages();

// The table for one POSIX locale or language name ("ja_JP.UTF-8",
// "zh_TW", "zh-Hant", "ko"), or an empty text when Orvane has none for it.
// Chinese of Taiwan, Hong Kong and Macau is Traditional, any other Chinese
// Simplified.
QString languageForLocale(const QString& locale);

// The interface language for a process environment (`get` returns a
// variable's value, or an empty text): the first of the person's preferred
// languages in LANGUAGE that has a table, then the locale that decides
// messages (LC_ALL, else LC_MESSAGES, else LANG), English otherwise.
QString languageFromEnvironment(const std::function<QString(const char*)>& get);
QString languageFromEnvironment();

// The font family that draws Han characters with the shapes of `language`
// (Noto Sans CJK JP, SC, TC or KR), or an empty text for English.
QString fontFamily(const QString& language);

// Installs the table of `language` (English when there is none for it) into
// the running QCoreApplication, so that every qtTrId() (qsTrId() in the
// views) from then on returns a user text instead of its key, and, in a GUI
// application, makes the language's font the application font where it is
// installed. Returns the file it loaded, or an empty text when no table
// could be loaded (keys then show as they are).
QString install(const QString& language);
// The same for the language the environment asks for.
QString install();

// The language of the table installed last ("en" before any).
QString current();

} // namespace orvane::texts
