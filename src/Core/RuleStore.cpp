#include "Core/RuleStore.h"

#include "Core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

const AppPresets& noPresets()
{
    static const AppPresets none;
    return none;
}

std::optional<QString> roleSource(const AppConfig& config, const QString& role)
{
    const auto it = config.sources.constFind(role);
    return it == config.sources.constEnd() ? std::nullopt : std::optional(*it);
}

// One configuration file as a read found it: the document, or, for a file
// that is there but cannot be used, why not.
struct ReadResult {
    std::optional<AppConfig> config;
    bool present = false;
    QString reason;
};

ReadResult readDocument(const QString& path)
{
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists())
        return result; // a dangling link counts as missing too
    result.present = true;
    if (info.isDir()) {
        result.reason = QStringLiteral("it is a folder");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString();
        return result;
    }
    result.config = AppConfig::decode(file.readAll(), &result.reason);
    return result;
}

bool existsOrDangles(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Replaces the file at `path` with `bytes` in one step: a reader (or a crash)
// sees the old file or the new one, never a mix. The error text on failure.
std::optional<QString> replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: with Qt's write buffer, a write that fails when the buffer
    // is flushed inside commit() (disk full, file size limit) goes unnoticed
    // and commit() puts the truncated file in place. Written directly, a
    // short count shows here and the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
            : errno != 0                                           ? qt_error_string(errno)
                                                                   : QStringLiteral("incomplete write");
        file.cancelWriting();
        return QStringLiteral("%1: %2").arg(path, reason);
    }
    if (!file.commit())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return std::nullopt;
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// The name QSaveFile gives its temporary file for `path` (and the one we
// give a new link): the full name, a dot and six letters or digits.
QString temporaryName(const QString& path)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = path + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}

