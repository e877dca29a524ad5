#pragma once

#include "Platform/TextInputSources.h"

#include <QString>
#include <QStringList>

namespace orvane {

// One enabled keyboard input source. `ref` keeps the platform handle alive for
// as long as this value lives; it is what an engine selects.
struct SourceInfo {
    QString id;
    QString name;
    QStringList languages;
    bool isASCIICapable = false;
    SourceRef ref;
};

} // namespace orvane
