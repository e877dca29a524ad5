/*
 * Builds the simulated input sources that test cases register: inputMethod() takes what layout()
 * fills in and overrides the parts that differ, and the shared ids let a fixture and its cases
 * name the same source.
 */
#pragma once

#include "Platform/Sim/SimPlatform.h"

namespace orvane::test {

// Short-hands for the sources most cases need.
inline sim::SimSource layout(const QString& id, const QString& name, QStringList languages = {QStringLiteral("en")})
{
    sim::SimSource s;
    s.id = id;
    s.name = name;
    s.languages = std::move(languages);
    s.asciiCapable = true;
    return s;
}

inline sim::SimSource inputMethod(const QString& id, const QString& name, QStringList languages)
{
    sim::SimSource s = layout(id, name, std::move(languages));
    // layout() has just set this to true, so the override must come after that call.
    s.asciiCapable = false;
    s.type = QString::fromLatin1(kKeyboardInputModeType);
    return s;
}

inline const QString ABC = QStringLiteral("com.apple.keylayout.ABC");
inline const QString US = QStringLiteral("xkb:us");
inline const QString PINYIN = QStringLiteral("ibus:libpinyin");
inline const QString ANTHY = QStringLiteral("ibus:anthy");

} // namespace orvane::test
