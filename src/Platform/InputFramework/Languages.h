#pragma once

#include <QString>
#include <QStringList>

namespace orvane::framework {

// A framework's language code ("zh_CN", "ja", "en_US.UTF-8", "sr@latin") as
// BCP-47 tags. Chinese regions name the script the input method writes:
// zh_CN and zh_SG give zh-Hans, zh_TW, zh_HK and zh_MO give zh-Hant. Anything
// that is not a plausible code gives an empty list.
QStringList languageTags(const QString& code);

// Whether the XKB layout `layout` with `variant` (may be empty) types the
// Latin letters a-z on its first level. Answers are cached; a layout the XKB
// data does not know counts as not ASCII-capable.
bool layoutTypesLatinLetters(const QString& layout, const QString& variant);

} // namespace orvane::framework