bool isTemporaryOf(const QString& fileName, const QString& target)
{
    if (fileName.size() != target.size() + 7 || !fileName.startsWith(target) || fileName[target.size()] != u'.')
        return false;
    for (qsizetype i = target.size() + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName[i].unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// Makes `backup` a second name of the file at `primary` in one step. No
// data is copied or synced: the file was synced when it became the primary.
// False when it could not (a file system without hard links, for one).
bool linkAsBackup(const QString& primary, const QString& backup)
{
    const QByteArray from = nativePath(primary);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString temporary = temporaryName(primary);
        const QByteArray link = nativePath(temporary);
        // Through a symbolic link to the file itself: the primary is replaced
        // at the link's target, and the backup must keep the old file.
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, link.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool renamed = ::rename(link.constData(), nativePath(backup).constData()) == 0;
        // Where the backup already is this file (the last save failed after
        // making it), rename() succeeds and leaves both names.
        ::unlink(link.constData());
        return renamed;
    }
    return false;
}

// After a rename, the folder holds the new name; syncing it makes the
// rename itself survive a power failure, not only the data it points to.
void syncFolder(const QString& folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

RuleStore::RuleStore(InputSourceCatalog& catalog, Logger& logger, AppConfig initial)
    : m_catalog(catalog)
    , m_logger(logger)
    , m_presets(noPresets())
    , m_config(std::move(initial))
{
    indexConfig();
}

RuleStore::RuleStore(QString configURL, InputSourceCatalog& catalog, Logger& logger, const AppPresets& presets,
                     AppNames& names)
    : m_catalog(catalog)
    , m_logger(logger)
    , m_presets(presets)
    , m_names(&names)
    , m_configURL(std::move(configURL))
{
    load();
}

QString RuleStore::defaultURL()
{
    return defaultConfigPath();
}

void RuleStore::reload()
{
    if (!m_configURL.isEmpty())
        load();
}

// --- Loading -----------------------------------------------------------------

void RuleStore::indexConfig()
{
    m_apps.clear();
    m_apps.reserve(m_config.rules.size());
    for (auto it = m_config.rules.cbegin(); it != m_config.rules.cend(); ++it)
        m_apps[it.key()].rule = it.value();
    for (auto it = m_config.lastMode.cbegin(); it != m_config.lastMode.cend(); ++it) {
        if (it.value())
            m_apps[it.key()].remember = true;
    }
    for (const QString& bundleID : m_config.excluded)
        m_apps[bundleID].excluded = true;
}

void RuleStore::load()
{
    m_primaryUnreadable = false;
    removeStaleTemporaries();
    ReadResult primary = readDocument(m_configURL);
    if (primary.config) {
        applyLoaded(std::move(*primary.config), QStringLiteral("primary"), true);
        return;
    }
    if (primary.present)
        keepAside(m_configURL, QStringLiteral("primary"), primary.reason);
    ReadResult backup = readDocument(backupURL());
    if (backup.config) {
        m_logger.log(QStringLiteral("config primary unreadable, recovered from backup"));
        // Missing, or kept aside above: either way the primary is not this
        // document until it is rewritten, and what may still stand there
        // must never become the backup.
        m_primaryUnreadable = true;
        applyLoaded(std::move(*backup.config), QStringLiteral("backup"), false);
        // Rewrite the primary now, unless a migration already did: the next
        // save with a backup would otherwise copy the unreadable file over
        // the good backup.
        if (m_primaryUnreadable)
            save(false);
        return;
    }
    if (backup.present)
        keepAside(backupURL(), QStringLiteral("backup"), backup.reason);
    m_config = makeDefault();
    indexConfig();
    // Announced only once it is on disk: a failed save has said so itself.
    if (save(true))
        m_logger.log(QStringLiteral("config created at ") + m_configURL);
}

void RuleStore::keepAside(const QString& path, const QString& which, const QString& reason)
{
    // A numbered name that no save ever writes: a person's damaged file
    // holds rules they may want back, and the next save, or the one after
    // it that makes a backup, would otherwise replace it.
    const QByteArray from = nativePath(path);
    QString failure;
    for (int number = 1; number < 10000; ++number) {
        const QString kept = path + QStringLiteral(".unreadable-") + QString::number(number);
        if (existsOrDangles(kept))
            continue;
        const QByteArray to = nativePath(kept);
        int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system that cannot refuse to replace: the name was
            // free a moment ago.
            moved = ::rename(from.constData(), to.constData());
        }
        if (moved == 0) {
            syncFolder(QFileInfo(path).absolutePath());
            m_logger.log(QStringLiteral("config %1 unreadable: %2; kept as %3").arg(which, reason, kept));
            return;
        }
        if (errno == EEXIST)
            continue;
        failure = qt_error_string(errno);
        // Where it cannot be moved it may still be copied.
        if (QFileInfo(path).isFile() && QFile::copy(path, kept)) {
            m_logger.log(QStringLiteral("config %1 unreadable: %2; kept as %3").arg(which, reason, kept));
            return;
        }
        break;
    }
    m_logger.log(QStringLiteral("config %1 unreadable: %2; could not be kept aside: %3")
                     .arg(which, reason, failure.isEmpty() ? QStringLiteral("no free name") : failure));
}

void RuleStore::applyLoaded(AppConfig loaded, const QString& source, bool createBackup)
{
    m_config = std::move(loaded);
    indexConfig();
    applyPresetsIfNeeded(createBackup);
    normalizeLegacyRoles(createBackup);
    carryOverLauncherOverlay(createBackup);
    if (m_config.schemaVersion <= 1) {
        const std::int64_t old = m_config.schemaVersion;
        m_config.schemaVersion = AppConfig::currentSchemaVersion;
        save(createBackup);
        m_logger.log(QStringLiteral("config migrated schema v%1->v%2").arg(old).arg(m_config.schemaVersion));
    }
    m_logger.log(QStringLiteral("config loaded from %1 rules=%2").arg(source).arg(m_config.rules.size()));
}

void RuleStore::applyPresetsIfNeeded(bool createBackup)
{
    const std::int64_t old = m_config.presetVersion;
    if (old >= m_presets.version())
        return;
    QMap<QString, QString>& sources = m_config.sources;
    if (!sources.contains(roles::native) && sources.contains(roles::legacyChinese))
        sources.insert(roles::native, sources.value(roles::legacyChinese));
    const QString group = AppPresets::languageGroup(m_catalog, roleSource(m_config, roles::native));
    const QMap<QString, QString> presetRoles = m_presets.roles(group);
    int added = 0;
    for (auto it = presetRoles.cbegin(); it != presetRoles.cend(); ++it) {
        const QString& bundle = it.key();
        const QString& role = it.value();
        if (!isInstalled(bundle) || !sources.contains(role))
            continue;
        const auto rule = m_config.rules.constFind(bundle);
        if (rule == m_config.rules.constEnd()) {
            m_config.rules.insert(bundle, role);
            m_config.presetApplied.insert(bundle, role);
            ++added;
            continue;
        }
        // Only a rule the presets made (or, before preset bookkeeping
        // existed, one equal to what older presets assigned) follows them.
        const auto applied = m_config.presetApplied.constFind(bundle);
        const auto legacy = m_presets.store().legacyRoles.constFind(bundle);
        const bool presetMade = (applied != m_config.presetApplied.constEnd() && *applied == *rule)
            || (old <= 0 && legacy != m_presets.store().legacyRoles.constEnd() && *legacy == *rule);
        if (presetMade && *rule != role) {
            m_config.rules.insert(bundle, role);
            m_config.presetApplied.insert(bundle, role);
        }
    }
    m_config.presetVersion = m_presets.version();
    save(createBackup);
    m_logger.log(
        QStringLiteral("presets migrated v%1->v%2 added=%3").arg(old).arg(m_config.presetVersion).arg(added));
}

void RuleStore::carryOverLauncherOverlay(bool createBackup)
{
    const QString former = QString::fromLatin1(kFormerLauncherOverlayBundleID);
    const QString overlay = QString::fromLatin1(kLauncherOverlayBundleID);
    bool changed = false;
    // What the person set under the new id wins over what the old one held.
    auto move = [&](auto& map) {
        const auto it = map.find(former);
        if (it == map.end())
            return;
        if (!map.contains(overlay))
            map.insert(overlay, it.value());
        map.remove(former);
        changed = true;
    };
    move(m_config.rules);
    move(m_config.lastMode);
    move(m_config.lastSources);
    move(m_config.presetApplied);
    if (m_config.excluded.contains(former)) {
        m_config.excluded.removeAll(former);
        if (!m_config.excluded.contains(overlay))
            m_config.excluded.append(overlay);
        changed = true;
    }
    if (!changed)
        return;
    indexConfig();
    save(createBackup);
    m_logger.log(QStringLiteral("launcher overlay settings carried over from %1 to %2").arg(former, overlay));
}

void RuleStore::normalizeLegacyRoles(bool createBackup)
{
    bool changed = false;
    QMap<QString, QString>& sources = m_config.sources;
    if (!sources.contains(roles::native) && sources.contains(roles::legacyChinese)) {
        sources.insert(roles::native, sources.value(roles::legacyChinese));
        changed = true;
    }
    if (sources.remove(roles::legacyChinese) > 0)
        changed = true;
    for (auto it = m_config.rules.begin(); it != m_config.rules.end(); ++it) {
        if (*it != roles::legacyChinese)
            continue;
        *it = roles::native;
        const auto applied = m_config.presetApplied.find(it.key());
        if (applied != m_config.presetApplied.end() && *applied == roles::legacyChinese)
            *applied = roles::native;
        changed = true;
    }
    if (changed)
        save(createBackup);
}

AppConfig RuleStore::makeDefault() const
{
    AppConfig config;
    const std::optional<SourceInfo> english = m_catalog.detectEnglish();
    const std::optional<SourceInfo> native = m_catalog.detectNative();
    if (english)
        config.sources.insert(roles::english, english->id);
    // One source never fills both roles by detection.
    if (native && (!english || native->id != english->id))
        config.sources.insert(roles::native, native->id);
    const QString group = AppPresets::languageGroup(m_catalog, roleSource(config, roles::native));
    const QMap<QString, QString> presetRoles = m_presets.roles(group);
    for (auto it = presetRoles.cbegin(); it != presetRoles.cend(); ++it) {
        if (config.sources.contains(it.value()) && isInstalled(it.key())) {
            config.rules.insert(it.key(), it.value());
            config.presetApplied.insert(it.key(), it.value());
        }
    }
    config.enabled = true;
    config.onboardingDone = false;
    config.learningEnabled = true;
    config.presetVersion = m_presets.version();
    config.schemaVersion = AppConfig::currentSchemaVersion;
    return config;
}

bool RuleStore::isInstalled(const QString& bundleID) const
{
    return m_names && m_names->isInstalled(bundleID);
}

// --- Saving ------------------------------------------------------------------

bool RuleStore::save(bool createBackup)
{
    // Every change of the configuration ends in a save.
    indexConfig();
    if (m_configURL.isEmpty())
        return true;
    const QString folder = QFileInfo(m_configURL).absolutePath();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error) {
        m_logger.log(QStringLiteral("config save failed: cannot create the folder %1: %2")
                         .arg(folder, QString::fromLocal8Bit(error.message())));
        return false;
    }
    if (createBackup && !m_primaryUnreadable && QFileInfo(m_configURL).isFile())
        makeBackup();
    if (const std::optional<QString> failure = replaceFile(m_configURL, m_config.encode())) {
        m_logger.log(QStringLiteral("config save failed: ") + *failure);
        return false;
    }
    syncFolder(folder);
    m_primaryUnreadable = false;
    return true;
}

