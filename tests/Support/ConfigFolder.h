#pragma once

#include "Core/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

#include <sys/stat.h>

namespace orvane {

// Failures show the document as it would be written.
inline void PrintTo(const AppConfig& config, std::ostream* os)
{
    *os << config.encode().toStdString();
}

} // namespace orvane

namespace orvane::test {

// A temporary "Orvane" folder for a configuration file and its backup.
struct ConfigFolder {
    ConfigFolder() = default;
    // In `base` (which must exist) rather than the system's temporary folder.
    explicit ConfigFolder(const QString& base) : root(QDir(base).filePath(QStringLiteral("orvane-XXXXXX"))) {}

    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("Orvane"));
    QString primary = folder + QStringLiteral("/config.json");
    QString backup = primary + QStringLiteral(".bak");

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    static std::optional<QByteArray> read(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }

    static std::optional<AppConfig> decode(const QString& path)
    {
        const std::optional<QByteArray> bytes = read(path);
        return bytes ? AppConfig::decode(*bytes) : std::nullopt;
    }

    // Changes with every save: each one puts a new file in place.
    static ino_t inode(const QString& path)
    {
        struct stat info{};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }
};

} // namespace orvane::test
