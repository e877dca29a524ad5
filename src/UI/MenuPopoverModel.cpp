/*
 * Holds the snapshot the status menu draws and passes the view's choices to callbacks, each of
 * which may be unset. The selected segment and the other source's name are worked out from the
 * snapshot on every read, so they need no updating.
 */
#include "UI/MenuPopoverModel.h"

#include "Core/AppConfig.h"

namespace orvane {

MenuPopoverModel::MenuPopoverModel(MenuPopoverSnapshot snapshot, QObject* parent)
    : QObject(parent)
    , m_snapshot(std::move(snapshot))
{
    m_sourceList.update(m_snapshot.sources);
}

void MenuPopoverModel::setSnapshot(MenuPopoverSnapshot snapshot)
{
    m_snapshot = std::move(snapshot);
    // Comes before the signal, so that its handlers find the list and the snapshot in step.
    m_sourceList.update(m_snapshot.sources);
    emit snapshotChanged();
}

QString MenuPopoverModel::selectedSegment() const
{
    const std::optional<QString>& raw = m_snapshot.rawRule;
    if (!raw || raw->isEmpty())
        return QString();
    if (*raw == roles::english || *raw == roles::native)
        return *raw;
    return QStringLiteral("other");
}

std::optional<QString> MenuPopoverModel::otherSourceName() const
{
    if (selectedSegment() != QLatin1String("other"))
        return std::nullopt;
    // For the two role rules the name is withheld, even if the snapshot carries one.
    return m_snapshot.ruleName;
}

QVariant MenuPopoverModel::otherSourceNameValue() const
{
    const std::optional<QString> name = otherSourceName();
    return name ? QVariant(*name) : QVariant();
}

void MenuPopoverModel::selectRule(const QString& value)
{
    if (onSelectRule)
        onSelectRule(m_snapshot.bundleID, value);
}

void MenuPopoverModel::toggleEnabled(bool isOn)
{
    if (onToggleEnabled)
        onToggleEnabled(isOn);
}

void MenuPopoverModel::openSettings()
{
    if (onOpenSettings)
        onOpenSettings();
}

void MenuPopoverModel::quit()
{
    if (onQuit)
        onQuit();
}

} // namespace orvane