void RuleStore::makeBackup() const
{
    // The backup is replaced in one step rather than removed and rewritten,
    // so that there is a readable backup at every moment once there was one.
    // Failures are ignored: the save goes on.
    if (linkAsBackup(m_configURL, backupURL()))
        return;
    QFile primary(m_configURL);
    if (!primary.open(QIODevice::ReadOnly))
        return;
    replaceFile(backupURL(), primary.readAll());
}

void RuleStore::removeStaleTemporaries() const
{
    // A process killed between writing a temporary file and renaming it
    // leaves the file behind; nothing else would ever remove it. Only names
    // of exactly that form, and only files.
    const QFileInfo primary(m_configURL);
    const QString primaryName = primary.fileName();
    const QString backupName = QFileInfo(backupURL()).fileName();
    const QDir folder = primary.absoluteDir();
    const QStringList candidates
        = folder.entryList({primaryName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        if (!isTemporaryOf(name, primaryName) && !isTemporaryOf(name, backupName))
            continue;
        const QByteArray path = nativePath(folder.filePath(name));
        struct stat info{};
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.constData());
    }
}

// --- Editing -----------------------------------------------------------------

void RuleStore::setEnabled(bool on)
{
    m_config.enabled = on;
    save(true);
}

void RuleStore::setLearningEnabled(bool on)
{
    m_config.learningEnabled = on;
    save(true);
}

