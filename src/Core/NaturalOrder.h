#pragma once

#include <QCollatorSortKey>
#include <QString>

namespace orvane {

// The key of naturalCompare()'s order (InputSourceCatalog.h): comparing two
// keys gives what comparing the two names would, for a fraction of the cost,
// so long lists are sorted by keys made once per name.
QCollatorSortKey naturalSortKey(const QString& name);

} // namespace orvane
