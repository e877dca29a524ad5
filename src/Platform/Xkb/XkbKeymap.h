#pragma once

#include "Platform/Xkb/XkbRegistry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvane::xkb {

// The root window's _XKB_RULES_NAMES: what setxkbmap (or the desktop) asked
// the server to compile.
struct RulesNames {
    QString rules;
    QString model;
    QStringList layouts;  // one per group, in group order
    QStringList variants; // aligned with layouts; missing entries are ""
    QString options;
};

// Parses the property's value (NUL-separated Latin-1 fields). Nothing when
// the value is not of that form.
std::optional<RulesNames> parseRulesNames(const QByteArray& value);

// One group of the keymap as an input source.
struct GroupSource {
    QString id;            // "xkb:us", "xkb:us(intl)"; "xkb:group3" when the layout is unknown
    QString name;
    QStringList languages; // BCP-47
    bool asciiCapable = false;
    int group = 0;         // 0-based XKB group
};

// The sources of a keymap with `groupCount` groups (1..4). `asciiByGroup`
// says, per group, whether its letter keys type a-z.
QList<GroupSource> describeGroups(const std::optional<RulesNames>& names, int groupCount,
                                  const QList<bool>& asciiByGroup, const XkbRegistry& registry);

// Whether the level-one keysyms of a group cover the Latin letters a-z.
// `keysyms` are every key's level-one keysym in that group.
bool coversLatinLetters(const QList<std::uint32_t>& keysyms);

} // namespace orvane::xkb