void RuleStore::setGlobalDefault(const std::optional<QString>& target)
{
    m_config.globalDefault = target ? normalizedTarget(*target) : QString();
    save(true);
}

void RuleStore::setRoleSource(const QString& role, const std::optional<QString>& sourceID)
{
    if (role != roles::english && role != roles::native)
        return;
    if (sourceID && !sourceID->isEmpty())
        m_config.sources.insert(role, *sourceID);
    else
        m_config.sources.remove(role);
    save(true);
}

void RuleStore::setLastMode(const QString& bundleID, bool isOn)
{
    // false is never stored: absent means off.
    if (isOn)
        m_config.lastMode.insert(bundleID, true);
    else
        m_config.lastMode.remove(bundleID);
    save(true);
}

void RuleStore::setRule(const QString& bundleID, const std::optional<QString>& target)
{
    m_config.presetApplied.remove(bundleID);
    if (target) {
        m_config.rules.insert(bundleID, normalizedTarget(*target));
        m_config.excluded.removeAll(bundleID);
    } else {
        m_config.rules.remove(bundleID);
    }
    save(true);
}

void RuleStore::setExcluded(const QString& bundleID, bool isExcluded)
{
    if (!isExcluded)
        m_config.excluded.removeAll(bundleID);
    else if (!m_config.excluded.contains(bundleID))
        m_config.excluded.append(bundleID);
    save(true);
}

void RuleStore::recordLastSource(const QString& bundleID, const QString& sourceID)
{
    if (!m_config.lastMode.value(bundleID, false))
        return;
    const auto last = m_config.lastSources.constFind(bundleID);
    if (last != m_config.lastSources.constEnd() && *last == sourceID)
        return;
    m_config.lastSources.insert(bundleID, sourceID);
    save(true);
}

