/*
 * Builds the configuration paths as strings, the file path on top of the folder path; the folder
 * itself is not created here.
 */
#include "Core/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace orvane {

QString supportFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("Orvane"));
}

QString defaultConfigPath()
{
    return QDir(supportFolder()).filePath(QStringLiteral("config.json"));
}

} // namespace orvane
