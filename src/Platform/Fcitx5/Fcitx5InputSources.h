#pragma once

#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/FrameworkBackend.h"

#include <QDBusConnection>
#include <QTimer>

namespace orvane::fcitx5 {

// What the daemon lists about one input method (AvailableInputMethods).
struct InputMethodInfo {
    QString name;
    QString languageCode;
};

// The source an input method of the current group stands for:
// "fcitx5:<id>"; "keyboard-<layout>[-<variant>]" ids are XKB layouts,
// ASCII-capable when the layout types a-z; every other id is an input method.
framework::SourceDescription describe(const QString& id, const std::optional<InputMethodInfo>& info);
// Rows of AvailableInputMethods (id, name, native name, icon, label,
// language code, configurable) by id; malformed rows are skipped.
QHash<QString, InputMethodInfo> parseAvailable(const QVariant& value);
// The ids of InputMethodGroupInfo's item list (id, layout), in group order.
QStringList parseGroupItems(const QVariant& value);

inline const QString kSourcePrefix = QStringLiteral("fcitx5:");

// Input sources from Fcitx5's controller: the input methods of the current
// group, selected with SetCurrentIM, which acts on the focused input context
// (the activation's focus re-check is what guards it). Nothing signals a
// change of the current input method, so a light poll notices manual ones.
// No call is made while org.fcitx.Fcitx5 has no owner: D-Bus activation
// would start a second daemon.
class Fcitx5InputSources final : public framework::FrameworkBackend {
    Q_OBJECT
public:
    // Once a second: a manual change is noticed within a second (our own
    // switches are noticed at once, by their read-back), and the poll costs
    // this process about 0.04 % of one core; twice a second measured 0.09 %,
    // too close to the 0.1 % idle budget (bench/FrameworkBench.cpp).
    static constexpr int kPollIntervalMs = 1000;
    // This version signals no change of a group's input methods (only the
    // declared InputMethodGroupsChanged, which it does not send when the
    // list is edited), so the group is compared now and then as well.
    static constexpr int kGroupCheckIntervalMs = 5000;

    explicit Fcitx5InputSources(framework::LogFunction log, QDBusConnection bus = framework::sessionBusIfSetUp(),
                                QObject* parent = nullptr);
    ~Fcitx5InputSources() override;

    // For choosing a backend at start: the daemon's name has an owner.
    static bool isRunning(const QDBusConnection& bus = framework::sessionBusIfSetUp());

    SourceRef currentSource() override;
    std::int32_t select(const SourceRef& source) override;

protected:
    std::optional<QList<SourceRef>> readSources() override;
    QDBusMessage livenessProbe() const override;

private Q_SLOTS:
    void onGroupsChanged();

private:
    void daemonAppeared();
    void daemonVanished();
    void poll();
    void checkGroup();
    // Calls `method` without waiting; `done` gets the reply unless a call of
    // the same kind is still out.
    void callAsync(const QString& method, const QVariantList& args, bool& inFlight,
                   std::function<void(const QDBusMessage&)> done);
    QDBusMessage message(const QString& method, const QVariantList& args = {}) const;
    QDBusMessage call(const QString& method, const QVariantList& args = {}, Wait wait = Wait::Query);

    QDBusConnection m_bus;
    bool m_present = false;
    QTimer m_poll;
    bool m_pollInFlight = false;
    QTimer m_groupCheck;
    bool m_groupCheckInFlight = false;
    // The ids of the group the last list was read from.
    QStringList m_groupItems;
};

} // namespace orvane::fcitx5
