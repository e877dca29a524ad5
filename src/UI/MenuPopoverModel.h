#pragma once

#include "UI/KeyedListModel.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace orvane {

// One input source offered in the status menu.
struct MenuPopoverSource {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString id;
    QString name;

    bool operator==(const MenuPopoverSource&) const = default;
};

// Everything the status menu shows, replaced as a whole.
struct MenuPopoverSnapshot {
    Q_GADGET
    Q_PROPERTY(QString bundleID MEMBER bundleID)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString appIcon MEMBER appIcon)
    Q_PROPERTY(bool isIgnored MEMBER isIgnored)
    Q_PROPERTY(bool isExperimental MEMBER isExperimental)
    Q_PROPERTY(QVariant rawRule READ rawRuleValue)
    Q_PROPERTY(QString ruleName MEMBER ruleName)
    Q_PROPERTY(QList<orvane::MenuPopoverSource> sources MEMBER sources)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(int managedAppCount MEMBER managedAppCount)
public:
    QString bundleID;
    QString appName;
    // An icon name of the desktop's icon theme; empty for none.
    QString appIcon;
    bool isIgnored = false;
    bool isExperimental = false;
    std::optional<QString> rawRule;
    QString ruleName;
    QList<MenuPopoverSource> sources;
    bool enabled = true;
    int managedAppCount = 0;

    // The stored rule for the views: null without one.
    QVariant rawRuleValue() const { return rawRule ? QVariant(*rawRule) : QVariant(); }

    bool operator==(const MenuPopoverSnapshot&) const = default;
};

// Shared by the menu controller, which writes the snapshot, and the status
// menu view, which draws it and reports choices through the callbacks.
class MenuPopoverModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvane::MenuPopoverSnapshot snapshot READ snapshot NOTIFY snapshotChanged)
    Q_PROPERTY(QString selectedSegment READ selectedSegment NOTIFY snapshotChanged)
    Q_PROPERTY(QVariant otherSourceName READ otherSourceNameValue NOTIFY snapshotChanged)
    // The snapshot's sources as a list model: an open menu keeps its rows.
    Q_PROPERTY(QAbstractItemModel* sourceList READ sourceList CONSTANT)
public:
    explicit MenuPopoverModel(MenuPopoverSnapshot snapshot, QObject* parent = nullptr);

    const MenuPopoverSnapshot& snapshot() const { return m_snapshot; }
    // Every assignment redraws, even of an equal snapshot.
    void setSnapshot(MenuPopoverSnapshot snapshot);

    // "" without a rule, "english" or "native" for those rules, "other" for a
    // rule naming one particular source.
    QString selectedSegment() const;
    // The rule's name when it names one particular source.
    std::optional<QString> otherSourceName() const;
    QVariant otherSourceNameValue() const;
    QAbstractItemModel* sourceList() { return &m_sourceList; }

    std::function<void(const QString& bundleID, const QString& value)> onSelectRule;
    std::function<void(bool isOn)> onToggleEnabled;
    std::function<void()> onOpenSettings;
    std::function<void()> onQuit;

    // What the view calls. A rule choice always names the shown application.
    Q_INVOKABLE void selectRule(const QString& value);
    Q_INVOKABLE void toggleEnabled(bool isOn);
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void quit();

signals:
    void snapshotChanged();

private:
    MenuPopoverSnapshot m_snapshot;
    KeyedListModel m_sourceList{MenuPopoverSource::staticMetaObject, "id"};
};

} // namespace orvane
