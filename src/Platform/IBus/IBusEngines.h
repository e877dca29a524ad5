#pragma once

#include "Platform/InputFramework/FrameworkSource.h"

#include <QVariant>

#include <optional>

namespace orvane::ibus {

// The parts of a serialized IBusEngineDesc we use.
struct EngineDesc {
    QString name;     // "anthy", "xkb:us::eng"
    QString longname;
    QString language; // "ja", "zh_CN"
    QString layout;   // XKB layout of an "xkb:" engine
    QString layoutVariant;
};

// Reads one engine description as the daemon sends it (a variant holding
// ("IBusEngineDesc", a{sv}, name, longname, description, language, license,
// author, icon, layout, rank, hotkeys, symbol, setup, layout_variant, ...)).
// Nothing when the value does not have that form.
std::optional<EngineDesc> parseEngineDesc(const QVariant& value);
// Every well-formed description of an "av" list; malformed ones are skipped.
QList<EngineDesc> parseEngineDescList(const QVariant& value);

// The source an engine stands for: "ibus:<name>", named by its long name.
// XKB engines are layouts, ASCII-capable when their layout types a-z; every
// other engine is an input method and not ASCII-capable.
framework::SourceDescription describe(const EngineDesc& engine);

inline const QString kSourcePrefix = QStringLiteral("ibus:");

} // namespace orvane::ibus
