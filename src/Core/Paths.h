#pragma once

#include <QString>

namespace orvane {

// The folder that holds config.json, its backup and log.txt:
// $XDG_CONFIG_HOME/Orvane, else ~/.config/Orvane, else ~/Orvane when the
// system reports no configuration folder at all.
QString supportFolder();

// supportFolder()/config.json: the configuration document. Its backup is the
// same path with ".bak" appended.
QString defaultConfigPath();

} // namespace orvane