void RuleStore::completeOnboarding(const std::optional<QString>& native, const std::optional<QString>& english,
                                   const QMap<QString, QString>& rules, const QStringList& removing)
{
    QMap<QString, QString> sources;
    if (english && !english->isEmpty())
        sources.insert(roles::english, *english);
    if (native && !native->isEmpty())
        sources.insert(roles::native, *native);
    m_config.sources = std::move(sources);
    for (const QString& bundle : removing) {
        m_config.rules.remove(bundle);
        m_config.presetApplied.remove(bundle);
    }
    for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
        m_config.rules.insert(it.key(), it.value());
        m_config.presetApplied.remove(it.key());
    }
    // With a global default, an application the user took out of the
    // proposals would get the default; excluding it leaves it alone instead.
    if (!removing.isEmpty() && !m_config.globalDefault.isEmpty()) {
        for (const QString& bundle : removing) {
            if (!rules.contains(bundle) && !m_config.excluded.contains(bundle))
                m_config.excluded.append(bundle);
        }
    }
    for (auto it = rules.cbegin(); it != rules.cend(); ++it)
        m_config.excluded.removeAll(it.key());
    m_config.onboardingDone = true;
    m_config.presetVersion = m_presets.version();
    save(true);
    m_logger.log(QStringLiteral("onboarding completed rules=%1").arg(m_config.rules.size()));
}

void RuleStore::markOnboardingDone()
{
    m_config.onboardingDone = true;
    m_config.presetVersion = m_presets.version();
    save(true);
}

// --- Resolution --------------------------------------------------------------

std::optional<QString> RuleStore::resolveTarget(const QString& target) const
{
    const auto detected = [this](const QString& role) -> std::optional<QString> {
        const std::optional<SourceInfo> source
            = role == roles::english ? m_catalog.detectEnglish() : m_catalog.detectNative();
        if (!source)
            return std::nullopt;
        return source->id;
    };

    const auto configured = m_config.sources.constFind(target);
    if (configured != m_config.sources.constEnd()) {
        if (m_catalog.contains(*configured))
            return *configured;
        // The role's source was removed or disabled: fall back to detection,
        // which legacy role names do not have.
        if (target == roles::english || target == roles::native)
            return detected(target);
        return std::nullopt;
    }
    if (target == roles::english || target == roles::native)
        return detected(target);
    if (m_catalog.contains(target))
        return target;
    return std::nullopt;
}

std::optional<QString> RuleStore::effectiveTargetID(const QString& bundleID) const
{
    const auto app = m_apps.constFind(bundleID);
    if (app != m_apps.constEnd()) {
        if (app->excluded)
            return std::nullopt;
        if (app->remember) {
            const auto last = m_config.lastSources.constFind(bundleID);
            if (last != m_config.lastSources.constEnd() && m_catalog.contains(*last))
                return *last;
        }
        if (app->rule) {
            if (auto id = resolveTarget(*app->rule))
                return id;
        }
    }
    return resolvedGlobalDefaultID();
}

std::optional<QString> RuleStore::targetID(const QString& bundleID) const
{
    const auto rule = m_config.rules.constFind(bundleID);
    if (rule == m_config.rules.constEnd())
        return std::nullopt;
    return resolveTarget(*rule);
}

std::optional<QString> RuleStore::resolvedGlobalDefaultID() const
{
    if (m_config.globalDefault.isEmpty())
        return std::nullopt;
    return resolveTarget(m_config.globalDefault);
}

bool RuleStore::isExcluded(const QString& bundleID) const
{
    const auto app = m_apps.constFind(bundleID);
    return app != m_apps.constEnd() && app->excluded;
}

QString RuleStore::normalizedTarget(const QString& target) const
{
    const auto english = m_config.sources.constFind(roles::english);
    if (english != m_config.sources.constEnd() && *english == target)
        return roles::english;
    const auto native = m_config.sources.constFind(roles::native);
    if (native != m_config.sources.constEnd() && *native == target)
        return roles::native;
    return target;
}

} // namespace orvane
